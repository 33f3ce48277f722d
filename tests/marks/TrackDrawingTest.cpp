// Track lines in the scene over the banded bed: stored tracks as the mark manager shows them, and
// the live line kept in step with the recorder's point list whatever happened between two draws.
#include "marks/TrackDrawing.h"
#include "scene/objects/Frustum.h"
#include "scene/objects/Line.h"
#include "tests/marks/MarksLinesFixture.h"

namespace velmara::test {
namespace {

// Grid cell (gx, gy) of the banded bed as a position.
TTrackPoint At(double gx, double gy, float depth = 0.0f) { return {50.0 + gy / 1000.0, 2.0 + gx / 1000.0, depth}; }

class TrackDrawingTest : public MarksLinesTest {
protected:
  // Metres above the reference level of node i of a line.
  double NodeMetres(const scene::Line& line, std::size_t i) const {
    return ml->SceneToMetres(line.position().y + line.nodes()[i].position.y);
  }
  // Grid x of node i.
  float NodeGx(const scene::Line& line, std::size_t i) const { return -(line.position().x + line.nodes()[i].position.x); }
  TTrackDrawing Drawing(bool net) {
    return TTrackDrawing(live, start, bed, [this](double metres) { return ml->MetresToScene(metres); }, net);
  }

  scene::Line live{"BoatTrackLine"};
  scene::Frustum& start = live.emplaceChild<scene::Frustum>("BoatTrackStart");
};

// Boat tracks lie TrackLineWidth + 5 m over the bed; net tracks at their depth, but a net point
// deeper than the bed 5 m above it. Shown through ShowAllLines, as after a load.
TEST_F(TrackDrawingTest, AStoredTrackIsShownThroughItsNodesAtTheirHeights) {
  const struct {
    const char* name;
    int type;
    std::vector<TTrackPoint> points;
    std::vector<double> metres;  // the first node (the row's position), then the stored nodes
  } cases[] = {
      {"boat over 12 m and 150 m", mtBoatTrack, {At(50, 10), At(150, 10)}, {-6, -6, -144}},
      {"net at 100 m over 150 m", mtNetTrack, {At(150, 10, 100), At(160, 10, 120)}, {-100, -100, -120}},
      {"net deeper than the bed", mtNetTrack, {At(150, 10, 200), At(50, 10, 30)}, {-145, -145, -7}},
      {"net over land", mtNetTrack, {At(450, 10, 20), At(450, 20, 20)}, {10, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMarkRecord rec = MakeMark(c.type, c.points[0].Lat, c.points[0].Lng, "Track");
    rec.Height = static_cast<int>(c.points[0].Depth);
    std::vector<TStoredLineNode> stored;
    for (const TTrackPoint& p : c.points) stored.push_back({p.Lat, p.Lng, p.Depth});
    rec.Key = dm->InsertTrack(rec, stored);
    ASSERT_GT(rec.Key, 0) << dm->LastError();
    table.Reset();
    table.Append(rec);
    ml->ShowAllLines();
    ASSERT_EQ(ml->Objects().size(), 1u);
    const auto* line = dynamic_cast<const scene::Line*>(ml->Objects()[0]->SceneObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->tag(), rec.Key);
    EXPECT_EQ(line->name().rfind("trk", 0), 0u);
    EXPECT_FALSE(line->nodesVisible());
    EXPECT_FLOAT_EQ(line->width(), static_cast<float>(display.TrackLineWidth));
    EXPECT_EQ(line->colour(), scene::colourFromBgr(0xFF0000));
    ASSERT_EQ(line->nodeCount(), c.metres.size());
    for (std::size_t i = 0; i < c.metres.size(); ++i) EXPECT_NEAR(NodeMetres(*line, i), c.metres[i], 0.01) << "node " << i;
  }
  EXPECT_TRUE(boxes.empty());
}

// What the live line shows after each step; gx of its nodes name the points (one per 10 cells).
TEST_F(TrackDrawingTest, TheLiveLineFollowsTheListWhateverHappenedBetweenTwoDraws) {
  struct Step {
    int add;          // points appended (the next gx each)
    bool newTrack;    // the list starts again first
    bool dropFront;   // the limit code after it was answered: only the front
    std::vector<int> gx;
  };
  const struct {
    const char* name;
    std::size_t max;
    std::vector<Step> steps;
  } cases[] = {
      {"points drawn as they come", 100, {{1, false, false, {0}}, {2, false, false, {0, 10, 20}}}},
      {"a new track is drawn from scratch", 100, {{3, false, false, {0, 10, 20}}, {1, true, false, {30}}}},
      {"a drop and an add between two draws", 3, {{3, false, false, {0, 10, 20}}, {2, false, false, {20, 30, 40}}}},
      {"more dropped than drawn", 2, {{1, false, false, {0}}, {5, false, false, {40, 50}}}},
      {"a second limit message drops only the oldest", 3, {{3, false, false, {0, 10, 20}}, {1, false, true, {10, 20}}, {0, false, false, {10, 20, 30}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTrackPoints points;
    points.Begin();
    TTrackDrawing drawing = Drawing(false);
    int next = 0;
    for (const Step& step : c.steps) {
      if (step.newTrack) points.Begin();
      for (int i = 0; i < step.add; ++i, next += 10) points.Append(At(next, 100), c.max);
      if (step.dropFront)
        drawing.DropFront(points);
      else
        drawing.Draw(points);
      std::vector<int> gx;
      for (std::size_t i = 0; i < live.nodeCount(); ++i) gx.push_back(static_cast<int>(std::lround(NodeGx(live, i))));
      EXPECT_EQ(gx, step.gx);
      EXPECT_TRUE(live.visible());
      // The start marker sits on the first node.
      EXPECT_EQ(start.position(), live.nodes().front().position);
    }
  }
}

TEST_F(TrackDrawingTest, ALiveNetPointDeeperThanTheBedIsDrawnFiveMetresAboveIt) {
  TTrackPoints points;
  points.Begin();
  points.Append(At(150, 100, 100.0f), 10);  // over 150 m: at its depth
  points.Append(At(160, 100, 190.0f), 10);  // deeper than the bed: 5 m above it
  points.Append(At(50, 100, 30.0f), 10);    // over 12 m: 5 m above it
  TTrackDrawing drawing = Drawing(true);
  drawing.Draw(points);
  ASSERT_EQ(live.nodeCount(), 3u);
  EXPECT_NEAR(NodeMetres(live, 0), -100, 0.01);
  EXPECT_NEAR(NodeMetres(live, 1), -145, 0.01);
  EXPECT_NEAR(NodeMetres(live, 2), -7, 0.01);
}

// "Continue Tracking": green from then on, the oldest node gone; a new track is in its own colour.
TEST_F(TrackDrawingTest, ContinuingAtTheLimitTurnsTheLineGreenUntilTheNextTrack) {
  live.setColour(scene::colourFromBgr(0x0000FF));
  TTrackDrawing drawing = Drawing(false);
  TTrackPoints points;
  points.Begin();
  for (int i = 0; i < 4; ++i) points.Append(At(i * 10, 100), 3);
  drawing.Draw(points);
  points.Append(At(40, 100), 3);
  drawing.ContinueReducing(points);
  EXPECT_EQ(live.colour(), scene::colourFromBgr(0x8000));
  EXPECT_EQ(live.nodeCount(), 2u);
  drawing.Draw(points);
  EXPECT_EQ(live.nodeCount(), 3u) << "a constant length";
  EXPECT_EQ(live.colour(), scene::colourFromBgr(0x8000));
  points.Begin();
  points.Append(At(0, 0), 3);
  drawing.Draw(points);
  EXPECT_EQ(live.colour(), scene::colourFromBgr(0x0000FF));
  EXPECT_FALSE(drawing.Reducing());
}

}  // namespace
}  // namespace velmara::test
