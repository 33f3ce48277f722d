// "Marks and Lines" and "Lakes" through their real widgets on a real database: messages, enabling
// rules, select-next after a delete, sorting by each column, plots and lakes kept.
#include "marks/dLakes.h"
#include "marks/dLinesMarks.h"
#include "tests/marks/DataModuleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <map>

namespace velmara::test {
namespace {

struct RecordingOwner : TMarkListOwner {
  void RowDeleted(int32_t key) override { deleted.push_back(key); }
  void RowUpdated(int32_t key, int32_t group, const std::optional<std::string>&) override { updated[key] = group; }
  std::vector<int32_t> deleted;
  std::map<int32_t, int32_t> updated;
};

// Dialog hooks that note every message and question and answer from a script.
class DialogTest : public DataModuleTest {
protected:
  // Each hook captures this, so the hooks, and any dialog built with them, must not outlive the
  // fixture. The script fields below are read when a hook is called, not when the hooks are built,
  // so a test can change them between presses.
  TDialogHooks Hooks() {
    TDialogHooks hooks;
    hooks.ShowMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
    // Ask returns whatever answerYes holds at the moment of the question. Tests set it to false
    // before a press to take the No branch, then back to true.
    hooks.Ask = [this](const QString& question) {
      questions.push_back(question.toStdString());
      return answerYes;
    };
    // Each call is logged as caption, prompt and preset joined by "|"; an add with no preset logs
    // "Add Plot|Enter Plot Name|". Answers come from the front of typed, and an empty queue
    // returns no text.
    hooks.AskText = [this](const QString& caption, const QString& prompt, const QString& preset) -> std::optional<QString> {
      asked.push_back((caption + "|" + prompt + "|" + preset).toStdString());
      if (typed.empty()) return std::nullopt;
      const QString text = QString::fromStdString(typed.front());
      typed.pop_front();
      return text;
    };
    hooks.Beep = [this] { ++beeps; };
    return hooks;
  }
  template <typename T>
  static T* Find(QWidget& dialog, const char* name) {
    // EXPECT rather than ASSERT means a missing widget is reported by its name while the test
    // keeps running.
    T* found = dialog.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void Press(QWidget& dialog, const char* name) {
    auto* button = Find<QPushButton>(dialog, name);
    // Because ASSERT ends only this helper, a disabled button fails the test at the press and is
    // not clicked. Every press therefore also checks the enabling rule.
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
  }
  static bool Enabled(QWidget& dialog, const char* name) { return Find<QPushButton>(dialog, name)->isEnabled(); }
  // With no message this returns an empty string, so plot steps that expect silence compare
  // against "".
  std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }

