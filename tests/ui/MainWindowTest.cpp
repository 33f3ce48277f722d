// The main window built as the program builds it, offscreen: its wiring is complete, its port
// answers the commands of tests only when switched on, a view change rescales the boat, and the
// mark editor tool bar works through its widgets.

#include "app/sea3Dmain.h"
#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ControlCommands.h"
#include "app/view/SceneView.h"
#include "controls/IASciEdit.h"
#include "controls/KVTLED.h"
#include "controls/KVTTransBtn.h"
#include "terrain/ProgressFrm.h"
#include "marks/DataMaintenance.h"
#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "marks/DatabaseTools.h"
#include "marks/MarkTable.h"
#include "scene/objects/Dummy.h"
#include "scene/objects/Pipe.h"
#include "scene/objects/Sprite.h"
#include "platform/MessagePort.h"
#include "platform/ProcessList.h"
#include "platform/Registry.h"
#include "tests/support/IsolatedNames.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace velmara {
namespace {

using test::PumpUntil;

void Pump(int milliseconds) { PumpUntil([] { return false; }, milliseconds); }

// The text of a file from byte `from` on: what was written to it since it was that long.
QString FileText(const std::filesystem::path& file, qint64 from = 0) {
  QFile text(QString::fromStdString(file.string()));
  if (!text.open(QIODevice::ReadOnly) || !text.seek(from)) return QString();
  return QString::fromUtf8(text.readAll());
}

qint64 FileSize(const std::filesystem::path& file) { return QFile(QString::fromStdString(file.string())).size(); }

class MainWindowTest : public ::testing::Test {
protected:
  // Each test has a registry of its own, naming a marks database in its own folder.
  void SetUp() override {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() / ("velmara-window-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder_.string()));
    UseDatabase(folder_ / "data" / "Bathymetry.FDB");
  }
  static void UseDatabase(const std::filesystem::path& file) {
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(platform::kVelmaraKey, true));
    ASSERT_TRUE(registry.WriteString(kDatabaseValue, file.string()));
  }
  // The program's folder is the build folder, where its data lies; messages go to the error log.
  void Build(TStartOptions options) {
    ::setenv("VELMARA_NO_MESSAGE_BOXES", "1", 1);
    Program().Initialise(VELMARA_PROGRAM_DIR);
    Program().TextureUnitCount = 8;
    window_ = std::make_unique<TView3Dfrm>(options);
    ASSERT_NE(window_->Parts(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window_->Parts()->Terrain->Source().State() == THeightLoadState::GridReady; }, 60000));
  }
  void TearDown() override {
    window_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  TChartParts& Parts() { return *window_->Parts(); }

  std::filesystem::path folder_;
  test::IsolatedNames names_;
  std::unique_ptr<TView3Dfrm> window_;
};

TEST_F(MainWindowTest, EveryHookWhosePartExistsIsSet) {
  Build({});
  const std::vector<std::string> unset = Parts().UnsetHooks();
  std::string names;
  for (const std::string& name : unset) names += name + " ";
  EXPECT_TRUE(unset.empty()) << "hooks left empty: " << names;
}

// The panel scheme reaches the windows of their own: the progress window and the main window's tool
// windows, open at the switch or shown after it; message boxes keep the desktop's colours.
TEST_F(MainWindowTest, ToolWindowsAndTheProgressWindowFollowThePanelScheme) {
  Build({});
  TTerrainLook& look = *Parts().Look;
  look.PanelSchemeOption = 0;  // dark panels at night only
  const QColor dark(0x3f, 0x3f, 0x3f);
  const QColor light = QApplication::palette().color(QPalette::Window);
  TProgressFrm progress;
  progress.show();
  QDialog open(window_.get());
  open.show();
  QMessageBox box(QMessageBox::Information, "Velmara", "a message", QMessageBox::Ok, window_.get());
  box.show();

  look.SetDayNight(true);
  EXPECT_EQ(open.palette().color(QPalette::Window), dark) << "an open tool window";
  EXPECT_EQ(open.palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(progress.palette().color(QPalette::Window), dark) << "the progress window";
  EXPECT_EQ(box.palette().color(QPalette::Window), light) << "a message box";
  QDialog later(window_.get());
  later.show();
  EXPECT_EQ(later.palette().color(QPalette::Window), dark) << "a tool window shown at night";

  look.SetDayNight(false);
  EXPECT_EQ(open.palette().color(QPalette::Window), light);
  EXPECT_EQ(later.palette().color(QPalette::Window), light);
  EXPECT_NE(progress.palette().color(QPalette::Window), dark);
}

// Debug and status-bar commands through their widgets: "Toggle FPS" switches the frame-rate line,
// "Show Boat Cameras" the two camera markers, a click on the lamp group checks the lamps; the lamps
// are drawn from the program's pictures and the picture buttons have the light frame.
TEST_F(MainWindowTest, DebugItemsLampsAndToolButtons) {
  Build({});
  TGLKVTMenu& hud = *window_->MainScene().hudDisplayInfo;
  auto debugLine = [&]() -> const TGLKVTMenuLine& { return hud.Lines()[static_cast<std::size_t>(hud.IndexOfTitle("Debug Msg"))]; };
  QAction* fps = window_->Controls().Action("mnuToggleFPS");
  ASSERT_TRUE(fps && fps->isEnabled());
  fps->trigger();
  EXPECT_TRUE(PumpUntil([&] { return debugLine().Visible && debugLine().Item.find(" FPS - ") != std::string::npos; }, 3000))
      << debugLine().Item;
  fps->trigger();
  Pump(1300);
  EXPECT_FALSE(debugLine().Visible) << "the read-out runs on: " << debugLine().Item;

  QAction* boatCameras = window_->Controls().Action("mnuShowBoatCameras");
  ASSERT_TRUE(boatCameras && boatCameras->isEnabled());
  for (const bool shown : {true, false}) {
    boatCameras->trigger();
    EXPECT_EQ(window_->MainScene().GLSphereFB->visible(), shown);
    EXPECT_EQ(window_->MainScene().GLSphereUB->visible(), shown);
  }

  // No sounding service runs here: the check the click runs puts its lamp out.
  auto* service = window_->Controls().Get<TKVTLED>("ledNautbase");
  service->SetStatus(true);
  emit window_->Controls().Get<TKVTLED>("ledFirebird")->OnClick();
  EXPECT_FALSE(service->Status()) << "the click on the lamp group checked nothing";

  EXPECT_NE(service->TintedLamp(Qt::green, {16, 16}), TKVTLED().TintedLamp(Qt::green, {16, 16})) << "the lamp draws its own picture";
  for (const char* name : {"btnCameras", "btnSun", "btnNorth"})
    EXPECT_EQ(window_->Controls().Get<TKVTTransparentButton>(name)->FrameStyle(), TFrameStyle::fsLight) << name;
}

// Values the scene set-up gives the height source.
TEST_F(MainWindowTest, TheHeightSourceKnowsTheGlobalReliefFiles) {
  Build({});
  const TPGSBitmapHDS& source = Parts().Terrain->Source();
  EXPECT_EQ(source.GlobalReliefFile2, (std::filesystem::path(VELMARA_PROGRAM_DIR) / "etopo2.dos").string());
  EXPECT_EQ(source.GlobalReliefFile1, (std::filesystem::path(VELMARA_PROGRAM_DIR) / "etopo1.bi2").string());
}

TEST_F(MainWindowTest, ThePortRefusesTheCommandsOfTestsUnlessSwitchedOn) {
  const struct {
    const char* name;
    bool switchedOn;
  } cases[] = {{"off", false}, {"on", true}};
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    TStartOptions options;
    options.WindowPort = with.switchedOn;
    Build(options);
    EXPECT_EQ(window_->Port().Automation(), with.switchedOn);
    QWidget& toolbar = *window_->Controls().pnlLeftToolbar;
    const bool hidden = toolbar.isHidden();
    // The port's log lies in the program's folder, which test programs running beside this one
    // share: only what is written from now on counts.
    const std::filesystem::path log = TWindowPort::LogFor(Program().ProgramDir);
    const qint64 logBefore = FileSize(log);
    ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {PressMessage, ControlNameHash("btnStart"), -1}));
    ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {ReportStateMessage, 0, 0}));
    ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {KeyMessage, Qt::Key_Z, 1}));
    if (with.switchedOn) {
      PumpUntil([&] { return window_->View().KeyDown(Qt::Key_Z) && FileText(log, logBefore).contains("state lat="); });
    } else {
      Pump(300);
    }
    const QString portLog = FileText(log, logBefore);
    EXPECT_EQ(toolbar.isHidden() != hidden, with.switchedOn) << "the press of btnStart";
    EXPECT_EQ(portLog.contains("state lat="), with.switchedOn) << portLog.toStdString();
    EXPECT_EQ(window_->View().KeyDown(Qt::Key_Z), with.switchedOn) << "the key in the 3D view";
    // The state lines never go to the user's error log.
    EXPECT_FALSE(FileText(TErrorLog::FileFor(Program().ProgramDir)).contains("state lat="));
    window_.reset();
  }
}

