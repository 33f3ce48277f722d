#pragma once
// "Take Screen Shot" (the whole screen into a JPEG picture the user names) and "Camera Record"
// (the 3D view's frames into VelmaraMov.avi while the item is ticked). Owned by the main window's
// parts; main thread only.

#include "scene/record/ViewRecorder.h"

#include <QObject>

class QWidget;

namespace velmara {

class TSceneView;
class TUserMessages;
struct TMainControls;

class TScreenCapture {
public:
  // Enables and connects the two menu items; the view hands each drawn frame to the recorder.
  TScreenCapture(TSceneView& view, const TMainControls& controls, QWidget& window, const TUserMessages& messages);
  ~TScreenCapture();
  TScreenCapture(const TScreenCapture&) = delete;
  TScreenCapture& operator=(const TScreenCapture&) = delete;

  void mnuScreenShotClick();
  void CameraRecord1Click(bool ticked);
  // Closing: a recording ends with its file complete.
  void Stop();

private:
  TSceneView& view_;
  QWidget& window_;
  const TUserMessages& messages_;
  scene::ViewRecorder recorder_;
  // The context of the menu items' connections: they go first, with this object.
  QObject links_;
};

}  // namespace velmara
