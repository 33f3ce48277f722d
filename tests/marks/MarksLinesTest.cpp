// The mark manager over a banded bed and a real database: where new marks and lines stand, how
// stored ones are shown, filtered, removed and deleted, and what a failed save leaves behind.
#include "tests/marks/MarksLinesFixture.h"

#include "marks/MarkPlacing.h"
#include "marks/SaveMark.h"
#include "scene/objects/Pipe.h"

namespace velmara::test {
namespace {

// `metres` is the height above the reference level, where the surface is 0. Worked: 150 m bed with
// MarkHeight 200 gives -150 + 200 = 50, above the surface, so the mark stops at 0. On the 12 m bed
// the mark stands 20 m above the bed (10 m inshore), not 200.
TEST_F(MarksLinesTest, ANewMarkStandsItsHeightAboveTheBedButNeverAboveTheSurface) {
  const struct {
    const char* name;
    bool inshore;
    int markHeight;
    int gx;
    double metres;  // expected height of the mark, metres above the reference level
  } cases[] = {
      {"12 m bed: 20 m above it, above the surface", false, 200, TBandedBed::k12m, 8},
      {"12 m bed inshore: 10 m above it", true, 50, TBandedBed::k12m, -2},
      {"150 m bed, MarkHeight 200: at the surface", false, 200, TBandedBed::k150m, 0},
      {"150 m bed inshore, MarkHeight 50", true, 50, TBandedBed::k150m, -100},
      {"300 m bed, MarkHeight 200", false, 200, TBandedBed::k300m, -100},
      {"300 m bed, MarkHeight 350: at the surface", false, 350, TBandedBed::k300m, 0},
      {"40 m bed inshore, MarkHeight 50: at the surface", true, 50, TBandedBed::k40m, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.inshore, c.markHeight);
    ml->CurrentType = mtSphere;
    ml->CurrentColour = 255;
    ml->EditMode = emPlaceMark;
    TMarkRecord rec;
    // If the create fails, the last message box shown is printed.
    ASSERT_TRUE(ml->CreateMark(c.gx, 500, rec)) << (boxes.empty() ? "" : boxes.back());
    EXPECT_EQ(ml->EditMode, emIdle);
    const scene::SceneObject* object = ml->LastCreated();
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(MetresOf(*object), c.metres, 1e-3);
    // The stored height is whole metres downward: a mark 8 m above the reference level stores -8,
    // and one at -100 stores 100.
    EXPECT_EQ(rec.Height, -static_cast<int>(std::lround(c.metres)));
    EXPECT_GT(rec.Key, 0);
    // The scene object's tag is the stored key, which ties a picked object back to its row.
    EXPECT_EQ(object->tag(), rec.Key);
    EXPECT_EQ(object->name().rfind("mk", 0), 0u);
    // Pixel y 500 maps to latitude 50 + 500/1000 = 50.5; pixel x maps to longitude 2 + gx/1000.
    EXPECT_NEAR(rec.Lat, 50.5, 1e-9);
    EXPECT_NEAR(rec.Lng, 2.0 + c.gx / 1000.0, 1e-9);
    // The mark table gets a slot under the same key, with the same height and colour as the stored
    // row.
    const TMarkRecord* slot = table.Find(rec.Key);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Height, rec.Height);
    EXPECT_EQ(slot->Colour, 255);
  }
  // No case showed a message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MarksLinesTest, AMarkOnLandStandsOneUnitAboveIt) {
  ml->CurrentType = mtCube;
  TMarkRecord rec;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::kLand, 10, rec));
  const float land = *bed.BedHeight({-TBandedBed::kLand, 0, 10});
  // Land lies 5 m above the sea, so its bed height is positive. The mark stands one scene unit
  // above it, not a number of metres.
  EXPECT_FLOAT_EQ(ml->LastCreated()->position().y, land + 1.0f);
}