// The window opens the database the registry names; one that cannot be opened is said once, in
// words, and the chart runs all the same.
TEST_F(MainWindowTest, TheMarksDatabaseIsOpenedAtSetUpOrSaidToBeUnavailable) {
  const std::filesystem::path blocker = folder_ / "not-a-folder";
  std::ofstream(blocker) << "a file where the database's folder should be";
  const struct {
    const char* name;
    std::filesystem::path file;
    bool opens;
  } cases[] = {{"its own file", folder_ / "data" / "Bathymetry.FDB", true}, {"cannot be made", blocker / "Bathymetry.FDB", false}};
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    UseDatabase(with.file);
    const std::filesystem::path log = TErrorLog::FileFor(VELMARA_PROGRAM_DIR);
    const qint64 logBefore = FileSize(log);
    Build({});  // the chart is built and its terrain loaded either way
    TMarkDatabase& database = *window_->MarkData();
    EXPECT_EQ(database.Settings().Database, with.file.string());
    EXPECT_EQ(database.Available(), with.opens);
    EXPECT_EQ(database.DataModule().Connected(), with.opens);
    EXPECT_EQ(std::filesystem::exists(with.file), with.opens);
    const QString said = FileText(log, logBefore);
    EXPECT_EQ(said.count("The marks database could not be opened."), with.opens ? 0 : 1) << said.toStdString();
    if (!with.opens) {
      EXPECT_TRUE(said.contains(QString::fromStdString(with.file.string()))) << "the message names the file";
    }
    // The engine this program has open is the database server its lamp reports.
    Parts().StatusLamps->CheckLamps();
    const bool server = platform::IsProcessRunning("firebird") || platform::IsProcessRunning("fbguard");
    EXPECT_EQ(window_->Controls().Get<TKVTLED>("ledFirebird")->Status(), with.opens || server);
    window_.reset();
  }
}