  // Every hook call appends here and nothing is cleared automatically. Tests clear messages or
  // questions themselves when they need a fresh start.
  std::vector<std::string> messages, questions, asked;
  std::deque<std::string> typed;
  bool answerYes = true;
  int beeps = 0;
};

class LinesMarksDialogTest : public DialogTest {
protected:
  // The mark table starts empty for each test, so the InView column depends only on what Store
  // appends to it.
  LinesMarksDialogTest() { table.Reset(); }
  // Stores marks (latitude, description); the first `shown` also go into the mark table.
  std::vector<int32_t> Store(const std::vector<std::pair<double, std::string>>& marks, std::size_t shown) {
    // Example: Store({{50, "shown"}, {51, "stored only"}}, 1) inserts both rows into the database
    // but appends only the first to the table. The keys come back in input order.
    std::vector<int32_t> keys;
    for (const auto& [lat, desc] : marks) {
      TMarkRecord rec = MakeMark(mtFish, lat, 2.0, desc);
      // The database key is set before Append, so the copy in the table carries the same PKey as
      // the stored row.
      rec.Key = dm->InsertMark(rec);
      if (keys.size() < shown) table.Append(rec);
      keys.push_back(rec.Key);
    }
    return keys;
  }
  // Opens the dialog as the window does and waits for the list.
  std::unique_ptr<TdlgLinesMarks> Open(int kind = kListMarks) {
    // The dialog is given the fixture's database, table, owner and lake state by reference, so
    // these members must outlive every dialog a test opens.
    auto dialog = std::make_unique<TdlgLinesMarks>(*dm, table, owner, lake, Hooks(), nullptr);
    dialog->Rules.ListKind = kind;
    dialog->show();
    // The placeholder title right after show confirms that the list is filled after show returns.
    // The wait then allows up to 3000 ms for the title to change.
    EXPECT_EQ(dialog->windowTitle(), "Loading.. please wait");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->windowTitle() != "Loading.. please wait"; }, 3000));
    return dialog;
  }
  static std::vector<std::string> Column(const QTreeWidget& list, int column) {
    std::vector<std::string> texts;
    // Texts are read in the current display order, so after a header click this reflects the sort.
    for (int i = 0; i < list.topLevelItemCount(); ++i) texts.push_back(list.topLevelItem(i)->text(column).toStdString());
    return texts;
  }
  static void Select(QTreeWidget& list, std::initializer_list<int> rows) {
    // Clearing first and then adding each row with Select|Rows builds a multi-row selection. The
    // last row given becomes the current item.
    list.clearSelection();
    for (int row : rows) {
      list.setCurrentItem(list.topLevelItem(row), 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }

  TMarkTable table;
  RecordingOwner owner;
  TWaterLevel lake;
};

TEST_F(LinesMarksDialogTest, OpensWithEveryColumnTheYNCaptionAndTheRecordButtonsFollowingTheSelection) {
  // Only the first mark goes into the table, so the list shows it as "Y" and the stored-only mark
  // as "N".
  const std::vector<int32_t> keys = Store({{50.0, "shown"}, {51.0, "stored only"}}, 1);
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), "Velmara Marks");
  QTreeWidget& list = dialog->List();
  const QStringList headers{"InView", "Lat", "Long", "Type", "Plots", "Description", "Created", "MarkType", "PKey"};
  ASSERT_EQ(list.columnCount(), headers.size());
  for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(list.headerItem()->text(c), headers[c]);
  // Columns 7 and 8 have zero width, so MarkType and PKey are in the list but not seen.
  EXPECT_EQ(list.columnWidth(7), 0);
  EXPECT_EQ(list.columnWidth(8), 0);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Y", "N"}));
  EXPECT_EQ(Column(list, 8), (std::vector<std::string>{std::to_string(keys[0]), std::to_string(keys[1])}));
  EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(Enabled(*dialog, "btnDeleteAll"));
  // With nothing selected, Goto and Delete stay off. DeleteAll depends only on the list having
  // rows.
  EXPECT_FALSE(Enabled(*dialog, "btnGoto"));
  EXPECT_FALSE(Enabled(*dialog, "btnDelete"));
  Select(list, {1});
  EXPECT_TRUE(Enabled(*dialog, "btnGoto"));
  EXPECT_TRUE(Enabled(*dialog, "btnDelete"));
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtDesc")->text(), "stored only");
  EXPECT_EQ(Find<QComboBox>(*dialog, "cbxGrpID")->currentText(), "Main");
  EXPECT_EQ(Find<QPushButton>(*dialog, "btnGoto")->toolTip(), "Goto location of marker");
  // On the plots page the record buttons rest.
  Find<QTabWidget>(*dialog, "pgLinesMarks")->setCurrentIndex(1);
  // On the plots page all three record buttons are off even though row 1 is still selected.
  for (const char* name : {"btnGoto", "btnDelete", "btnDeleteAll"}) EXPECT_FALSE(Enabled(*dialog, name)) << name;
  Find<QTabWidget>(*dialog, "pgLinesMarks")->setCurrentIndex(0);
  EXPECT_TRUE(Enabled(*dialog, "btnGoto"));
  Press(*dialog, "btnHelp");
  EXPECT_EQ(LastMessage(), kLinesMarksHelp);

  // The lines list is opened over the same fixture. No lines are stored, so it is empty and
  // DeleteAll is off.
  auto lines = Open(kListLines);
  EXPECT_EQ(lines->windowTitle(), "Velmara Lines");
  EXPECT_EQ(lines->List().topLevelItemCount(), 0);
  EXPECT_FALSE(Enabled(*lines, "btnDeleteAll"));
}

