/*
 * Handles mark and line editing on the 3D chart view. Menus built at construction put TMarksLines
 * into a placing mode with a type and a BGR colour; the view's mouse handlers then place, select,
 * drag and depth-adjust marks, whose records are kept in CurrentRecord and saved through
 * TMarksLines. The selection is held as a key, and the colours it replaced are saved so that
 * Deselect can restore them. A description being typed is saved by a 2-second timer or flushed
 * before the selection changes. Plot-filter changes, record dialogs and deletions rebuild the
 * shown marks and tell the plotter through MarksChanged.
 */
#include "app/view/MarkEditing.h"

#include "app/logic/BoatRescale.h"
#include "app/scene/MainScene.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/MarkDatabase.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "base/Geodesy.h"
#include "base/NumberFormat.h"
#include "controls/KVTTransBtn.h"
#include "marks/MarkDates.h"
#include "marks/SourceMarkTerrain.h"
#include "marks/StoredMarks.h"
#include "marks/StoredText.h"
#include "marks/dLinesMarks.h"
#include "scene/objects/Line.h"
#include "scene/objects/MaterialObject.h"
#include "scene/objects/Pipe.h"
#include "scene/objects/Sprite.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>

#include <cmath>
#include <cstdio>

namespace velmara {
namespace {

// The colours are packed with red in the low byte, as StartPlacing packs them: kRed is 0x0000FF,
// kBlue 0xFF0000 and kGreen 0x008000, a green of 128.
constexpr int32_t kRed = 255, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGreen = 0x8000;
const glm::vec4 kOrange(1.0f, 0.5f, 0.0f, 1.0f);

const char* const kAddLineHelp =
    "To add a line..\n"
    "1. Select \"Add Line\". Cursor now changes to a hand pointer.\n"
    "2. Click on the terrain where you would like the line to start.\n"
    "3. Click on the terrain where you would like the line to end.\n"
    "For a multiline hold down the left shift key while doing step 3, then continue clicking on the terrain to extend the line.";

// Checks for a prefix: rfind started at position 0 can only match at the very start.
bool Starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsBearingObject(const scene::SceneObject& object) {
  return object.name() == "BearingArrow" || object.name() == "BearingText" || object.name() == "BearingLine";
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TMarkEditing::TMarkEditing(TMainScene& scene, TSceneView& view, const TMainControls& controls, QMainWindow& window, TChartTerrain& terrain,
                           TMarkDatabase& database, const TUserMessages& messages, TBoatRescale& rescale, std::function<bool()> panelDark)
    : Water(terrain.Lake()),
      scene_(scene),
      view_(view),
      controls_(controls),
      window_(window),
      terrain_(terrain),
      database_(database),
      messages_(messages),
      rescale_(rescale),
      panelDark_(std::move(panelDark)),
      display_(TMarkDisplay::Defaults(Program().InshoreMode)) {
  display_.Validate();
  // A view pixel from the top-left corner as the viewer counts it: device pixels from the bottom.
  auto rayAt = [&view](int x, int y) { return view.Viewer().rayFromScreen(view.WindowPoint(QPointF(x, y))); };
  // The terrain is reached through a getter, so each use reads whatever source the chart terrain
  // holds at that moment.
  markTerrain_ = std::make_unique<TSourceMarkTerrain>([&terrain]() -> TPGSBitmapHDS& { return terrain.Source(); }, *scene.TerrainRenderer1,
                                                      rayAt);
  marks_ = std::make_unique<TMarksLines>(TMarkScene{*scene.MarksCube, *scene.LinesCube, *scene.Sprite1, *scene.SpriteDanger}, *markTerrain_,
                                         database.DataModule(), MarkTable(), LineNodeTable(), display_, Water,
                                         [this](const std::string& text) { messages_.Show(text); });
  toolbar_ = std::make_unique<TdlgTBMarks>(*this, &window);
  // Returns nullopt when the dialog is cancelled, because getColor then gives an invalid colour;
  // StartPlacing calls it for the "Custom Colour" entries.
  ChooseColour = [this]() -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(Qt::white, &window_, "Colour");
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
  };
  // The timer is single shot and DescriptionTyped restarts it on each keystroke, so a description
  // is saved 2 s after the last key.
  tmrSaveMark_.setInterval(2000);
  tmrSaveMark_.setSingleShot(true);
  // links_ is the context of this connection and of the others made below, so the handlers stop
  // when links_ goes.
  QObject::connect(&tmrSaveMark_, &QTimer::timeout, &links_, [this] { tmrSaveMarkTimer(); });
  BuildMenus();
  // Without the combo, plot filtering is only driven from code (PlotChosen, RefillPlots).
  if (auto* plots = controls.Get<QComboBox>("cbxPlots")) {
    plots->setToolTip("Show plot markers");
    plots->setEnabled(true);
    QObject::connect(plots, &QComboBox::activated, &links_, [this](int index) { cbxPlotsChange(index); });
  }
}

TMarkEditing::~TMarkEditing() {
  // The timer is stopped first, so no pending description save fires while the menus are being
  // deleted.
  tmrSaveMark_.stop();
  delete ppmMarks_;
  delete ppmLines_;
  delete ppmMarkOptions_;
}

void TMarkEditing::BuildMenus() {
  ppmMarks_ = new QMenu(&window_);
  ppmMarks_->setObjectName("ppmMarks");
  ppmLines_ = new QMenu(&window_);
  ppmLines_->setObjectName("ppmLines");
  ppmMarkOptions_ = new QMenu(&window_);
  ppmMarkOptions_->setObjectName("ppmMarkOptions");
  // Adds one action with its object name and tag, connects triggered to the handler and returns
  // the action. Handlers may take the checked flag or nothing.
  auto item = [this](QMenu* menu, const char* name, const char* caption, int tag, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setData(tag);
    QObject::connect(action, &QAction::triggered, &links_, handler);
    return action;
  };
  // The four fixed colours by tag, then the colour dialog.
  const int32_t colours[] = {kRed, kBlue, kWhite, kGreen};
  // firstTag numbers a kind's colour entries. Fish is tagged 10 to 13 for Red, Blue, White and
  // Green and 14 for Custom; spheres, cones and cubes share tags 1 to 5.
  struct Kind {
    const char* title;
    const char* word;
    int32_t type;
    int firstTag;
  };
  for (const Kind& kind : {Kind{"Add Fish", "Fish", mtFish, 10}, Kind{"Add Sphere", "Sphere", mtSphere, 1}, Kind{"Add Cone", "Cone", mtCone, 1},
                           Kind{"Add Cube", "Cube", mtCube, 1}}) {
    QMenu* sub = ppmMarks_->addMenu(kind.title);
    sub->setObjectName(QString("mnuAdd") + kind.word);
    const char* names[] = {"Red", "Blue", "White", "Green"};
    for (int i = 0; i < 4; ++i) {
      const std::string name = std::string("mnu") + names[i] + kind.word;
      const std::string caption = std::string(names[i]) + " " + kind.word;
      item(sub, name.c_str(), caption.c_str(), kind.firstTag + i,
           [this, kind, colour = colours[i]] { StartPlacing(kind.type, colour, emPlaceMark); });
    }
    const std::string custom = std::string("mnuCustom") + kind.word;
    // A nullopt colour makes StartPlacing ask the colour dialog first.
    item(sub, custom.c_str(), "Custom Colour", kind.firstTag + 4, [this, kind] { StartPlacing(kind.type, std::nullopt, emPlaceMark); });
  }
  item(ppmMarks_, "mnuAddDangerSign", "Add Danger Sign", 0, [this] { StartPlacing(mtDangerSign, kWhite, emPlaceMark); });
  ppmMarks_->addSeparator();
  // The drop actions: on the window, so that their short cuts work wherever the focus is.
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
    int32_t type, colour;
  } drops[] = {{"actDropFish", "Drop Blue Fish", Qt::Key_F2, mtFish, kBlue},
               {"actDropDangerSign", "Drop Danger Sign", Qt::Key_F3, mtDangerSign, kWhite},
               {"actDropRed", "Drop Red Sphere", Qt::Key_F4, mtSphere, kRed},
               {"actDropGreen", "Drop Green Sphere", Qt::Key_F5, mtSphere, kGreen},
               {"actDropCone", "Drop Blue Cone", Qt::Key_F6, mtCone, kBlue},
               {"actDropCube", "Drop Red Cube", Qt::Key_F7, mtCube, kRed}};
  // These drop a mark straight at the boat through DropAtBoat, with no placing mode and no click
  // on the terrain.
  for (const auto& drop : drops) {
    QAction* action = item(ppmMarks_, drop.name, drop.caption, 0, [this, type = drop.type, colour = drop.colour] { DropAtBoat(type, colour); });
    action->setShortcut(QKeySequence(drop.key));
    action->setShortcutContext(Qt::ApplicationShortcut);
    window_.addAction(action);
  }
  ppmMarks_->addSeparator();
  item(ppmMarks_, "actViewMarks", "View Mark Records", 0, [this] { ViewRecords(kListMarks); });