// On a lake 250 m above the sea every band lies under water, land 5 m above the sea too: marks
// stand their height above the bed measured from the lake surface, never on it like on dry land.
TEST_F(MarksLinesTest, OnALakeAboveTheSeaMarksStandFromTheLakeSurface) {
  // The lake surface is 250 m above the sea, so the heights below are measured from it.
  water.Activate(1, "Taupo", 250);
  const struct {
    const char* name;
    int markHeight, gx;
    double metres;
  } cases[] = {
      {"land 5 m above the sea, 245 m under the lake", 200, TBandedBed::kLand, 205},
      {"12 m bed, 262 m under the lake", 200, TBandedBed::k12m, 188},
      {"MarkHeight beyond the depth: at the lake surface", 350, TBandedBed::kLand, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(false, c.markHeight);
    ml->CurrentType = mtSphere;
    TMarkRecord rec;
    ASSERT_TRUE(ml->CreateMark(c.gx, 500, rec));
    EXPECT_NEAR(MetresOf(*ml->LastCreated()), c.metres, 1e-3);
    EXPECT_EQ(rec.Height, -static_cast<int>(std::lround(c.metres)));
  }
  // Dragged 150 m above the lake it stops 100 m above it; back at sea the ceiling is the sea's.
  const glm::vec3 at = ml->LastCreated()->position();
  const glm::vec3 anchor = *bed.PointOnPlane(TBandedBed::kLand, 500, at.y);
  const glm::vec3 up(at.x, ml->MetresToScene(400), at.z);
  // Dragged to 400 m, the mark is held to 100 m above the lake surface, 250 + 100 = 350.
  EXPECT_NEAR(ml->SceneToMetres(DragTarget(*ml, bed, water, up, anchor, anchor)->y), 350, 1e-3);
  water.ReturnToSea();
  // Once back at sea the ceiling drops to 100 m above the sea.
  EXPECT_NEAR(ml->SceneToMetres(DragTarget(*ml, bed, water, up, anchor, anchor)->y), 100, 1e-3);
}

TEST_F(MarksLinesTest, AClickBesideTheTerrainPlacesNothingAndKeepsNothing) {
  ml->EditMode = emPlaceMark;
  TMarkRecord rec;
  // Pixel x -5 gives grid x -5, off the bed, so nothing is created.
  EXPECT_FALSE(ml->CreateMark(-5, 10, rec));
  EXPECT_TRUE(ml->Objects().empty());
  // The table still ends at slot 1, as in the fixture's fresh table, so no slot was taken.
  EXPECT_EQ(table.EndSlot(), 1u);
  EXPECT_TRUE(Stored().empty());
}

// Stored marks below the bed are shown above it (sprites 30 m, solids 15 m); what is stored stays.
TEST_F(MarksLinesTest, AStoredMarkBelowTheBedIsShownAboveItWithItsStoredDepthKept) {
  const struct {
    const char* name;
    int type;
    int height;
    // Worked: a sphere at 155 under a 150 m bed is shown 15 m above the bed, at -135; fish and
    // danger signs are shown 30 m above it, at -120. A cone at 100 and a cube exactly at 150 are
    // not below the bed, so they stay where stored.
    double shown;  // metres above the reference level
  } cases[] = {
      {"sphere 5 m below a 150 m bed", mtSphere, 155, -135},
      {"fish 5 m below a 150 m bed", mtFish, 155, -120},
      {"danger sign 5 m below", mtDangerSign, 155, -120},
      {"cone above the bed stays", mtCone, 100, -100},
      {"cube on the bed stays", mtCube, 150, -150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMarkRecord rec = MakeMark(c.type, 50.5, 2.0 + TBandedBed::k150m / 1000.0);
    rec.Height = c.height;
    // Keys 700 + type are made up per case and stored only in the table; `ShowMark` works from the
    // record alone.
    rec.Key = 700 + c.type;
    table.Append(rec);
    ml->ShowMark(rec);
    TMarkObject* entry = ml->Entry(rec.Key);
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(MetresOf(*entry->SceneObject()), c.shown, 1e-3);
    // The entry keeps the stored depth; only the shown position is lifted.
    EXPECT_EQ(entry->Height, c.height) << "the display lift is not the stored depth";
    EXPECT_EQ(ml->GetMarkRecord(rec.Key).Height, c.height);
    EXPECT_EQ(entry->SceneObject()->tag(), rec.Key);
  }
}

TEST_F(MarksLinesTest, TheFilterShowsAllPlotsNoneOrOnePlot) {
  const struct {
    int type, group;
  } stored[] = {{mtFish, 1}, {mtSphere, 3}, {mtCube, 3}, {mtLine, 3}, {mtLine, 1}, {mtDangerSign, 2}};
  for (const auto& s : stored) {
    TMarkRecord rec = MakeMark(s.type, 50.2, 2.2);
    rec.Group = s.group;
    ml->CurrentPlot = s.group;
    // `SaveMark` with `false` stores a new row and returns its key.
    rec.Key = ml->SaveMark(rec, false);
    ASSERT_GT(rec.Key, 0);
    table.Append(rec);
  }
  TMarkRecord deleted = MakeMark(mtCone, 50.2, 2.2);
  deleted.Key = 999;
  // A slot typed `mtDeleted` is never shown: all plots gives 6 objects, not 7.
  deleted.MarkType = mtDeleted;
  table.Append(deleted);
  const struct {
    const char* name;
    int filter;
    std::size_t shown;
    // The last saved mark left `CurrentPlot` at 2. A single-plot filter makes that plot current,
    // and all plots or none puts it back to 1.
    int plot;  // the plot new marks go into
  } cases[] = {{"all plots", kAllPlots, 6, 1}, {"no plots", kNoPlots, 0, 1}, {"plot 3", 3, 3, 3}, {"plot 2", 2, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ml->SetPlotFilter(c.filter);
    ml->ShowAllMarks();
    ml->ShowAllLines();
    EXPECT_EQ(ml->Objects().size(), c.shown);
    // Each rebuild replaces the scene children of the previous one instead of adding to them.
    EXPECT_EQ(marks.children().size() + lines.children().size(), c.shown) << "objects of earlier builds are gone";
    for (const auto& entry : ml->Objects()) EXPECT_TRUE(TMarksLines::PassesFilter(c.filter, entry->Group));
    EXPECT_EQ(ml->CurrentPlot, c.plot);
    // After both builds the table's state is back to `tsIdle`.
    EXPECT_EQ(table.State().load(), tsIdle);
  }
}

TEST_F(MarksLinesTest, RemovingAnUnknownKeyOrWithoutConfirmingChangesNothing) {
  TMarkRecord rec;
  ml->CurrentType = mtFish;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 100, rec));
  // An unknown key and a removal that is not confirmed both return false and leave the object, the
  // scene child and the slot as they were.
  EXPECT_FALSE(ml->RemoveMark(rec.Key + 1, true));
  EXPECT_FALSE(ml->RemoveMark(rec.Key, false));
  EXPECT_EQ(ml->Objects().size(), 1u);
  EXPECT_EQ(marks.children().size(), 1u);
  EXPECT_EQ(table.Find(rec.Key)->MarkType, mtFish);
  // For an unknown key, `GetMarkRecord` returns a record with type 0.
  EXPECT_EQ(ml->GetMarkRecord(rec.Key + 1).MarkType, 0);

  EXPECT_TRUE(ml->RemoveMark(rec.Key, true));
  EXPECT_TRUE(ml->Objects().empty());
  EXPECT_TRUE(marks.children().empty());
  // Removal only retypes the table slot as `mtDeleted`; the slot itself stays.
  EXPECT_EQ(table.Find(rec.Key)->MarkType, mtDeleted);
}

TEST_F(MarksLinesTest, DeletingAMarkDeletesItsRowSoItStaysGoneAfterARestart) {
  TMarkRecord kept, gone;
  ml->CurrentType = mtCone;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 100, kept));
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 200, gone));
  EXPECT_TRUE(ml->DeleteMark(gone.Key));
  const std::vector<TMarkRecord> rows = Stored();
  // Only the kept mark's row remains in the database, so the deleted one does not come back on the
  // next load.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Key, kept.Key);
  EXPECT_EQ(table.Find(gone.Key)->MarkType, mtDeleted);
}