TEST_F(LinesMarksDialogTest, DeletingSelectsTheNextRowOrTheNewLastAndDeleteAllAsksFirst) {
  const std::vector<int32_t> keys = Store({{50.0, "a"}, {51.0, "b"}, {52.0, "c"}, {53.0, "d"}}, 4);
  auto dialog = Open();
  QTreeWidget& list = dialog->List();
  Select(list, {1});
  Press(*dialog, "btnDelete");
  EXPECT_EQ(Column(list, 5), (std::vector<std::string>{"a", "c", "d"}));
  // Deleting "b" from a, b, c, d leaves "c" in row 1, and that row becomes the selection.
  EXPECT_EQ(SelectedRow(list), 1);
  Select(list, {2});
  Press(*dialog, "btnDelete");
  // "d" was the last of three rows. No row follows it, so the new last row, index 1, is selected.
  EXPECT_EQ(SelectedRow(list), 1) << "the last row deleted: the new last";
  // The owner is told of each deleted key in the order of deletion.
  EXPECT_EQ(owner.deleted, (std::vector<int32_t>{keys[1], keys[3]}));
  EXPECT_TRUE(dialog->Rules.Changed);

  answerYes = false;
  // Answering No leaves both rows in the list, and the question is still recorded.
  Press(*dialog, "btnDeleteAll");
  EXPECT_EQ(questions.back(), kDeleteAllQuestion);
  EXPECT_EQ(list.topLevelItemCount(), 2);
  answerYes = true;
  Press(*dialog, "btnDeleteAll");
  EXPECT_EQ(list.topLevelItemCount(), 0);
  EXPECT_FALSE(Enabled(*dialog, "btnDeleteAll"));
  // The query on markline returns nothing once DeleteAll has been confirmed.
  EXPECT_FALSE(StoredElsewhere("select 1 from markline", {}));
}

TEST_F(LinesMarksDialogTest, ARowThatCannotBeDeletedStaysAndTheReasonIsShown) {
  Store({{50.0, "a"}}, 1);
  // The exception and trigger make every delete from markline fail with a database error before
  // any row goes.
  ASSERT_TRUE(dm->ExecuteSQL("create exception ROW_KEPT 'rows are kept'"));
  ASSERT_TRUE(dm->ExecuteSQL("create trigger KEEP_ROWS for markline before delete as begin exception ROW_KEPT; end"));
  auto dialog = Open();
  Select(dialog->List(), {0});
  Press(*dialog, "btnDelete");
  EXPECT_EQ(dialog->List().topLevelItemCount(), 1);
  // rfind at position 0 checks only the prefix. The database's own reason may follow
  // kDeleteMarkError in the message.
  EXPECT_EQ(LastMessage().rfind(kDeleteMarkError, 0), 0u) << LastMessage();
  EXPECT_TRUE(owner.deleted.empty());
}

