// Marks and lines in the running chart, kept in a database of its own: three spheres clicked on
// the terrain, F2's blue fish dropped at the boat, a line of three clicks with Shift held on the
// second, a description typed, a sphere dragged; after a restart all of it is back with the same
// keys, positions, nodes and text; one deleted from its pop-up menu stays gone after another
// restart; "No Plots" hides everything and a second plot shows only its own mark. The manager
// lists, moves and deletes marks and keeps the plots; a lake puts the chart at its altitude and
// "Sea" back at sea level. Screens go to e2e-screenshots/marks-*.png.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>

#include <map>
#include <memory>

namespace {

using velmara::test::ClickInView;
using velmara::test::PressControl;
using velmara::test::PressInDialog;
using velmara::test::ReportedState;
using velmara::test::StateNumber;
using velmara::test::StateWord;
using velmara::test::WaitFor;

using velmara::test::MarksIn;
using velmara::test::Shown;

using Program = velmara::test::RunningChart;

// Waits until the reported marks satisfy `ready`; the last state.
QString StateWhen(const std::function<bool(const std::map<int, Shown>&)>& ready, int milliseconds = 15000) {
  QString state;
  WaitFor([&] { return ready(MarksIn(state = ReportedState())); }, milliseconds);
  return state;
}

void Screen(const char* name) { velmara::test::Screen().save(QString("e2e-screenshots/marks-%1.png").arg(name)); }

std::size_t CountOf(const std::map<int, Shown>& marks, int type) {
  std::size_t n = 0;
  for (const auto& [key, mark] : marks) n += mark.type == type;
  return n;
}

TEST(Marks, PlacedDraggedDescribedAndDeletedMarksAndLinesAreKeptAcrossRestarts) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QString folder = QDir::current().absoluteFilePath("e2e-marks");
  QDir(folder).removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString database = velmara::test::UseOwnDatabase(environment, folder);

  std::map<int, Shown> placed;
  int dragged = 0;
  {
    Program program(environment);
    ASSERT_TRUE(program.Started()) << "no main window";
    const QString first = ReportedState();
    const int w = static_cast<int>(StateNumber(first, "viewW")), h = static_cast<int>(StateNumber(first, "viewH"));
    ASSERT_GT(w, 300);
    EXPECT_TRUE(MarksIn(first).empty()) << first.toStdString();

    // Three red spheres, each placed from the menu and a click on the terrain.
    const int spots[][2] = {{w * 35 / 100, h * 60 / 100}, {w * 50 / 100, h * 72 / 100}, {w * 65 / 100, h * 58 / 100}};
    for (std::size_t i = 0; i < std::size(spots); ++i) {
      ASSERT_TRUE(PressControl("mnuRedSphere"));
      ASSERT_TRUE(ClickInView(spots[i][0], spots[i][1]));
      const std::map<int, Shown> now = MarksIn(StateWhen([&](const auto& m) { return CountOf(m, 3) == i + 1; }));
      ASSERT_EQ(CountOf(now, 3), i + 1) << "sphere " << i;
    }
    // The last one is selected with the editor shown: its description typed, saved 2 s later.
    velmara::test::TypeInto("mmoMark", "Hake ground");
    velmara::test::Pause(3000);
    Screen("placed");

    // F2: a blue fish at the boat.
    ASSERT_TRUE(PressControl("actDropFish"));
    ASSERT_EQ(CountOf(MarksIn(StateWhen([](const auto& m) { return CountOf(m, 1) == 1; })), 1), 1u) << "F2 dropped no fish";

    // A line: start, a click with Shift, a last click without it.
    ASSERT_TRUE(PressControl("mnuBlueLine"));
    ASSERT_TRUE(ClickInView(w * 30 / 100, h * 80 / 100));
    ASSERT_TRUE(ClickInView(w * 45 / 100, h * 85 / 100, 1));
    ASSERT_TRUE(ClickInView(w * 70 / 100, h * 82 / 100));
    QString state = StateWhen([](const auto& m) { return CountOf(m, 100) == 1; });
    ASSERT_EQ(CountOf(MarksIn(state), 100), 1u);
    EXPECT_EQ(StateNumber(state, "editMode"), 0) << "the line did not end at the click without Shift";
    for (const auto& [key, mark] : MarksIn(state))
      if (mark.type == 100) {
        EXPECT_GT(mark.nodes, 2) << "a line of three clicks";
      }

    // The first sphere dragged 60 pixels to the right.
    std::map<int, Shown> before = MarksIn(state);
    const Shown sphere = [&] {
      for (const auto& [key, mark] : before)
        if (mark.type == 3) return mark;
      return Shown{};
    }();
    dragged = sphere.key;
    velmara::test::MouseInView(0, sphere.x, sphere.y);
    for (int step = 1; step <= 6; ++step) {
      velmara::test::MouseInView(1, sphere.x + step * 10, sphere.y);
      velmara::test::Pause(100);
    }
    velmara::test::MouseInView(2, sphere.x + 60, sphere.y);
    state = StateWhen([&](const auto& m) { return m.count(dragged) && m.at(dragged).lng != sphere.lng; });
    placed = MarksIn(state);
    ASSERT_TRUE(placed.count(dragged));
    EXPECT_NE(placed[dragged].lng, sphere.lng) << "the drag moved nothing";
    Screen("dragged");
    std::size_t described = 0;
    for (const auto& [key, mark] : placed) described += mark.desc == "Hake_ground";
    EXPECT_EQ(described, 1u) << state.toStdString();
    EXPECT_TRUE(program.Close());
  }
  ASSERT_EQ(placed.size(), 5u);