TEST_F(MarksLinesTest, AMarkWhoseRowCannotBeDeletedIsKeptAndTheReasonShown) {
  TMarkRecord rec;
  ml->CurrentType = mtCone;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 100, rec));
  // This data module points at a path under /proc, where no database file can be made, so its
  // deletes and saves fail. Its own message boxes are silenced here.
  TS3DDataModule nowhere(EmbeddedDatabaseSettings("/proc/velmara/x.fdb"));
  nowhere.ShowMessage = [](const std::string&) {};
  // `other` shares `ml`'s table and scene, so its `ShowAllMarks` finds the mark `ml` created
  // without reading the database.
  TMarksLines other(TMarkScene{marks, lines, fish, danger}, bed, nowhere, table, nodes, display, water,
                    [this](const std::string& text) { boxes.push_back(text); });
  other.ShowAllMarks();
  ASSERT_NE(other.Entry(rec.Key), nullptr);
  EXPECT_FALSE(other.DeleteMark(rec.Key));
  EXPECT_NE(other.Entry(rec.Key), nullptr);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().rfind(kDeleteMarkError, 0), 0u) << boxes.back();
  // When the delete fails, the entry stays, the message starts with `kDeleteMarkError`, and the
  // slot keeps its type.
  EXPECT_EQ(table.Find(rec.Key)->MarkType, mtCone);
}

