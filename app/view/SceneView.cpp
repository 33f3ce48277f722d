#include "app/view/SceneView.h"

#include "scene/render/RenderTarget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWindow>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cstdlib>
#include <malloc.h>

namespace velmara {

// The GL window inside the view: draws through the view and hands it every input event.
class TSceneSurface : public QOpenGLWindow {
public:
  explicit TSceneSurface(TSceneView& view) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), view_(view) {
    // Clicks must not move the keyboard here, away from the widgets of the main window.
    setFlags(flags() | Qt::WindowDoesNotAcceptFocus);
    connect(this, &QOpenGLWindow::frameSwapped, this, [this] { view_.FrameSwapped(); });
  }

protected:
  void paintGL() override { view_.Paint(); }
  void mousePressEvent(QMouseEvent* event) override {
    if (view_.isEnabled()) view_.setFocus(Qt::MouseFocusReason);
    Forward(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override { Forward(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Forward(event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Forward(event); }
  void wheelEvent(QWheelEvent* event) override { Forward(event); }
  void keyPressEvent(QKeyEvent* event) override { Forward(event); }
  void keyReleaseEvent(QKeyEvent* event) override { Forward(event); }

private:
  // The window covers the view exactly, so its positions are the view's.
  void Forward(QEvent* event) { QCoreApplication::sendEvent(&view_, event); }

  TSceneView& view_;
};

void TSceneView::PrepareProcess() {
  // Up to 256 MB freed stays in the heap, and blocks below 64 MB come from it.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 0);
  // The scene layer draws with OpenGL 3.3 core, a depth buffer and no wait for the screen's refresh.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSwapInterval(0);
  QSurfaceFormat::setDefaultFormat(format);
}

TSceneView::TSceneView(scene::Scene& scene, QWidget* parent) : QWidget(parent), viewer_(std::make_unique<scene::Viewer>(scene)) {
  setObjectName("GLSceneViewer1");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  surface_ = new TSceneSurface(*this);
  QWidget* container = QWidget::createWindowContainer(surface_, this);
  container->setFocusPolicy(Qt::NoFocus);
  container->setMouseTracking(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container);
}

TSceneView::~TSceneView() { Release(); }

void TSceneView::Release() {
  if (released_) return;
  released_ = true;
  running_ = false;
  if (surface_->context()) {
    surface_->makeCurrent();
    viewer_->releaseGlResources();
    surface_->doneCurrent();
  }
}

void TSceneView::SetRunning(bool running) {
  running_ = running;
  if (running) RequestFrame();
}

void TSceneView::RequestFrame() { surface_->update(); }

void TSceneView::Paint() {
  if (released_) return;
  const qreal ratio = surface_->devicePixelRatio();
  const int w = static_cast<int>(surface_->width() * ratio), h = static_cast<int>(surface_->height() * ratio);
  viewer_->setSize(w, h);
  viewer_->render(scene::RenderTarget{surface_->defaultFramebufferObject(), w, h});
  if (OnFrameRendered) OnFrameRendered();
}

void TSceneView::FrameSwapped() {
  // The next frame is asked for as soon as one is on the screen: the view runs at the display's
  // pace. The frame loop runs here, between frames, never inside the painting: it may wait for
  // the loader and handle events, which must not happen while the window paints.
  if (!running_) return;
  cadencer_.tick();
  RequestFrame();
}

bool TSceneView::event(QEvent* event) {
  // The GL window shows the cursor the view is given.
  if (event->type() == QEvent::CursorChange) {
    if (testAttribute(Qt::WA_SetCursor)) {
      surface_->setCursor(cursor());
    } else {
      surface_->unsetCursor();
    }
  }
  return QWidget::event(event);
}

void TSceneView::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) keys_.insert(event->key());
  QWidget::keyPressEvent(event);
}

void TSceneView::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) keys_.erase(event->key());
  QWidget::keyReleaseEvent(event);
}

void TSceneView::focusOutEvent(QFocusEvent* event) {
  // A key let go while another window had the focus must not stay held.
  keys_.clear();
  buttons_ = Qt::NoButton;
  QWidget::focusOutEvent(event);
}

void TSceneView::mousePressEvent(QMouseEvent* event) {
  buttons_ = event->buttons();
  if (OnMouseDown) OnMouseDown(event);
}
void TSceneView::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(event);
}
void TSceneView::mouseReleaseEvent(QMouseEvent* event) {
  buttons_ = event->buttons();
  if (OnMouseUp) OnMouseUp(event);
}
void TSceneView::mouseDoubleClickEvent(QMouseEvent* event) {
  buttons_ = event->buttons();
  if (OnMouseDown) OnMouseDown(event);
  if (OnDblClick) OnDblClick(event);
}
void TSceneView::wheelEvent(QWheelEvent* event) {
  if (OnMouseWheel) OnMouseWheel(event);
}

}  // namespace velmara
