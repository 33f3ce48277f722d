/*
 * Wires the "Sea" and "Lakes..." menu actions to the chart's lake state and keeps the menu ticks,
 * the window caption, the status texts and the heads-up lake name in step with it. The constructor
 * connects both actions and shows the current mode once. Each command then changes the lake state
 * (through the dialog or ReturnToSea), calls ShowMode, and reloads the chart through the position
 * entry.
 */
#include "app/view/LakeControl.h"

#include "app/scene/MainScene.h"
#include "app/view/MainControls.h"
#include "app/view/MarkDatabase.h"
#include "app/view/PaletteToolbar.h"
#include "app/view/PositionEntry.h"
#include "app/view/UserMessages.h"
#include "marks/dLakes.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

namespace velmara {

// caption_ is read from the window title once, here, so ShowMode always writes back this same
// title.
TLakeControl::TLakeControl(TLakeControlContext context) : context_(std::move(context)), caption_(context_.window.windowTitle()) {
  // An action the controls do not hold is skipped; a found one is enabled and connected with
  // links_ as the context object, so Qt drops the connection when this object is destroyed.
  auto connect = [this](const char* name, auto handler) {
    if (QAction* action = context_.controls.Action(name)) {
      action->setEnabled(true);
      QObject::connect(action, &QAction::triggered, &links_, handler);
    }
  };
  connect("mnuSeaMode", [this] { mnuSeaModeClick(); });
  connect("mnuLakesMode", [this] { mnuLakesModeClick(); });
  ShowMode();
}

void TLakeControl::mnuLakesModeClick() {
  // The ticks stay as they were until a lake is activated.
  ShowMode();
  TDialogHooks hooks;
  hooks.ShowMessage = [this](const QString& text) { context_.messages.Show(text); };
  TdlgLakes dialog(context_.database.DataModule(), context_.lake, context_.mapCentre(), hooks, &context_.window);
  dialog.exec();
  // A lake counts as activated only when the dialog reports it and the lake state is in lake mode
  // afterwards.
  const bool activated = context_.lake.LakeMode && dialog.Activated;
  if (activated) ShowMode();
  // Without a Goto place, Reload leaves the position boxes as they are and reloads there.
  if (dialog.Goto || activated) Reload(dialog.Goto);
}

void TLakeControl::mnuSeaModeClick(std::optional<GeoPoint> goTo) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  context_.lake.ReturnToSea();
  ShowMode();
  Reload(goTo);
  context_.palette.AreaClick(2);
  QApplication::restoreOverrideCursor();
}

void TLakeControl::ShowMode() {
  const TWaterLevel& lake = context_.lake;
  if (QAction* sea = context_.controls.Action("mnuSeaMode")) sea->setChecked(!lake.LakeMode);
  if (QAction* lakes = context_.controls.Action("mnuLakesMode")) lakes->setChecked(lake.LakeMode);
  context_.window.setWindowTitle(caption_);
  context_.refreshStatusTexts();
  scene::HudText& info = *context_.scene.hudInfo;
  if (lake.LakeMode) {
    info.setText(lake.LakeName);
    scene::Colour colour = info.colour();
    colour.a = 1.0f;
    info.setColour(colour);
    shownName_ = lake.LakeName;
  } else if (!shownName_.empty() && info.text() == shownName_) {
    // The lake's name goes with the lake; a palette kind's name stays.
    info.setText("");
    shownName_.clear();
  }
}

void TLakeControl::Reload(std::optional<GeoPoint> goTo) {
  if (goTo) context_.position.WritePosition(*goTo);
  context_.position.btnAcceptPosClick();
}

}  // namespace velmara