TEST_F(MarksLinesTest, AMarkOrLineThatCannotBeStoredIsRemovedAfterTheMessage) {
  TS3DDataModule nowhere(EmbeddedDatabaseSettings("/proc/velmara/x.fdb"));
  std::vector<std::string> dataBoxes;
  nowhere.ShowMessage = [&](const std::string& text) { dataBoxes.push_back(text); };
  TMarksLines broken(TMarkScene{marks, lines, fish, danger}, bed, nowhere, table, nodes, display, water,
                     [this](const std::string& text) { boxes.push_back(text); });
  broken.VerticalScale = bed.verticalScale;
  TMarkRecord rec;
  // Storing the new mark fails, so the object is removed again after the message.
  EXPECT_FALSE(broken.CreateMark(TBandedBed::k300m, 100, rec));
  broken.EditMode = emStartLine;
  // A line that cannot be stored gives no pipe and drops the mode to idle instead of waiting for
  // more nodes.
  EXPECT_EQ(broken.CreateLine(TBandedBed::k300m, 100, rec), nullptr);
  EXPECT_EQ(broken.EditMode, emIdle) << "no line is being drawn";
  EXPECT_TRUE(broken.Objects().empty());
  EXPECT_TRUE(marks.children().empty());
  EXPECT_TRUE(lines.children().empty());
  // No slot was taken, and neither scene group has any children left.
  EXPECT_EQ(table.EndSlot(), 1u);
  ASSERT_EQ(boxes.size(), 2u);
  for (const std::string& box : boxes) EXPECT_EQ(box.rfind(kSaveMarkError, 0), 0u) << box;
  // Two failed saves produce two messages from the data module and two manager boxes starting with
  // `kSaveMarkError`.
  EXPECT_EQ(dataBoxes.size(), 2u) << "the data module's own message comes first";
}