  const char* lineNames[] = {"mnuRedLine", "mnuBlueLine", "mnuWhiteLine", "mnuGreenLine"};
  const char* lineCaptions[] = {"Add Red Line", "Add Blue Line", "Add White Line", "Add Green Line"};
  // Lines are tagged 1 to 4 by colour and 5 for custom, and each starts in emStartLine; later
  // clicks extend the line.
  for (int i = 0; i < 4; ++i)
    item(ppmLines_, lineNames[i], lineCaptions[i], i + 1, [this, colour = colours[i]] { StartPlacing(mtLine, colour, emStartLine); });
  item(ppmLines_, "mnuCustomLine", "Custom Colour Line", 5, [this] { StartPlacing(mtLine, std::nullopt, emStartLine); });
  ppmLines_->addSeparator();
  item(ppmLines_, "mnuAddLineHelp", "Add Line Help", 0, [this] { messages_.Show(QString(kAddLineHelp)); });
  item(ppmLines_, "actViewLines", "View Line Records", 0, [this] { ViewRecords(kListLines); });

  item(ppmMarkOptions_, "mnuChangeDetails", "Change Details", 0, [this] {
    toolbar_->show();
    toolbar_->SelectDescription();
  });
  deleteItem_ = item(ppmMarkOptions_, "mnuDeleteMark", "Delete Mark", 0, [this] { DeleteSelected(); });
  // The checked state comes from the triggered signal, so the menu tick drives DisplayOnPlotter
  // directly.
  plotterItem_ = item(ppmMarkOptions_, "mnuDisplayOnPlotter", "Display On Plotter", 0, [this](bool checked) { DisplayOnPlotter(checked); });
  plotterItem_->setCheckable(true);
  removeAllItem_ = item(ppmMarkOptions_, "mnuRemoveAllFromPlotter", "Remove all from Plotter", 0, [this] { RemoveAllFromPlotter(); });
  // It starts disabled and only DisplayOnPlotter enables it, when a mark is put on the plotter.
  removeAllItem_->setEnabled(false);
  item(ppmMarkOptions_, "mnuUnselect", "Unselect", 0, [this] { Unselect(); });

