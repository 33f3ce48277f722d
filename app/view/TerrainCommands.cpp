/*
 * Handles the terrain's commands: the map-resolution list, "Refresh", the sea-surface menu item,
 * and the lake and altitude status texts. A new resolution is applied by setting it on the terrain
 * and moving the chart back to the current position through the GotoLocation hook. This happens
 * inside a TResolutionChange, which marks the change, disables the panels and shows the hourglass
 * until it ends, while changing_ turns away a second choice. The other hooks let the owner veto a
 * choice, supply the position, follow the busy state and act before and after the reload.
 */
#include "app/view/TerrainCommands.h"

#include "app/view/SceneView.h"
#include "app/view/StatusLamps.h"
#include "marks/LakeRules.h"
#include "terrain/MapResolution.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace velmara {

TTerrainCommands::TTerrainCommands(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain)
    : scene_(scene), view_(view), controls_(controls), terrain_(terrain) {
  if (auto* list = controls_.Get<QComboBox>("cbxMapResolution")) {
    list->setEnabled(true);
    // activated fires only for the user's choice, so the setCurrentIndex calls that undo a refused
    // choice do not come back here.
    QObject::connect(list, QOverload<int>::of(&QComboBox::activated), list, [this](int index) { MapResolutionChanged(index); });
  }
  if (QAction* refresh = controls_.Action("actRefresh")) {
    refresh->setEnabled(true);
    QObject::connect(refresh, &QAction::triggered, refresh, [this] { Refresh(); });
  }
  if (QAction* sea = controls_.Action("mnuDisplaySeaSurface")) {
    sea->setEnabled(true);
    QObject::connect(sea, &QAction::toggled, sea, [this](bool on) { ShowSeaSurface(on); });
  }
}

void TTerrainCommands::FillMapResolutions(int savedIndex) {
  auto* list = controls_.Get<QComboBox>("cbxMapResolution");
  if (!list) return;
  list->clear();
  for (int i = 0; i < MapResolutionCount; ++i) list->addItem(QString::fromStdString(MapResolutionLabel(i, terrain_.Inshore())));
  terrain_.SetMapResolution(savedIndex);
  list->setCurrentIndex(savedIndex);
}

namespace {

// The window while the chart reloads at a new resolution: changing, busy, hourglass, panels off;
// all of it undone however the reload ends.
class TResolutionChange {
public:
  TResolutionChange(const TMainControls& controls, std::function<void(bool)> setBusy, bool& changing)
      : controls_(controls), setBusy_(std::move(setBusy)), changing_(changing) {
    changing_ = true;
    if (setBusy_) setBusy_(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both panels are used without a null check, so they must exist; the destructor undoes each
    // step in reverse order.
    controls_.pnlTools->setEnabled(false);
    controls_.pnlLeftToolbar->setEnabled(false);
  }
  ~TResolutionChange() {
    controls_.pnlTools->setEnabled(true);
    controls_.pnlLeftToolbar->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (setBusy_) setBusy_(false);
    changing_ = false;
  }
  TResolutionChange(const TResolutionChange&) = delete;
  TResolutionChange& operator=(const TResolutionChange&) = delete;

private:
  const TMainControls& controls_;
  std::function<void(bool)> setBusy_;
  bool& changing_;
};

}  // namespace

void TTerrainCommands::MapResolutionChanged(int index) {
  if (index == terrain_.MapResolution()) return;
  auto* list = controls_.Get<QComboBox>("cbxMapResolution");
  // A choice made while the chart still moves for the last one is not taken.
  if (changing_) {
    if (list) list->setCurrentIndex(terrain_.MapResolution());
    return;
  }
  // A veto from MayChange puts the list back on the resolution in force and changes nothing else.
  if (MayChange && !MayChange(index)) {
    if (list) list->setCurrentIndex(terrain_.MapResolution());
    return;
  }
  // The window stays busy from here until the method returns; the destructor clears it on every
  // path, after the focus has moved.
  const TResolutionChange change(controls_, SetBusy, changing_);
  // "Follow Boat" is off during the move and comes back as it was, without its handler.
  auto* follow = controls_.Get<QCheckBox>("chkFollow");
  const bool following = follow && follow->isChecked();
  if (follow) {
    const QSignalBlocker quiet(follow);
    follow->setChecked(false);
  }
  // The terrain's position is the fallback when no CurrentPosition hook is set.
  double lat = terrain_.Latitude(), lon = terrain_.Longitude();
  if (CurrentPosition) CurrentPosition(lat, lon);
  const int applied = terrain_.MapResolution();
  terrain_.SetMapResolution(index);
  if (NetBeforeReload) NetBeforeReload(index);
  // A failed move restores the old resolution. For example, when 3 is asked for with 1 in force,
  // the terrain and the list go back to 1 and NetAfterReload gets 1. With no GotoLocation hook,
  // the new resolution stays set without a move.
  if (GotoLocation && !GotoLocation(lat, lon)) {
    terrain_.SetMapResolution(applied);
    if (list) list->setCurrentIndex(applied);
  }
  if (NetAfterReload) NetAfterReload(terrain_.MapResolution());
  if (follow) {
    const QSignalBlocker quiet(follow);
    follow->setChecked(following);
  }
  if (!view_.window()->isMinimized()) view_.setFocus();
}

void TTerrainCommands::Refresh() {
  terrain_.Source().Reload();
  QApplication::processEvents();
  if (TerrainReloaded) TerrainReloaded();
}

void TTerrainCommands::ShowSeaSurface(bool show) {
  scene_.SeaPlane->setVisible(show);
  // The plane is sized and placed on every call, even when hiding it: it is centred under the
  // boat's x and z at the water surface's height.
  scene_.SeaPlane->setSize(1024, 1024);
  glm::vec3 at = scene_.BoatCube->position();
  scene_.SeaPlane->setPosition({at.x, terrain_.WaterSurfaceHeight(), at.z});
}

void TTerrainCommands::StatusTexts(bool darkPanel, bool roughSeas) {
  // On a lake both texts are the lake's, in green.
  const TWaterLevel& water = terrain_.Lake();
  if (auto* alt = controls_.Get<QLabel>("txtAlt")) {
    alt->setText(QString::fromStdString(terrain_.AltText()));
    alt->setStyleSheet(StatusTextStyle(water.LakeMode, darkPanel));
  }
  if (auto* lake = controls_.Get<QLabel>("txtLake")) {
    if (water.LakeMode)
      lake->setText(QString::fromStdString(LakeNameText(water)));
    else
      lake->setText(roughSeas ? "Rough Sea Mode: On" : "Rough Sea Mode: Off");
    // The lake text turns green when either a lake or rough seas is on, while the altitude text
    // turns green only on a lake.
    lake->setStyleSheet(StatusTextStyle(water.LakeMode || roughSeas, darkPanel));
  }
}

}  // namespace velmara