TEST_F(MainWindowTest, ThePortsMouseReachesTheViewsHandlersAndItsPressesTheOpenDialogsControls) {
  TStartOptions options;
  options.WindowPort = true;
  Build(options);
  TSceneView& view = window_->View();
  struct TSeen {
    QEvent::Type type;
    QPointF at;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
  };
  std::vector<TSeen> seen;
  auto record = [&](auto handler) {
    return [&seen, handler](QMouseEvent* event) {
      seen.push_back({event->type(), event->position(), event->button(), event->buttons(), event->modifiers()});
      if (handler) handler(event);
    };
  };
  view.OnMouseDown = record(view.OnMouseDown);
  view.OnMouseMove = record(view.OnMouseMove);
  view.OnMouseUp = record(view.OnMouseUp);
  auto post = [](TMouseKind kind, int x, int y, Qt::MouseButton button, int modifiers) {
    ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {MouseMessage, MousePoint(x, y), MouseAction(kind, button, modifiers)}));
  };
  post(TMouseKind::Press, 40, 30, Qt::LeftButton, MouseShift);
  post(TMouseKind::Move, 45, 33, Qt::NoButton, 0);
  post(TMouseKind::Release, 45, 33, Qt::LeftButton, 0);
  post(TMouseKind::Press, 7, 9, Qt::RightButton, MouseCtrl);
  post(TMouseKind::Release, 7, 9, Qt::RightButton, MouseCtrl);
  post(TMouseKind::DoubleClick, 12, 14, Qt::LeftButton, 0);
  ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 6; }, 5000)) << seen.size();
  const struct {
    const char* name;
    QEvent::Type type;
    QPointF at;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
  } expected[] = {
      {"left press with Shift", QEvent::MouseButtonPress, {40, 30}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier},
      {"move with the left held", QEvent::MouseMove, {45, 33}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier},
      {"left release", QEvent::MouseButtonRelease, {45, 33}, Qt::LeftButton, Qt::NoButton, Qt::NoModifier},
      {"right press with Ctrl", QEvent::MouseButtonPress, {7, 9}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier},
      {"right release", QEvent::MouseButtonRelease, {7, 9}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier},
      {"double click, as a press", QEvent::MouseButtonDblClick, {12, 14}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(seen[i].type, expected[i].type);
    EXPECT_EQ(seen[i].at, expected[i].at);
    EXPECT_EQ(seen[i].button, expected[i].button);
    EXPECT_EQ(seen[i].buttons, expected[i].buttons);
    EXPECT_EQ(seen[i].modifiers, expected[i].modifiers);
  }

  // A tool window: a button by its caption, a list and a slider by name, typing into a box.
  QDialog tool(window_.get());
  auto* apply = new QPushButton("&Apply", &tool);
  auto* list = new QComboBox(&tool);
  list->setObjectName("cbxThing");
  list->addItems({"a", "b", "c"});
  auto* slider = new QSlider(&tool);
  slider->setObjectName("sldThing");
  slider->setRange(-100, 100);
  auto* box = new QLineEdit(&tool);
  box->setObjectName("edtThing");
  auto* layout = new QVBoxLayout(&tool);
  for (QWidget* w : std::initializer_list<QWidget*>{apply, list, slider, box}) layout->addWidget(w);
  bool applied = false;
  QObject::connect(apply, &QPushButton::clicked, [&] { applied = true; });
  tool.show();
  ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {PressInDialogMessage, ControlNameHash("Apply"), -1}));
  ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {PressInDialogMessage, ControlNameHash("cbxThing"), 2}));
  ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {PressInDialogMessage, ControlNameHash("sldThing"), -40}));
  for (const char32_t c : std::u32string_view(U"Gr8 é")) ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {TypeMessage, ControlNameHash("edtThing"), c}));
  EXPECT_TRUE(PumpUntil([&] { return applied && list->currentIndex() == 2 && slider->value() == -40 && box->text() == "Gr8 é"; }, 5000))
      << applied << " " << list->currentIndex() << " " << slider->value() << " " << box->text().toStdString();

  // A modal message box: its "No" pressed by caption while it waits for the answer.
  ASSERT_TRUE(platform::PostMessage(TWindowPort::Name, {PressInDialogMessage, ControlNameHash("No"), -1}));
  QMessageBox question(QMessageBox::Question, "Velmara", "Sure?", QMessageBox::Yes | QMessageBox::No, window_.get());
  QTimer::singleShot(5000, &question, [&] { question.done(QMessageBox::Cancel); });
  EXPECT_EQ(question.exec(), QMessageBox::No);
}

