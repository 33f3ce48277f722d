/*
 * Builds the main window's widgets and menus from static tables and records each one by its table
 * name in TMainControls (Widgets for controls, Actions for menu entries). The control tables for
 * the tool bar, the demo panel, the palette column and the status bar go through makeControl and
 * addControls; the menu table goes through buildMenus; a track pop-up menu is added last. A
 * control or menu entry starts disabled unless its table marks it as wired, except labels, lamps
 * and the legend, which are always enabled. The scene view is reparented into the right-hand
 * panel, between the palette column and the status bar.
 */
#include "app/view/MainControls.h"

#include "app/view/SceneView.h"
#include "controls/IASciEdit.h"
#include "controls/ImageList.h"
#include "controls/KVTLED.h"
#include "controls/KVTPanel.h"
#include "controls/KVTTransBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmara {
namespace {

// Selects which widget class makeControl creates for a table entry.
enum class Kind { Button, Label, Combo, Number, Check, Spin, Lamp, Legend };

// One entry of a control table. Entries may leave out the trailing fields, which then take their
// defaults: no image (-1), disabled, and row 0, so the control goes straight into the panel's
// layout.
struct ControlSpec {
  const char* name;
  Kind kind;
  const char* caption;
  const char* hint;
  int image = -1;        // tool-bar picture
  bool enabled = false;  // wired already
  int row = 0;           // controls of one nonzero row sit side by side
};

// Tool bar across the top.
const ControlSpec kTools[] = {
    {"btnCameras", Kind::Button, "Cameras", "Cameras", 0},
    {"btnMapView", Kind::Button, "", "Map View", 1},
    {"btnNorth", Kind::Button, "", "Point North", 2},
    {"btnPlotter", Kind::Button, "", "Plotter", 18},
    {"btnBearing", Kind::Button, "", "Bearing Tool", 3},
    {"btnNavigator", Kind::Button, "", "Navigator", 4},
    {"btnMarks", Kind::Button, "", "Marks", 19},
    {"btnLines", Kind::Button, "", "Lines", 20},
    {"btnTracking", Kind::Button, "Tracks", "Boat or Net tracking"},
    {"Lat_1", Kind::Number, "41", "Latitude degrees"},
    {"Lat_2", Kind::Number, "13.00", "Latitude decimal minutes"},
    {"cbxN", Kind::Combo, "S", "North or South"},
    {"Long_1", Kind::Number, "174", "Longitude degrees"},
    {"Long_2", Kind::Number, "19.45", "Longitude decimal minutes"},
    {"cbxE", Kind::Combo, "E", "East or West"},
    {"btnAcceptPos", Kind::Button, "", "Goto Location", 5},
    {"btnStart", Kind::Button, "", "Hide Palette toolbar", 6, true},
    {"btnSplit", Kind::Button, "", "Split View", 7},
};

// The demo panel's buttons, placed after its "Demo options" caption. None has an image, so each is
// a 28x28 captioned button, and none is enabled by this table.
const ControlSpec kDemo[] = {
    {"Button1", Kind::Button, "Run FPS Test", "Run FPS Test"},
    {"btnScene1", Kind::Button, "Inshore 2nm", "Torry Channel NZ"},
    {"btnScene2", Kind::Button, "Inshore 20nm", "Torry Channel NZ"},
    {"btnScene3", Kind::Button, "Deepsea 5nm", "Cook Strait NZ"},
    {"btnScene4", Kind::Button, "Deepsea 20nm", "Cook Strait NZ"},
};

// Palette tool bar down the left side.
const ControlSpec kPalette[] = {
    {"cbxSavedSettings", Kind::Combo, "#Inshore", "Saved settings"},
    {"cbxPalette", Kind::Combo, "", "Palette"},
    {"minDepth", Kind::Combo, "0", "Minimum depth"},
    {"maxDepth", Kind::Combo, "100", "Maximum depth"},
    {"btnColorFlat", Kind::Button, "", "Block palette colors", 8, false, 1},
    {"btnColorSmooth", Kind::Button, "", "Smooth palette colours", 9, false, 1},
    {"btnDepth", Kind::Button, "D", "Depth Palette", -1, false, 2},
    {"btnHard", Kind::Button, "H", "Hardness Palette", -1, false, 2},
    {"btnRough", Kind::Button, "R", "Roughness Palette", -1, false, 2},
    {"lblType", Kind::Label, "Depth", ""},
    {"btnApply", Kind::Button, "Apply Changes", "apply changes above", -1, false, 3},
    {"btnAuto", Kind::Button, "Auto", "Auto adjust palette colour range", -1, false, 3},
    {"btnDelete", Kind::Button, "", "delete current palette", 24, false, 4},
    {"btnShading", Kind::Button, "", "Shading level on terrain", 10, false, 4},
    {"cbxShading", Kind::Combo, "100%", ""},
    {"lblShading", Kind::Label, "100%", "", -1, false, 4},
    {"btnSun", Kind::Button, "", "day colors", 12, false, 5},
    {"btnMoon", Kind::Button, "", "Night colors", 26, false, 5},
    {"btnContours", Kind::Button, "", "Contouring", 14, false, 6},
    {"lblContouring", Kind::Label, "Contouring On", ""},
    {"cbxContourInterval", Kind::Combo, "100", "Contour interval"},
    {"lblUnit", Kind::Label, "m", ""},
    {"DepthLegend", Kind::Legend, "", ""},
    {"lblVE", Kind::Label, "Vertical scale", "", -1, false, 7},
    {"VEEdit", Kind::Spin, "", "Vertical scale", -1, false, 7},
    {"lblWireOut", Kind::Label, "Wire out", "", -1, false, 8},
    {"spnWireOut", Kind::Spin, "", "Wire out", -1, false, 8},
    {"btnNetOut", Kind::Button, "Apply net", "Apply net", -1, false, 9},
    {"btnPalEditor", Kind::Button, "", "Palette editor", 15, false, 6},
};

// Status bar along the bottom.
const ControlSpec kStatus[] = {
    {"ledNautrec", Kind::Lamp, "", "Nautrec"},
    {"ledNautbase", Kind::Lamp, "", "Nautbase"},
    {"ledFirebird", Kind::Lamp, "", "Database server"},
    {"ledGPS", Kind::Lamp, "", "GPS"},
    {"ledDepth", Kind::Lamp, "", "Depth"},
    {"ledRH", Kind::Lamp, "", "Hardness"},
    {"shpBoatTracking", Kind::Lamp, "", "Boat tracking"},
    {"shpNetTracking", Kind::Lamp, "", "Net tracking"},
    {"chkFollow", Kind::Check, "Follow Boat", ""},
    {"chkRecordData", Kind::Check, "Record Data", ""},
    {"cbxMapResolution", Kind::Combo, "", "Map resolution"},
    {"cbxChartSource", Kind::Combo, "", "Chart source"},
    {"cbxPlots", Kind::Combo, "", "Show plot markers"},
    {"txtDepth", Kind::Label, "", ""},
    {"txtMouse", Kind::Label, "", ""},
    {"txtAlt", Kind::Label, "Mode: Sea  Alt: Sealevel", ""},
    {"txtLake", Kind::Label, "", ""},
    {"txtSource", Kind::Label, "", ""},
};

// Creates one control under parent according to its kind. The object name, tool tip and enabled
// state are then set the same way for every kind.
QWidget* makeControl(const ControlSpec& control, QWidget* parent, const TImageList& images) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case Kind::Button: {
      auto* button = new TKVTTransparentButton(parent, control.name);
      button->SetCaption(control.caption);
      // The picture is attached only when the index lies inside the image list. The imageIndex
      // property and the light frame are set for any non-negative index, so an index past the list
      // still gives a framed button with no picture.
      if (control.image >= 0 && control.image < images.Count()) button->SetAllImages(&images, control.image);
      if (control.image >= 0) {
        button->setProperty("imageIndex", control.image);
        // The picture buttons: framed under the mouse and while down only.
        button->SetFrameStyle(TFrameStyle::fsLight);
      }
      // A picture button with an empty caption gets 34x34; every other button gets 28x28. For
      // example, btnMapView (image 1, caption "") is 34x34, while btnCameras (image 0, caption
      // "Cameras") and btnDepth (no image) are 28x28.
      button->setMinimumSize(control.image >= 0 && *control.caption == 0 ? QSize(34, 34) : QSize(28, 28));
      widget = button;
      break;
    }
    case Kind::Label:
      widget = new QLabel(control.caption, parent);
      break;
    case Kind::Combo: {
      auto* combo = new QComboBox(parent);
      // An empty caption leaves the combo with no items; otherwise the caption becomes its one
      // starting item, so cbxN starts holding "S" and minDepth starts holding "0".
      if (*control.caption) combo->addItem(control.caption);
      widget = combo;
      break;
    }
    case Kind::Number: {
      // A Number entry's caption is the edit's starting text, e.g. "41" for Lat_1 and "13.00" for
      // Lat_2, and its width is capped at 56 so the position boxes stay narrow in the tool bar.
      auto* edit = new TIASciEdit(parent, control.name);
      edit->setText(control.caption);
      edit->setMaximumWidth(56);
      widget = edit;
      break;
    }
    case Kind::Check:
      widget = new QCheckBox(control.caption, parent);
      break;
    // A spin box starts with Qt's default range and value; the caption is not used for this kind.
    case Kind::Spin:
      widget = new QSpinBox(parent);
      break;
    case Kind::Lamp: {
      auto* lamp = new TKVTLED(parent, control.name);
      lamp->setFixedSize(20, 20);
      widget = lamp;
      break;
    }
    // The legend is a bare widget reserving at least 60x160; nothing is drawn on it here.
    case Kind::Legend:
      widget = new QWidget(parent);
      widget->setMinimumSize(60, 160);
      break;
  }
  widget->setObjectName(control.name);
  // An empty hint sets no tool tip, so labels and the legend listed with "" show none.
  if (*control.hint) widget->setToolTip(control.hint);
  // Labels, lamps and the legend are always enabled; other kinds are enabled only when the table
  // says so. btnStart is the only tool-bar entry marked that way, and no palette, demo or status
  // entry is.
  widget->setEnabled(control.enabled || control.kind == Kind::Label || control.kind == Kind::Lamp || control.kind == Kind::Legend);
  return widget;
}