  auto button = [this](const char* name, QMenu* menu) {
    if (auto* b = controls_.Get<TKVTTransparentButton>(name)) {
      b->setEnabled(true);
      // The menu opens just below the button, at its bottom-left corner in global coordinates.
      QObject::connect(b, &TKVTTransparentButton::OnClick, &links_, [b, menu] { menu->popup(b->mapToGlobal(QPoint(0, b->height()))); });
    }
  };
  button("btnMarks", ppmMarks_);
  button("btnLines", ppmLines_);
}

void TMarkEditing::StartPlacing(int32_t markType, std::optional<int32_t> colour, int32_t mode) {
  if (!colour) {
    const std::optional<QColor> chosen = ChooseColour();
    // A cancelled colour dialog cancels the placing.
    if (!chosen) return;
    // The chosen colour is packed as BGR. For example, QColor(255, 128, 0) gives 255 | 128<<8 |
    // 0<<16 = 0x0080FF.
    colour = chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
  }
  view_.setCursor(Qt::PointingHandCursor);
  marks_->CurrentColour = *colour;
  marks_->CurrentType = markType;
  // Nothing is placed yet: the next left click in the view hands this type, colour and mode to
  // PlaceOnTerrain.
  marks_->EditMode = mode;
}

// True in the modes in which a click on the terrain puts something down; MouseDown beeps when such
// a click lands on a mark.
bool TMarkEditing::Placing() const {
  const int32_t mode = marks_->EditMode;
  return mode == emPlaceMark || mode == emStartLine || mode == emExtendLine || mode == emBearing;
}

void TMarkEditing::LoadAtStart() {
  TS3DDataModule& data = database_.DataModule();
  // With the database unavailable, nothing stored is loaded, but the combo and filter are still
  // set and the scene is still rebuilt.
  if (database_.Available()) {
    LoadStoredMarks(data, MarkTable(), LineNodeTable());
    data.LoadGroups();
  }
  RefillPlots();
  if (auto* plots = controls_.Get<QComboBox>("cbxPlots")) plots->setCurrentIndex(0);
  marks_->SetPlotFilter(kAllPlots);
  Rebuild();
}

void TMarkEditing::RefillPlots() {
  auto* combo = controls_.Get<QComboBox>("cbxPlots");
  if (!combo) return;
  // The filter of the old selection is read before the list is refilled, so the same plot stays
  // chosen if it is still listed.
  const int32_t filter = PlotFilterOf(combo->currentIndex(), plots_);
  database_.DataModule().LoadGroups();
  plots_ = PlotChoices(database_.DataModule().PlotList());
  combo->clear();
  combo->addItems({"All Plots", "No Plots"});
  for (const TPlotChoice& plot : plots_) combo->addItem(Text(plot.Description));
  const int index = PlotIndexOf(filter, plots_);
  combo->setCurrentIndex(index);
  // clear and setCurrentIndex do not emit activated, which Qt sends only for user choices. The
  // filter is therefore applied here by hand, and only when it really changed.
  if (PlotFilterOf(index, plots_) != marks_->PlotFilter) ApplyPlotFilter(index);
}

void TMarkEditing::cbxPlotsChange(int index) { ApplyPlotFilter(index); }

void TMarkEditing::ApplyPlotFilter(int index) {
  marks_->SetPlotFilter(PlotFilterOf(index, plots_));
  Rebuild();
}

void TMarkEditing::Rebuild() {
  // The flag is cleared first, so a rebuild already queued by RequestRebuild does nothing when it
  // runs.
  rebuildPending_ = false;
  // The selection, toolbar and grab are dropped before every mark and line is shown again at the
  // terrain's current vertical scale.
  Deselect();
  toolbar_->hide();
  markGrabbed_ = false;
  marks_->VerticalScale = scene_.TerrainRenderer1->scale().z;
  marks_->ShowAllMarks();
  marks_->ShowAllLines();
  rescale_.Request();
  TellPlotter();
}

void TMarkEditing::TellPlotter() {
  // MarksChanged is optional; when it is unset, nothing is told.
  if (MarksChanged) MarksChanged();
}

void TMarkEditing::DisplayOnPlotter(bool checked) {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  // The flag is set in three places: the current record, the shown entry and the store
  // (SetOnPlotter). Unticking leaves "Remove all" enabled, since other marks may still be on the
  // plotter.
  CurrentRecord.OnPlotter = checked ? 1 : 0;
  if (TMarkObject* entry = marks_->Entry(selectedKey_)) entry->OnPlotter = CurrentRecord.OnPlotter;
  SetOnPlotter(selectedKey_, checked);
  if (checked) removeAllItem_->setEnabled(true);
  TellPlotter();
}

void TMarkEditing::RemoveAllFromPlotter() {
  // Clears the stored flag, then every shown entry and the current record, so the menu tick reads
  // unchecked next time.
  ClearOnPlotter();
  for (const auto& entry : marks_->Objects()) entry->OnPlotter = 0;
  CurrentRecord.OnPlotter = 0;
  removeAllItem_->setEnabled(false);
  TellPlotter();
}

void TMarkEditing::RequestRebuild() {
  // Many requests before the event loop runs lead to a single Rebuild on its next pass.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, &links_, [this] {
    if (rebuildPending_) Rebuild();
  });
}