// The keys of the marks stored in a database file, read through a connection of their own.
std::vector<int32_t> StoredMarkKeys(const std::filesystem::path& file) {
  TS3DDataModule reader(EmbeddedDatabaseSettings(file));
  std::vector<TMarkRecord> rows;
  EXPECT_TRUE(reader.ReadMarkRecords(rows)) << reader.LastError();
  std::vector<int32_t> keys;
  for (const TMarkRecord& row : rows) keys.push_back(row.Key);
  return keys;
}

TMarkRecord Mark(int32_t type, double lat, double lng) {
  TMarkRecord mark;
  mark.MarkType = type;
  mark.Lat = lat;
  mark.Lng = lng;
  mark.Desc = "seeded";
  return mark;
}

// Answers the next question box with `answer`, keeping its text; watches for the tool's progress
// window meanwhile.
class QuestionAnswerer {
public:
  explicit QuestionAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->objectName() == "dlgDatabaseTool" && progress->isVisible())
          progressShown = true;
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible() && question.isEmpty()) {
          question = box->text();
          box->button(answer_)->click();
        }
      }
    });
    poll_.start(20);
  }
  QString question;
  bool progressShown = false;

private:
  QMessageBox::StandardButton answer_;
  QTimer poll_;
};

// Counts the close events a window is sent.
class CloseCounter : public QObject {
public:
  explicit CloseCounter(QObject& window) { window.installEventFilter(this); }
  int closes = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return false;
  }
};

