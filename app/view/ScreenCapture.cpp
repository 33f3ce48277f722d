/*
 * Takes screen shots and records the 3D view. The constructor enables the two menu items, ties
 * them to this object's handlers through links_, and installs the view's per-frame hook, which
 * hands each drawn frame to the recorder only while it records. The destructor removes that hook.
 * A tick starts the recorder at the view's device-pixel size, an untick stops it and tells the
 * user, and Stop ends a recording at closing.
 */
#include "app/view/ScreenCapture.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <filesystem>

namespace velmara {

TScreenCapture::TScreenCapture(TSceneView& view, const TMainControls& controls, QWidget& window, const TUserMessages& messages)
    : view_(view), window_(window), messages_(messages) {
  if (QAction* shot = controls.Action("mnuScreenShot")) {
    shot->setEnabled(true);
    QObject::connect(shot, &QAction::triggered, &links_, [this] { mnuScreenShotClick(); });
  }
  if (QAction* record = controls.Action("CameraRecord1")) {
    record->setEnabled(true);
    QObject::connect(record, &QAction::toggled, &links_, [this](bool ticked) { CameraRecord1Click(ticked); });
  }
  view_.OnFrameRendered = [this] {
    if (recorder_.isRecording()) recorder_.addFrame(view_.Viewer().grabImage());
  };
}

TScreenCapture::~TScreenCapture() { view_.OnFrameRendered = nullptr; }

void TScreenCapture::mnuScreenShotClick() {
  QCoreApplication::processEvents();
  // The screen is grabbed before the save dialog opens, so the dialog is not in the picture.
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  const QString file = QFileDialog::getSaveFileName(&window_, "Take Screen Shot", QString(), "JPEG picture (*.jpg *.jpeg)");
  if (file.isEmpty()) return;
  // A name without a JPEG ending gets one, so "shot" is saved as "shot.jpg" while "a.JPEG" stays
  // as typed; the picture is written as JPEG whatever the name.
  screen.save(file.endsWith(".jpg", Qt::CaseInsensitive) || file.endsWith(".jpeg", Qt::CaseInsensitive) ? file : file + ".jpg", "JPG");
}

void TScreenCapture::CameraRecord1Click(bool ticked) {
  if (ticked) {
    if (recorder_.isRecording()) return;
    const qreal ratio = view_.devicePixelRatioF();
    // A recorder that cannot start counts as not running; the item stays ticked.
    const scene::Status started = recorder_.start(std::filesystem::path(Program().ProgramDir) / "VelmaraMov.avi",
                                                  static_cast<int>(view_.width() * ratio), static_cast<int>(view_.height() * ratio), 25);
    // Only the error log hears of a failed start; the user gets no message.
    if (!started) TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(started.error(), "Camera Record");
    return;
  }
  // An untick after a failed start finds nothing running and shows no message.
  if (!recorder_.isRecording()) return;
  recorder_.stop();
  messages_.Show(std::string("Recording Stopped. file called VelmaraMov.avi"));
}

void TScreenCapture::Stop() {
  if (recorder_.isRecording()) recorder_.stop();
}

}  // namespace velmara