// Adds each spec's control to layout in table order. Entries with a nonzero row go into a
// horizontal sub-layout, which is inserted at the place of the first entry that opened it.
template <std::size_t N>
void addControls(const ControlSpec (&specs)[N], QWidget* parent, QBoxLayout* layout, const TImageList& images, TMainControls& controls) {
  QHBoxLayout* row = nullptr;
  int rowNumber = 0;
  for (const ControlSpec& control : specs) {
    QWidget* widget = makeControl(control, parent, images);
    if (control.row == 0) {
      layout->addWidget(widget);
    } else {
      // A new row layout opens only when the row number changes. A row-0 entry in between does not
      // close the current row: lblShading (row 4) joins the row of btnDelete and btnShading, which
      // sits above cbxShading. A number that comes back after a different one opens a second row:
      // btnPalEditor (row 6) follows btnNetOut (row 9), so it gets its own row at the end rather
      // than joining btnContours.
      if (!row || control.row != rowNumber) {
        row = new QHBoxLayout();
        row->setSpacing(2);
        layout->addLayout(row);
        rowNumber = control.row;
      }
      row->addWidget(widget);
    }
    // Every control is recorded under its table name, whether it went into a row or straight into
    // the layout.
    controls.Widgets[control.name] = widget;
  }
}

