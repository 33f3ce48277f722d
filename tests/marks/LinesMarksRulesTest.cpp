// The marks and lines manager's rules on a real database: updating, deleting with the select-next
// rule, sorting, going to a row, and the plots; and the lake dialog's entry checks.
#include "marks/LakeRules.h"
#include "marks/LinesMarksRules.h"
#include "tests/marks/DataModuleFixture.h"

#include <map>

namespace velmara::test {
namespace {

// The view's side, as the rules call it.
struct RecordingOwner : TMarkListOwner {
  // Each key the rules report as deleted is appended in call order, so a test can compare the
  // whole sequence or count the calls, as the delete-all test counts three.
  void RowDeleted(int32_t key) override { deleted.push_back(key); }
  // A later update of the same key overwrites the earlier entry, so the map holds only the last
  // plot and description sent for each key; an empty optional means the description was not passed
  // on.
  void RowUpdated(int32_t key, int32_t group, const std::optional<std::string>& desc) override { updated[key] = {group, desc}; }
  std::vector<int32_t> deleted;
  std::map<int32_t, std::pair<int32_t, std::optional<std::string>>> updated;
};

class LinesMarksRulesTest : public DataModuleTest {
protected:
  // The mark table is emptied here, after `rules` has already been bound to it, so the only slots
  // a test sees are the ones its own `Store` calls append.
  LinesMarksRulesTest() { table.Reset(); }

  // Stores marks (type, latitude, description); those with `shown` also go into the mark table.
  std::vector<int32_t> Store(const std::vector<std::tuple<int32_t, double, std::string>>& marks, bool shown = true) {
    std::vector<int32_t> keys;
    // Longitude is fixed at 1.0 for every stored mark; only type, latitude and description vary.
    for (const auto& [type, lat, desc] : marks) {
      TMarkRecord rec = MakeMark(type, lat, 1.0, desc);
      // The key the database hands back is written into the record before it is appended, so the
      // table slot and the stored row share one key. A failed insert only fails the expectation,
      // and the loop goes on with the next mark.
      rec.Key = dm->InsertMark(rec);
      EXPECT_GT(rec.Key, 0) << dm->LastError();
      // Marks stored with `shown` false exist only in the database; the rules mark such rows N in
      // column 0 and table rows Y.
      if (shown) table.Append(rec);
      keys.push_back(rec.Key);
    }
    // Keys come back in the order the marks were given, whether or not they went into the table.
    return keys;
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    // Rows are read in the rules' current order, so after `Sort` the vector shows the sorted texts
    // of that column.
    for (const TMarkListRow& row : rules.Rows()) texts.push_back(ColumnText(row, column));
    return texts;
  }
  // Description and plot of a stored row, read back from the database.
  std::pair<std::string, int32_t> StoredOf(int32_t key) {
    std::vector<TMarkRecord> rows;
    // Every stored row is read, and the wanted one is found by a linear search on its key.
    EXPECT_TRUE(dm->ReadMarkRecords(rows));
    for (const TMarkRecord& rec : rows)
      if (rec.Key == key) return {rec.Desc, rec.Group};
    // A key that is no longer stored yields ("<gone>", -1), so a deleted row shows up as a plain
    // mismatch in `EXPECT_EQ` instead of a crash.
    return {"<gone>", -1};
  }