// The "Data Maintenance" menu through its items: a backup beside the database with the window
// running on, a restore that brings back what the backup held and a validation, each asked first and
// closing the window once done; a question answered "Cancel" changes nothing.
TEST_F(MainWindowTest, DataMaintenanceBacksUpRestoresAndValidatesTheMarksDatabase) {
  const std::filesystem::path file = folder_ / "data" / "Bathymetry.FDB";
  std::vector<int32_t> seeded;
  {
    TS3DDataModule seeder(EmbeddedDatabaseSettings(file));
    for (const TMarkRecord& mark : {Mark(mtFish, -41.2, 174.3), Mark(mtCone, -41.25, 174.35)}) seeded.push_back(seeder.InsertMark(mark));
    ASSERT_GT(seeded.back(), 0) << seeder.LastError();
  }
  Build({});
  QMenu* menu = window_->findChild<QMenu*>("mnuDataMaintenance");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Data Maintenance");
  EXPECT_EQ(menu->menuAction()->statusTip(), "Backup or restore Velmara database");
  const std::pair<const char*, const char*> items[] = {
      {"mnuBackup", "Backup Database"}, {"mnuRestore", "Restore Database"}, {"ValidateDatabase1", "Validate Database"}};
  for (const auto& [name, caption] : items) {
    QAction* item = menu->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->text(), caption);
    EXPECT_TRUE(menu->actions().contains(item)) << name;
    EXPECT_TRUE(item->isEnabled()) << name;
    EXPECT_FALSE(item->toolTip().isEmpty()) << name << " has no hint";
  }
  auto trigger = [&](const char* name) { window_->findChild<QMenu*>("mnuDataMaintenance")->findChild<QAction*>(name)->trigger(); };
  const std::filesystem::path log = TErrorLog::FileFor(VELMARA_PROGRAM_DIR);
  // The offscreen platform has no GL to show the view with: the window stays hidden and its
  // closing is seen as the close it is sent.
  auto closer = std::make_unique<CloseCounter>(*window_);

  {
    SCOPED_TRACE("backup");
    const qint64 logBefore = FileSize(log);
    QuestionAnswerer watcher(QMessageBox::Ok);
    trigger("mnuBackup");
    EXPECT_TRUE(watcher.question.isEmpty()) << "a backup asks nothing";
    EXPECT_TRUE(watcher.progressShown) << "no progress window";
    EXPECT_TRUE(std::filesystem::exists(BackupFileFor(file.string())));
    EXPECT_TRUE(FileText(log, logBefore).contains("Database backed up to")) << FileText(log, logBefore).toStdString();
    EXPECT_TRUE(window_->MarkData()->DataModule().Connected()) << "the chart's connection is back";
    Pump(100);
    EXPECT_EQ(closer->closes, 0);
  }
  // A mark stored after the backup: a restore takes it away again.
  ASSERT_GT(window_->MarkData()->DataModule().InsertMark(Mark(mtSphere, -41.3, 174.4)), 0);

  for (const char* name : {"mnuRestore", "ValidateDatabase1"}) {
    SCOPED_TRACE(name);
    QuestionAnswerer cancel(QMessageBox::Cancel);
    trigger(name);
    EXPECT_EQ(cancel.question, name == std::string("mnuRestore") ? kRestoreConfirmation : kValidateConfirmation);
    EXPECT_FALSE(cancel.progressShown) << "cancelled, yet the tool ran";
    Pump(100);
    EXPECT_EQ(closer->closes, 0);
  }
  EXPECT_EQ(window_->MarkData()->DataModule().FillMarkList(true).size(), 3u) << "the cancelled restore changed the database";

  {
    SCOPED_TRACE("restore");
    const qint64 logBefore = FileSize(log);
    QuestionAnswerer ok(QMessageBox::Ok);
    trigger("mnuRestore");
    EXPECT_EQ(ok.question, kRestoreConfirmation);
    EXPECT_TRUE(ok.progressShown);
    EXPECT_TRUE(FileText(log, logBefore).contains("Database restored from")) << FileText(log, logBefore).toStdString();
    EXPECT_TRUE(PumpUntil([&] { return closer->closes == 1; }, 5000)) << "the window stays open after the restore";
  }
  closer.reset();
  window_.reset();
  EXPECT_EQ(StoredMarkKeys(file), seeded) << "the restored database holds what the backup held";

  {
    SCOPED_TRACE("validate");
    Build({});
    closer = std::make_unique<CloseCounter>(*window_);
    const qint64 logBefore = FileSize(log);
    QuestionAnswerer ok(QMessageBox::Ok);
    trigger("ValidateDatabase1");
    EXPECT_EQ(ok.question, kValidateConfirmation);
    EXPECT_TRUE(FileText(log, logBefore).contains("validated: no errors found")) << FileText(log, logBefore).toStdString();
    EXPECT_TRUE(PumpUntil([&] { return closer->closes == 1; }, 5000));
  }
}