scene::SceneObject* TMarkEditing::Selected() const {
  // A key of -1 means nothing is selected; a key no longer in the list also gives nullptr, by the
  // linear search below.
  if (selectedKey_ < 0) return nullptr;
  for (const auto& entry : marks_->Objects())
    if (entry->Key == selectedKey_) return entry->SceneObject();
  return nullptr;
}

scene::SceneObject* TMarkEditing::PickObject(const QPointF& at) const {
  // The terrain and the sea surface are no objects to select.
  const scene::PickHit hit = view_.Viewer().pick(view_.WindowPoint(at), [this](const scene::SceneObject& object) {
    return &object != scene_.TerrainRenderer1 && &object != scene_.SeaPlane && &object != scene_.SkyDome;
  });
  // hit.object is null when nothing selectable lies under the point.
  return hit.object;
}

void TMarkEditing::Select(scene::SceneObject& object, bool highlight) {
  // The object's tag is the mark's key. With highlight false, or for a kind other than these two,
  // nothing is recoloured and highlighted_ stays false.
  selectedKey_ = object.tag();
  highlighted_ = false;
  if (auto* drawn = dynamic_cast<scene::MaterialObject*>(&object); drawn && highlight) {
    // The three material colours are kept so that Deselect, or Recolour while highlighted, can
    // bring them back.
    savedAmbient_ = drawn->material().ambient;
    savedDiffuse_ = drawn->material().diffuse;
    savedEmission_ = drawn->material().emission;
    drawn->material().diffuse = kOrange;
    drawn->material().emission = kOrange;
    highlighted_ = true;
  } else if (auto* line = dynamic_cast<scene::Line*>(&object); line && highlight) {
    // A stored track line is shown yellow while selected.
    savedLineColour_ = line->colour();
    line->setColour(scene::Colour(1.0f, 1.0f, 0.0f, 1.0f));
    highlighted_ = true;
  }
}

void TMarkEditing::FlushPendingSave() {
  // The timer is only running while a typed description is still unsaved.
  if (!tmrSaveMark_.isActive()) return;
  // A description typed for this selection is saved before the selection changes or goes.
  SaveCurrentMark();
  tmrSaveMark_.stop();
}

void TMarkEditing::Deselect() {
  FlushPendingSave();
  // The colours are restored only when Select really changed them; a null Selected() fails both
  // casts.
  if (auto* drawn = dynamic_cast<scene::MaterialObject*>(Selected()); drawn && highlighted_) {
    drawn->material().ambient = savedAmbient_;
    drawn->material().diffuse = savedDiffuse_;
    drawn->material().emission = savedEmission_;
  } else if (auto* line = dynamic_cast<scene::Line*>(Selected()); line && highlighted_) {
    line->setColour(savedLineColour_);
  }
  highlighted_ = false;
  selectedKey_ = -1;
}

void TMarkEditing::GLSceneViewer1MouseDown(QMouseEvent* event) {
  // Clicks do nothing on a disabled view, under a hidden cursor, or before the terrain's height
  // grid is ready.
  if (!view_.isEnabled() || view_.cursor().shape() == Qt::BlankCursor || !terrain_.HasSource() ||
      terrain_.Source().State() != THeightLoadState::GridReady)
    return;
  const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
  const QPointF at = event->position();
  const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
  lastClick_ = at;
  view_.setFocus(Qt::MouseFocusReason);
  // Reset on each click; it is only set again when this click creates something.
  justCreated_ = false;
  scene::SceneObject* hit = PickObject(at);
  if (marks_->EditMode == emIdle && hit && hit->name() == "BoatForm") {
    // The boat's own menu is opened by the boat controls.
    Deselect();
    toolbar_->hide();
    return;
  }
  if (Placing() && hit && (IsBearingObject(*hit) || Starts(hit->name(), "mk"))) {
    // No mark on top of a mark.
    QApplication::beep();
    return;
  }
  bool created = false;
  // Only a single left click places. Shift lets a line go on past its second point, as the help
  // text says.
  if (event->button() == Qt::LeftButton && !doubleClick) {
    TMarkRecord rec;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (PlaceOnTerrain(*marks_, x, y, shift, lineKey_, rec)) {
      case TPlaceResult::MarkCreated:
        CurrentRecord = rec;
        justCreated_ = created = true;
        break;
      case TPlaceResult::LineStarted:
        Deselect();
        // The key of the line being drawn is kept so that later clicks extend it, and so that
        // RowDeleted can end the drawing if its row goes.
        lineKey_ = rec.Key;
        CurrentRecord = rec;
        justCreated_ = created = true;
        break;
      case TPlaceResult::LineExtended:
      case TPlaceResult::LineEnded:
        Deselect();
        toolbar_->hide();
        TellPlotter();
        break;
      case TPlaceResult::Nothing:
      case TPlaceResult::Failed:
        break;
    }
  }
  // Once placing is over, the mode is back to idle and the hand cursor goes.
  if (marks_->EditMode == emIdle) view_.unsetCursor();
  // After a creation the new object lies under the point, so the pick is repeated; it is also
  // repeated when the first pick hit nothing.
  if (created || !hit) hit = PickObject(at);
  // A pick with tag 0 is not a stored mark, so the object just created is taken instead.
  if (created && (!hit || hit->tag() == 0)) hit = marks_->LastCreated();
  // An object that is not a mark is offered to OtherObjectPicked, only in idle mode. If the
  // handler takes it, the mark selection is dropped.
  if (hit && !created && marks_->EditMode == emIdle && marks_->FindMark(hit->tag()) < 0 && OtherObjectPicked && OtherObjectPicked(*hit)) {
    Deselect();
    markGrabbed_ = false;
    return;
  }
  // Anything that is not in the mark list cannot be selected.
  if (hit && marks_->FindMark(hit->tag()) < 0) hit = nullptr;
  // The pipe being drawn stays the line's own; picks of it while extending select nothing new.
  if (hit && marks_->EditMode == emExtendLine && !created) hit = nullptr;
  if (!hit) {
    markGrabbed_ = false;
  } else {
    // Objects named with "trk" (tracks) are selected but cannot be dragged.
    markGrabbed_ = !Starts(hit->name(), "trk");
    if (hit != Selected()) {
      Deselect();
      // A just-created mark is selected without the highlight colours.
      Select(*hit, !justCreated_);
    }
    ResetDepthSlider();
    // On a double click the toolbar is left hidden here; the DblClick handler shows it and focuses
    // the description.
    ShowSelectedDetails(!doubleClick);
    UpdateRangeAndBearing();
  }
  if (scene::SceneObject* selected = Selected()) {
    dragStart_ = selected->position();
    // The point under the cursor on the horizontal plane at the object's height anchors the drag;
    // with no such point, no drag starts.
    dragAnchor_ = markTerrain_->PointOnPlane(x, y, selected->position().y);
  } else {
    dragAnchor_.reset();
  }
  if (event->button() == Qt::RightButton && Selected() && !doubleClick) {
    plotterItem_->setChecked(CurrentRecord.OnPlotter != 0);
    // Track lines stay off the plotter.
    plotterItem_->setEnabled(CurrentRecord.MarkType != mtBoatTrack && CurrentRecord.MarkType != mtNetTrack);
    // The tick shows the record's plotter flag; the menu opens at the click.
    ppmMarkOptions_->popup(view_.mapToGlobal(at.toPoint()));
  }
}