  // Members are built in declaration order, so `table` and `owner` exist before `rules` takes
  // references to them; moving `rules` above either would bind it to an unbuilt object.
  TMarkTable table;
  RecordingOwner owner;
  // `rules` works on the data module, the mark table and the recording owner by reference, so what
  // it changes is visible through `dm`, `table` and `owner` in the tests.
  TLinesMarksRules rules{*dm, table, owner};
};

TEST_F(LinesMarksRulesTest, RowsInTheMarkTableAreMarkedYAndTheRestN) {
  const std::vector<int32_t> shown = Store({{mtFish, 50.0, "a"}});
  Store({{mtSphere, 51.0, "b"}}, false);
  // Loading reads the database rows; with one mark appended to the table and one not, the list has
  // two rows.
  rules.Load();
  // Only the mark in the table gets Y; the other exists only in the database and gets N.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Y", "N"}));
  // Column 8 holds the mark's key as decimal text.
  EXPECT_EQ(Column(8)[0], std::to_string(shown[0]));
}

TEST_F(LinesMarksRulesTest, UpdatingSeveralRowsChangesOnlyTheirPlotAndOneRowItsDescriptionToo) {
  const int32_t north = dm->InsertGroup("North");
  const std::vector<int32_t> keys = Store({{mtFish, 50.0, "one"}, {mtFish, 51.0, "two"}, {mtFish, 52.0, "three"}, {mtFish, 53.0, "four"}});
  rules.Load();
  // Three of the four rows are updated at once. The typed description is not stored for them; only
  // their plot changes, as the checks below show.
  TListResult result = rules.UpdateRows({0, 1, 2}, "North", "typed");
  ASSERT_TRUE(result.Done);
  // With several rows chosen there is no next row to move to, so `Select` is -1.
  EXPECT_EQ(result.Select, -1) << "several rows: the selection stays";
  EXPECT_TRUE(rules.Changed);
  const char* descs[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    // Each of the three rows keeps its own description and now carries North's key as its plot.
    EXPECT_EQ(StoredOf(keys[i]), std::make_pair(std::string(descs[i]), north)) << i;
    // The view is told the new plot with an empty description, so the text it already shows stays.
    EXPECT_EQ(owner.updated[keys[i]], std::make_pair(north, std::optional<std::string>())) << "the shown mark takes the plot only";
  }
  // The fourth row was not chosen and stays in plot 1, the Main plot, with its own description.
  EXPECT_EQ(StoredOf(keys[3]), std::make_pair(std::string("four"), 1));
  // Column 4 shows plot names, so only the fourth row still reads Main.
  EXPECT_EQ(Column(4), (std::vector<std::string>{"North", "North", "North", "Main"}));

  // With a single row the typed description is stored as well, here non-ASCII text, and the plot
  // goes back to Main, key 1.
  result = rules.UpdateRows({1}, "Main", kNordic);
  // Updating row 1 of four selects the next row, index 2.
  EXPECT_EQ(result.Select, 2) << "one row: on to the next";
  EXPECT_EQ(StoredOf(keys[1]), std::make_pair(kNordic, 1));
  EXPECT_EQ(owner.updated[keys[1]].second, kNordic);
  // Row 3 is the last of four rows, so there is no next row and `Select` is -1.
  EXPECT_EQ(rules.UpdateRows({3}, "Main", "x").Select, -1) << "the last row stays selected";
  // A plot name that does not exist gets the same message as a blank name in the plot tests.
  EXPECT_EQ(rules.UpdateRows({0}, "Nowhere", "x").Message, kMissingPlotName);
}

TEST_F(LinesMarksRulesTest, AfterAPlotUpdateTheTypeColumnStillDeletesTheLinesNodes) {
  const std::vector<int32_t> keys = Store({{mtLine, 50.0, "line"}});
  // Two node rows are stored under the line's key in the linenodes table, which the check after
  // the delete queries.
  ASSERT_TRUE(dm->InsertLineNode(keys[0], 50.0, 1.0));
  ASSERT_TRUE(dm->InsertLineNode(keys[0], 50.1, 1.1));
  const int32_t plot = dm->InsertGroup("Lines");
  ASSERT_GT(plot, 0);
  // The rules are switched to the lines list before `Load`; the other tests here load without
  // setting `ListKind` and get their marks.
  rules.ListKind = kListLines;
  rules.Load();
  ASSERT_TRUE(rules.UpdateRows({0}, "Lines", "line").Done);
  // After the update, the type column still holds the line type as a number. The node rows have to
  // be gone after the delete, so the row must still count as a line here.
  EXPECT_EQ(ColumnText(rules.Rows()[0], 7), std::to_string(mtLine));
  ASSERT_TRUE(rules.DeleteRow(0).Done);
  // No linenodes row is left for the deleted line's key.
  EXPECT_FALSE(StoredElsewhere("select 1 from linenodes where LNFKEY = ?", {keys[0]}));
  EXPECT_EQ(owner.deleted, std::vector<int32_t>{keys[0]});
}

TEST_F(LinesMarksRulesTest, DeletingSelectsTheRowNowAtThatIndexOrTheNewLast) {
  const struct {
    const char* name;
    int rows, deleted, selected;
  } cases[] = {{"middle", 3, 1, 1}, {"first", 3, 0, 0}, {"last", 3, 2, 1}, {"only", 1, 0, -1}};
  for (const auto& c : cases) {
    // Each case starts from an empty markline table and an empty mark table, so the list has
    // exactly `c.rows` rows.
    ASSERT_TRUE(dm->ExecuteSQL("delete from markline"));
    table.Reset();
    // Each mark gets its own latitude, 50, 51 and so on, so the rows are distinct.
    for (int i = 0; i < c.rows; ++i) Store({{mtFish, 50.0 + i, "m"}});
    rules.Load();
    const TListResult result = rules.DeleteRow(c.deleted);
    EXPECT_TRUE(result.Done) << c.name;
    EXPECT_EQ(result.Select, c.selected) << c.name;
    // Exactly one row goes in each case.
    EXPECT_EQ(rules.Rows().size(), static_cast<size_t>(c.rows - 1)) << c.name;
  }
}

TEST_F(LinesMarksRulesTest, ARowWhoseDeleteFailsStaysWithItsMarkAndTheReasonIsGiven) {
  const std::vector<int32_t> keys = Store({{mtFish, 50.0, "kept"}, {mtFish, 51.0, "also"}});
  // A before-delete trigger that raises this exception makes every delete from markline fail
  // inside the database, so the rules meet a real database error.
  ASSERT_TRUE(dm->ExecuteSQL("create exception ROW_KEPT 'rows are kept'"));
  ASSERT_TRUE(dm->ExecuteSQL("create trigger KEEP_ROWS for markline before delete as begin exception ROW_KEPT; end"));
  rules.Load();
  TListResult result = rules.DeleteRow(0);
  EXPECT_FALSE(result.Done);
  // `rfind(..., 0) == 0` checks that the message starts with `kDeleteMarkError`; the database's
  // own text may follow it.
  EXPECT_EQ(result.Message.rfind(kDeleteMarkError, 0), 0u) << result.Message;
  EXPECT_EQ(rules.Rows().size(), 2u);
  // The view is not told of a deletion, so it keeps the mark.
  EXPECT_TRUE(owner.deleted.empty()) << "the mark stays in the view";
  // Delete-all meets the same trigger and fails, and both rows stay in the list.
  EXPECT_FALSE(rules.DeleteAll().Done);
  EXPECT_EQ(rules.Rows().size(), 2u);
  // The stored row still has its description.
  EXPECT_EQ(StoredOf(keys[0]).first, "kept");
}

TEST_F(LinesMarksRulesTest, DeleteAllEmptiesTheListAndTheTable) {
  Store({{mtFish, 50.0, "a"}, {mtCube, 51.0, "b"}, {mtCone, 52.0, "c"}});
  rules.Load();
  EXPECT_TRUE(rules.DeleteAll().Done);
  EXPECT_TRUE(rules.Rows().empty());
  // The view is told once for each of the three marks.
  EXPECT_EQ(owner.deleted.size(), 3u);
  // No row at all is left in markline.
  EXPECT_FALSE(StoredElsewhere("select 1 from markline", {}));
}

TEST_F(LinesMarksRulesTest, EachColumnSortsItsTextsIgnoringLetterCase) {
  // This mark goes in its own plot "alpha" and carries a date. It is inserted through `dm` only,
  // so it is an N row, like "gamma".
  const int32_t plot = dm->InsertGroup("alpha");
  TMarkRecord rec = MakeMark(mtCube, -10.0, 3.0, "beta");
  rec.Group = plot;
  rec.Date = 45700.0;
  ASSERT_GT(dm->InsertMark(rec), 0);
  Store({{mtFish, 20.0, "Alpha"}}, true);
  Store({{mtSphere, 5.0, "gamma"}}, false);
  rules.Load();
  // Each column 0 to 8 is sorted in turn and checked ignoring case. Example for column 4: the
  // plots are alpha, Main and Main. Compared byte by byte, Main would come first because 'M' sorts
  // below 'a', so only a case-blind order passes.
  for (int column = 0; column <= 8; ++column) {
    rules.Sort(column);
    const std::vector<std::string> texts = Column(column);
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end(),
                               [](std::string a, std::string b) {
                                 // The cast to unsigned char keeps `std::tolower` defined for
                                 // bytes above 127, such as those of UTF-8 text.
                                 for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                 for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                 return a < b;
                               }))
        << "column " << column;
  }
  // The description column is sorted again after the other columns and still comes out ascending.
  rules.Sort(5);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  rules.Sort(0);
  // Only "Alpha" was appended to the table, so two rows read N and one reads Y, with N first.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"N", "N", "Y"}));
}