// The position boxes through the keyboard: only digits (and the minutes' point) go in, and each box
// keeps its form when the entry is finished: whole degrees, minutes with two decimals.
TEST_F(MainWindowTest, PositionBoxesTakeNumbersOnlyAndKeepTheirForm) {
  Build({});
  const struct {
    const char* name;
    const char* typed;
    const char* entered;
    const char* shown;
  } cases[] = {{"Lat_1", "4x1-,", "41", "41"}, {"Long_1", "1a7+4", "174", "174"}, {"Lat_2", "1x3.5,0", "13.50", "13.50"},
               {"Long_2", "-7.5e", "7.5", "7.50"}};
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    auto* box = window_->Controls().Get<TIASciEdit>(with.name);
    ASSERT_NE(box, nullptr);
    box->clear();
    QTest::keyClicks(box, with.typed);
    EXPECT_EQ(box->text(), with.entered) << "letters and signs are refused";
    box->Validate();
    EXPECT_EQ(box->text(), with.shown);
    EXPECT_FALSE(box->InError());
  }
}

// Help with no program on the desktop for its file says so, naming it; the About box gives the
// program's version.
TEST_F(MainWindowTest, HelpSaysWhatItCannotOpenAndAboutGivesTheVersion) {
  Build({});
  const std::filesystem::path log = TErrorLog::FileFor(VELMARA_PROGRAM_DIR);
  const qint64 logBefore = FileSize(log);
  window_->Help2Click();
  const QString said = FileText(log, logBefore);
  EXPECT_TRUE(said.contains("VelmaraHelp.html")) << said.toStdString();
  EXPECT_TRUE(said.contains("No program on this desktop opens")) << said.toStdString();

  const QString version = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("9.8.7");
  QuestionAnswerer about(QMessageBox::Ok);
  window_->About1Click();
  QCoreApplication::setApplicationVersion(version);
  EXPECT_TRUE(about.question.contains("Version 9.8.7")) << about.question.toStdString();
}

// The sky camera four times as far from the boat as it starts: the boat is drawn four times as big.
class BoatScaleTest : public MainWindowTest {
protected:
  void SetUp() override {
    Build({});
    TMainScene& scene = window_->MainScene();
    window_->View().Viewer().setCamera(scene.SkyCamera);
    scene.SkyCamera->adjustDistanceToTarget(4.0f);
    factor_ = Parts().Boat->ScaleFactor();
    ASSERT_GT(factor_, 2.0f);
    // Whatever the start-up asked for is done; the boat at its own size.
    Parts().Boat->RescaleIfAsked();
    base_ = Parts().Boat->State().BoatBaseScale.x;
    window_->MainScene().BoatForm->setScale(glm::vec3(base_));
  }
  float BoatScale() const { return window_->MainScene().BoatForm->scale().x; }

  float base_ = 0.0f;
  float factor_ = 1.0f;
};

TEST_F(BoatScaleTest, ACameraChangeRescalesTheBoat) {
  Parts().Boat->RescaleIfAsked();
  EXPECT_FLOAT_EQ(BoatScale(), base_) << "nothing asked for a rescale";
  Parts().Cameras->SelectCamera(2);
  EXPECT_TRUE(Parts().Rescale.Pending());
  Parts().Boat->RescaleIfAsked();
  EXPECT_NEAR(BoatScale(), base_ * Parts().Boat->ScaleFactor(), 1e-4);
  // The heading arrow widens with the boat and keeps its length, its tail on the boat.
  const scene::ArrowLine& arrow = *window_->MainScene().GLHeadingVector;
  EXPECT_NEAR(arrow.scale().x, 0.3f * Parts().Boat->ScaleFactor(), 1e-4);
  EXPECT_FLOAT_EQ(arrow.scale().z, 1.0f);
  EXPECT_EQ(arrow.position(), glm::vec3(0.0f));
  EXPECT_FALSE(Parts().Rescale.Pending()) << "the request is taken once";
}

TEST_F(BoatScaleTest, ARightDragZoomRescalesTheBoat) {
  TSceneView& view = window_->View();
  const QPointF from(200, 200), to(200, 160);
  QMouseEvent down(QEvent::MouseButtonPress, from, view.mapToGlobal(from), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  Parts().Cameras->GLSceneViewer1MouseDown(&down);
  Parts().Cameras->GLSceneViewer1MouseMove(&move);
  EXPECT_TRUE(Parts().Rescale.Pending());
  const float factor = Parts().Boat->ScaleFactor();
  EXPECT_NE(factor, factor_) << "the drag did not zoom";
  Parts().Boat->RescaleIfAsked();
  EXPECT_NEAR(BoatScale(), base_ * factor, 1e-4);
}

TEST_F(BoatScaleTest, TheFrameLoopsZoomKeysRescaleTheBoat) {
  window_->show();
  QApplication::setActiveWindow(window_.get());
  window_->View().setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() && window_->View().hasFocus(); }));
  Parts().Boat->RescaleIfAsked();
  window_->View().SetKeyDown(Qt::Key_Z, true);
  Parts().Frames->Progress(0.02);
  window_->View().SetKeyDown(Qt::Key_Z, false);
  EXPECT_TRUE(Parts().Rescale.Pending());
  Parts().Boat->RescaleIfAsked();
  EXPECT_FALSE(Parts().Rescale.Pending());
}

