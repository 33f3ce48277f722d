/*
 * Wires the chart's look controls and carries their changes into the terrain and the scene. The
 * shading list, the sun and moon buttons and the wire-frame action each feed one setter. Shading
 * sets a new normal scale and rebuilds the normals. Day or night drives the panel scheme, the
 * contrast, the light, the sky bands and the HUD colours. The panel scheme is set on the controls
 * by widget type and on open windows at once; an application-wide event filter, created last in
 * the constructor, sets it on each later window as it is shown.
 */
#include "app/view/TerrainLook.h"

#include "app/forms/LightFrm.h"
#include "controls/ImageList.h"
#include "controls/KVTPanel.h"
#include "controls/KVTTransBtn.h"
#include "controls/PanelScheme.h"
#include "terrain/ProgressFrm.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace velmara {
namespace {

// An RGB triple as a scene colour, opaque unless an alpha is given.
scene::Colour Colour3(const std::array<float, 3>& c, float alpha = 1.0f) { return scene::Colour(c[0], c[1], c[2], alpha); }

// The shading list goes away as soon as it loses the keyboard, chosen from or not (its own
// drop-down taking the focus does not count).
class THideOnLeave : public QObject {
public:
  using QObject::QObject;

protected:
  // Returns false so the combo box still gets its own focus-out. A focus loss to its own drop-down
  // list has PopupFocusReason and leaves the box shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      if (auto* widget = qobject_cast<QWidget*>(watched)) widget->hide();
    return false;
  }
};

}  // namespace

// Sees every window of the application as it is shown.
class TTerrainLook::TToolWindowScheme : public QObject {
public:
  // Installed on qApp, it sees the events of every object. The destructor removes it, and
  // toolWindows_ is the look's last member, so it goes first and no event reaches a half-destroyed
  // look.
  explicit TToolWindowScheme(const TTerrainLook& look) : look_(look) { qApp->installEventFilter(this); }
  ~TToolWindowScheme() override { qApp->removeEventFilter(this); }
  TToolWindowScheme(const TToolWindowScheme&) = delete;
  TToolWindowScheme& operator=(const TToolWindowScheme&) = delete;

protected:
  // Only the Show of a top-level widget counts, and it counts on every showing, so a reopened
  // dialog takes the scheme in force then. Returning false lets the show go on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow()) look_.SchemeOnWindow(*widget);
    }
    return false;
  }

private:
  const TTerrainLook& look_;
};

TTerrainLook::TTerrainLook(TMainScene& scene, TChartTerrain& terrain, const TMainControls& controls, const TImageList& lightImages,
                           const TImageList& darkImages)
    : scene_(scene), terrain_(terrain), controls_(controls), lightImages_(lightImages), darkImages_(darkImages) {
  // Read before any shading is applied, so every level scales the normal scale the source started
  // with rather than one an earlier level already changed.
  shadingBase_ = terrain.Source().NormalScale();
  Wire();
  // Created after Wire, so windows shown from now on take the panel scheme.
  toolWindows_ = std::make_unique<TToolWindowScheme>(*this);
}

TTerrainLook::~TTerrainLook() = default;

void TTerrainLook::SchemeOnWindow(QWidget& window) const {
  // The progress window is set from panelDark_ whoever its parent is, and returns before the
  // main-window tests.
  if (auto* progress = dynamic_cast<TProgressFrm*>(&window)) {
    progress->SetDarkScheme(panelDark_);
    return;
  }
  // With no tool panel, main is null and no parented window matches, so only progress windows are
  // schemed.
  const QWidget* main = controls_.pnlTools ? controls_.pnlTools->window() : nullptr;
  if (&window == main || qobject_cast<QMessageBox*>(&window)) return;
  // The main window's own tool windows and dialogs.
  if (window.parentWidget() && window.parentWidget()->window() == main) ApplyPanelScheme(window, panelDark_);
}

