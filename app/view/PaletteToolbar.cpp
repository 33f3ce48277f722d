/*
 * Runs the left tool bar that chooses the terrain's colour palette, its range, contouring,
 * vertical scale and saved settings profiles. The depth palette belongs to the terrain and the
 * hardness and roughness palettes to the tool bar; kind_ says which one is active. settings_ holds
 * each kind's minimum, maximum and palette name, and profile_ holds the rest of the profile. The
 * constructor finds the controls, fills missing hooks, sets up and connects the controls, then
 * StartUp loads a profile and all palettes. While the code fills controls, updating_ is set
 * through TUpdateGuard so the change handlers return early. Guard turns handler exceptions into
 * messages.
 */
#include "app/view/PaletteToolbar.h"

#include "base/NumberFormat.h"
#include "app/settings/ProfileStore.h"
#include "app/view/DepthUnits.h"
#include "app/view/Hourglass.h"
#include "app/logic/PositionInput.h"
#include "colour/PaletteRange.h"
#include "colour/SeabedTexture.h"
#include "controls/KVTTransBtn.h"
#include "controls/TxtInpFrm.h"
#include "terrain/MapResolution.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace velmara {
namespace {

// The tool bar fills its own controls while one lives: their change handlers stay out. The mark
// goes back to what it was when the guard goes, also when an exception leaves on the way.
class TUpdateGuard {
public:
  // std::exchange sets the mark and keeps its old value, so a nested guard puts back true and only
  // the outer one clears it.
  explicit TUpdateGuard(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
  ~TUpdateGuard() { flag_ = before_; }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
  bool& flag_;
  const bool before_;
};

// A range apply: the frames wait (through the hook) until it has ended, however it ends.
class TApplying {
public:
  // Pauses on construction and resumes on destruction; an empty hook does neither.
  explicit TApplying(const std::function<void(bool)>& pause) : pause_(pause) {
    if (pause_) pause_(true);
  }
  ~TApplying() {
    if (pause_) pause_(false);
  }
  TApplying(const TApplying&) = delete;
  TApplying& operator=(const TApplying&) = delete;

private:
  std::function<void(bool)> pause_;
};

std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// KindIndex and KindOf map between kinds and settings slots; an unknown index counts as depth.
int KindIndex(TPaletteKind kind) {
  switch (kind) {
    case TPaletteKind::pkHardness: return TPaletteSettings::Hardness;
    case TPaletteKind::pkRoughness: return TPaletteSettings::Roughness;
    case TPaletteKind::pkDepth: break;
  }
  return TPaletteSettings::Depth;
}

TPaletteKind KindOf(int index) {
  if (index == TPaletteSettings::Hardness) return TPaletteKind::pkHardness;
  if (index == TPaletteSettings::Roughness) return TPaletteKind::pkRoughness;
  return TPaletteKind::pkDepth;
}

// Clearing and adding can fire the box's change signals, so callers that run after Connect hold
// the update guard.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
}

// A missing required control throws, so the tool bar cannot be built without it; btnMoon and
// cbxShading are looked up as optional.
template <typename T>
T* Required(const TMainControls& controls, const char* name) {
  T* widget = controls.Get<T>(name);
  if (!widget) throw std::logic_error(std::string("TPaletteToolbar: no control ") + name);
  return widget;
}

}  // namespace

// Order matters: hooks are defaulted before anything can show a message, and the controls are set
// up before Connect so filling them fires no handler. Negate is set before StartUp spreads the
// palettes, and OnPaletteRange is hooked before StartUp.
TPaletteToolbar::TPaletteToolbar(const TMainControls& controls, TChartTerrain& terrain, TMainScene& scene,
                                 TPaletteToolbarContext context, TPaletteToolbarHooks hooks)
    : terrain_(terrain), scene_(scene), context_(std::move(context)), hooks_(std::move(hooks)) {
  FindControls(controls);
  DefaultHooks();
  SetUpControls();
  Connect();
  hardness_.Negate = true;
  roughness_.Negate = true;
  terrain_.DepthPalette().Negate = true;
  terrain_.OnPaletteRange = [this] { AfterLoad(); };
  StartUp();
}

// Unhooks the terrain so it cannot call back into a destroyed tool bar.
TPaletteToolbar::~TPaletteToolbar() { terrain_.OnPaletteRange = nullptr; }

