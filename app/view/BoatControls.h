#pragma once
// The skipper's boat in the main window: its model at start-up and again when the boat editor
// asks (the reload message), the scale menu a right click on the boat opens, Shift+B with + or -,
// the boat editor, and the once-a-second rescale that makes the boat follow the sky camera after
// the view changed. Owned by the main window's parts; main thread only.

#include "app/scene/BoatModel.h"
#include "net/BoatFiles.h"

#include <memory>

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWidget;

namespace velmara {

class TBoatRescale;
class TSceneView;
class TUserMessages;

class TBoatControls {
public:
  // Loads the program's boat model; a model that cannot be read is reported.
  TBoatControls(TMainScene& scene, TSceneView& view, QWidget& window, TBoatRescale& rescale, const TUserMessages& messages);
  ~TBoatControls();
  TBoatControls(const TBoatControls&) = delete;
  TBoatControls& operator=(const TBoatControls&) = delete;

  const TBoatModelState& State() const { return boat_; }
  // The factor the boat's size follows: 1 unless the sky camera is current.
  float ScaleFactor() const;
  void Scale(TBoatScaleMode mode);
  // Shift+B held with + or - scales the boat up or down.
  void KeyPressed(const QKeyEvent& event);
  // A right click on the boat opens the scale menu.
  void MouseDown(const QMouseEvent& event);
  // The boat and its heading vector follow the view when a rescale was asked for since the last call.
  // True when the boat was rescaled.
  bool RescaleIfAsked();
  // The model the boat editor stored in the settings, else the default one.
  void ReloadFromRegistry();
  void OpenBoatEditor();

private:
  void Load(const std::string& path);

  TMainScene& scene_;
  TSceneView& view_;
  TBoatRescale& rescale_;
  const TUserMessages& messages_;
  TBoatModelState boat_;
  std::unique_ptr<QMenu> menu_;
};

}  // namespace velmara