TEST_F(LinesMarksDialogTest, UpdatingMovesRowsToAPlotAndOneRowOnWithTheKeptTexts) {
  dm->InsertGroup("North");
  const std::vector<int32_t> keys = Store({{50.0, "a"}, {51.0, "b"}, {52.0, "c"}}, 3);
  auto dialog = Open();
  QTreeWidget& list = dialog->List();
  auto* plot = Find<QComboBox>(*dialog, "cbxGrpID");
  // With two rows selected, the chosen plot is applied to both rows and the typed description is
  // not used.
  Select(list, {0, 2});
  plot->setCurrentText("North");
  Find<QLineEdit>(*dialog, "edtDesc")->setText("ignored for several");
  Press(*dialog, "btnUpdate");
  EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"North", "Main", "North"}));
  EXPECT_EQ(Column(list, 5), (std::vector<std::string>{"a", "b", "c"}));
  // The map is keyed by mark key, so 2 means two distinct rows were updated.
  EXPECT_EQ(owner.updated.size(), 2u);

  // With both keep boxes checked, updating one row moves the selection to the next row and keeps
  // the typed description and plot.
  Find<QCheckBox>(*dialog, "chkMaintainDesc")->setChecked(true);
  Find<QCheckBox>(*dialog, "chkMaintainPlot")->setChecked(true);
  Select(list, {0});
  Find<QLineEdit>(*dialog, "edtDesc")->setText("same");
  plot->setCurrentText("Main");
  Press(*dialog, "btnUpdate");
  EXPECT_EQ(SelectedRow(list), 1);
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtDesc")->text(), "same") << "kept for the next record";
  EXPECT_EQ(plot->currentText(), "Main");
  // This second press applies the kept "same" to row 1 and moves the selection on to row 2.
  Press(*dialog, "btnUpdate");
  EXPECT_EQ(Column(list, 5), (std::vector<std::string>{"same", "same", "c"}));
  EXPECT_EQ(SelectedRow(list), 2);
  // With the description no longer kept, moving to row 1 loads that record's own description. That
  // text is "same" only because the previous update wrote it.
  Find<QCheckBox>(*dialog, "chkMaintainDesc")->setChecked(false);
  Select(list, {0});
  Press(*dialog, "btnUpdate");
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtDesc")->text(), "same") << "the next record's own";
  // No plot chosen: nothing is changed.
  plot->setCurrentIndex(-1);
  Press(*dialog, "btnUpdate");
  EXPECT_EQ(LastMessage(), kMissingPlotName);
  EXPECT_EQ(Column(list, 5), (std::vector<std::string>{"same", "same", "c"}));
}