void TPaletteToolbar::FindControls(const TMainControls& controls) {
  toolbar_ = controls.pnlLeftToolbar;
  cbxSavedSettings_ = Required<QComboBox>(controls, "cbxSavedSettings");
  cbxPalette_ = Required<QComboBox>(controls, "cbxPalette");
  minDepth_ = Required<QComboBox>(controls, "minDepth");
  maxDepth_ = Required<QComboBox>(controls, "maxDepth");
  cbxContourInterval_ = Required<QComboBox>(controls, "cbxContourInterval");
  btnColorFlat_ = Required<TKVTTransparentButton>(controls, "btnColorFlat");
  btnColorSmooth_ = Required<TKVTTransparentButton>(controls, "btnColorSmooth");
  btnDepth_ = Required<TKVTTransparentButton>(controls, "btnDepth");
  btnHard_ = Required<TKVTTransparentButton>(controls, "btnHard");
  btnRough_ = Required<TKVTTransparentButton>(controls, "btnRough");
  btnApply_ = Required<TKVTTransparentButton>(controls, "btnApply");
  btnAuto_ = Required<TKVTTransparentButton>(controls, "btnAuto");
  btnDelete_ = Required<TKVTTransparentButton>(controls, "btnDelete");
  btnContours_ = Required<TKVTTransparentButton>(controls, "btnContours");
  btnMoon_ = controls.Get<TKVTTransparentButton>("btnMoon");
  cbxShading_ = controls.Get<QComboBox>("cbxShading");
  lblType_ = Required<QLabel>(controls, "lblType");
  lblContouring_ = Required<QLabel>(controls, "lblContouring");
  VEEdit_ = Required<QSpinBox>(controls, "VEEdit");
  DepthLegend_ = Required<QWidget>(controls, "DepthLegend");
}

// Only empty hooks are filled; a tool bar without a window gives the boxes no parent or title.
void TPaletteToolbar::DefaultHooks() {
  QWidget* window = toolbar_ ? toolbar_->window() : nullptr;
  if (!hooks_.ShowMessage)
    hooks_.ShowMessage = [window](const std::string& text) {
      QMessageBox::information(window, window ? window->windowTitle() : QString(), QString::fromStdString(text));
    };
  if (!hooks_.ShowWarning)
    hooks_.ShowWarning = [window](const std::string& text) {
      QMessageBox::warning(window, "Warning", QString::fromStdString(text), QMessageBox::Ok);
    };
  if (!hooks_.Confirm)
    hooks_.Confirm = [window](const std::string& text) {
      return QMessageBox::information(window, "Information", QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No) ==
             QMessageBox::Yes;
    };
  if (!hooks_.AskText)
    hooks_.AskText = [window](const std::string& caption, const std::string& prompt,
                              const std::string& text) -> std::optional<std::string> {
      const std::optional<QString> answer =
          TTxtInpFrm::Ask(window, QString::fromStdString(caption), QString::fromStdString(prompt), QString::fromStdString(text));
      if (!answer) return std::nullopt;
      return answer->toStdString();
    };
  if (!hooks_.Beep) hooks_.Beep = [] { QApplication::beep(); };
}

void TPaletteToolbar::SetUpControls() {
  for (QComboBox* box : {minDepth_, maxDepth_, cbxSavedSettings_, cbxContourInterval_}) {
    // Editable with NoInsert: typed text stays in the edit line and never becomes a list item.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
  }
  minDepth_->lineEdit()->installEventFilter(this);
  maxDepth_->lineEdit()->installEventFilter(this);
  cbxSavedSettings_->installEventFilter(this);
  cbxPalette_->setToolTip("Depth Palette ");

  Fill(cbxContourInterval_, ContourIntervalItems(terrain_.Inshore()));
  SetText(cbxContourInterval_, "100");
  VEEdit_->setRange(0, 100);
  VEEdit_->setValue(0);

  btnContours_->SetDown(true);
  btnColorSmooth_->SetDown(true);
  btnDepth_->SetDown(true);

  // The range boxes leave the column and sit on the legend's edges; the legend takes the
  // tool bar's spare height, with room above and below for the halves of the boxes.
  if (auto* layout = qobject_cast<QBoxLayout*>(toolbar_ ? toolbar_->layout() : nullptr)) {
    layout->removeWidget(minDepth_);
    layout->removeWidget(maxDepth_);
    const int at = layout->indexOf(DepthLegend_);
    if (at >= 0) {
      layout->insertSpacing(at + 1, maxDepth_->sizeHint().height() / 2 + 2);
      layout->insertSpacing(at, minDepth_->sizeHint().height() / 2 + 2);
      layout->setStretchFactor(DepthLegend_, 1);
    }
  }
  for (QComboBox* box : {minDepth_, maxDepth_}) {
    // A fixed 72 px width; raise puts the boxes above the legend they overlap.
    box->setFixedSize(72, box->sizeHint().height());
    box->raise();
  }
  DepthLegend_->setToolTip(UnitName(Unit()));

  popAuto_ = new QMenu(toolbar_);
  popAuto_->setObjectName("popAuto");
  const struct {
    const char* name;
    const char* caption;
    int area;
  } areas[] = {{"ImediateArea1", "Imediate area", 2}, {"HalfArea1", "Half area", 1}, {"FullArea1", "Full Area", 0}};
  for (const auto& item : areas) {
    QAction* action = popAuto_->addAction(item.caption);
    action->setObjectName(item.name);
    const int area = item.area;
    connect(action, &QAction::triggered, this, [this, area] { Guard("AutoPaletteRange", [&] { AreaClick(area); }); });
  }
  btnAuto_->SetPopUpMenu(popAuto_);

  popDelPal_ = new QMenu(toolbar_);
  popDelPal_->setObjectName("popDelPal");
  QAction* deletePalette = popDelPal_->addAction("Delete Custom Palette");
  deletePalette->setObjectName("mnuDeleteCustomPalette");
  connect(popDelPal_, &QMenu::aboutToShow, this, [this, deletePalette] {
    std::error_code ec;
    // Enabled only when a custom .cpt of the selected name exists; the error_code keeps exists
    // from throwing.
    deletePalette->setEnabled(std::filesystem::exists(context_.Palettes.CustomPalettes / (Text(cbxPalette_) + ".cpt"), ec));
  });
  connect(deletePalette, &QAction::triggered, this, [this] { Guard("DeletePalette", [&] { btnDeleteClick(); }); });
  btnDelete_->SetPopUpMenu(popDelPal_);

  popSettings_ = new QMenu(toolbar_);
  popSettings_->setObjectName("popSettings");
  QAction* save = popSettings_->addAction("Save settings profile");
  save->setObjectName("mnuSavesettings");
  connect(save, &QAction::triggered, this, [this] { Guard("SaveSettings", [&] { mnuSavesettingsClick(); }); });
  QAction* remove = popSettings_->addAction("Delete current profile");
  remove->setObjectName("mnuDeletecurrentprofile");
  connect(remove, &QAction::triggered, this, [this] { Guard("DeleteSettings", [&] { mnuDeletecurrentprofileClick(); }); });
  for (QWidget* target : {static_cast<QWidget*>(cbxSavedSettings_), static_cast<QWidget*>(cbxSavedSettings_->lineEdit())}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& at) { popSettings_->popup(target->mapToGlobal(at)); });
  }

  // The legend asks for its input at each repaint, so it always reads the current kind, palette
  // and unit; PanelDark, when set, decides darkness before the moon button.
  legend_ = std::make_unique<TDepthLegendView>(*DepthLegend_, *minDepth_, *maxDepth_, [this] {
    TLegendInput in;
    in.palette = &Palette(kind_);
    in.kind = kind_;
    in.heightScale = terrain_.HeightScale();
    in.lakeAltitude = terrain_.Lake().Altitude();
    in.unit = Unit();
    in.screenScale = context_.ScreenScale;
    in.dark = hooks_.PanelDark ? hooks_.PanelDark() : btnMoon_ && btnMoon_->Down();
    return in;
  });

  for (QWidget* control : std::initializer_list<QWidget*>{cbxSavedSettings_, cbxPalette_, minDepth_, maxDepth_, cbxContourInterval_,
                                                          btnColorFlat_, btnColorSmooth_, btnDepth_, btnHard_, btnRough_, btnApply_,
                                                          btnAuto_, btnDelete_, btnContours_, VEEdit_})
    control->setEnabled(true);
}