void TTerrainLook::Wire() {
  auto* shading = controls_.Get<QComboBox>("cbxShading");
  auto* button = controls_.Get<TKVTTransparentButton>("btnShading");
  if (shading && button) {
    shading->clear();
    for (const char* item : ShadingItems) shading->addItem(item);
    // The list is refilled each time and opens on index 4. It stays hidden until the button shows
    // it. The focus filter is parented to the box, so it is deleted with it.
    shading->setCurrentIndex(4);
    shading->setEnabled(true);
    shading->hide();
    shading->installEventFilter(new THideOnLeave(shading));
    button->setEnabled(true);
    // The focus is needed: without it THideOnLeave never sees a focus-out, and the box would stay
    // shown.
    QObject::connect(button, &TKVTTransparentButton::OnClick, shading, [shading] {
      shading->show();
      shading->setFocus();
      shading->showPopup();
    });
    // activated comes only from a user choice, even of the item already current, so choosing again
    // reapplies that level.
    QObject::connect(shading, QOverload<int>::of(&QComboBox::activated), shading, [this, shading](int index) {
      ApplyShading(index);
      shading->hide();
    });
  }
  auto* sun = controls_.Get<TKVTTransparentButton>("btnSun");
  auto* moon = controls_.Get<TKVTTransparentButton>("btnMoon");
  if (sun && moon) {
    sun->setEnabled(true);
    moon->setEnabled(true);
    // The sun starts pressed, in step with Night's default of false.
    sun->SetDown(true);
    // Both buttons share one handler that differs only in the night flag. OnDayNightChanged runs
    // after SetDayNight, so it sees the new colours.
    for (auto [button, night] : {std::pair{sun, false}, std::pair{moon, true}})
      QObject::connect(button, &TKVTTransparentButton::OnClick, button, [this, night] {
        SetDayNight(night);
        if (OnDayNightChanged) OnDayNightChanged();
      });
  }
  if (QAction* wire = controls_.Action("mnuWireFrame")) {
    wire->setEnabled(true);
    QObject::connect(wire, &QAction::toggled, wire, [this](bool on) { SetWireFrame(on); });
  }
  // The dynamic rendering items keep their ticks as settings.
  for (const char* name : {"mnuDynamicDepth", "mnuDynamicHardness", "mnuDynamicRoughness"})
    if (QAction* item = controls_.Action(name)) item->setEnabled(true);
}

void TTerrainLook::ApplyShading(int index) {
  if (auto* shading = controls_.Get<QComboBox>("cbxShading")) {
    // The box is synced only when the index came from elsewhere. The label shows the chosen text.
    // Without the box, the shading is still applied.
    if (shading->currentIndex() != index) shading->setCurrentIndex(index);
    if (auto* label = controls_.Get<QLabel>("lblShading")) label->setText(shading->currentText());
  }
  terrain_.Source().SetNormalScale(ShadingNormalScale(index, shadingBase_));
  terrain_.RebuildNormals();
}

void TTerrainLook::SetLightAngle(int angle) {
  // With no BoatHeading set, the heading is taken as 0. The resulting angle is applied about the
  // boat's position.
  const double theta = Light.SetLightAngle(angle, BoatHeading ? BoatHeading() : 0.0);
  terrain_.SetLightDirection(theta, scene_.BoatForm->position());
}

void TTerrainLook::SetLightDirection(double angle, bool relative) {
  terrain_.SetLightDirection(Light.DirectionAngle(angle, relative), scene_.BoatForm->position());
}

void TTerrainLook::SetContrast(bool night) { terrain_.Materials().SetContrast(night); }