// A menu item: name, caption, checkable, checked, wired, hint.
struct MenuSpec {
  const char* name;
  const char* caption;
  bool checkable = false;
  bool checked = false;
  bool enabled = false;
  const char* hint = nullptr;
};

// A titled group of items. When name or hint is given, it goes on the nested menu: the object name
// on the menu, and the hint on the menu's action in its parent.
struct SubMenu {
  const char* title;
  std::vector<MenuSpec> items;
  const char* name = nullptr;
  const char* hint = nullptr;
};

struct TopMenu {
  const char* name;
  const char* title;
  std::vector<SubMenu> subMenus;  // a submenu with an empty title adds its items directly
};

// Built once, on the first call, as a function-local static and returned by reference, so every
// caller reads the same table. Menu titles carry '&' to mark their keyboard mnemonic. The three
// Depth Units entries are checkable with Meters checked, but they are not grouped here, so
// checking one leaves the others' state unchanged.
const std::vector<TopMenu>& menuTable() {
  static const std::vector<TopMenu> menus = {
      {"mnuSystem",
       "&System",
       {{"Data Maintenance",
         {{"mnuBackup", "Backup Database", false, false, false, "Back up the marks database beside it (Bathymetry.fbk)"},
          {"mnuRestore", "Restore Database", false, false, false, "Restore the marks database from its backup; Velmara closes afterwards"},
          {"ValidateDatabase1", "Validate Database", false, false, false, "Check the marks database for damage; Velmara closes afterwards"}},
         "mnuDataMaintenance",
         "Backup or restore Velmara database"},
        {"Depth Units", {{"Meters1", "Meters", true, true}, {"Fathoms1", "Fathoms", true}, {"Feet1", "Feet", true}}},
        {"Cameras",
         {{"mnuCameraSelector", "Camera Selector"}, {"actResetCam", "Reset Camera"}, {"mnuKeepBoatInView", "Keep boat in view with SkyCam", true}}},
        {"System Mode",
         {{"mnuSeaMode", "Sea", true, true, true}, {"mnuLakesMode", "Lakes...", true, false, true}},
         "mnuSystemMode",
         "Run Velmara at either sealevel or lake altitude"},
        {"",
         {{"mnuRoughSeas", "Rough Sea Mode", true},
          {"mnuVelmaraSetup", "Velmara Setup..."},
          {"mnuPlotterSetup", "Keelplot Setup..."},
          {"Exit1", "E&xit", false, false, true}}}}},
      {"mnuDisplay",
       "&Display",
       {{"",
         {{"mnuDisplayModelDepth", "Display Model Depth", true},
          {"mnuDisplayWireout", "Display Wireout", true},
          {"mnuTrawlInfo", "Display Trawl Info", true},
          {"mnuDisplayPaletteToolbar", "Display Palette Toolbar", true, true, true},
          {"mnuDisplaySeaSurface", "Display Sea Surface", true},
          {"actRefresh", "Refresh Terrain"},
          {"mnuDynamicDepth", "Dynamic Depth Rendering", true, true},
          {"mnuDynamicHardness", "Dynamic Hardness Rendering", true},
          {"mnuDynamicRoughness", "Dynamic Roughness Rendering", true}}}}},
      {"mnuTools",
       "&Tools",
       {{"",
         {{"actBoatPainter", "Boat Model Editor", false, false, true},
          {"actPaletteEditor", "Colour Palette Editor"},
          {"mnuLightDirection", "Light Direction"},
          {"mnuOnScreenKeyboard", "On-Screen Keyboard", false, false, true},
          {"mnuScreenShot", "Take Screen Shot"}}}}},
      {"mnuHelp",
       "&Help",
       {{"", {{"Help2", "Help", false, false, true}, {"About1", "About", false, false, true}}},
        {"Support", {{"mnuViewErrorLog", "View Error Log", false, false, true}, {"mnuSystemInformation", "System Information"}}}}},
      {"mnuDebug",
       "De&bug",
       {{"",
         {{"mnuToggleFPS", "Toggle FPS"},
          {"FPSTest1", "FPS Test"},
          {"mnuShowITISphere", "Show ITI Sphere", true},
          {"mnuShowSearchArea", "Show Search Area", true},
          {"mnuShowBoatCameras", "Show Boat Cameras", true},
          {"mnuShowGridSize", "Show GridSize"},
          {"RoamCamera1", "Roam Camera", true},
          {"mnuWireFrame", "Wire Frame", true},
          {"mnuDisplaySeaLevel", "Display sea level", true},
          {"mnuShowErrors", "Show Errors", true},
          {"CameraRecord1", "Camera Record", true}}}}},
  };
  return menus;
}

