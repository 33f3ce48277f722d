#include "app/view/GraphicsTestRun.h"

#include "app/forms/MyResultsFrm.h"
#include "app/scene/MainScene.h"
#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/CameraControl.h"
#include "app/view/SceneView.h"

#include <QWidget>

namespace velmara {

TGraphicsTestRun::TGraphicsTestRun(TMainScene& scene, TSceneView& view, QWidget& window, bool verdictCloses)
    : scene_(scene), view_(view), window_(window), verdictCloses_(verdictCloses) {
  tmrTest_.setSingleShot(true);
  tmrTest_.setInterval(TGraphicsTest::TestMilliseconds);
  QObject::connect(&tmrTest_, &QTimer::timeout, &tmrTest_, [this] { tmrTestTimer(); });
  SpeedTimer_.setInterval(1000);
  QObject::connect(&SpeedTimer_, &QTimer::timeout, &SpeedTimer_, [this] { SpeedTimerTimer(); });
}

void TGraphicsTestRun::ShowIntro() {
  // Choosing the depth palette at the first showing arms the intro fade of the graphics test.
  SetInfoText("Velmara 3D Graphics Test", 1.0f);
  test_.ArmFade();
}

void TGraphicsTestRun::Frame(double deltaTime) {
  if (!test_.FadeArmed()) return;
  if (test_.AdvanceFade(deltaTime)) {
    Button1Click();
    SetInfoText("Testing Graphics... Please Wait", 1.0f);
  } else {
    SetInfoText(scene_.InfoText->text(), test_.Alpha());
  }
}

void TGraphicsTestRun::SetInfoText(const std::string& text, float alpha) {
  scene_.InfoText->setText(text);
  // The colour is the time of day's (the look sets it); only the alpha is the text's own.
  const scene::Colour colour = scene_.InfoText->colour();
  scene_.InfoText->setColour(scene::Colour(colour.r, colour.g, colour.b, alpha));
  scene_.InfoText->setVisible(!text.empty());
}

void TGraphicsTestRun::Button1Click() {
  FPSTest1Click();
  if (scene::Camera* camera = view_.Viewer().camera()) camera->moveAroundTarget(20.0f, 0.0f);
}

void TGraphicsTestRun::FPSTest1Click() {
  test_.Start();
  // Out of roam mode, every camera from where it started, the sky camera circling the boat.
  if (cameras_) {
    cameras_->ResetForTest();
  } else {
    scene_.SkyCube->setPosition(scene_.BoatCube->position());
    scene_.SkyCamera->setPosition(skyCameraHome_);
    view_.Viewer().setCamera(scene_.SkyCamera);
  }
  view_.Viewer().resetPerformanceMonitor();
  SpeedTimer_.start();
  tmrTest_.start();
}

void TGraphicsTestRun::ToggleFPS() {
  TGLKVTMenu& menu = *scene_.hudDisplayInfo;
  if (SpeedTimer_.isActive()) {
    SpeedTimer_.stop();
    menu.SetItem("Debug Msg", "");
    if (const int line = menu.IndexOfTitle("Debug Msg"); line >= 0) menu.Lines()[static_cast<std::size_t>(line)].Visible = false;
    return;
  }
  view_.Viewer().resetPerformanceMonitor();
  SpeedTimer_.start();
}

void TGraphicsTestRun::Stop() {
  tmrTest_.stop();
  SpeedTimer_.stop();
}

void TGraphicsTestRun::SpeedTimerTimer() {
  const double fps = view_.Viewer().framesPerSecond();
  // The "Debug Msg" line of the heads-up list carries the read-out.
  TGLKVTMenu& menu = *scene_.hudDisplayInfo;
  if (menu.SetItem("Debug Msg", FrameRateLine(fps, static_cast<long long>(scene_.TerrainRenderer1->lastTriangleCount()))))
    menu.Lines()[static_cast<std::size_t>(menu.IndexOfTitle("Debug Msg"))].Visible = true;
  test_.AddSecond(fps);
  view_.Viewer().resetPerformanceMonitor();
}

void TGraphicsTestRun::tmrTestTimer() {
  tmrTest_.stop();
  test_.Stop();
  SetInfoText("Graphics Test Complete", 1.0f);
  TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(ResultText(test_.Result()), "graphics test");
  TfrmMyResults results(test_.Result(), &window_);
  const int answer = results.exec();
  if (answer == TfrmMyResults::Retry) {
    SetInfoText("Testing Graphics... Please Wait", 1.0f);
    Button1Click();
    return;
  }
  // Only "Continue" ends the program; a verdict put away with Escape leaves the chart running.
  if (verdictCloses_ && answer == QDialog::Accepted) {
    window_.close();
    return;
  }
  // Started as a chart, or the verdict put away: SpeedTimer_ stops with the test, the text goes.
  SpeedTimer_.stop();
  SetInfoText("", 0.0f);
}

}  // namespace velmara