  int deleted = 0;
  {
    Program program(environment);
    ASSERT_TRUE(program.Started());
    const std::map<int, Shown> back = MarksIn(StateWhen([&](const auto& m) { return m.size() == placed.size(); }));
    ASSERT_EQ(back.size(), placed.size()) << "not everything came back";
    for (const auto& [key, mark] : placed) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(back.count(key));
      EXPECT_EQ(back.at(key).type, mark.type);
      // Stored in millionths of a degree taken through single precision: 16 of them apart at 174°.
      EXPECT_NEAR(back.at(key).lat, mark.lat, 1e-5);
      EXPECT_NEAR(back.at(key).lng, mark.lng, 1e-5);
      EXPECT_EQ(back.at(key).height, mark.height);
      EXPECT_EQ(back.at(key).nodes, mark.nodes);
      EXPECT_EQ(back.at(key).desc, mark.desc);
    }
    Screen("restarted");
    // The right button on a sphere: its pop-up menu's "Delete Mark".
    for (const auto& [key, mark] : back)
      if (mark.type == 3 && key != dragged) {
        deleted = key;
        velmara::test::MouseInView(0, mark.x, mark.y, Qt::RightButton);
        velmara::test::MouseInView(2, mark.x, mark.y, Qt::RightButton);
        break;
      }
    velmara::test::Pause(500);
    ASSERT_TRUE(velmara::test::PressInDialog("Delete Mark"));
    EXPECT_EQ(MarksIn(StateWhen([&](const auto& m) { return !m.count(deleted); })).count(deleted), 0u) << "not deleted";
    EXPECT_TRUE(program.Close());
  }

  // A second plot with one mark of its own, put into the database between two runs.
  int plotIndex = 0;
  int second = 0;
  {
    velmara::TS3DDataModule data(velmara::EmbeddedDatabaseSettings(database.toStdString()));
    const int32_t plot = data.InsertGroup("Second");
    ASSERT_GT(plot, 0) << data.LastError();
    velmara::TMarkRecord rec;
    rec.MarkType = 7;
    rec.Lat = placed[dragged].lat;
    rec.Lng = placed[dragged].lng + 0.001;
    rec.Group = plot;
    rec.Height = 20;
    rec.Colour = 0x8000;
    rec.Date = 46000.25;
    second = data.InsertMark(rec);
    ASSERT_GT(second, 0) << data.LastError();
    ASSERT_TRUE(data.LoadGroups());
    plotIndex = static_cast<int>(data.PlotList().size()) + 1;  // after "All Plots" and "No Plots"
  }
  {
    Program program(environment);
    ASSERT_TRUE(program.Started());
    const std::map<int, Shown> back = MarksIn(StateWhen([&](const auto& m) { return m.size() == placed.size(); }));
    EXPECT_EQ(back.size(), placed.size()) << "four of the first run and the second plot's mark";
    EXPECT_EQ(back.count(deleted), 0u) << "the deleted mark came back";
    EXPECT_EQ(back.count(second), 1u);

    ASSERT_TRUE(PressControl("cbxPlots", 1));
    EXPECT_TRUE(MarksIn(StateWhen([](const auto& m) { return m.empty(); })).empty()) << "\"No Plots\" showed something";
    Screen("no-plots");
    ASSERT_TRUE(PressControl("cbxPlots", plotIndex));
    const std::map<int, Shown> only = MarksIn(StateWhen([&](const auto& m) { return m.size() == 1; }));
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only.begin()->first, second);
    Screen("second-plot");
    EXPECT_TRUE(program.Close());
  }
}