void TPaletteToolbar::Connect() {
  // Wraps each button handler in Guard under its name, so an exception becomes a message instead
  // of leaving the slot.
  auto click = [this](TKVTTransparentButton* button, const char* operation, void (TPaletteToolbar::*handler)()) {
    connect(button, &TKVTTransparentButton::OnClick, this, [this, operation, handler] { Guard(operation, [&] { (this->*handler)(); }); });
  };
  click(btnColorFlat_, "btnColorFlatClick", &TPaletteToolbar::btnColorFlatClick);
  click(btnColorSmooth_, "btnColorSmoothClick", &TPaletteToolbar::btnColorSmoothClick);
  click(btnDepth_, "btnDepthClick", &TPaletteToolbar::btnDepthClick);
  click(btnHard_, "btnHardClick", &TPaletteToolbar::btnHardClick);
  click(btnRough_, "btnRoughClick", &TPaletteToolbar::btnRoughClick);
  click(btnApply_, "btnApplyClick", &TPaletteToolbar::btnApplyClick);
  click(btnDelete_, "btnDeleteClick", &TPaletteToolbar::btnDeleteClick);
  click(btnContours_, "btnContoursClick", &TPaletteToolbar::btnContoursClick);
  // "Auto" offers its three area commands.
  connect(btnAuto_, &TKVTTransparentButton::OnClick, this,
          [this] { popAuto_->popup(btnAuto_->mapToGlobal(QPoint(0, btnAuto_->height()))); });

  connect(cbxPalette_, &QComboBox::activated, this, [this] { Guard("cbxPaletteClick", [&] { cbxPaletteClick(); }); });
  for (QComboBox* box : {minDepth_, maxDepth_}) {
    connect(box, &QComboBox::editTextChanged, this, [this] { Guard("minDepthChange", [&] { minDepthChange(); }); });
    // Choosing from a range list only hands focus back to the view; the range change comes through
    // editTextChanged.
    connect(box, &QComboBox::activated, this, [this] {
      if (hooks_.FocusView) hooks_.FocusView();
    });
  }
  connect(cbxContourInterval_, &QComboBox::editTextChanged, this,
          [this] { Guard("cbxContourIntervalChange", [&] { cbxContourIntervalChange(); }); });
  connect(VEEdit_, &QSpinBox::valueChanged, this, [this] { Guard("VEEditChange", [&] { VEEditChange(); }); });
  connect(cbxSavedSettings_, &QComboBox::textActivated, this,
          [this](const QString& text) { Guard("cbxSavedSettingsChange", [&] { cbxSavedSettingsChange(text.toStdString()); }); });
}