void TMarkEditing::GLSceneViewer1MouseMove(QMouseEvent* event) {
  scene::SceneObject* selected = Selected();
  // A drag needs the left button, a grabbed selection with an anchor, an unlocked toolbar and no
  // line being extended, and must not be blocked.
  if (!(event->buttons() & Qt::LeftButton) || dragBlocked_ || !markGrabbed_ || !selected || !dragAnchor_ || toolbar_->Locked() ||
      marks_->EditMode == emExtendLine)
    return;
  const QPointF at = event->position();
  const std::optional<glm::vec3> cursor = markTerrain_->PointOnPlane(static_cast<int>(at.x()), static_cast<int>(at.y()), selected->position().y);
  if (!cursor) return;
  // The move is worked out from the previous anchor to the cursor, and the anchor is then moved
  // on, so each move adds only the latest step.
  const std::optional<glm::vec3> target = DragTarget(*marks_, *markTerrain_, Water, selected->position(), *dragAnchor_, *cursor);
  if (!target) {
    // Off the map or into the bed: back to where the drag started, until the button is let go.
    QApplication::beep();
    selected->setPosition(dragStart_);
    // Further moves are ignored until MouseUp clears this flag.
    dragBlocked_ = true;
    return;
  }
  selected->setPosition(*target);
  dragAnchor_ = cursor;
  // emMoved marks an unsaved move; MouseUp or the depth slider's release saves it.
  if (marks_->EditMode == emIdle) marks_->EditMode = emMoved;
  const TMarkPosition position = markTerrain_->Position(*target);
  toolbar_->SetPosition(Text(PositionText(position.Lat, true, PositionStyle::MinuteMarked)),
                        Text(PositionText(position.Lng, false, PositionStyle::MinuteMarked)));
}

void TMarkEditing::GLSceneViewer1MouseUp(QMouseEvent*) {
  // The block is cleared on every release, even when nothing was grabbed.
  dragBlocked_ = false;
  if (!markGrabbed_) return;
  markGrabbed_ = false;
  ResetDepthSlider();
  if (marks_->EditMode == emMoved) SaveMovedMark();
  UpdateRangeAndBearing();
}

void TMarkEditing::GLSceneViewer1DblClick(QMouseEvent*) {
  if (!Selected()) return;
  toolbar_->show();
  toolbar_->FocusDescriptionLater();
}

void TMarkEditing::ResetDepthSlider() {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  const std::optional<float> bed = markTerrain_->BedHeight(selected->position());
  // Scene heights become whole-metre depths with the sign flipped. For example, a bed 12.4 m below
  // zero gives lround(-12.4) = -12, so a depth of 12. With no bed found, 0 is used.
  const int bedDepth = bed ? -static_cast<int>(std::lround(marks_->SceneToMetres(*bed))) : 0;
  const int height = -static_cast<int>(std::lround(marks_->SceneToMetres(selected->position().y)));
  const TDepthSlider slider = DepthSliderFor(bedDepth, height, Water.Altitude());
  // The maximum is kept for DepthMoved, which turns slider values back into heights.
  sliderMax_ = slider.Max;
  toolbar_->SetSlider(slider.Min, slider.Max, slider.Value, slider.Step);
}