TEST_F(LinesMarksDialogTest, EachHeaderSortsItsColumn) {
  const int32_t plot = dm->InsertGroup("alpha");
  // This mark goes only to the database, with its own type, plot and date, so every column holds
  // differing values to sort.
  TMarkRecord rec = MakeMark(mtCube, -10.0, 3.0, "Beta");
  rec.Group = plot;
  rec.Date = 45000.0;
  dm->InsertMark(rec);
  Store({{20.0, "alpha"}, {5.0, "Gamma"}}, 1);
  auto dialog = Open();
  QTreeWidget& list = dialog->List();
  // Each of the nine header sections is clicked in turn, and its column must then read in
  // ascending order.
  for (int column = 0; column < 9; ++column) {
    emit list.header()->sectionClicked(column);
    std::vector<std::string> texts = Column(list, column);
    for (std::string& t : texts)
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end())) << "column " << column;
  }
  emit list.header()->sectionClicked(5);
  // Plain byte order would put "Beta" and "Gamma" before "alpha". This expectation shows that the
  // description sort ignores case.
  EXPECT_EQ(Column(list, 5), (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
}

TEST_F(LinesMarksDialogTest, GoingToARowInLakeModeAsksToReturnToSea) {
  Store({{-41.5, "here"}}, 1);
  // Activating a lake puts the state in lake mode, and Goto then asks before leaving it.
  lake.Activate(3, "Taupo", 356);
  auto dialog = Open();
  Select(dialog->List(), {0});
  answerYes = true;
  Press(*dialog, "btnGoto");
  EXPECT_EQ(questions.back(), kReturnToSeaQuestion);
  // Yes sets ReturnToSea, records the target latitude in Rules.Goto and accepts the dialog.
  EXPECT_TRUE(dialog->ReturnToSea);
  ASSERT_TRUE(dialog->Rules.Goto);
  EXPECT_NEAR(dialog->Rules.Goto->lat, -41.5, 1e-5);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  // No: the lake stays, the row is gone to all the same.
  auto staying = Open();
  Select(staying->List(), {0});
  answerYes = false;
  Press(*staying, "btnGoto");
  EXPECT_FALSE(staying->ReturnToSea);
  EXPECT_TRUE(staying->Rules.Goto);

  // Back at sea, Goto asks nothing, which the emptied question log confirms.
  lake.ReturnToSea();
  questions.clear();
  auto atSea = Open();
  Select(atSea->List(), {0});
  Press(*atSea, "btnGoto");
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(atSea->ReturnToSea);
}

TEST_F(LinesMarksDialogTest, PlotsAreAddedRenamedAndDeletedWithTheirMessages) {
  auto dialog = Open();
  Find<QTabWidget>(*dialog, "pgLinesMarks")->setCurrentIndex(1);
  auto* plots = Find<QListWidget>(*dialog, "lbxGroups");
  const struct {
    const char* name;
    const char* button;
    int row;
    std::string typed;
    std::string message;
  } steps[] = {
      {"add blank", "btnAddPlot", -1, "  ", kMissingPlotName},
      {"add", "btnAddPlot", -1, "Skipper's", ""},
      {"add twice", "btnAddPlot", -1, "Skipper's", kPlotExists},
      {"add second", "btnAddPlot", -1, kNandu, ""},
      {"rename main", "btnRenamePlot", 0, "x", kMainNotEdited},
      {"delete main", "btnDeletePlot", 0, "", kMainNotDeleted},
      {"rename to existing", "btnRenamePlot", 1, kNandu, kPlotNameExists},
      {"rename blank", "btnRenamePlot", 1, " ", kMissingPlotName},
      {"rename", "btnRenamePlot", 1, "O'Hara", ""},
  };
  // Each step clears the messages, picks a row when row is 0 or more, queues the typed answer if
  // there is one and presses. An empty expected message means the step showed none.
  for (const auto& s : steps) {
    messages.clear();
    if (s.row >= 0) plots->setCurrentRow(s.row);
    // Steps with no typed text leave the queue empty, so any name prompt during them gets no text.
    if (!s.typed.empty()) typed.push_back(s.typed);
    Press(*dialog, s.button);
    EXPECT_EQ(LastMessage(), s.message) << s.name;
    // Clearing typed stops an answer a step did not use from reaching the next step.
    typed.clear();
  }
  EXPECT_EQ(asked.front(), "Add Plot|Enter Plot Name|");
  // The rename prompt is preset with the plot's current name, "Skipper's", and this was the last
  // name asked for.
  EXPECT_EQ(asked.back(), "Edit Plot Name|Enter new Plot name|Skipper's");
  // The plots left are "Main", the renamed "O'Hara" and the second plot added. The plot combo in
  // the marks page shows the same three.
  ASSERT_EQ(plots->count(), 3);
  EXPECT_EQ(plots->item(1)->text(), "O'Hara");
  EXPECT_EQ(Find<QComboBox>(*dialog, "cbxGrpID")->count(), 3);

  TMarkRecord rec = MakeMark(mtFish, 1.0, 1.0);
  // Storing a mark under row 1's plot makes that plot in use, so deleting it is refused with a
  // message and one beep.
  rec.Group = dialog->Rules.PlotKey(1);
  dm->InsertMark(rec);
  plots->setCurrentRow(1);
  beeps = 0;
  Press(*dialog, "btnDeletePlot");
  EXPECT_EQ(LastMessage(), "Can not delete plot O'Hara as it is in use.");
  EXPECT_EQ(beeps, 1);
  plots->setCurrentRow(2);
  Press(*dialog, "btnDeletePlot");
  EXPECT_EQ(plots->count(), 2);
  // Row 2 was the last plot. After it is deleted, the new last row 1 is current.
  EXPECT_EQ(plots->currentRow(), 1) << "the new last plot";
  EXPECT_TRUE(dialog->Rules.Changed);
}

class LakesDialogTest : public DialogTest {
protected:
  std::unique_ptr<TdlgLakes> Open() {
    // The map centre (-38.8, 175.9) is the preset position for a new lake. Unlike the marks
    // dialog, nothing is awaited after show.
    auto dialog = std::make_unique<TdlgLakes>(*dm, lake, GeoPoint{-38.8, 175.9}, Hooks(), nullptr);
    dialog->show();
    return dialog;
  }
  void Type(TdlgLakes& dialog, std::initializer_list<std::pair<const char*, const char*>> fields) {
    // Fields are set in the order given, so a later pair overrides an earlier one for the same
    // field.
    for (const auto& [name, text] : fields) Find<QLineEdit>(dialog, name)->setText(text);
  }
  TWaterLevel lake;
};

TEST_F(LakesDialogTest, AddingChecksEveryFieldAndListsTheLakeAsEntered) {
  auto dialog = Open();
  QTreeWidget& list = dialog->List();
  const QStringList headers{"Name", "Altitude (m)", "Lat", "Long", "LakeID", "latdec", "Longdec"};
  for (int c = 0; c < headers.size(); ++c) EXPECT_EQ(list.headerItem()->text(c), headers[c]);
  // Columns 4 to 6, LakeID and the decimal coordinates, are present but have zero width.
  for (int c = 4; c < 7; ++c) EXPECT_EQ(list.columnWidth(c), 0);
  for (const char* name : {"btnDelete", "btnEdit", "btnGoto", "btnActivate"}) EXPECT_FALSE(Enabled(*dialog, name)) << "empty list: " << name;
  EXPECT_TRUE(Enabled(*dialog, "btnNew"));
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtAlt")->text(), "0");
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtLatMin")->text(), "0.00");

  // New moves to the entry page and turns itself off until that page is left.
  Press(*dialog, "btnNew");
  EXPECT_EQ(Find<QTabWidget>(*dialog, "pgLakes")->currentIndex(), 1);
  EXPECT_FALSE(Enabled(*dialog, "btnNew"));
  EXPECT_EQ(Find<QPushButton>(*dialog, "btnAdd")->text(), "Add Lake");
  // Preset from the map centre, 38° 48' S 175° 54' E.
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtLatDegree")->text(), "38");
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtLatMin")->text(), "48.00");
  EXPECT_EQ(Find<QComboBox>(*dialog, "cbxNS")->currentText(), "S");
  EXPECT_EQ(Find<QComboBox>(*dialog, "cbxEW")->currentText(), "E");
  const struct {
    const char* field;
    const char* text;
    const char* message;
    const char* focus;
  } refusals[] = {{"edtName", "", kMissingLakeName, "edtName"},
                  {"edtAlt", "2x", kInvalidAltitude, "edtAlt"},
                  {"edtLatDegree", "95", kInvalidLatitude, "edtLatDegree"},
                  {"edtLatMin", "75", kInvalidLatitude, "edtLatDegree"},
                  {"edtLongDegree", "east", kInvalidLongitude, "edtLongDegree"}};
  // Each pass first restores valid values in every field and then spoils one, so each press meets
  // exactly one bad field.
  for (const auto& r : refusals) {
    Type(*dialog, {{"edtName", "Taupo"}, {"edtAlt", "356"}, {"edtLatDegree", "38"}, {"edtLatMin", "48.00"}, {"edtLongDegree", "175"}});
    Type(*dialog, {{r.field, r.text}});
    Press(*dialog, "btnAdd");
    EXPECT_EQ(LastMessage(), r.message) << r.field;
    // Focus goes to the field to correct. A bad latitude minute value of 75 puts the focus on the
    // degree field. If no widget has focus, this compares an empty name.
    EXPECT_EQ(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(), r.focus) << r.field;
  }
  EXPECT_EQ(list.topLevelItemCount(), 0);
  // The name is trimmed and its quotes are dropped, so it is listed as "Lake Taupo". 0 degrees 30
  // minutes south gives -0.5, and 175 degrees 54 minutes east gives 175.9.
  Type(*dialog, {{"edtName", " Lake \"Taupo\" "}, {"edtAlt", "250"}, {"edtLatDegree", "0"}, {"edtLatMin", "30"}, {"edtLongDegree", "175"},
                 {"edtLongMin", "54"}});
  Press(*dialog, "btnAdd");
  EXPECT_EQ(Find<QTabWidget>(*dialog, "pgLakes")->currentIndex(), 0);
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Lake Taupo");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "250");
  EXPECT_EQ(list.topLevelItem(0)->text(5), "-0.5");
  EXPECT_EQ(list.topLevelItem(0)->text(6), "175.9");
  // The list shows 250, but the LAKES row holds -250 as its altitude.
  EXPECT_TRUE(StoredElsewhere("select 1 from LAKES where ALTITUDE = -250", {}));
  for (const char* name : {"btnDelete", "btnEdit", "btnGoto", "btnActivate", "btnNew"}) EXPECT_TRUE(Enabled(*dialog, name)) << name;
}

TEST_F(LakesDialogTest, CommandsWithoutASelectionSaySoAndActivatingSetsTheLakeState) {
  ASSERT_TRUE(dm->InsertLake("Taupo", 356, -38.8, 175.9));
  ASSERT_TRUE(dm->InsertLake("Rotorua", 280, -38.1, 176.3));
  auto dialog = Open();
  QTreeWidget& list = dialog->List();
  // Nothing is selected, so each command below is refused with its own message, keeping the
  // wording as shown.
  list.clearSelection();
  const std::pair<const char*, const char*> refusals[] = {{"btnEdit", "First select record to edit"},
                                                          {"btnDelete", "First select record to delete"},
                                                          {"btnActivate", "First hightlight a record to activate"},
                                                          {"btnGoto", "First hightlight a record to goto"}};
  for (const auto& [button, message] : refusals) {
    Press(*dialog, button);
    EXPECT_EQ(LastMessage(), message) << button;
  }
  EXPECT_FALSE(lake.LakeMode);
  list.setCurrentItem(list.topLevelItem(1));
  Press(*dialog, "btnActivate");
  // Activating Rotorua sets lake mode, its altitude and name in the shared state, and the status
  // bar.
  EXPECT_EQ(Find<QStatusBar>(*dialog, "StatusBar1")->currentMessage(), "Active lake = Rotorua");
  EXPECT_TRUE(lake.LakeMode);
  EXPECT_EQ(lake.LakeAltitude, 280);
  EXPECT_EQ(lake.LakeName, "Rotorua");
  EXPECT_TRUE(dialog->Activated);

  // Raising the active lake: the state follows, to be applied when the dialog closes.
  Press(*dialog, "btnEdit");
  EXPECT_EQ(Find<QPushButton>(*dialog, "btnAdd")->text(), "Update");
  EXPECT_FALSE(Find<QWidget>(*dialog, "pnlPosition")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(*dialog, "edtAlt")->text(), "280");
  Type(*dialog, {{"edtAlt", "285"}});
  Press(*dialog, "btnAdd");
  EXPECT_EQ(list.topLevelItem(1)->text(1), "285");
  EXPECT_EQ(lake.LakeAltitude, 285);
  Press(*dialog, "btnEdit");
  // Cancel leaves editing and restores the "Add Lake" caption.
  Press(*dialog, "btnCancel");
  EXPECT_EQ(Find<QPushButton>(*dialog, "btnAdd")->text(), "Add Lake");

  // Deleting the last row selects the new last; going to a lake activates it and closes.
  list.setCurrentItem(list.topLevelItem(1));
  // Row 1 was the last row. After it is deleted, row 0 is selected.
  Press(*dialog, "btnDelete");
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(SelectedRow(list), 0);
  // Goto activates the remaining lake, Taupo, records its position and accepts the dialog.
  Press(*dialog, "btnGoto");
  EXPECT_EQ(lake.LakeName, "Taupo");
  ASSERT_TRUE(dialog->Goto);
  EXPECT_DOUBLE_EQ(dialog->Goto->lat, -38.8);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(LakesDialogTest, HelpOpensTheLakeHelpWindow) {
  auto dialog = Open();
  QString title, text;
  // The zero-delay timer runs once an event loop turns, which here is while the help window is
  // open modally during the press. With no modal window, title stays empty and the checks fail.
  QTimer::singleShot(0, [&] {
    QWidget* help = QApplication::activeModalWidget();
    if (!help) return;
    title = help->windowTitle();
    if (auto* memo = help->findChild<QPlainTextEdit*>("memHelp")) text = memo->toPlainText();
    // Closing the help window lets the press return so the checks can run.
    help->close();
  });
  Press(*dialog, "btnHelp");
  EXPECT_EQ(title, "Lake Help");
  EXPECT_TRUE(text.contains("altitude")) << text.toStdString();
}

}  // namespace
}  // namespace velmara::test