// A menu entry's hint: in the status line and as its tool tip.
void Hint(QAction& action, const char* hint) {
  action.setStatusTip(hint);
  action.setToolTip(hint);
}

// Creates one QMenu per top entry in table order and fills it group by group, recording every
// action in controls.Actions under its item name.
void buildMenus(QMenuBar& bar, TMainControls& controls) {
  for (const TopMenu& top : menuTable()) {
    QMenu* menu = bar.addMenu(top.title);
    menu->setObjectName(top.name);
    for (const SubMenu& sub : top.subMenus) {
      // A group with an empty title adds its items straight to the top menu at that point. So
      // under System, Rough Sea Mode through Exit follow the System Mode submenu directly, while
      // "Depth Units" becomes a nested menu.
      QMenu* target = *sub.title ? menu->addMenu(sub.title) : menu;
      if (sub.name) target->setObjectName(sub.name);
      // The group's hint goes on its menu action, so it shows when that submenu's entry is hovered
      // in the parent menu.
      if (sub.hint) Hint(*target->menuAction(), sub.hint);
      for (const MenuSpec& item : sub.items) {
        QAction* action = target->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        // A menu entry is enabled only when its table entry is marked as wired; every other entry
        // stays disabled.
        action->setEnabled(item.enabled);
        if (item.hint) {
          Hint(*action, item.hint);
          // A menu shows tool tips only once this is switched on, and it is switched on only for a
          // menu holding a hinted item. With this table, that is only the Data Maintenance
          // submenu.
          target->setToolTipsVisible(true);
        }
        controls.Actions[item.name] = action;
      }
    }
  }
}