void TMarkEditing::ShowSelectedDetails(bool showToolbar) {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  // The record is read again from the list, so the toolbar shows what is stored for this key.
  CurrentRecord = marks_->GetMarkRecord(selectedKey_);
  toolbar_->SetNightScheme(panelDark_());
  const int32_t type = CurrentRecord.MarkType;
  if (type == mtLine)
    toolbar_->SetKind("Line Details", "Delete Line", "Line Depth");
  else if (type == mtBoatTrack || type == mtNetTrack)
    toolbar_->SetKind("Trackline Details", "Delete Trackline", "Line Depth");
  else
    toolbar_->SetKind("Mark Details", "Delete Mark", "Mark Depth");
  // mtLine gives "Delete Line", any other line or track type gives "Delete Trackline", and
  // anything else gives "Delete Mark".
  deleteItem_->setText(type == mtLine ? "Delete Line" : IsLineOrTrack(type) ? "Delete Trackline" : "Delete Mark");
  UpdateDepthLabel(false);
  const TMarkPosition position = markTerrain_->Position(selected->position());
  toolbar_->SetPosition(Text(PositionText(position.Lat, true, PositionStyle::MinuteMarked)),
                        Text(PositionText(position.Lng, false, PositionStyle::MinuteMarked)));
  toolbar_->SetPlotName(Text(database_.DataModule().PlotName(CurrentRecord.Group)));
  // The date is stored as a day count and formatted in the C locale, so the month names do not
  // depend on the system language.
  toolbar_->SetDate(QLocale::c().toString(DateTimeFromDays(CurrentRecord.Date), "dd-MMM-yy"));
  toolbar_->SetDescription(Text(CurrentRecord.Desc));
  toolbar_->SetColour(CurrentRecord.Colour);
  if (showToolbar) toolbar_->show();
}

void TMarkEditing::UpdateDepthLabel(bool takeHeight) {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  // Track lines show "n/a"; drawn lines and marks show a depth.
  if (IsLineOrTrack(CurrentRecord.MarkType) && CurrentRecord.MarkType != mtLine) {
    toolbar_->SetDepthText("n/a");
    return;
  }
  const int height = -static_cast<int>(std::lround(marks_->SceneToMetres(selected->position().y)));
  // The stored depth follows the object only when the user moved it: a mark shown lifted above
  // the bed keeps the depth it was stored with.
  if (takeHeight) CurrentRecord.Height = height;
  // Depth is the water altitude plus the flipped height. With altitude 0 and an object at -12.4 m,
  // the height is 12 and 12 m is passed on for conversion into the display unit.
  const float depth = MetresToDisplayDepth(static_cast<float>(Water.Altitude() + height), Program().DepthUnit);
  char text[32];
  // %.0f shows whole units only.
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(depth));
  toolbar_->SetDepthText(text);
}

void TMarkEditing::SetBearingMode(bool on) {
  // Turning the mode off resets only the bearing mode, so a placing mode that has replaced it is
  // left alone.
  if (on)
    marks_->EditMode = emBearing;
  else if (marks_->EditMode == emBearing)
    marks_->EditMode = emIdle;
}

void TMarkEditing::UpdateRangeAndBearing() {
  scene::SceneObject* selected = Selected();
  std::optional<glm::vec3> target = selected ? std::optional<glm::vec3>(selected->position()) : std::nullopt;
  // While the toolbar is up, a live track point for its heading, when there is one, takes the
  // place of the selected object.
  if (toolbar_->isVisible() && LiveTrackAt)
    if (const std::optional<glm::vec3> track = LiveTrackAt(toolbar_->Heading())) target = track;
  if (!target) {
    toolbar_->SetRangeAndBearing(Text(RangeLabel(std::nullopt)), Text(BearingLabel(std::nullopt)));
    return;
  }
  const TMarkPosition boat = markTerrain_->Position(scene_.BoatCube->position());
  const TMarkPosition to = markTerrain_->Position(*target);
  double bearing = 0.0;
  // Range and bearing are measured from the boat to the target in latitude and longitude.
  const double range = RangeAndBearing(boat.Lat, boat.Lng, to.Lat, to.Lng, bearing);
  toolbar_->SetRangeAndBearing(Text(RangeLabel(range)), Text(BearingLabel(bearing)));
}

void TMarkEditing::SaveMovedMark() {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  const TMarkPosition position = markTerrain_->Position(selected->position());
  CurrentRecord.Lat = position.Lat;
  CurrentRecord.Lng = position.Lng;
  // Passing true stores the dragged height in the record along with the new position.
  UpdateDepthLabel(true);
  const int32_t key = selectedKey_;
  marks_->SaveMark(CurrentRecord, true);
  if (CurrentRecord.MarkType == mtLine) {
    // The line's nodes moved with it in the database: drawn again from there, still selected.
    marks_->ShowAllLines();
    // The line is drawn again, so it is looked up again by key and highlighted anew. If it is no
    // longer listed, the selection stays cleared.
    selectedKey_ = -1;
    if (TMarkObject* entry = marks_->Entry(key); entry && entry->SceneObject()) Select(*entry->SceneObject(), true);
  }
  marks_->EditMode = emIdle;
  TellPlotter();
}

