#pragma once
// The point list of one running track, shared between the track recorder (which appends and drops)
// and the main window (which draws). Every point carries a running sequence number, so a reader
// that drew points up to some number knows exactly which of them are still in the list and which
// are new, whatever happened in between; a new track starts a new generation. All access is under
// the list's own mutex.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace velmara {

struct TTrackPoint {
  double Lat = 0.0, Lng = 0.0;  // decimal degrees
  float Depth = 0.0f;           // metres below the surface; net points only
};

// What a reader sees while it holds the list.
struct TTrackPointsView {
  uint64_t Generation = 0;  // changes when a new track starts
  uint64_t First = 0;       // sequence number of Points.front()
  const std::deque<TTrackPoint>& Points;
  uint64_t Next() const { return First + Points.size(); }
};

class TTrackPoints {
public:
  // The recorder's side.
  // A new track: the list empties, a new generation starts and the limit is not reached.
  void Begin() {
    std::lock_guard lock(mutex_);
    first_ += points_.size();
    points_.clear();
    ++generation_;
    limitState_ = 0;
  }
  // Appends a point; at `maxPoints` the oldest goes first. True when a point was dropped; the
  // first drop of a track sets the limit state to 1 (reached, not yet answered).
  bool Append(const TTrackPoint& point, std::size_t maxPoints) {
    std::lock_guard lock(mutex_);
    bool dropped = false;
    while (maxPoints > 0 && points_.size() >= maxPoints) {
      points_.pop_front();
      ++first_;
      dropped = true;
    }
    points_.push_back(point);
    if (dropped && limitState_ == 0) limitState_ = 1;
    return dropped;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    first_ += points_.size();
    points_.clear();
    ++generation_;
  }

  // The reader's side: `read` sees the list while it is held.
  template <typename Reader>
  auto Read(Reader&& read) const {
    std::lock_guard lock(mutex_);
    return read(TTrackPointsView{generation_, first_, points_});
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return points_.size();
  }
  // 0 not reached, 1 reached and not yet answered, 2 answered.
  int LimitState() const {
    std::lock_guard lock(mutex_);
    return limitState_;
  }
  // Takes the unanswered limit: true (and the state becomes 2) when it was 1.
  bool AnswerLimit() {
    std::lock_guard lock(mutex_);
    if (limitState_ != 1) return false;
    limitState_ = 2;
    return true;
  }

private:
  mutable std::mutex mutex_;
  std::deque<TTrackPoint> points_;
  uint64_t first_ = 0;
  uint64_t generation_ = 0;
  int limitState_ = 0;
};

}  // namespace velmara
