// The main window built as the program builds it, offscreen: its wiring is complete, its port
// answers the commands of tests only when switched on, and a view change rescales the boat.

#include "app/sea3Dmain.h"
#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ControlCommands.h"
#include "app/view/SceneView.h"
#include "marks/DatabaseSettings.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"
#include "tests/support/IsolatedNames.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>

#include <fstream>
#include <memory>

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
    window_.reset();
  }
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

}  // namespace
}  // namespace velmara