void TMarkEditing::SaveCurrentMark() {
  if (!Selected()) return;
  // The description is cut to the stored text length before saving. The stored height is kept
  // (UpdateDepthLabel(false)).
  CurrentRecord.Desc = FirstCharacters(toolbar_->Description().toStdString(), kStoredTextLength);
  CurrentRecord.Colour = toolbar_->Colour();
  UpdateDepthLabel(false);
  marks_->SaveMark(CurrentRecord, true);
}

void TMarkEditing::tmrSaveMarkTimer() { SaveCurrentMark(); }

// Each keystroke restarts the 2-second single-shot timer.
void TMarkEditing::DescriptionTyped() { tmrSaveMark_.start(); }

void TMarkEditing::DescriptionLeft() {
  tmrSaveMark_.stop();
  // Leaving the field saves at once, but only when the text differs from the record.
  if (Selected() && toolbar_->Description().toStdString() != CurrentRecord.Desc) SaveCurrentMark();
}

void TMarkEditing::DepthMoved(int value) {
  scene::SceneObject* selected = Selected();
  if (!selected) return;
  glm::vec3 at = selected->position();
  // The slider value is turned into metres against the kept maximum and the water altitude, then
  // into scene units.
  at.y = marks_->MetresToScene(SliderHeight(value, sliderMax_, Water.Altitude()));
  selected->setPosition(at);
  // Under the "Trackline Details" heading the mode is not set to moved, so a track's new depth is
  // shown but never saved. The heading text must match what ShowSelectedDetails sets.
  if (marks_->EditMode == emIdle && toolbar_->Heading() != "Trackline Details") marks_->EditMode = emMoved;
  UpdateDepthLabel(marks_->EditMode == emMoved);
}

void TMarkEditing::DepthReleased() {
  // The depth is saved once, when the slider is let go, not on each step.
  if (marks_->EditMode == emMoved) SaveMovedMark();
}

void TMarkEditing::SaveClicked() {
  tmrSaveMark_.stop();
  SaveCurrentMark();
}

void TMarkEditing::DeleteClicked() { DeleteSelected(); }

void TMarkEditing::DeleteSelected() {
  if (!Selected()) {
    messages_.Show(std::string("nothing selected to delete?"));
    return;
  }
  // A description still being typed is saved before the row goes.
  FlushPendingSave();
  const int32_t key = selectedKey_;
  // The row goes with the mark; a row that cannot be deleted keeps the mark (the reason was shown).
  if (!marks_->DeleteMark(key)) return;
  // The selection is cleared without Deselect, as there is no object left whose colours need
  // restoring.
  selectedKey_ = -1;
  highlighted_ = false;
  markGrabbed_ = false;
  toolbar_->hide();
  TellPlotter();
}

void TMarkEditing::ViewRecords(int listKind) {
  Deselect();
  toolbar_->hide();
  TDialogHooks hooks;
  hooks.ShowMessage = [this](const QString& text) { messages_.Show(text); };
  TdlgLinesMarks dialog(database_.DataModule(), MarkTable(), *this, Water, hooks, &window_);
  dialog.Rules.ListKind = listKind;
  // The dialog is modal. If it changed any records, the plot list and the scene are rebuilt.
  dialog.exec();
  if (dialog.Rules.Changed) {
    RefillPlots();
    Rebuild();
  }
  if (!dialog.Rules.Goto) return;
  // Going back to sea is chosen only when the dialog asks for it and a handler is set; otherwise
  // the plain go-to is used.
  if (dialog.ReturnToSea && ReturnToSeaAt)
    ReturnToSeaAt(*dialog.Rules.Goto);
  else if (GotoPosition)
    GotoPosition(*dialog.Rules.Goto);
}

void TMarkEditing::RowDeleted(int32_t key) {
  if (selectedKey_ == key) {
    // Nothing of it is saved any more.
    tmrSaveMark_.stop();
    selectedKey_ = -1;
    highlighted_ = false;
    markGrabbed_ = false;
    toolbar_->hide();
  }
  // Drawing stops if the deleted row is the line still being extended.
  if (lineKey_ == key && marks_->EditMode == emExtendLine) {
    marks_->EditMode = emIdle;
    lineKey_ = -1;
    view_.unsetCursor();
  }
  // When the mark is not shown (RemoveMark false), only the table entry is dropped.
  if (!marks_->RemoveMark(key, true)) MarkTable().MarkDeleted(key);
}

void TMarkEditing::RowUpdated(int32_t key, int32_t group, const std::optional<std::string>& desc) {
  TMarkRecord rec = marks_->GetMarkRecord(key);
  // A MarkType of 0 means the key is not in the shown list.
  if (rec.MarkType == 0) {
    // Not shown (another plot): the table entry alone.
    TMarkRecord* entry = MarkTable().Find(key);
    if (!entry) return;
    rec = *entry;
  }
  rec.Group = group;
  if (desc) rec.Desc = *desc;
  marks_->UpdateMarkInList(rec);
  // The current record follows the change, so a later save does not write the old group or
  // description back.
  if (selectedKey_ == key) CurrentRecord = rec;
}

void TMarkEditing::Unselect() {
  Deselect();
  markGrabbed_ = false;
  toolbar_->hide();
}