void TTerrainLook::SetDayNight(bool night) {
  // Order: the buttons, the panel scheme (light is the opposite of night), the contrast, then the
  // scene colours.
  Night = night;
  if (auto* sun = controls_.Get<TKVTTransparentButton>("btnSun")) sun->SetDown(!night);
  if (auto* moon = controls_.Get<TKVTTransparentButton>("btnMoon")) moon->SetDown(night);
  SetPanelScheme(!night);
  SetContrast(night);
  const TDayNightColours colours = DayNightColours(night);
  scene_.GLLightSource1->ambient = Colour3(colours.lightAmbient);
  auto& bands = scene_.SkyDome->bands();
  // The bands are rebuilt, not updated, so their count follows colours.sky.
  bands.clear();
  for (const TSkyBand& band : colours.sky)
    bands.push_back({static_cast<float>(band.startAngle), static_cast<float>(band.stopAngle), Colour3(band.startColour),
                     Colour3(band.stopColour)});
  // These HUD texts take the colour fully opaque.
  for (scene::HudText* text : {scene_.BearingText, scene_.hudBoatDepth, scene_.hudNetDepth, scene_.HudWire, scene_.hudInfo})
    text->setColour(Colour3(colours.hudText));
  // The info text keeps its own alpha (it fades) in the colour of the time of day.
  const scene::Colour info = Colour3(colours.hudText);
  // Only the RGB changes; the alpha stays the text's current one.
  scene_.InfoText->setColour(scene::Colour(info.r, info.g, info.b, scene_.InfoText->colour().a));
  // The menu background takes its alpha from the fourth element of the colour; the other colours
  // here are opaque.
  scene_.hudDisplayInfo->BackColor = scene::Colour(colours.menuBackground[0], colours.menuBackground[1], colours.menuBackground[2],
                                                   colours.menuBackground[3]);
  scene_.hudDisplayInfo->InactiveColor = Colour3(colours.menuInactive);
}

void TTerrainLook::SetPanelScheme(bool light) {
  // Stored, so that SchemeOnWindow and PanelDark read the same result.
  panelDark_ = PanelSchemeDark(PanelSchemeOption, light);
  const bool dark = panelDark_;
  const QString face = dark ? "#3f3f3f" : "palette(button)";
  for (const auto& [name, widget] : controls_.Widgets) {
    if (auto* button = qobject_cast<TKVTTransparentButton*>(widget)) {
      button->SetColor(dark ? QColor(0x3f, 0x3f, 0x3f) : widget->palette().color(QPalette::Button));
      button->SetFontColor(dark ? Qt::white : Qt::black);
      const TImageList& images = dark ? darkImages_ : lightImages_;
      // Only buttons with an imageIndex property get images, taken from the list that matches the
      // scheme.
      if (button->property("imageIndex").isValid()) button->SetAllImages(&images, button->property("imageIndex").toInt());
    } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) {
      // A box that is switched off (the contour interval with contouring off) looks it.
      widget->setStyleSheet(dark ? "*:enabled { background: #c0c0c0; color: black } *:disabled { background: #8c8c8c; color: #505050 }"
                                 : "*:enabled { background: white; color: black } *:disabled { background: #e6e6e6; color: #8c8c8c }");
    } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)) {
      widget->setStyleSheet(dark ? "color: white" : "color: black");
    }
  }
  // The object-name selector keeps the background on the panel itself, not on its child widgets.
  for (QWidget* panel : {controls_.pnlTools, controls_.Panel1, controls_.pnlLeftToolbar, controls_.panStatus})
    panel->setStyleSheet(QString("#%1 { background: %2; }").arg(panel->objectName(), face));
  controls_.pnlRight->setStyleSheet(dark ? "#pnlRight { background: #808080; }" : "#pnlRight { background: white; }");
  // Windows already open are schemed now; later ones get it from the event filter when shown.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) SchemeOnWindow(*window);
  if (auto* moon = controls_.Get<TKVTTransparentButton>("btnMoon")) {
    const TImageList& images = dark ? darkImages_ : lightImages_;
    // The moon button's images are set apart from the imageIndex pass, with an index that depends
    // on the scheme.
    moon->SetAllImages(&images, dark ? 13 : 26);
  }
}

void TTerrainLook::SetWireFrame(bool on) { terrain_.SetWireFrame(on); }

void TTerrainLook::ShowLightDialog(QWidget* parent) {
  // Each direction the dialog reports goes to the terrain about the boat's current position. exec
  // blocks until the modal dialog closes.
  TfrmLight dialog(Light, BoatHeading ? BoatHeading() : 0.0,
                   [this](double direction) { terrain_.SetLightDirection(direction, scene_.BoatForm->position()); }, parent);
  dialog.exec();
}

}  // namespace velmara
