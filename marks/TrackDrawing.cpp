/*
 * Keeps a scene line in step with a recorder's point list by sequence numbers. Draw compares the
 * list's generation and range with the drawn range [first_, next_), then either restarts or drops
 * front nodes and adds the new points. Nodes are stored relative to the line's position, which the
 * first point sets. The reducing state changes only the colour.
 */
#include "marks/TrackDrawing.h"

#include "scene/objects/Line.h"

#include <algorithm>

namespace velmara {
namespace {

constexpr std::uint32_t kReducingColour = 0x8000;  // green

}  // namespace

float TrackPointHeight(const TMarkTerrain& terrain, const TMetresToScene& toScene, const glm::vec3& at, bool net, double depth,
                       double aboveBed) {
  // No bed, such as outside the loaded window, counts as height 0.
  const float bed = terrain.BedHeight(at).value_or(0.0f);
  if (!net) return bed + toScene(aboveBed);
  // For example, with metres as scene units, a bed at -28 and a depth of 30 give max(-30, -23) =
  // -23.
  return std::max(-toScene(depth), bed + toScene(5.0));
}

TTrackDrawing::TTrackDrawing(scene::Line& line, scene::SceneObject& startMarker, const TMarkTerrain& terrain, TMetresToScene toScene,
                             bool net)
    : line_(line), colour_(line.colour()), start_(startMarker), terrain_(terrain), toScene_(std::move(toScene)), net_(net) {}

std::size_t TTrackDrawing::NodeCount() const { return line_.nodeCount(); }

void TTrackDrawing::ContinueReducing(const TTrackPoints& points) {
  reducing_ = true;
  line_.setColour(scene::colourFromBgr(kReducingColour));
  DropFront(points);
}

void TTrackDrawing::Clear() {
  reducing_ = false;
  line_.setColour(colour_);
  line_.clearNodes();
  line_.setVisible(false);
  start_.setVisible(false);
  generation_.reset();
  first_ = next_ = 0;
}

void TTrackDrawing::Restart(const TTrackPointsView& view) {
  // A redraw of the same track keeps its green.
  const bool sameTrack = generation_ == view.Generation;
  // Both values are read before Clear, which resets them.
  const bool reducing = reducing_;
  Clear();
  if (sameTrack && reducing) {
    reducing_ = true;
    line_.setColour(scene::colourFromBgr(kReducingColour));
  }
  generation_ = view.Generation;
  first_ = next_ = view.First;
  for (const TTrackPoint& point : view.Points) Add(point);
}

void TTrackDrawing::Add(const TTrackPoint& point) {
  glm::vec3 at = terrain_.ScenePoint(point.Lat, point.Lng);
  at.y = TrackPointHeight(terrain_, toScene_, at, net_, point.Depth);
  if (line_.nodeCount() == 0) {
    line_.setPosition(at);
    // The marker is placed in the line's node coordinates, where the first node sits at offset 0.
    start_.setPosition(glm::vec3(0.0f));
    line_.setVisible(true);
    start_.setVisible(true);
  }
  line_.addNode(at - line_.position());
  ++next_;
}

void TTrackDrawing::DropTo(uint64_t first) {
  // At most as many nodes go as the line holds, and first_ still jumps to `first`. For example,
  // with first_ 10, first 15 and 3 nodes, 3 are removed and first_ becomes 15.
  for (; first_ < first && line_.nodeCount() > 0; ++first_) line_.removeFirstNode();
  first_ = std::max(first_, first);
  // The start marker stays on the line's first node.
  if (line_.nodeCount() > 0) start_.setPosition(line_.nodes().front().position);
}

void TTrackDrawing::Draw(const TTrackPoints& points) {
  points.Read([this](const TTrackPointsView& view) {
    // A new track, a list behind what was drawn, or dropped points never drawn: from scratch.
    if (generation_ != view.Generation || view.Next() < next_ || view.First > next_) return Restart(view);
    DropTo(view.First);
    // seq - view.First indexes the list. For example, with First 100 and next_ 105, the next point
    // is Points[5].
    for (uint64_t seq = next_; seq < view.Next(); ++seq) Add(view.Points[static_cast<std::size_t>(seq - view.First)]);
  });
}

void TTrackDrawing::DropFront(const TTrackPoints& points) {
  points.Read([this](const TTrackPointsView& view) {
    // Nothing is dropped when the line shows another generation or the list dropped points the
    // line never drew; the next Draw then restarts.
    if (generation_ == view.Generation && view.First <= next_) DropTo(view.First);
  });
}

}  // namespace velmara