// Only std::exception is caught; ShowMessage is always set by DefaultHooks.
void TPaletteToolbar::Guard(const char* operation, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    hooks_.ShowMessage(std::string("Error in ") + operation + ". Error = " + error.what());
  }
}

bool TPaletteToolbar::eventFilter(QObject* watched, QEvent* event) {
  const bool rangeBox = watched == minDepth_->lineEdit() || watched == maxDepth_->lineEdit();
  if (rangeBox && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only typed characters are filtered; Delete and the arrows are editing keys.
    const QList<uint> typed = key->text().toUcs4();
    // Returning true swallows the key; keys with no text, such as arrows, pass on.
    if (!typed.isEmpty() && key->key() != Qt::Key_Delete && !RangeKeyAccepted(static_cast<char32_t>(typed.front()))) return true;
  }
  // The profile list is filled afresh each time it drops down.
  if (watched == cbxSavedSettings_) {
    const bool press = event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 ||
                      (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier)));
    // The refill runs before the event passes on, so the list opens with the current profiles.
    if (press || key) Guard("cbxSavedSettingsDropDown", [&] { cbxSavedSettingsDropDown(); });
  }
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TPaletteToolbar::StartUp() {
  // startingUp_ keeps SelectProfile from loading a palette and cbxSavedSettingsChange from
  // applying, as LoadAllPalettes and ChooseKind follow here.
  startingUp_ = true;
  ListPalettes();
  const std::string name(SystemProfileName(terrain_.Inshore()));
  RefillProfiles();
  SetText(cbxSavedSettings_, name);
  std::error_code ec;
  if (std::filesystem::exists(ProfilePath(context_.ProfileFolder, name), ec)) SelectProfile(name);
  else FirstRunDefaults();
  LoadAllPalettes();
  // The depth palette is chosen as if its button had been pressed.
  ChooseKind(TPaletteKind::pkDepth);
  startingUp_ = false;
}

void TPaletteToolbar::FirstRunDefaults() {
  TSettingsProfile profile = ProfileDefaults(terrain_.Inshore());
  // The first listed palette, or the default name when the list is empty, over 0 to 100.
  profile.palettes.depth = {0, 100, cbxPalette_->count() > 0 ? cbxPalette_->itemText(0).toStdString() : std::string(DefaultDepthPalette)};
  profile.contourInterval = 100;
  profile.contoursOn = true;
  profile.verticalScale = 2.0;
  ShowProfile(profile);
  // The automatic range waits for AfterFrame, after the first frame.
  autoPending_ = true;
}

// One-shot: the pending mark is cleared before the range runs, so a throw does not repeat it.
void TPaletteToolbar::AfterFrame() {
  if (!autoPending_) return;
  autoPending_ = false;
  Guard("AutoPaletteRange", [&] { AreaClick(0); });
}