// The rows of a list of the open dialog, its columns split.
std::vector<QStringList> RowsIn(const QString& state, const char* list) {
  std::vector<QStringList> rows;
  for (const QString& row : StateWord(state, list).split(';', Qt::SkipEmptyParts)) rows.push_back(row.split('^'));
  return rows;
}

// Waits until the reported state satisfies `ready`; the last state.
QString StateWhere(const std::function<bool(const QString&)>& ready, int milliseconds = 20000) {
  QString state;
  WaitFor([&] { return ready(state = ReportedState()); }, milliseconds);
  return state;
}

// The depth the cursor read-out gives after the mouse moved to a pixel of the view.
double CursorDepthAt(int x, int y) {
  velmara::test::MouseInView(1, x, y);
  const QString mouse = StateWord(StateWhere([](const QString& s) { return StateWord(s, "mouse").contains("Depth_"); }), "mouse");
  return mouse.section("Depth_", 1).section('_', 0, 0).toDouble();
}

int RowOf(const std::vector<QStringList>& rows, int key) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].size() == 9 && rows[i][8].toInt() == key) return static_cast<int>(i);
  return -1;
}

TEST(Marks, TheManagerKeepsMarksAndPlotsAndALakePutsTheChartAtItsSurface) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QString folder = QDir::current().absoluteFilePath("e2e-manager");
  QDir(folder).removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString database = velmara::test::UseOwnDatabase(environment, folder);
  {
    velmara::TS3DDataModule data(velmara::EmbeddedDatabaseSettings(database.toStdString()));
    ASSERT_GT(data.InsertGroup("Second"), 0) << data.LastError();
  }
  auto dialogIs = [](const char* title) { return [title](const QString& s) { return StateWord(s, "dialog") == title; }; };

  int moved = 0, deleted = 0;
  double seaDepth = 0;
  {
    Program program(environment);
    ASSERT_TRUE(program.Started()) << "no main window";
    QString state = ReportedState();
    const int w = static_cast<int>(StateNumber(state, "viewW")), h = static_cast<int>(StateNumber(state, "viewH"));
    seaDepth = StateNumber(state, "modelDepth");
    EXPECT_EQ(StateWord(state, "altText"), "Mode:_Sea__Alt:_Sealevel") << state.toStdString();
    EXPECT_EQ(StateNumber(state, "seaMenu"), 1);
    EXPECT_EQ(StateNumber(state, "lakesMenu"), 0);

    // A sphere into "Main" ("All Plots" chosen), one into "Second" (chosen in the plots combo).
    ASSERT_TRUE(PressControl("mnuRedSphere"));
    ASSERT_TRUE(ClickInView(w * 40 / 100, h * 60 / 100));
    ASSERT_EQ(MarksIn(StateWhen([](const auto& m) { return m.size() == 1; })).size(), 1u);
    ASSERT_TRUE(PressControl("cbxPlots", 3));
    ASSERT_TRUE(MarksIn(StateWhen([](const auto& m) { return m.empty(); })).empty()) << "\"Second\" showed Main's sphere";
    ASSERT_TRUE(PressControl("mnuRedSphere"));
    ASSERT_TRUE(ClickInView(w * 60 / 100, h * 62 / 100));
    const std::map<int, Shown> second = MarksIn(StateWhen([](const auto& m) { return m.size() == 1; }));
    ASSERT_EQ(second.size(), 1u);
    deleted = second.begin()->first;
    ASSERT_TRUE(PressControl("cbxPlots", 0));
    const std::map<int, Shown> both = MarksIn(StateWhen([](const auto& m) { return m.size() == 2; }));
    ASSERT_EQ(both.size(), 2u);
    for (const auto& [key, mark] : both)
      if (key != deleted) moved = key;

    // The manager lists both as shown; Main's moves to "Second", the other is deleted.
    ASSERT_TRUE(PressControl("actViewMarks"));
    state = StateWhere(dialogIs("Velmara_Marks"));
    std::vector<QStringList> rows = RowsIn(state, "lvLM");
    ASSERT_EQ(rows.size(), 2u) << state.toStdString();
    for (const QStringList& row : rows) EXPECT_EQ(row[0], "Y");
    Screen("manager");
    ASSERT_TRUE(PressInDialog("lvLM", RowOf(rows, moved)));
    ASSERT_TRUE(PressInDialog("cbxGrpID", 1));
    ASSERT_TRUE(PressInDialog("Update Record"));
    state = StateWhere([&](const QString& s) {
      const auto now = RowsIn(s, "lvLM");
      return RowOf(now, moved) >= 0 && now[static_cast<std::size_t>(RowOf(now, moved))][4] == "Second";
    });
    rows = RowsIn(state, "lvLM");
    ASSERT_GE(RowOf(rows, moved), 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(RowOf(rows, moved))][4], "Second") << state.toStdString();
    ASSERT_TRUE(PressInDialog("lvLM", RowOf(rows, deleted)));
    ASSERT_TRUE(PressInDialog("Delete Rec"));
    state = StateWhere([](const QString& s) { return RowsIn(s, "lvLM").size() == 1; });
    ASSERT_EQ(RowsIn(state, "lvLM").size(), 1u);

    // A plot added and renamed; "Second" is refused while a mark is in it.
    ASSERT_TRUE(PressInDialog("pgLinesMarks", 1));
    ASSERT_TRUE(PressInDialog("Add Plot"));
    velmara::test::Pause(500);
    ASSERT_TRUE(velmara::test::TypeInto("edtInputText", "Third"));
    ASSERT_TRUE(PressInDialog("OK"));
    state = StateWhere([](const QString& s) { return StateWord(s, "lbxGroups") == "Main;Second;Third;"; });
    EXPECT_EQ(StateWord(state, "lbxGroups"), "Main;Second;Third;");
    ASSERT_TRUE(PressInDialog("lbxGroups", 2));
    ASSERT_TRUE(PressInDialog("Rename Plot"));
    velmara::test::Pause(500);
    ASSERT_TRUE(velmara::test::TypeInto("edtInputText", "Deep"));
    ASSERT_TRUE(PressInDialog("OK"));
    state = StateWhere([](const QString& s) { return StateWord(s, "lbxGroups").startsWith("Main;Second;") && !StateWord(s, "lbxGroups").endsWith("Third;"); });
    EXPECT_TRUE(StateWord(state, "lbxGroups").contains("Deep")) << state.toStdString();
    const qsizetype logBefore = velmara::test::ErrorLogText().size();
    ASSERT_TRUE(PressInDialog("lbxGroups", 1));
    ASSERT_TRUE(PressInDialog("Delete Plot"));
    EXPECT_TRUE(WaitFor([&] { return velmara::test::ErrorLogText().mid(logBefore).contains("Can not delete plot Second as it is in use."); }, 10000));
    Screen("manager-plots");
    ASSERT_TRUE(PressInDialog("Exit"));
    state = StateWhere([](const QString& s) { return StateWord(s, "dialog").isEmpty(); });
    const std::map<int, Shown> after = MarksIn(state);
    EXPECT_EQ(after.count(deleted), 0u) << "the deleted mark is still in the view";
    EXPECT_EQ(after.count(moved), 1u);
    EXPECT_TRUE(program.Close());
  }

  {
    Program program(environment);
    ASSERT_TRUE(program.Started());
    QString state = StateWhen([](const auto& m) { return m.size() == 1; });
    EXPECT_EQ(MarksIn(state).count(deleted), 0u) << "the deleted mark came back";
    ASSERT_EQ(MarksIn(state).count(moved), 1u);
    const Shown mark = MarksIn(state).at(moved);

    // A lake at 250 m where the chart is, added, activated and gone to.
    ASSERT_TRUE(PressControl("mnuLakesMode"));
    StateWhere(dialogIs("Lakes"));
    ASSERT_TRUE(PressInDialog("New"));
    ASSERT_TRUE(velmara::test::TypeInto("edtName", "Taupo"));
    ASSERT_TRUE(velmara::test::SetValue("edtAlt", 250));
    ASSERT_TRUE(PressInDialog("Add Lake"));
    state = StateWhere([](const QString& s) { return RowsIn(s, "lvLakes").size() == 1; });
    ASSERT_EQ(RowsIn(state, "lvLakes").size(), 1u) << state.toStdString();
    EXPECT_EQ(RowsIn(state, "lvLakes")[0][0], "Taupo");
    EXPECT_EQ(RowsIn(state, "lvLakes")[0][1], "250");
    ASSERT_TRUE(PressInDialog("lvLakes", 0));
    ASSERT_TRUE(PressInDialog("Activate Lake"));
    velmara::test::Pause(500);
    Screen("lakes");
    ASSERT_TRUE(PressInDialog("Goto Lake"));
    state = StateWhere([&](const QString& s) { return StateNumber(s, "lakeMode") == 1 && StateNumber(s, "modelDepth") > seaDepth + 200; }, 60000);
    EXPECT_EQ(StateNumber(state, "lakeAlt"), 250);
    EXPECT_EQ(StateWord(state, "altText"), "Mode:_Lake__Alt:_250m");
    EXPECT_EQ(StateWord(state, "lakeText"), "Lake:_Taupo");
    EXPECT_EQ(StateWord(state, "hudInfo"), "Taupo");
    EXPECT_GT(StateNumber(state, "waterLevel"), 0);
    EXPECT_EQ(StateNumber(state, "seaMenu"), 0);
    EXPECT_EQ(StateNumber(state, "lakesMenu"), 1);
    // Depths are read from the lake surface, 250 m above the sea's.
    EXPECT_NEAR(StateNumber(state, "modelDepth"), seaDepth + 250, 10) << state.toStdString();
    velmara::test::Pause(1500);
    Screen("lake-mode");
    // The cursor's depth is read from the lake surface too: the bed here lies less than 100 m
    // below the sea.
    const int w = static_cast<int>(StateNumber(state, "viewW")), h = static_cast<int>(StateNumber(state, "viewH"));
    EXPECT_GT(CursorDepthAt(w / 2, h * 3 / 4), 200) << ReportedState().toStdString();

    // "Sea" puts everything back at sea level.
    ASSERT_TRUE(PressControl("mnuSeaMode"));
    state = StateWhere([&](const QString& s) { return StateNumber(s, "lakeMode") == 0 && StateNumber(s, "modelDepth") < seaDepth + 100; }, 60000);
    EXPECT_EQ(StateWord(state, "altText"), "Mode:_Sea__Alt:_Sealevel");
    EXPECT_EQ(StateWord(state, "hudInfo"), "-");
    EXPECT_EQ(StateNumber(state, "waterLevel"), 0);
    EXPECT_EQ(StateNumber(state, "seaMenu"), 1);
    EXPECT_NEAR(StateNumber(state, "modelDepth"), seaDepth, 10);
    EXPECT_LT(CursorDepthAt(w / 2, h * 3 / 4), 100);

    // On the lake again, the manager's "Goto Rec" asks to return to sea: Yes does what "Sea" does.
    ASSERT_TRUE(PressControl("mnuLakesMode"));
    StateWhere(dialogIs("Lakes"));
    ASSERT_TRUE(PressInDialog("lvLakes", 0));
    ASSERT_TRUE(PressInDialog("Activate Lake"));
    ASSERT_TRUE(PressInDialog("Exit"));
    StateWhere([](const QString& s) { return StateNumber(s, "lakeMode") == 1 && StateWord(s, "dialog").isEmpty(); }, 60000);
    ASSERT_TRUE(PressControl("actViewMarks"));
    StateWhere(dialogIs("Velmara_Marks"));
    ASSERT_TRUE(PressInDialog("lvLM", 0));
    ASSERT_TRUE(PressInDialog("Goto Rec"));
    velmara::test::Pause(500);
    ASSERT_TRUE(PressInDialog("Yes"));
    state = StateWhere([](const QString& s) { return StateNumber(s, "lakeMode") == 0 && StateWord(s, "dialog").isEmpty(); }, 60000);
    EXPECT_EQ(StateWord(state, "altText"), "Mode:_Sea__Alt:_Sealevel");
    EXPECT_EQ(StateNumber(state, "lakesMenu"), 0);
    state = StateWhere([&](const QString& s) { return std::abs(StateNumber(s, "lat") - mark.lat) < 0.01; }, 60000);
    EXPECT_NEAR(StateNumber(state, "lat"), mark.lat, 0.01) << "not gone to the mark";
    EXPECT_NEAR(StateNumber(state, "lon"), mark.lng, 0.01);
    EXPECT_TRUE(program.Close());
  }
}

}  // namespace