TEST_F(LinesMarksRulesTest, GoingToARowTakesItsStoredPosition) {
  // A mark with seven decimals in both latitude and longitude, so the check shows how closely the
  // position comes back.
  TMarkRecord rec = MakeMark(mtFish, -41.2345678, 174.3456789, "here");
  ASSERT_GT(dm->InsertMark(rec), 0);
  rules.Load();
  rules.GotoRow(0);
  ASSERT_TRUE(rules.Goto);
  // The position need only match to 2e-5 degrees, about 2 m of latitude.
  EXPECT_NEAR(rules.Goto->lat, -41.2345678, 2e-5);
  EXPECT_NEAR(rules.Goto->lon, 174.3456789, 2e-5);
  // Going to a row also sets `Changed`.
  EXPECT_TRUE(rules.Changed);
}

TEST_F(LinesMarksRulesTest, PlotsAreStoredAsTypedAndKeptByTheirKey) {
  rules.Load();
  // A fresh database lists a single plot, Main.
  ASSERT_EQ(rules.PlotNames(), std::vector<std::string>{"Main"});
  // This name has an apostrophe and non-ASCII text; the "twice" case repeats it without spaces to
  // show that trimming makes the names equal.
  const std::string quoted = "Skipper's " + kNandu;
  const struct {
    const char* name;
    std::string typed;
    const char* message;
  } adds[] = {{"quote and non-ASCII", "  " + quoted + " ", ""}, {"blank", "   ", kMissingPlotName}, {"twice", quoted, kPlotExists},
              {"Nordic", kNordic, ""}};
  for (const auto& a : adds) {
    const TListResult result = rules.AddPlot(a.typed);
    // Results in table order: the padded name is added; a blank name is refused; the same name
    // again is refused as existing; the Nordic name is added.
    EXPECT_EQ(result.Message, a.message) << a.name;
    // `Beep` is set exactly when a message is given; an empty message means the add went through.
    EXPECT_EQ(result.Beep, *a.message != '\0') << a.name;
  }
  // Names are kept as typed but without the surrounding spaces, in the order they were added.
  EXPECT_EQ(rules.PlotNames(), (std::vector<std::string>{"Main", quoted, kNordic}));
  EXPECT_TRUE(rules.Changed);

  // Main is protected: it can't be renamed or deleted, and each attempt gets its own message.
  EXPECT_EQ(rules.CanRenamePlot(0).Message, kMainNotEdited);
  EXPECT_EQ(rules.RenamePlot(0, "Other").Message, kMainNotEdited);
  EXPECT_EQ(rules.DeletePlot(0).Message, kMainNotDeleted);
  // Renaming to a name already in use gives `kPlotNameExists`, a different constant from the
  // `kPlotExists` that `AddPlot` returns.
  EXPECT_EQ(rules.RenamePlot(1, kNordic).Message, kPlotNameExists);
  EXPECT_EQ(rules.RenamePlot(1, " ").Message, kMissingPlotName);
  // A name with a quote is renamed by its key.
  EXPECT_TRUE(rules.RenamePlot(1, "O'Brien's").Done);
  // The new name, with two apostrophes, replaces the old one at index 1.
  EXPECT_EQ(rules.PlotNames(), (std::vector<std::string>{"Main", "O'Brien's", kNordic}));

  // A plot in use stays; once its mark has gone it can be deleted.
  TMarkRecord rec = MakeMark(mtFish, 50.0, 1.0);
  // `PlotKey(1)` gives the key of the plot at list index 1, the one just renamed.
  rec.Group = rules.PlotKey(1);
  const int32_t key = dm->InsertMark(rec);
  const TListResult inUse = rules.DeletePlot(1);
  EXPECT_FALSE(inUse.Done);
  // The refusal names the plot it could not delete.
  EXPECT_EQ(inUse.Message, "Can not delete plot O'Brien's as it is in use.");
  EXPECT_TRUE(inUse.Beep);
  // `DeleteMark` takes the key and the mark's type.
  ASSERT_TRUE(dm->DeleteMark(key, mtFish));
  const TListResult gone = rules.DeletePlot(1);
  EXPECT_TRUE(gone.Done);
  // After deleting index 1 of three plots, the plot now at index 1, the Nordic one, is selected.
  EXPECT_EQ(gone.Select, 1);
  EXPECT_EQ(rules.PlotNames(), (std::vector<std::string>{"Main", kNordic}));
  // The mark list has no rows: the only mark went in through `dm` and was deleted before the plot.
  EXPECT_EQ(rules.Rows().size(), 0u);
}

