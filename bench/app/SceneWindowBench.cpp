// The chart's window path against the same frames offscreen: sample scene 1 under the chart's sky,
// contours on, the sky camera orbiting its target 1.5° a frame as in the graphics test.
// - BM_ChartWindowFrame: the chart's 3D view filling a 1280 × 1024 top-level window, frames as
//   the view draws them on its own (drawn, swapped to the X server, next one asked for); the
//   counters split each frame into the frame loop and drawing (tick → drawn) and the swap
//   (drawn → swapped);
// - BM_ChartWindowFrameFinished: the same, with the drawing finished before the swap, so that
//   "swap_ms" is the hand-over to the X server alone and "draw_ms" the rasterising;
// - BM_ChartOffscreenFrame: the same scene and camera path drawn into a framebuffer object of the
//   same size in a context of the same display, finished each frame.
// Needs an X display of at least 1280 × 1024: xvfb-run -s "-screen 0 1280x1024x24". The
// software renderer's threads follow LP_NUM_THREADS as in the chart.

#include "app/view/SceneView.h"
#include "scene/objects/SkyDome.h"
#include "scene/render/OffscreenFramebuffer.h"
#include "tools/terrain-view/SampleTerrain.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace velmara {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr float kOrbitDegrees = 1.5f;

std::filesystem::path dataFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "data"; }

double now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

QApplication* application() {
  static int argc = 1;
  static char name[] = "bench_scene_window";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app;
  if (!app && std::getenv("DISPLAY")) {
    TSceneView::PrepareProcess();
    app = std::make_unique<QApplication>(argc, argv);
  }
  return app.get();
}

// Sample scene 1 with the chart's sky and contours.
struct ChartScene {
  ChartScene() : sample(samples::sampleScene(0), dataFolder()) {
    sample.showContours(true);
    auto& sky = sample.scene().root().emplaceChild<scene::SkyDome>("GLSkyDome1");
    const scene::Colour white(1, 1, 1, 1), sea(0.439216f, 0.858824f, 0.576471f, 1), deep(0.137255f, 0.556863f, 0.419608f, 1);
    sky.bands() = {{-15, -5, white, white}, {-5, 25, white, sea}, {25, 90, sea, deep}};
  }
  samples::SampleTerrain sample;
};

void windowFrames(benchmark::State& state, bool finishBeforeSwap) {
  if (!application()) {
    state.SkipWithError("no X display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return;
  }
  ChartScene chart;
  QWidget window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.setGeometry(0, 0, kWidth, kHeight);
  auto* view = new TSceneView(chart.sample.scene(), &window);
  view->setGeometry(0, 0, kWidth, kHeight);
  view->Viewer().setCamera(&chart.sample.skyCamera());
  view->Viewer().setBackgroundColour({0.55f, 0.75f, 0.9f, 1.0f});
  double ticked = 0, drawn = 0, drawing = 0, swapping = 0;
  int measured = 0;
  view->Cadencer().setProgress([&](double, double) {
    ticked = now();
    if (drawn > 0) {
      swapping += ticked - drawn;
      ++measured;
    }
    chart.sample.skyCamera().moveAroundTarget(0.0f, kOrbitDegrees);
  });
  view->OnFrameRendered = [&] {
    if (finishBeforeSwap) glFinish();
    drawn = now();
    if (ticked > 0) drawing += drawn - ticked;
  };
  window.show();
  auto nextFrame = [&] {
    const std::uint64_t before = view->Viewer().frameCount();
    while (view->Viewer().frameCount() == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  for (int n = 0; n < 10; ++n) nextFrame();  // uploads, tiles, shaders
  drawing = swapping = 0;
  measured = 0;
  drawn = 0;
  for (auto _ : state) nextFrame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_ms"] = measured > 0 ? drawing / measured : 0.0;
  state.counters["swap_ms"] = measured > 0 ? swapping / measured : 0.0;
  state.counters["triangles"] = static_cast<double>(chart.sample.terrain().lastTriangleCount());
  state.SetLabel(std::to_string(view->width()) + " x " + std::to_string(view->height()) + " view");
  view->SetRunning(false);
  view->Release();
}

void BM_ChartWindowFrame(benchmark::State& state) { windowFrames(state, false); }
void BM_ChartWindowFrameFinished(benchmark::State& state) { windowFrames(state, true); }

void BM_ChartOffscreenFrame(benchmark::State& state) {
  if (!application()) {
    state.SkipWithError("no X display: run under xvfb-run -s \"-screen 0 1280x1024x24\"");
    return;
  }
  ChartScene chart;
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) {
    state.SkipWithError("no GL context");
    return;
  }
  {
    scene::OffscreenFramebuffer target(kWidth, kHeight);
    scene::Viewer viewer(chart.sample.scene());
    viewer.setCamera(&chart.sample.skyCamera());
    viewer.setBackgroundColour({0.55f, 0.75f, 0.9f, 1.0f});
    for (int n = 0; n < 10; ++n) viewer.render(target.target());
    glFinish();
    for (auto _ : state) {
      chart.sample.skyCamera().moveAroundTarget(0.0f, kOrbitDegrees);
      viewer.render(target.target());
      glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(chart.sample.terrain().lastTriangleCount());
    state.SetLabel(viewer.glInfo().renderer);
    viewer.releaseGlResources();
  }
  context.doneCurrent();
}

BENCHMARK(BM_ChartWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ChartWindowFrameFinished)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_ChartOffscreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
}  // namespace velmara
