#pragma once
// Track lines in the scene: the live line of a running track, kept in step with the recorder's
// point list, and the heights every track point is drawn at. Qt-free; main thread only.
//
// Heights: a boat point lies `aboveBed` metres over the terrain; a net point at its depth, but
// never lower than 5 m over the terrain, so a net point "under" the bed (a depth reading deeper
// than the chart) is still seen.

#include "marks/MarkTerrain.h"
#include "marks/TrackPoints.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>

#include "scene/material/Colour.h"

namespace velmara {

namespace scene {
class Line;
class SceneObject;
}  // namespace scene

using TMetresToScene = std::function<float(double metres)>;

// The scene height of a track point at `at` (x, z used).
float TrackPointHeight(const TMarkTerrain& terrain, const TMetresToScene& toScene, const glm::vec3& at, bool net, double depth,
                       double aboveBed = 5.0);

class TTrackDrawing {
public:
  // `line` and its start marker belong to the scene; `net`: a net track (points at their depth).
  TTrackDrawing(scene::Line& line, scene::SceneObject& startMarker, const TMarkTerrain& terrain, TMetresToScene toScene, bool net);

  // Brings the line up to the list: from scratch when a new track began, the list holds fewer
  // points than were drawn, or points were dropped that the line never showed; otherwise the front
  // nodes the list dropped go and the new points are added. The first point places the line and
  // shows it.
  void Draw(const TTrackPoints& points);
  // Only the front nodes the list dropped go (the limit: the line keeps its length).
  void DropFront(const TTrackPoints& points);
  // The skipper let the track run on at its limit: the line turns green and drops the front nodes
  // the list dropped.
  void ContinueReducing(const TTrackPoints& points);
  bool Reducing() const { return reducing_; }
  // Empties and hides the line in its own colour; the next Draw starts from scratch.
  void Clear();
  std::size_t NodeCount() const;

private:
  void Restart(const TTrackPointsView& view);
  void Add(const TTrackPoint& point);
  void DropTo(uint64_t first);

  scene::Line& line_;
  const scene::Colour colour_;  // the line's own colour, back for the next track
  scene::SceneObject& start_;
  const TMarkTerrain& terrain_;
  TMetresToScene toScene_;
  bool net_;
  // What the line shows: the points [first_, next_) of generation generation_.
  std::optional<uint64_t> generation_;
  uint64_t first_ = 0, next_ = 0;
  bool reducing_ = false;
};

}  // namespace velmara