// Checks run in a fixed order (name, altitude, latitude, longitude), and the first one that fails
// gives the message and the field to focus.
TEST(LakeRules, EntriesAreCheckedInOrderAndPositionsSigned) {
  const struct {
    const char* name;
    TLakeEntry entry;
    bool withPosition;
    const char* message;
    TLakeField focus;
    double lat, lng;
  } cases[] = {
      {"south of the equator", {"Taupo", "356", "0", "30", "S", "176", "0.00", "E"}, true, "", TLakeField::None, -0.5, 176.0},
      {"west", {"Erie", "174", "42", "15.00", "N", "81", "30", "W"}, true, "", TLakeField::None, 42.25, -81.5},
      {"no name", {"  ", "1", "0", "0", "N", "0", "0", "E"}, true, kMissingLakeName, TLakeField::Name, 0, 0},
      {"altitude not whole", {"A", "2.5", "0", "0", "N", "0", "0", "E"}, true, kInvalidAltitude, TLakeField::Altitude, 0, 0},
      {"latitude text", {"A", "1", "x", "0", "N", "0", "0", "E"}, true, kInvalidLatitude, TLakeField::LatDegree, 0, 0},
      {"latitude 95", {"A", "1", "95", "0", "N", "0", "0", "E"}, true, kInvalidLatitude, TLakeField::LatDegree, 0, 0},
      {"latitude 90 30", {"A", "1", "90", "30", "N", "0", "0", "E"}, true, kInvalidLatitude, TLakeField::LatDegree, 0, 0},
      {"minutes 75", {"A", "1", "10", "75", "N", "0", "0", "E"}, true, kInvalidLatitude, TLakeField::LatDegree, 0, 0},
      {"negative minutes", {"A", "1", "10", "-5", "N", "0", "0", "E"}, true, kInvalidLatitude, TLakeField::LatDegree, 0, 0},
      {"longitude 181", {"A", "1", "10", "0", "N", "181", "0", "E"}, true, kInvalidLongitude, TLakeField::LongDegree, 0, 0},
      {"longitude minutes 60", {"A", "1", "10", "0", "N", "10", "60", "W"}, true, kInvalidLongitude, TLakeField::LongDegree, 0, 0},
      {"edit: no position", {"A", "-3", "", "", "", "", "", ""}, false, "", TLakeField::None, 0, 0},
  };
  for (const auto& c : cases) {
    const TLakeCheck check = CheckLakeEntry(c.entry, c.withPosition);
    // Success is the same as an empty message.
    EXPECT_EQ(check.Ok, *c.message == '\0') << c.name;
    EXPECT_EQ(check.Message, c.message) << c.name;
    EXPECT_EQ(check.Focus, c.focus) << c.name;
    // The signed position is only checked on success. Worked examples: 0° 30' S gives -0.5; 42°
    // 15' N gives 42.25; 81° 30' W gives -81.5.
    if (!check.Ok) continue;
    EXPECT_DOUBLE_EQ(check.Lat, c.lat) << c.name;
    EXPECT_DOUBLE_EQ(check.Lng, c.lng) << c.name;
  }
  // Both name and altitude are trimmed before use, so " Taupo " becomes "Taupo" and " 356 " is
  // accepted.
  EXPECT_EQ(CheckLakeEntry({" Taupo ", " 356 ", "0", "0", "N", "0", "0", "E"}, true).Name, "Taupo");
  // The altitude comes back as a whole number.
  EXPECT_EQ(CheckLakeEntry({"T", "356", "0", "0", "N", "0", "0", "E"}, true).Altitude, 356);
}

TEST(LakeRules, PositionFieldsComeBackInDegreesAndMinutes) {
  // A latitude of -0.5 splits into 0 degrees and 30.00 minutes (two decimals), and the minus sign
  // becomes S.
  const TLakePositionFields lat = LakePositionFields(-0.5, true);
  EXPECT_EQ(lat.Degree, "0");
  EXPECT_EQ(lat.Min, "30.00");
  EXPECT_EQ(lat.Hemisphere, "S");
  const TLakePositionFields lng = LakePositionFields(176.25, false);
  // A longitude of 176.25 gives 176 degrees and 15.00 minutes, and the positive sign becomes E.
  EXPECT_EQ(lng.Degree + " " + lng.Min + " " + lng.Hemisphere, "176 15.00 E");
  // These are the numbers of the "last" and "only" delete cases above: 2 and 2 gives 1, and 0 and
  // 0 gives -1, meaning nothing is left to select.
  EXPECT_EQ(SelectAfterDelete(2, 2), 1);
  EXPECT_EQ(SelectAfterDelete(0, 0), -1);
}

}  // namespace
}  // namespace velmara::test