// The mark editor tool bar through its own widgets, on the window's own database: a blue fish
// dropped at the boat (F2) is the selection.
class MarkToolbarTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Build({});
    TSceneView& view = window_->View();
    view.Viewer().setSize(view.width(), view.height());
    Marks().DropAtBoat(mtFish, 0xFF0000);
    ASSERT_GT(Marks().SelectedKey(), 0);
    fish_ = Marks().SelectedKey();
    Marks().Toolbar().show();
    // The boat steams on: the fish is no longer behind it.
    TMainScene& scene = window_->MainScene();
    scene.BoatCube->setPosition(scene.BoatCube->position() + glm::vec3(15.0f, 0.0f, 0.0f));
  }
  TMarkEditing& Marks() { return *Parts().Marks; }
  template <typename T>
  T* Tool(const char* name) {
    T* widget = Marks().Toolbar().findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  TMarkRecord Stored(int32_t key) {
    std::vector<TMarkRecord> rows;
    EXPECT_TRUE(window_->MarkData()->DataModule().ReadMarkRecords(rows));
    for (const TMarkRecord& row : rows)
      if (row.Key == key) return row;
    return {};
  }
  void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }
  // A press of the left or right button on an object where the view shows it.
  void Press(const scene::SceneObject& object, Qt::MouseButton button) {
    TSceneView& view = window_->View();
    const glm::vec3 window = view.Viewer().sceneToScreen(object.absolutePosition());
    const QPointF at(window.x, view.height() - window.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
  }
  scene::SceneObject& Object(int32_t key) { return *Marks().Marks().Entry(key)->SceneObject(); }

  int32_t fish_ = 0;
};

TEST_F(MarkToolbarTest, TheHeadingFollowsTheKindOfTheSelection) {
  EXPECT_EQ(Tool<QLabel>("lblLineMark")->text(), "Mark Details");
  EXPECT_EQ(Tool<QPushButton>("btnDeleteMark")->text(), "Delete Mark");
  EXPECT_EQ(Tool<QSlider>("sldMarkDepth")->toolTip(), "Mark Depth");
  EXPECT_EQ(Tool<QLabel>("lblMkGroup")->text(), "Main");

  // A stored line beside the boat, selected with a click on its segment.
  TMarkRecord line = Stored(fish_);
  line.MarkType = mtLine;
  line.Lng += 0.002;
  TS3DDataModule& data = window_->MarkData()->DataModule();
  line.Key = data.InsertMark(line);
  ASSERT_GT(line.Key, 0);
  ASSERT_TRUE(data.InsertLineNode(line.Key, line.Lat, line.Lng + 0.004));
  AppendMarkRecord(line);
  Marks().Rebuild();
  const auto& pipe = dynamic_cast<const scene::Pipe&>(Object(line.Key));
  ASSERT_GT(pipe.nodeCount(), 2u);
  scene::Dummy middle("middle");
  middle.setPosition(pipe.position() + pipe.nodes()[pipe.nodeCount() / 2].position);
  Press(middle, Qt::LeftButton);
  ASSERT_EQ(Marks().SelectedKey(), line.Key);
  EXPECT_EQ(Tool<QLabel>("lblLineMark")->text(), "Line Details");
  EXPECT_EQ(Tool<QPushButton>("btnDeleteMark")->text(), "Delete Line");
  EXPECT_EQ(Tool<QSlider>("sldMarkDepth")->toolTip(), "Line Depth");
}