void TMarkEditing::Recolour(scene::SceneObject& object, int32_t colour) {
  // Colours are stored as BGR and turned into a colour vector here.
  const glm::vec4 c = scene::colourFromBgr(static_cast<std::uint32_t>(colour));
  if (auto* line = dynamic_cast<scene::Line*>(&object)) {
    line->setColour(c);
    return;
  }
  auto* drawn = dynamic_cast<scene::MaterialObject*>(&object);
  if (!drawn) return;
  const bool sprite = dynamic_cast<scene::Sprite*>(&object) != nullptr;
  // Sprites take the full colour as emission with ambient 0.1; other objects glow at a quarter.
  // For example, red (1,0,0) gives an emission of (0.25,0,0).
  const glm::vec4 emission = sprite ? c : glm::vec4(glm::vec3(c) * 0.25f, 1.0f);
  const glm::vec4 ambient = sprite ? glm::vec4(0.1f, 0.1f, 0.1f, 1.0f) : glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
  // While highlighted the new colours are what deselecting brings back.
  if (highlighted_) {
    savedDiffuse_ = c;
    savedEmission_ = emission;
    savedAmbient_ = ambient;
    return;
  }
  drawn->material().diffuse = c;
  drawn->material().emission = emission;
  drawn->material().ambient = ambient;
}

void TMarkEditing::ColourChosen(int colour) {
  // Only records whose colour is not -1 are recoloured in the scene, but the mark is saved either
  // way, with the toolbar's colour.
  if (scene::SceneObject* selected = Selected(); selected && CurrentRecord.Colour != -1) Recolour(*selected, colour);
  SaveCurrentMark();
}

void TMarkEditing::PlotChosen(int index) {
  // Setting the index does not emit activated, so the filter is applied here directly.
  if (auto* combo = controls_.Get<QComboBox>("cbxPlots")) combo->setCurrentIndex(index);
  ApplyPlotFilter(index);
}

void TMarkEditing::KeyboardClicked() {
  // startDetached returns false when the program cannot be started.
  if (!QProcess::startDetached("onboard", {})) messages_.Show(std::string("No on-screen keyboard (onboard) is installed."));
}

void TMarkEditing::ShowMessage(const QString& text) { messages_.Show(text); }

QStringList TMarkEditing::PlotItems(int& index) const {
  QStringList items;
  // An empty list and index 0 are returned when the combo is missing.
  index = 0;
  if (const auto* combo = controls_.Get<QComboBox>("cbxPlots")) {
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    index = combo->currentIndex();
  }
  return items;
}

void TMarkEditing::DropAtBoat(int32_t markType, int32_t colour) {
  if (!terrain_.HasSource() || terrain_.Source().State() != THeightLoadState::GridReady) return;
  glm::vec3 boat = scene_.BoatCube->position();
  const std::optional<float> bed = markTerrain_->BedHeight(boat);
  // No grid or no bed under the boat means no mark is dropped.
  if (!bed) return;
  boat.y = *bed;
  marks_->CurrentType = markType;
  marks_->CurrentColour = colour;
  TMarkRecord rec;
  // The mark is created at the given position, not from a screen point; the zeros stand in for the
  // unused pixel coordinates.
  if (!marks_->CreateMark(0, 0, rec, boat, true)) return;
  Deselect();
  // The dropped mark is selected without the highlight, and its details are filled in without
  // showing the toolbar.
  if (scene::SceneObject* created = marks_->LastCreated()) Select(*created, false);
  CurrentRecord = rec;
  ShowSelectedDetails(false);
}

std::string TMarkEditing::StateText() const {
  // Builds one line of state text: each mark as
  // key:type:lat:lng:height:metres:nodes:x:y:description;, then the selection, edit mode and plot
  // filter.
  std::string text = " marks=";
  for (const auto& entry : marks_->Objects()) {
    const scene::SceneObject* object = entry->SceneObject();
    const double metres = object ? marks_->SceneToMetres(object->position().y) : 0.0;
    const std::size_t nodes = [&] {
      if (const auto* line = dynamic_cast<const scene::Line*>(object)) return line->nodeCount();  // a stored track
      const auto* pipe = dynamic_cast<const scene::Pipe*>(object);
      return pipe ? pipe->nodeCount() : std::size_t{0};
    }();
    // The description as one word: blanks and the separators of this text made "_".
    std::string desc = entry->Desc.empty() ? "-" : entry->Desc;
    for (char& c : desc)
      if (c == ' ' || c == ':' || c == ';' || c == '\n' || c == '\r') c = '_';
    // Where it is seen in the view, in pixels from the top-left corner.
    glm::vec2 pixel(-1.0f);
    if (object) {
      const glm::vec3 window = view_.Viewer().sceneToScreen(object->absolutePosition());
      const float ratio = static_cast<float>(view_.devicePixelRatioF());
      // The viewer gives device pixels counted from the bottom, so they are divided by the pixel
      // ratio and flipped. For example, ratio 2, view height 600 and window (400, 300) give (200,
      // 450).
      pixel = {window.x / ratio, static_cast<float>(view_.height()) - window.y / ratio};
    }
    char item[128];
    // Fields past the 128-byte buffer are cut off by snprintf.
    std::snprintf(item, sizeof item, "%d:%d:%.6f:%.6f:%d:%.1f:%zu:%.0f:%.0f:", entry->Key, entry->MarkType, entry->Lat, entry->Lng, entry->Height,
                  metres, nodes, static_cast<double>(pixel.x), static_cast<double>(pixel.y));
    text += item + desc + ";";
  }
  char tail[96];
  std::snprintf(tail, sizeof tail, " selected=%d editMode=%d plotFilter=%d", selectedKey_, marks_->EditMode, marks_->PlotFilter);
  return text + tail;
}

}  // namespace velmara