// Called by the terrain's OnPaletteRange; only a new location on the depth kind gets an automatic
// range, and other cases reapply the typed range.
void TPaletteToolbar::AfterLoad() {
  if (locationChanged_ && kind_ == TPaletteKind::pkDepth) {
    AutoPaletteRange();
    StorePaletteSettings();
  } else {
    ApplyPaletteRange(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Palettes

TDepthPalette& TPaletteToolbar::Palette(TPaletteKind kind) {
  switch (kind) {
    case TPaletteKind::pkHardness: return hardness_;
    case TPaletteKind::pkRoughness: return roughness_;
    case TPaletteKind::pkDepth: break;
  }
  return terrain_.DepthPalette();
}

// Profiles name the hardness and roughness palette that the palette files ship.
static_assert(std::string_view(HardRoughPaletteName) == DefaultHardRoughPalette);

void TPaletteToolbar::ListPalettes() {
  Fill(cbxPalette_, velmara::ListPalettes(context_.PlotterType, context_.Palettes));
  cbxPalette_->setCurrentIndex(0);
}

// A missing file is either told (beep and message) or passed to the terrain's OnError. The list
// then moves to its first entry under the guard, and that entry's file is read instead. Smooth is
// set before loading, and a failed read throws for Guard to show.
void TPaletteToolbar::ReadNamedPalette(TDepthPalette& palette, const std::string& name, bool tell) {
  std::filesystem::path file = PaletteFileFor(name, context_.Palettes);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    const std::string message = MissingPaletteMessage(file);
    if (tell) {
      hooks_.Beep();
      hooks_.ShowMessage(message);
    } else if (terrain_.OnError) {
      terrain_.OnError(message);
    }
    {
      const TUpdateGuard updating(updating_);
      cbxPalette_->setCurrentIndex(0);
    }
    file = PaletteFileFor(Text(cbxPalette_), context_.Palettes);
  }
  palette.Smooth = btnColorSmooth_->Down();
  const TPaletteFileResult read = palette.LoadFile(file.string());
  if (!read.ok()) throw std::runtime_error(read.message);
}

void TPaletteToolbar::LoadAllPalettes() {
  const int scale = terrain_.HeightScale();
  for (const TPaletteKind kind : {TPaletteKind::pkDepth, TPaletteKind::pkHardness, TPaletteKind::pkRoughness}) {
    TDepthPalette& palette = Palette(kind);
    const TPaletteKindSettings& entry = settings_[KindIndex(kind)];
    palette.Clear();
    // A missing depth palette is said, as the chart shows another; a missing hardness or roughness
    // palette is no reason for a box at every start: it is logged.
    ReadNamedPalette(palette, Trimmed(entry.paletteName), kind == TPaletteKind::pkDepth);
    const int factor = kind == TPaletteKind::pkDepth ? scale : 1;
    // Depth is spread by the height scale and negated, e.g. 0 to 100 at scale 4 gives 0 to -400;
    // the other kinds use factor 1.
    palette.SpreadOverRange(-entry.minimum * factor, -entry.maximum * factor);
    palette.BuildStrip();
  }
  // A missing file switched the list to its first entry: show the active kind's choice again.
  ShowPaletteSettings(kind_);
}

void TPaletteToolbar::LoadNamedPalette(const std::string& name) {
  const TRangeHints hints = RangeHints(kind_);
  minDepth_->setToolTip(hints.minimum);
  maxDepth_->setToolTip(hints.maximum);
  ReadNamedPalette(Palette(kind_), name, true);
  ApplyPaletteRange(false);
}

void TPaletteToolbar::StorePaletteSettings() {
  TPaletteKindSettings& entry = settings_[KindIndex(kind_)];
  // Texts that are not integers leave the stored limits as they were; the palette name is always
  // taken.
  if (const auto minimum = ParseInteger(Text(minDepth_))) entry.minimum = static_cast<int>(*minimum);
  if (const auto maximum = ParseInteger(Text(maxDepth_))) entry.maximum = static_cast<int>(*maximum);
  entry.paletteName = Text(cbxPalette_);
}

void TPaletteToolbar::ShowPaletteSettings(TPaletteKind kind) {
  const TPaletteKindSettings& entry = settings_[KindIndex(kind)];
  // A kind with no stored palette name leaves the boxes as they are.
  if (entry.paletteName.empty()) return;
  const TUpdateGuard updating(updating_);
  const int at = cbxPalette_->findText(QString::fromStdString(entry.paletteName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) cbxPalette_->setCurrentIndex(at);
  SetText(minDepth_, std::to_string(entry.minimum));
  SetText(maxDepth_, std::to_string(entry.maximum));
}

// Returns quietly without a terrain source or with non-integer limits, and shows a message when
// the range does not apply. forceDepth colours the depth palette even while another kind is
// active. The contour interval goes to the tracer; the renderer's interval changes only when it
// differs, since that rebuilds every patch.
void TPaletteToolbar::ApplyPaletteRange(bool forceDepth) {
  if (!terrain_.HasSource()) return;
  TPaletteRangeInput input;
  input.kind = kind_;
  input.forceDepth = forceDepth;
  input.minimumText = Text(minDepth_);
  input.maximumText = Text(maxDepth_);
  input.heightScale = terrain_.HeightScale();
  input.lakeAltitude = terrain_.Lake().Altitude();
  input.unit = Unit();
  input.smooth = btnColorSmooth_->Down();
  input.contoursOn = btnContours_->Down();
  input.contourIntervalText = Text(cbxContourInterval_);
  if (!ParseInteger(input.minimumText) || !ParseInteger(input.maximumText)) return;
  const bool depth = kind_ == TPaletteKind::pkDepth || forceDepth;
  TDepthPalette& palette = depth ? terrain_.DepthPalette() : Palette(kind_);
  const TPaletteRangeResult result = velmara::ApplyPaletteRange(palette, input);
  if (!result.applied) {
    hooks_.ShowMessage("Invalid palette range. Please adjust");
    return;
  }
  if (!depth) {
    // Hardness and roughness are spread over their range too, so that the legend reads it.
    palette.Smooth = input.smooth;
    palette.SpreadOverRange(result.minH, result.maxH);
    palette.BuildStrip();
    terrain_.BuildSeabedTexture();
  }
  terrain_.Source().Contours().Interval = result.tracerInterval;
  scene::TerrainSettings& renderer = scene_.TerrainRenderer1->settings();
  if (renderer.contourInterval != result.rendererContourInterval) {
    renderer.contourInterval = result.rendererContourInterval;
    // Patches take their interval when they are built: build them all again.
    scene_.TerrainRenderer1->markAllDirty();
  }
  LegendChanged();
}

void TPaletteToolbar::AutoPaletteRange() {
  if (!terrain_.HasSource()) return;
  const THeightRange range = terrain_.Source().HeightRangeAround();
  TAutoRangeInput input;
  input.lowest = range.Min;
  input.highest = range.Max;
  input.waterLevel = terrain_.Lake().Altitude();
  input.lakeMode = terrain_.Lake().LakeMode;
  input.inshore = terrain_.Inshore();
  input.heightScale = terrain_.HeightScale();
  input.unit = Unit();
  const TAutoRange automatic = velmara::AutoPaletteRange(input);
  {
    // Guarded so the box changes do not run minDepthChange and apply a second time.
    const TUpdateGuard updating(updating_);
    SetText(minDepth_, automatic.minimumText);
    SetText(maxDepth_, automatic.maximumText);
  }
  ApplyPaletteRange(false);
}

void TPaletteToolbar::LegendChanged() {
  terrain_.SetDepthStrip();
  terrain_.SetVerticalExaggeration(VEEdit_->value());
  legend_->Repaint();
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TPaletteToolbar::cbxPaletteClick() {
  // Ignored while filling or for a blank name. The name is stored before loading, so the kind's
  // settings already hold the new name.
  if (updating_) return;
  const std::string name = Trimmed(Text(cbxPalette_));
  if (name.empty()) return;
  StorePaletteSettings();
  LoadNamedPalette(name);
  if (kind_ == TPaletteKind::pkDepth) btnApplyClick();
}

void TPaletteToolbar::CustomPaletteSaved(const std::string& name, bool isNew) {
  Guard("CustomPaletteSaved", [&] {
    const QString item = QString::fromStdString(name);
    if (isNew && cbxPalette_->findText(item) < 0) cbxPalette_->addItem(item);
    cbxPalette_->setCurrentIndex(cbxPalette_->findText(item));
    cbxPaletteClick();
    // The list's handler applies a depth palette itself.
    if (kind_ != TPaletteKind::pkDepth) btnApplyClick();
  });
}

// Reloads the selected palette's file.
void TPaletteToolbar::DayNightChanged() {
  cbxPaletteClick();
  // cbxPaletteClick applies a depth palette itself.
  if (kind_ != TPaletteKind::pkDepth) btnApplyClick();
}

// Shared by both range boxes; limits are stored even when invalid, but applied only when
// RangeValid accepts them.
void TPaletteToolbar::minDepthChange() {
  if (updating_) return;
  StorePaletteSettings();
  if (RangeValid(Text(minDepth_), Text(maxDepth_))) ApplyPaletteRange(false);
}

// Keeps the flat and smooth buttons opposite.
void TPaletteToolbar::SetSmooth(bool smooth) {
  btnColorSmooth_->SetDown(smooth);
  btnColorFlat_->SetDown(!smooth);
}

void TPaletteToolbar::btnColorFlatClick() {
  SetSmooth(false);
  ApplyPaletteRange(false);
}

void TPaletteToolbar::btnColorSmoothClick() {
  SetSmooth(true);
  ApplyPaletteRange(false);
}

void TPaletteToolbar::btnDepthClick() { ChooseKind(TPaletteKind::pkDepth); }
void TPaletteToolbar::btnHardClick() { ChooseKind(TPaletteKind::pkHardness); }
void TPaletteToolbar::btnRoughClick() { ChooseKind(TPaletteKind::pkRoughness); }

// Blocks until the terrain source is ready, so the palette is not applied to a half-loaded grid.
void TPaletteToolbar::WaitForLoader() {
  if (terrain_.HasSource()) terrain_.Source().WaitUntilReady();
}

void TPaletteToolbar::ShowKind() {
  btnDepth_->SetDown(kind_ == TPaletteKind::pkDepth);
  btnHard_->SetDown(kind_ == TPaletteKind::pkHardness);
  btnRough_->SetDown(kind_ == TPaletteKind::pkRoughness);
  lblType_->setText(PaletteKindLabel(kind_));
  lblType_->setToolTip(QString::fromStdString(StandInHint(kind_)));
}

// The kind's saved texts are shown, under the guard, before kind_ changes, so no handler stores
// them into the wrong slot. Depth applies the range and textures. The other kinds load their named
// palette and label the heads-up text, white when dark and black otherwise. The range lists are
// refilled for the new kind last.
void TPaletteToolbar::ChooseKind(TPaletteKind kind) {
  WaitForLoader();
  THourglass hourglass;
  ShowPaletteSettings(kind);
  kind_ = kind;
  terrain_.SetPaletteKind(kind, &Palette(kind));
  ShowKind();
  if (kind == TPaletteKind::pkDepth) {
    const TRangeHints hints = RangeHints(kind_);
    minDepth_->setToolTip(hints.minimum);
    maxDepth_->setToolTip(hints.maximum);
    ApplyPaletteRange(false);
    terrain_.ApplyTerrainTextures();
    // The graphics test writes its texts elsewhere: the kind's name goes, the lake's stays.
    scene_.hudInfo->setText(terrain_.Lake().LakeMode ? terrain_.Lake().LakeName : std::string());
  } else {
    LoadNamedPalette(Text(cbxPalette_));
    const bool dark = btnMoon_ && btnMoon_->Down();
    scene_.hudInfo->setText(kind == TPaletteKind::pkHardness ? "Hardness Palette" : "Roughness Palette");
    scene_.hudInfo->setColour(dark ? scene::Colour(1.0f, 1.0f, 1.0f, 1.0f) : scene::Colour(0.0f, 0.0f, 0.0f, 1.0f));
  }
  FillRangeLists();
}

// The typed limits survive the refill because they are read before and written back after.
void TPaletteToolbar::FillRangeLists() {
  const TRangeLists lists = RangeListItems(kind_, terrain_.Inshore());
  const TUpdateGuard updating(updating_);
  const std::string minimum = Text(minDepth_), maximum = Text(maxDepth_);
  Fill(minDepth_, lists.minimum);
  Fill(maxDepth_, lists.maximum);
  SetText(minDepth_, minimum);
  SetText(maxDepth_, maximum);
}

// An invalid range beeps and warns. Otherwise the frames pause for the whole apply, the loader is
// awaited and the textures rebuilt before the marks and the terrain listeners are told.
void TPaletteToolbar::btnApplyClick() {
  if (!RangeValid(Text(minDepth_), Text(maxDepth_))) {
    hooks_.Beep();
    hooks_.ShowWarning("Warning! Invalid palette range. Please adjust before applying.");
    return;
  }
  const TApplying applying(hooks_.Pause);
  WaitForLoader();
  THourglass busy;
  ApplyPaletteRange(false);
  terrain_.ApplyTerrainTextures();
  if (hooks_.RefreshMarks) hooks_.RefreshMarks();
  if (hooks_.TerrainChanged) hooks_.TerrainChanged();
}

// Stores the new automatic limits only after they were applied.
void TPaletteToolbar::AreaClick(int) {
  // The automatic range reads depth heights only; the other kinds keep theirs.
  if (kind_ != TPaletteKind::pkDepth) return;
  const TApplying applying(hooks_.Pause);
  WaitForLoader();
  THourglass hourglass;
  AutoPaletteRange();
  terrain_.ApplyTerrainTextures();
  if (hooks_.TerrainChanged) hooks_.TerrainChanged();
  StorePaletteSettings();
}

// Names starting with "Velmara" are refused, and a missing file does nothing. After confirmation
// the file is removed and the list goes back to its first entry, which cbxPaletteClick loads. The
// queued apply runs after this event has finished.
void TPaletteToolbar::btnDeleteClick() {
  const std::string name = Text(cbxPalette_);
  if (name.starts_with("Velmara")) {
    hooks_.ShowMessage("Can not delete a Velmara palette.");
    return;
  }
  const std::filesystem::path file = context_.Palettes.CustomPalettes / (name + ".cpt");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (!hooks_.Confirm("Are you sure you want to delete palette " + name + " ?")) return;
  // remove returns false without an error when the file has already gone; only a real error
  // throws.
  if (!std::filesystem::remove(file, ec) && ec) throw std::runtime_error(ec.message());
  {
    const TUpdateGuard updating(updating_);
    const int at = cbxPalette_->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) cbxPalette_->removeItem(at);
    cbxPalette_->setCurrentIndex(0);
  }
  cbxPaletteClick();
  // Once more after this event, as the skipper would press it.
  QMetaObject::invokeMethod(this, [this] { Guard("btnApplyClick", [&] { btnApplyClick(); }); }, Qt::QueuedConnection);
}

void TPaletteToolbar::SetContours(bool on) {
  btnContours_->SetDown(on);
  lblContouring_->setText(on ? "Contouring On" : "Contouring Off");
  cbxContourInterval_->setEnabled(on);
}

void TPaletteToolbar::btnContoursClick() {
  SetContours(!btnContours_->Down());
  ApplyPaletteRange(false);
}

void TPaletteToolbar::cbxContourIntervalChange() {
  if (updating_ || !terrain_.HasSource()) return;
  // Only the tracer takes the interval here; the renderer's interval waits for the next
  // ApplyPaletteRange.
  terrain_.Source().Contours().Interval = TracerContourInterval(Text(cbxContourInterval_));
}

// Each stored depth limit goes to metres in the old unit and is rounded in the new one; only the
// depth slot is converted.
void TPaletteToolbar::ConvertDepthRange(TDepthUnit from, TDepthUnit to) {
  for (int* value : {&settings_.depth.minimum, &settings_.depth.maximum})
    *value = static_cast<int>(RoundedDisplayDepth(DisplayDepthToMetres(static_cast<float>(*value), from), to));
}

void TPaletteToolbar::VEEditChange() {
  // The terrain follows the spin box even while the code fills it; profile_ and the listener are
  // updated only for the user's edits.
  terrain_.SetVerticalExaggeration(VEEdit_->value());
  if (updating_) return;
  profile_.verticalScale = VEEdit_->value();
  if (hooks_.TerrainChanged) hooks_.TerrainChanged();
}

// ---------------------------------------------------------------------------------------------
// Settings profiles

void TPaletteToolbar::RefillProfiles() {
  // The typed profile name survives the refill.
  const QString text = cbxSavedSettings_->currentText();
  const TUpdateGuard updating(updating_);
  cbxSavedSettings_->clear();
  for (const std::string& name : ListProfiles(context_.ProfileFolder)) cbxSavedSettings_->addItem(QString::fromStdString(name));
  cbxSavedSettings_->setEditText(text);
}

void TPaletteToolbar::cbxSavedSettingsDropDown() { RefillProfiles(); }

// ProfileToSelect decides from the typed text and the listed names; no match does nothing, and
// during start-up no apply follows.
void TPaletteToolbar::cbxSavedSettingsChange(const std::string& text) {
  if (updating_) return;
  std::vector<std::string> listed;
  for (int i = 0; i < cbxSavedSettings_->count(); ++i) listed.push_back(cbxSavedSettings_->itemText(i).toStdString());
  const std::optional<std::string> name = ProfileToSelect(text, listed);
  if (!name) return;
  SelectProfile(*name);
  if (!startingUp_) btnApplyClick();
}

void TPaletteToolbar::SelectProfile(const std::string& name) {
  const TAppliedProfile applied = ApplyProfile(context_.ProfileFolder, name, terrain_.Inshore());
  if (!applied.message.empty()) hooks_.ShowMessage(applied.message);
  ShowProfile(applied.settings);
  // A profile may ask for an automatic range, which AfterFrame then runs.
  if (applied.pressAuto) autoPending_ = true;
  if (!startingUp_) LoadNamedPalette(Text(cbxPalette_));
}

// Shows a profile in every control. The guard holds until the function returns, so ApplyLook runs
// while handlers are still kept out. A palette name not in the list selects the first entry. The
// vertical scale is rounded and clamped, e.g. 150.4 becomes 100.
void TPaletteToolbar::ShowProfile(const TSettingsProfile& profile) {
  profile_ = profile;
  settings_ = profile.palettes;
  kind_ = KindOf(profile.activeKind);
  terrain_.SetPaletteKind(kind_, &Palette(kind_));
  ShowKind();
  FillRangeLists();
  const TUpdateGuard updating(updating_);
  const TPaletteKindSettings& entry = settings_[KindIndex(kind_)];
  SetText(minDepth_, std::to_string(entry.minimum));
  SetText(maxDepth_, std::to_string(entry.maximum));
  SetText(cbxContourInterval_, std::to_string(profile.contourInterval));
  if (terrain_.HasSource()) terrain_.Source().Contours().Interval = profile.contourInterval;
  SetSmooth(profile.smoothColours);
  SetContours(profile.contoursOn);
  const int at = cbxPalette_->findText(QString::fromStdString(entry.paletteName), Qt::MatchExactly | Qt::MatchCaseSensitive);
  cbxPalette_->setCurrentIndex(at >= 0 ? at : 0);
  VEEdit_->setValue(static_cast<int>(std::clamp<long long>(Round(profile.verticalScale), 0, 100)));
  terrain_.SetVerticalExaggeration(VEEdit_->value());
  // Still updating: the profile re-colours the terrain itself once all of it is shown.
  if (hooks_.ApplyLook) hooks_.ApplyLook(!profile.dayColours, std::clamp(profile.shadingIndex, 0, 4));
}

// The active kind's typed limits are stored first; fields with no control here keep profile_'s
// values.
TSettingsProfile TPaletteToolbar::CurrentProfile() {
  StorePaletteSettings();
  TSettingsProfile profile = profile_;
  profile.palettes = settings_;
  if (const auto interval = ParseInteger(Text(cbxContourInterval_))) profile.contourInterval = static_cast<int>(*interval);
  profile.contoursOn = btnContours_->Down();
  profile.smoothColours = btnColorSmooth_->Down();
  profile.activeKind = KindIndex(kind_);
  if (btnMoon_) profile.dayColours = !btnMoon_->Down();
  if (cbxShading_ && cbxShading_->currentIndex() >= 0) profile.shadingIndex = cbxShading_->currentIndex();
  return profile;
}

void TPaletteToolbar::mnuSavesettingsClick() {
  // An empty optional means the question was cancelled.
  const std::optional<std::string> typed = hooks_.AskText("Save Config File", "Name:", Text(cbxSavedSettings_));
  if (!typed) return;
  const TSavedProfile saved = SaveProfile(context_.ProfileFolder, *typed, CurrentProfile());
  if (!saved.ok) {
    hooks_.ShowMessage(saved.message);
    return;
  }
  const TUpdateGuard updating(updating_);
  const QString name = QString::fromStdString(saved.name);
  // SaveProfile returns the name it saved under, and that name is listed and selected.
  if (cbxSavedSettings_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) cbxSavedSettings_->addItem(name);
  cbxSavedSettings_->setCurrentIndex(cbxSavedSettings_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TPaletteToolbar::mnuDeletecurrentprofileClick() {
  const TDeletedProfile deleted = DeleteProfile(context_.ProfileFolder, Text(cbxSavedSettings_));
  switch (deleted.outcome) {
    case TProfileDeletion::SystemProfile:
    case TProfileDeletion::Failed:
      hooks_.ShowMessage(deleted.message);
      return;
    case TProfileDeletion::NoFile:
      return;
    case TProfileDeletion::Deleted:
      break;
  }
  // The first listed profile is then selected and loaded outside the guard, so its handler acts.
  RefillProfiles();
  {
    const TUpdateGuard updating(updating_);
    cbxSavedSettings_->setCurrentIndex(0);
  }
  cbxSavedSettingsChange(Text(cbxSavedSettings_));
}

std::string TPaletteToolbar::Text(const QComboBox* box) const { return box->currentText().toStdString(); }

// An editable box takes any text; otherwise only an exact, case-sensitive match changes the
// selection.
void TPaletteToolbar::SetText(QComboBox* box, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (box->isEditable()) {
    box->setEditText(value);
    return;
  }
  const int at = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) box->setCurrentIndex(at);
}

}  // namespace velmara
