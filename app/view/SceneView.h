#pragma once
// The chart's 3D view (`GLSceneViewer1`): a widget that draws the scene through the viewer, once
// per frame the screen shows, and ticks the frame driver between frames. It keeps the set of keys
// held down for the frame loop to poll, and hands mouse events on.
//
// The frames are drawn by an OpenGL window of their own inside the widget, straight into what the
// X server shows: a Qt OpenGL widget would draw into a framebuffer object that Qt then composes
// with the whole main window on every frame, which on a software renderer costs as much again as
// the scene. The GL window never takes the keyboard: keys go to this widget as to any other, and
// the window's mouse events arrive here as this widget's own.

#include "scene/FrameDriver.h"
#include "scene/Viewer.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>

namespace velmara {

class TSceneSurface;

class TSceneView : public QWidget {
public:
  TSceneView(scene::Scene& scene, QWidget* parent);
  ~TSceneView() override;

  // Settings of the process the view's frames depend on; main calls it before the application
  // object exists. The heap keeps what a frame frees for the next frame instead of handing it
  // back to the system (and faulting it in again) every frame, a window asks for its next
  // frame without Qt's idle pause, and every GL surface is of the kind the scene layer draws on.
  static void PrepareProcess();

  scene::Viewer& Viewer() { return *viewer_; }
  // A point of the view (logical pixels from the top-left corner) as the viewer counts it: device
  // pixels from the bottom-left.
  glm::vec2 WindowPoint(const QPointF& at) const {
    const double ratio = devicePixelRatioF();
    return {static_cast<float>(at.x() * ratio), static_cast<float>((height() - at.y()) * ratio)};
  }
  scene::FrameDriver& Cadencer() { return cadencer_; }
  // Keys held now (Qt key codes), for the frame loop's polling.
  bool KeyDown(int key) const { return keys_.count(key) != 0; }
  // A key the window saw while another control had the keyboard (F11 and F12 turn the boat
  // whatever has the focus).
  void SetKeyDown(int key, bool down) {
    if (down) keys_.insert(key);
    else keys_.erase(key);
  }
  // Mouse buttons held in the view now, for the frame loop's polling (the roam camera's flight).
  Qt::MouseButtons ButtonsDown() const { return buttons_; }
  // Frees the GL objects (the view can no longer draw); the owner calls it before the scene goes.
  void Release();
  // Draws continuously while true.
  void SetRunning(bool running);
  // Asks for a frame (the view draws continuously while running; this one is for a paused view).
  void RequestFrame();

  // A double click comes as a press (OnMouseDown, the event's type MouseButtonDblClick), then
  // OnDblClick.
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp, OnDblClick;
  std::function<void(QWheelEvent*)> OnMouseWheel;
  // After each frame is drawn, with the context current (the recorder grabs it here).
  std::function<void()> OnFrameRendered;

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  friend class TSceneSurface;
  void Paint();
  void FrameSwapped();

  std::unique_ptr<scene::Viewer> viewer_;
  scene::FrameDriver cadencer_;
  TSceneSurface* surface_ = nullptr;  // owned by its container, a child of this widget
  std::set<int> keys_;
  Qt::MouseButtons buttons_ = Qt::NoButton;
  bool running_ = true;
  bool released_ = false;
};

}  // namespace velmara