TEST_F(MarkToolbarTest, TheLockStopsEditingAndDraggingUntilTheToolbarIsShownAgain) {
  Tool<QPushButton>("btnMarkLock")->click();
  EXPECT_FALSE(Tool<QSlider>("sldMarkDepth")->isEnabled());
  EXPECT_FALSE(Tool<QPushButton>("btnColourSelector")->isEnabled());
  auto* text = Tool<QPlainTextEdit>("mmoMark");
  const std::filesystem::path log = TErrorLog::FileFor(VELMARA_PROGRAM_DIR);
  const qint64 before = FileSize(log);
  Type(text, "x");
  EXPECT_TRUE(text->toPlainText().isEmpty());
  EXPECT_EQ(FileText(log, before).count("Turn off lock to edit"), 1);

  // A press on the locked fish and a move of the left button: it stays where it is.
  scene::SceneObject& fish = Object(fish_);
  const glm::vec3 at = fish.position();
  TSceneView& view = window_->View();
  // Two cells west, over water as deep as under the boat.
  const glm::vec3 window = view.Viewer().sceneToScreen(at + glm::vec3(2.0f, 0.0f, 0.0f));
  const QPointF to(window.x, view.height() - window.y);
  auto drag = [&] {
    Press(fish, Qt::LeftButton);
    EXPECT_TRUE(Marks().MarkGrabbed());
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
  };
  drag();
  EXPECT_EQ(fish.position(), at);

  Marks().Toolbar().hide();
  Marks().Toolbar().show();
  EXPECT_FALSE(Marks().Toolbar().Locked()) << "the lock is released whenever the tool bar is shown";
  EXPECT_TRUE(Tool<QSlider>("sldMarkDepth")->isEnabled());
  EXPECT_FALSE(text->isReadOnly());
  const double storedLng = Stored(fish_).Lng;
  drag();
  EXPECT_NE(fish.position(), at) << "unlocked, the same drag moves it";
  EXPECT_NE(Stored(fish_).Lng, storedLng) << "and the move is saved when the button is let go";
}

TEST_F(MarkToolbarTest, ADescriptionIsSavedTwoSecondsAfterTypingOrOnLeavingTheBox) {
  auto* text = Tool<QPlainTextEdit>("mmoMark");
  Type(text, "Hake");
  Pump(1000);
  EXPECT_EQ(Stored(fish_).Desc, "") << "saved before two seconds";
  EXPECT_TRUE(PumpUntil([&] { return Stored(fish_).Desc == "Hake"; }, 3000)) << "not saved after two seconds";

  Type(text, " ground");
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(text, &leave);
  EXPECT_EQ(Stored(fish_).Desc, "Hake ground") << "not saved on leaving the box";
  // Stored with the depth it was placed at, not a lifted one.
  EXPECT_EQ(Stored(fish_).Height, Marks().Marks().Entry(fish_)->Height);
}

TEST_F(MarkToolbarTest, AChosenColourIsSavedAndKeptAfterDeselecting) {
  Marks().Toolbar().ChooseColour = [](const QColor&) { return std::optional<QColor>(QColor(0, 0x80, 0)); };
  Tool<QPushButton>("btnColourSelector")->click();
  EXPECT_EQ(Stored(fish_).Colour, 0x8000);
  Marks().RequestRebuild();
  Pump(200);
  const auto& fish = dynamic_cast<const scene::Sprite&>(Object(fish_));
  EXPECT_EQ(fish.material().diffuse, scene::colourFromBgr(0x8000));

  // A cancelled dialog changes nothing.
  Marks().Toolbar().ChooseColour = [](const QColor&) { return std::optional<QColor>(); };
  Tool<QPushButton>("btnColourSelector")->click();
  EXPECT_EQ(Stored(fish_).Colour, 0x8000);
}

TEST_F(MarkToolbarTest, ThePlotSelectorsFollowEachOther) {
  TS3DDataModule& data = window_->MarkData()->DataModule();
  ASSERT_GT(data.InsertGroup("Second"), 0);
  Marks().RefillPlots();
  auto* main = window_->Controls().Get<QComboBox>("cbxPlots");
  ASSERT_EQ(main->count(), 4);
  EXPECT_EQ(main->currentIndex(), 0) << "All Plots";
  Marks().Toolbar().hide();
  main->setCurrentIndex(2);
  Marks().Toolbar().show();
  auto* own = Tool<QComboBox>("cbxPlots3");
  ASSERT_EQ(own->count(), 4);
  EXPECT_EQ(own->itemText(3), "Second");
  EXPECT_EQ(own->currentIndex(), 2) << "copied on show";

  own->setCurrentIndex(1);
  emit own->activated(1);
  EXPECT_EQ(main->currentIndex(), 1);
  EXPECT_EQ(Marks().Marks().PlotFilter, kNoPlots);
  EXPECT_TRUE(Marks().Marks().Objects().empty());
  emit main->activated(0);
  EXPECT_EQ(Marks().Marks().Objects().size(), 1u);
}

}  // namespace
}  // namespace velmara