// A line started on the 300 m band, extended twice (as with Shift held on the second click).
TEST_F(MarksLinesTest, ALineKeepsItsHeightAboveTheBedAndComesBackFromItsStoredNodes) {
  ml->CurrentColour = 0xFF0000;
  TMarkRecord rec;
  ml->EditMode = emStartLine;
  // With the default LineHeight of 200, the start of the line stands 200 m above the 300 m bed, at
  // -100.
  scene::Pipe* pipe = ml->CreateLine(TBandedBed::k300m, 100, rec);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(ml->EditMode, emExtendLine);
  EXPECT_NEAR(MetresOf(*pipe), -100.0, 1e-3) << "LineHeight 200 above a 300 m bed";
  // 40 cells east and 3 north: points every 8 units, then the end.
  ASSERT_TRUE(ml->AddPipeNode(rec.Key, TBandedBed::k300m + 40, 103)) << ml->LastError();
  // The pipe has its start node plus the 6 nodes the first step added.
  EXPECT_EQ(pipe->nodeCount(), 1u + 6u);
  // Into the slope: the line follows the bed 200 m above it; a short step gives only its end.
  ASSERT_TRUE(ml->AddPipeNode(rec.Key, TBandedBed::k300m + 45, 103)) << ml->LastError();
  // The 5-cell step adds only its end node.
  EXPECT_EQ(pipe->nodeCount(), 1u + 6u + 1u);
  EXPECT_TRUE(ml->NodeAdded);
  for (const auto& node : pipe->nodes()) {
    const glm::vec3 at = pipe->position() + node.position;
    // Every drawn node, including the in-between points that were never stored, stays 200 m above
    // the bed beneath it, to within 1 cm.
    EXPECT_NEAR(ml->SceneToMetres(at.y) - ml->SceneToMetres(*bed.BedHeight(at)), 200.0, 1e-2);
  }
  const std::vector<TStoredLineNode> stored = dm->ReadLineNodes(rec.Key);
  // Only the two clicked ends are stored as node rows; the in-between points are worked out again
  // when the line is drawn.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_NEAR(stored[1].Lng, 2.0 + (TBandedBed::k300m + 45) / 1000.0, 1e-6);
  EXPECT_EQ(nodes.Count(), 2u);
  const std::vector<scene::Pipe::Node> drawn(pipe->nodes().begin(), pipe->nodes().end());

  // A rebuild reads the nodes back: the same pipe.
  ml->SetPlotFilter(kAllPlots);
  ml->ShowAllLines();
  ASSERT_EQ(ml->Objects().size(), 1u);
  auto* rebuilt = dynamic_cast<scene::Pipe*>(ml->Objects()[0]->SceneObject());
  ASSERT_NE(rebuilt, nullptr);
  // The rebuilt pipe has the same node count as the drawn one, and each node lies within 0.01
  // units of its drawn position.
  ASSERT_EQ(rebuilt->nodeCount(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_NEAR(glm::distance(rebuilt->nodes()[i].position, drawn[i].position), 0.0f, 0.01f) << i;
  // The rebuild reads the node rows without adding to the node table.
  EXPECT_EQ(nodes.Count(), 2u);
}

TEST_F(MarksLinesTest, AShallowLineStands20MetresAboveTheBedAnd5Inshore) {
  const struct {
    const char* name;
    bool inshore;
    int lineHeight;
    // Worked: on the 40 m bed the line stands 20 m above it with LineHeight 200. Inshore it stands
    // 5 m above with LineHeight 60, and 50 m above with LineHeight 50.
    double aboveBed;
  } cases[] = {{"40 m bed", false, 200, 20}, {"40 m bed inshore, LineHeight 60", true, 60, 5}, {"40 m bed inshore, 50", true, 50, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.inshore, -1, c.lineHeight);
    TMarkRecord rec;
    scene::Pipe* pipe = ml->CreateLine(TBandedBed::k40m, 100, rec);
    ASSERT_NE(pipe, nullptr);
    EXPECT_NEAR(MetresOf(*pipe) - BedMetres(TBandedBed::k40m), c.aboveBed, 1e-3);
  }
}

TEST_F(MarksLinesTest, SavingAnExistingMarkUpdatesItsRowEntryAndTableSlot) {
  TMarkRecord rec;
  ml->CurrentType = mtFish;
  ml->CurrentColour = 0xFF0000;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 100, rec));
  // A 90-character description is cut to 80 characters in both the entry and the stored row.
  rec.Desc = std::string(90, 'x');
  rec.Colour = 0x8000;
  // Saving from `emMoved` puts the mode back to idle.
  ml->EditMode = emMoved;
  // Saving an existing mark returns its own key.
  EXPECT_EQ(ml->SaveMark(rec, true), rec.Key);
  EXPECT_EQ(ml->EditMode, emIdle);
  EXPECT_EQ(ml->Entry(rec.Key)->Desc, std::string(80, 'x'));
  EXPECT_EQ(table.Find(rec.Key)->Colour, 0x8000);
  const std::vector<TMarkRecord> rows = Stored();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Desc, std::string(80, 'x'));
}

TEST_F(MarksLinesTest, RescalingSizesMarksButNotLines) {
  TMarkRecord rec;
  ml->CurrentType = mtFish;
  ASSERT_TRUE(ml->CreateMark(TBandedBed::k300m, 100, rec));
  scene::Pipe* pipe = ml->CreateLine(TBandedBed::k300m, 200, rec);
  ASSERT_NE(pipe, nullptr);
  ml->RescaleMarks(3.0f);
  // With factor 3 the mark's scale becomes 6 on every axis, while the pipe keeps a scale of 1.
  EXPECT_EQ(marks.children()[0]->scale(), glm::vec3(6.0f));
  EXPECT_EQ(pipe->scale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace velmara::test