// A TKVTPanel whose background is auto-filled, so it paints in its own palette colour behind the
// controls.
QWidget* panel(const char* name, QWidget* parent) {
  auto* p = new TKVTPanel(parent, name);
  p->setObjectName(name);
  p->setAutoFillBackground(true);
  return p;
}

}  // namespace

// Lays out the whole window and returns the lookup tables. The widgets belong to the window
// through their Qt parents, so the returned structure holds only non-owning pointers.
TMainControls BuildMainControls(QMainWindow& window, TSceneView& view, const TImageList& images) {
  TMainControls controls;
  auto* central = new QWidget(&window);
  central->setObjectName("centralWidget");
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* top = new QWidget(central);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(2, 2, 2, 2);
  // The top strip holds the tool panel and then the demo panel; the stretch added after them keeps
  // both at the left edge.
  controls.pnlTools = panel("pnlTools", top);
  auto* tools = new QHBoxLayout(controls.pnlTools);
  tools->setContentsMargins(4, 2, 4, 2);
  addControls(kTools, controls.pnlTools, tools, images, controls);
  controls.Panel1 = panel("Panel1", top);
  auto* demo = new QHBoxLayout(controls.Panel1);
  demo->setContentsMargins(4, 2, 4, 2);
  auto* demoCaption = new QLabel("Demo options", controls.Panel1);
  demoCaption->setObjectName("lblDemoOptions");
  demo->addWidget(demoCaption);
  addControls(kDemo, controls.Panel1, demo, images, controls);
  topRow->addWidget(controls.pnlTools);
  topRow->addWidget(controls.Panel1);
  topRow->addStretch();
  outer->addWidget(top);

  auto* middle = new QHBoxLayout();
  middle->setSpacing(0);
  // The palette column is fixed at 150 pixels. The right panel gets stretch factor 1 in the middle
  // row, and the middle row gets 1 in the outer layout, so the scene view takes all the width and
  // height left over.
  controls.pnlLeftToolbar = panel("pnlLeftToolbar", central);
  auto* left = new QVBoxLayout(controls.pnlLeftToolbar);
  left->setContentsMargins(4, 4, 4, 4);
  left->setSpacing(3);
  addControls(kPalette, controls.pnlLeftToolbar, left, images, controls);
  left->addStretch();
  controls.pnlLeftToolbar->setFixedWidth(150);
  controls.pnlRight = panel("pnlRight", central);
  auto* right = new QVBoxLayout(controls.pnlRight);
  right->setContentsMargins(0, 0, 0, 0);
  // The scene view is reparented into pnlRight before it is added, so it is owned by and drawn
  // inside that panel.
  view.setParent(controls.pnlRight);
  right->addWidget(&view);
  middle->addWidget(controls.pnlLeftToolbar);
  middle->addWidget(controls.pnlRight, 1);
  outer->addLayout(middle, 1);

  controls.panStatus = panel("panStatus", central);
  auto* status = new QHBoxLayout(controls.panStatus);
  status->setContentsMargins(4, 2, 4, 2);
  addControls(kStatus, controls.panStatus, status, images, controls);
  // The status texts take the room left over and are cut short rather than widen the window past
  // a small screen.
  for (const char* name : {"txtDepth", "txtMouse", "txtAlt", "txtLake", "txtSource"})
    if (QWidget* text = controls.Widgets[name]) text->setMinimumWidth(1);
  // The stretch after the status controls keeps the lamps, checks and texts packed to the left.
  status->addStretch();
  outer->addWidget(controls.panStatus);
  window.setCentralWidget(central);
  // Menus are built only after the central widget is set; menuBar() creates the bar if the window
  // has none yet.
  buildMenus(*window.menuBar(), controls);
  // The track menu opens from btnTracking and the track lamps; its keys work anywhere in the window.
  auto* tracks = new QMenu(&window);
  tracks->setObjectName("ppmTrackLines");
  const struct {
    const char* name;
    const char* caption;
    Qt::Key key;
  } trackItems[] = {{"actTrackBoat", "Track Boat", Qt::Key_F9}, {"actTrackNet", "Track Net", Qt::Key_F10}};
  for (const auto& item : trackItems) {
    QAction* action = tracks->addAction(item.caption);
    action->setObjectName(item.name);
    action->setCheckable(true);
    action->setShortcut(QKeySequence(item.key));
    action->setEnabled(false);
    // Each action is added to the window as well as to the pop-up, because a shortcut fires only
    // for an action that sits on a widget in the active window. While the actions stay disabled,
    // F9 and F10 do nothing.
    window.addAction(action);
    controls.Actions[item.name] = action;
  }
  return controls;
}

}  // namespace velmara
