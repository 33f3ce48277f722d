/*
 * Estimates where the net is by matching the bed depth under it against a height grid (Matchnet).
 * A search scores every cell of a sector behind the boat by how well the grid agrees with the
 * net's bed depths recorded in the history, walked back along the track. The lowest weighted
 * scores are kept in a sorted candidate list and combined into one position. TTerrainMatching
 * carries the last boat position and wire, the last net position (x of 0 marks none), the last net
 * height, the distance travelled, a miss count and a reset flag between calls, so
 * EstimateByTerrain must run once per update, in order. Between searches it follows the net by
 * dead reckoning and confirms it wherever the bed under the predicted cell agrees.
 */
#include "net/TerrainMatching.h"

#include "base/NumberFormat.h"
#include "terrain/DAZHeightData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmara {
namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;
// Score difference a search needs over the followed position to move the net.
constexpr float BetterBy = 15.0f;
// Unconfirmed followings before a full search.
constexpr int MissLimit = 11;
// Sure of a side of a boundary when this far from it (relative): otherwise the exact test decides.
constexpr double Margin = 1e-9;

// c is the cosine of the cell's angle off the course line, so off-line cells score worse. Example:
// a score of 10 at c = 0.9 becomes 10 / 0.81 ≈ 12.3.
float WeightedScore(float score, double c) { return static_cast<float>(score / (c * c)); }

}  // namespace

void TCandidateList::Insert(const TCandidate& candidate) {
  // Once full, the count stays, and the shift below overwrites the worst entry, dropping it.
  if (count_ < Capacity) ++count_;
  int k = count_ - 1;
  // Kept in ascending order; a new entry goes after any of equal score.
  while (k > 0 && entries_[static_cast<std::size_t>(k - 1)].Score > candidate.Score) {
    entries_[static_cast<std::size_t>(k)] = entries_[static_cast<std::size_t>(k - 1)];
    --k;
  }
  entries_[static_cast<std::size_t>(k)] = candidate;
}

void TMatchHistory::Add(float angle, float bottom) {
  // Distance starts at 0; EstimateByTerrain fills it in on the next call with the travel since the
  // entry was added.
  entries_[static_cast<std::size_t>(index_)] = {angle, 0.0f, bottom, std::cos(static_cast<double>(angle)), std::sin(static_cast<double>(angle))};
  if (++index_ == Capacity) {
    index_ = 0;
    full_ = true;
  }
}

const TMatchEntry& TMatchHistory::Back(int k) const {
  // Back(0) is the newest; adding twice the capacity keeps the modulus non-negative.
  return entries_[static_cast<std::size_t>((index_ - 1 - k + 2 * Capacity) % Capacity)];
}

TSearchSector::Test TSearchSector::At(double x, double y) const {
  const double dx = x - BoatX, dy = y - BoatY;
  Test test;
  test.R = std::sqrt(dx * dx + dy * dy);
  // Outside the ring the point is not inside and its cosine is not computed.
  if (!(Near < test.R && test.R < Far)) return test;
  test.C = (dx * E * CosT + dy * E * SinT) / (E * test.R);
  // The absolute value takes points on either side of the boat; SectorBox is what limits the scan
  // to behind it.
  test.Inside = std::abs(test.C) >= CosLimit;
  return test;
}

float ScoreCandidate(const TMatchGrid& grid, const TMatchHistory& history, int i, int j, float target, float worst, bool earlyStop) {
  float score = std::abs(static_cast<float>(grid.At(i, j)) - target);
  // 0 means the cell itself is out of tolerance, which is why every accepted score is raised to at
  // least MinimumScore.
  if (score >= MatchTolerance) return 0.0f;
  double x = i * grid.CellSize, y = j * grid.CellSize;
  // Walks back from the candidate, one step per history entry, opposite each entry's angle; with
  // earlyStop it quits once the score reaches worst.
  for (int k = 0; k < history.Count() && (!earlyStop || score < worst); ++k) {
    const TMatchEntry& entry = history.Back(k);
    x -= std::cos(static_cast<double>(entry.Angle)) * entry.Distance;
    y -= std::sin(static_cast<double>(entry.Angle)) * entry.Distance;
    const long long cx = Round(x / grid.CellSize), cy = Round(y / grid.CellSize);
    // A step off the grid costs a full tolerance.
    score += grid.Inside(cx, cy) ? std::abs(static_cast<float>(grid.At(cx, cy)) - entry.Bottom) : MatchTolerance;
  }
  return std::max(score, MinimumScore);
}

TCellPoint CombineCandidates(const TCandidateList& list, double reference) {
  // An empty list gives a default point.
  if (list.Count() == 0) return {};
  const float first = list[0].Score;
  int b = 0;
  double bestDifference = std::abs(list[0].Distance - reference);
  for (int k = 1; k < list.Count(); ++k) {
    const float score = list[k].Score;
    // Stops at the first candidate much worse than the best. Example: best 10, candidate 45: 4.5 >
    // 4 and 35 > 5.
    if (score / first > 4.0f && score - first > 5.0f) break;
    const double difference = std::abs(list[k].Distance - reference);
    // A later candidate replaces the choice only when its distance lies more than 80 closer to the
    // reference.
    if (difference + 80.0 < bestDifference) {
      b = k;
      bestDifference = difference;
    }
  }
  // The weighted mean of the chosen candidate's neighbours that score about as well: a candidate
  // far off in one direction is another place, not a neighbour, even when in line with it.
  const TCandidate& chosen = list[b];
  double sx = 0, sy = 0, sw = 0;
  for (int k = 0; k < list.Count(); ++k) {
    const TCandidate& c = list[k];
    // Example: against a chosen score of 10, 18 is similar and 25 is not.
    const bool similar = (c.Score <= 2.0f * chosen.Score && 2.0f * c.Score >= chosen.Score) || std::abs(c.Score - chosen.Score) <= 2.0f;
    const bool near = std::abs(c.X - chosen.X) < 3 && std::abs(c.Y - chosen.Y) < 3;
    // The chosen candidate always counts, so the weight sum is above 0.
    if (k != b && !(similar && near)) continue;
    const double w = 1.0 / c.Score;
    sx += c.X * w;
    sy += c.Y * w;
    sw += w;
  }
  return {sx / sw, sy / sw};
}

TSearchRing SearchRing(double netDepth, int wire, int sweep, double factor, double cellSize) {
  TSearchRing ring;
  const double d = netDepth;
  // Scope is the distance for a wire 1.75 times the depth: √(1.75² − 1) ≈ 1.436 depths
  // horizontally, times 0.98, plus the sweep.
  ring.Scope = (sweep + 0.98 * std::sqrt((1.75 * d) * (1.75 * d) - d * d)) / factor;
  double w = wire;
  // A wire shorter than the depth is raised to it, so the square root below stays real.
  if (w < d) w = static_cast<double>(Round(d));
  ring.Wired = (sweep + 0.98 * std::sqrt(std::max(0.0, w * w - d * d))) / factor;
  // Example: depth 100, sweep 50, wire 150, factor 1 gives Scope ≈ 190.7 and Wired ≈ 159.6; M ≈
  // 38.1, Far ≈ 228.9, and Near = Scope − M ≈ 152.6, because Wired lies above it.
  if (ring.Scope > ring.Wired) {
    ring.M = 0.2 * ring.Scope;
    ring.Far = ring.Scope + ring.M;
    ring.Near = (wire > 0 && ring.Wired > 0 && ring.Wired < ring.Scope - ring.M) ? ring.Wired : ring.Scope - ring.M;
  } else {
    ring.M = 0.2 * ring.Wired;
    ring.Near = ring.Wired - ring.M;
    ring.Far = w <= 4 * d ? ring.Wired + ring.M : ring.Scope + ring.M;
  }
  if (ring.Near < 0) ring.Near = cellSize;
  // The band is always at least two cells wide.
  if (ring.Far <= ring.Near) ring.Far = ring.Near + 2 * cellSize;
  return ring;
}

TCellBox SectorBox(const TSearchSector& sector, double cellSize, int gridSize) {
  // The two arcs sampled every degree, then a cell more on every side: the sampled arcs lie
  // within a hair of the true ones.
  double minX = sector.BoatX, maxX = sector.BoatX, minY = sector.BoatY, maxY = sector.BoatY;
  bool first = true;
  struct TTurn {
    double c = 0, s = 0;
  };
  // The 37 turns from −18° to +18° are computed once for all calls.
  static const std::array<TTurn, 37> turns = [] {
    std::array<TTurn, 37> t{};
    for (int b = -18; b <= 18; ++b) t[static_cast<std::size_t>(b + 18)] = {std::cos(b * DegToRad), std::sin(b * DegToRad)};
    return t;
  }();
  for (const double radius : {sector.Near, sector.Far})
    for (const auto [c, s] : turns) {
      // Behind the boat, turned b degrees off the course line.
      const double x = sector.BoatX - radius * (sector.CosT * c - sector.SinT * s);
      const double y = sector.BoatY - radius * (sector.SinT * c + sector.CosT * s);
      // The first sample replaces the boat's position as the starting bounds.
      if (first) minX = maxX = x, minY = maxY = y, first = false;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  auto cell = [cellSize](double v) { return static_cast<long long>(std::floor(v / cellSize)); };
  TCellBox box;
  box.Left = static_cast<int>(std::max<long long>(0, cell(minX) - 1));
  // The bounds are clamped to the grid, with a cell of margin below and two above.
  box.Right = static_cast<int>(std::min<long long>(gridSize - 1, cell(maxX) + 2));
  box.Bottom = static_cast<int>(std::max<long long>(0, cell(minY) - 1));
  box.Top = static_cast<int>(std::min<long long>(gridSize - 1, cell(maxY) + 2));
  return box;
}

void TTerrainMatching::SearchCells(TSearch& search) const {
  const TMatchGrid& grid = search.Grid;
  const TSearchSector& sector = search.Sector;
  const double cellSize = grid.CellSize;
  // The history walk as whole-cell offsets, once for the call. A point a hair from half a cell
  // could round either way from one cell to the next: that entry is walked point by point.
  const int count = history_.Count();
  std::array<long long, TMatchHistory::Capacity> offsetX{}, offsetY{};
  std::array<double, TMatchHistory::Capacity> stepX{}, stepY{};
  std::array<bool, TMatchHistory::Capacity> exact{};
  std::array<float, TMatchHistory::Capacity> bottom{};
  double sumX = 0, sumY = 0;
  // Cumulative steps from the newest entry back, so each cell costs one addition per entry instead
  // of a walk.
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const TMatchEntry& entry = history_.Back(static_cast<int>(k));
    stepX[k] = entry.Cos * entry.Distance;
    stepY[k] = entry.Sin * entry.Distance;
    sumX += stepX[k];
    sumY += stepY[k];
    const double fx = sumX / cellSize, fy = sumY / cellSize;
    // Only where a cumulative step lies within 1e-6 of half a cell can i + Round(−fx) differ from
    // rounding the exact point, as ScoreCandidate does.
    exact[k] = std::abs(fx - std::floor(fx) - 0.5) < 1e-6 || std::abs(fy - std::floor(fy) - 0.5) < 1e-6;
    offsetX[k] = Round(-fx);
    offsetY[k] = Round(-fy);
    bottom[k] = entry.Bottom;
  }
  auto walkCell = [&](int i, int j, std::size_t k) {
    if (!exact[k]) return std::pair<long long, long long>(i + offsetX[k], j + offsetY[k]);
    double x = i * cellSize, y = j * cellSize;
    for (std::size_t m = 0; m <= k; ++m) x -= stepX[m], y -= stepY[m];
    return std::pair<long long, long long>(Round(x / cellSize), Round(y / cellSize));
  };
  // Squared radii and cosine limit, so a cell needs no square root.
  const double near2 = sector.Near * sector.Near, far2 = sector.Far * sector.Far;
  const double cos2 = TSearchSector::CosLimit * TSearchSector::CosLimit;
  const TCellBox& box = search.Box;
  for (int j = box.Bottom; j <= box.Top; ++j) {
    const double dy = j * cellSize - sector.BoatY;
    const double outer2 = far2 - dy * dy;
    if (outer2 <= 0) continue;
    // The row's span within the far circle, less the part surely within the near one.
    const double outer = std::sqrt(outer2);
    const int from = static_cast<int>(std::max<double>(box.Left, std::floor((sector.BoatX - outer) / cellSize) - 1));
    const int to = static_cast<int>(std::min<double>(box.Right, std::ceil((sector.BoatX + outer) / cellSize) + 1));
    // By default the hole is empty (it starts after to).
    int holeFrom = to + 1, holeTo = to;
    if (const double inner2 = near2 - dy * dy; inner2 > 0) {
      const double inner = std::sqrt(inner2);
      // The hole is pulled one cell inwards on each side, so cells near the near circle are still
      // tested.
      holeFrom = static_cast<int>(std::ceil((sector.BoatX - inner) / cellSize)) + 1;
      holeTo = static_cast<int>(std::floor((sector.BoatX + inner) / cellSize)) - 1;
    }
    for (int i = from; i <= to; ++i) {
      if (i >= holeFrom && i <= holeTo) {
        // Jumps across the hole; the loop's ++i resumes at holeTo + 1.
        i = holeTo;
        continue;
      }
      const double dx = i * cellSize - sector.BoatX;
      const double r2 = dx * dx + dy * dy;
      // Surely outside either circle: skipped without the exact test.
      if (r2 < near2 * (1 - Margin) || r2 > far2 * (1 + Margin)) continue;
      const double t = dx * sector.CosT + dy * sector.SinT;
      if (t * t < cos2 * r2 * (1 - Margin)) continue;
      const bool surely = r2 > near2 * (1 + Margin) && r2 < far2 * (1 - Margin) && t * t > cos2 * r2 * (1 + Margin);
      // Only cells near a boundary take the exact test, so every scanned cell gets the same answer
      // sector.At would give.
      if (!surely && !sector.At(i * cellSize, j * cellSize).Inside) continue;
      ++search.Tested;
      // Read before scoring so the history walk can stop once the score reaches it.
      const float worst = search.Candidates.Worst();
      float score = std::abs(static_cast<float>(grid.At(i, j)) - search.Target);
      if (score >= MatchTolerance) continue;
      for (std::size_t k = 0; k < static_cast<std::size_t>(count) && score < worst; ++k) {
        const auto [cx, cy] = walkCell(i, j, k);
        score += grid.Inside(cx, cy) ? std::abs(static_cast<float>(grid.At(cx, cy)) - bottom[k]) : MatchTolerance;
      }
      score = std::max(score, MinimumScore);
      // Counts every cell whose own height is in tolerance, even when its walk stopped early.
      ++search.Found;
      const TSearchSector::Test at = sector.At(i * cellSize, j * cellSize);
      const float weighted = WeightedScore(score, at.C);
      // The cosine weighting is applied only after the early stop, which compared unweighted
      // scores.
      if (weighted < worst) search.Candidates.Insert({weighted, i, j, static_cast<float>(at.R)});
    }
  }
}

void TTerrainMatching::AddHistory(float angle, float target, double cellSize) {
  // Entries are added only into an empty history or after more than a cell of travel, so they lie
  // at least a cell apart.
  if (!history_.Empty() && travelled_ <= cellSize) return;
  history_.Add(angle, target);
  travelled_ = 0;
}

TMatchResult TTerrainMatching::EstimateByTerrain(const TMatchInput& input, const TPGSBitmapHDS& source) {
  // With no grid ready the last net is forgotten and a default result returned.
  if (source.State() != THeightLoadState::GridReady) {
    lastNetX_ = 0;
    return {};
  }
  TMatchResult result;
  source.ReadWindow([&](const std::int16_t* heights, const TWindowBounds& bounds) {
    TMatchGrid grid;
    grid.Heights = heights;
    grid.Size = source.GridSize();
    grid.CellSize = source.CellSize;
    // The grid origin is the window's corner in world units: the source origin plus the window
    // offset, in cells, times the cell size.
    grid.OriginX = (static_cast<double>(source.OriginX()) + bounds.Left) * source.CellSize;
    grid.OriginY = (static_cast<double>(source.OriginY()) + bounds.Bottom) * source.CellSize;
    grid.HeightScale = source.HeightScale;
    result = EstimateByTerrain(input, grid);
  });
  return result;
}

TMatchResult TTerrainMatching::EstimateByTerrain(const TMatchInput& input, const TMatchGrid& grid) {
  TMatchResult result;
  const double cellSize = grid.CellSize;
  // Movement since the last call; a jump (the boat or the wire moved far) starts the history again.
  double moved = 0;
  bool jump = true;
  // A reset clears the history and leaves moved 0 with jump true, which forces a search.
  if (resetPending_) {
    travelled_ = 0;
    history_.Clear();
  } else {
    moved = std::hypot(input.BoatX - lastBoatX_, input.BoatY - lastBoatY_);
    travelled_ += static_cast<float>(moved);
    // A jump is a move of more than two cells or a wire change of more than 100.
    jump = moved > 2 * cellSize || std::abs(lastWire_ - input.Wire) > 100;
  }
  lastWire_ = input.Wire;
  lastBoatX_ = input.BoatX;
  lastBoatY_ = input.BoatY;
  // A jump right after a reset clears nothing here, since travelled_ is 0.
  if (jump && travelled_ > 4 * cellSize) {
    history_.Clear();
    travelled_ = 0;
    lastNetX_ = 0;
  }

  const double bx = input.BoatX - grid.OriginX, by = input.BoatY - grid.OriginY;
  // Compass course to a mathematical angle: course 0 gives 90°, 90 gives 0°, 300 gives −210 then
  // 150°.
  double thetaDegrees = 90.0 - input.Course;
  if (thetaDegrees < -180.0) thetaDegrees += 360.0;
  const double theta = thetaDegrees * DegToRad;
  const double cosT = std::cos(theta), sinT = std::sin(theta);
  const float angle = static_cast<float>(theta);

  const TSearchRing ring = SearchRing(input.NetDepth, input.Wire, input.Sweep, input.LatitudeFactor, cellSize);
  near_ = static_cast<float>(ring.Near);
  far_ = static_cast<float>(ring.Far);
  // Mid-band when the net height is known, else one margin inside the far edge.
  const double expected = input.NetHeight > 0 ? (ring.Near + ring.Far) / 2 : ring.Far - ring.M;
  const double ex = bx - expected * cosT, ey = by - expected * sinT;
  const TSearchSector sector{bx, by, cosT, sinT, expected, ring.Near, ring.Far};
  auto inArea = [&](double x, double y) { return sector.At(x - grid.OriginX, y - grid.OriginY).Inside; };
  auto finish = [&](double x, double y, int status) {
    result.Found = true;
    result.X = x;
    result.Y = y;
    result.Status = status;
    return result;
  };
  const bool lastKnown = lastNetX_ != 0;
  // The last net moved on by the boat's movement along the course.
  const double predictedX = lastNetX_ + moved * cosT, predictedY = lastNetY_ + moved * sinT;

  // Example: with a net known and no jump, a height going from 10 to 50 (change 40) is dead
  // reckoned instead of searched.
  const bool search = (input.NetHeight > 0 && std::abs(input.NetHeight - lastHeight_) <= 30) || !lastKnown || jump;
  if (!search) {
    lastHeight_ = input.NetHeight;
    if (inArea(predictedX, predictedY)) {
      lastNetX_ = predictedX, lastNetY_ = predictedY;
      // Counts as five misses, so following searches after five more.
      missCount_ = 5;
      return finish(predictedX, predictedY, MatchDeadReckoning);
    }
    lastNetX_ = 0;
    // Forces a full search at the first unconfirmed follow.
    missCount_ = 1000;
    result.BestScore = 1000;
    return finish(ex + grid.OriginX, ey + grid.OriginY, MatchExpected);
  }

  lastHeight_ = input.NetHeight;
  // The bed under the net, in the grid's units.
  const float target = -(input.NetDepth + input.NetHeight) * static_cast<float>(grid.HeightScale);
  float previousScore = TCandidateList::Empty;
  // The newest entry's distance becomes the travel since it was added.
  if (!history_.Empty()) history_.Newest().Distance = travelled_;

  // Following: the net moved on with the boat; while the bed agrees nothing needs searching.
  bool followed = false;
  // Only a boat that moved less than a cell is followed.
  if (!resetPending_ && moved < cellSize && lastKnown) {
    followed = true;
    const long long cx = Round((predictedX - grid.OriginX) / cellSize), cy = Round((predictedY - grid.OriginY) / cellSize);
    // A followed cell off the grid cannot be confirmed.
    if (grid.Inside(cx, cy) && std::abs(static_cast<float>(grid.At(cx, cy)) - target) < MatchTolerance && inArea(predictedX, predictedY)) {
      AddHistory(angle, target, cellSize);
      missCount_ = 0;
      lastNetX_ = predictedX, lastNetY_ = predictedY;
      return finish(predictedX, predictedY, MatchConfirmed);
    }
    // Missed, but still within the limit: the prediction stands and is reported as confirmed.
    if (++missCount_ < MissLimit) {
      lastNetX_ = predictedX, lastNetY_ = predictedY;
      return finish(predictedX, predictedY, MatchConfirmed);
    }
    const long long lx = Round((lastNetX_ - grid.OriginX) / cellSize), ly = Round((lastNetY_ - grid.OriginY) / cellSize);
    if (grid.Inside(lx, ly)) {
      // The old position's score is the baseline a new search must beat by BetterBy.
      const float score = ScoreCandidate(grid, history_, static_cast<int>(lx), static_cast<int>(ly), target, TCandidateList::Empty);
      if (score > 0) previousScore = score;
    }
  }

  // Cleared only here; a pending reset forces a jump, and with it this search path.
  resetPending_ = false;
  TSearch cells{grid, sector, SectorBox(sector, cellSize, grid.Size), target, {}, 0, 0};
  // An empty box returns without a position and leaves the last net unchanged.
  if (cells.Box.Empty()) {
    result.Status = MatchDeadReckoning;
    return result;
  }
  SearchCells(cells);
  result.Tested = cells.Tested;

  if (cells.Found == 0) {
    // No cell in tolerance: the expected place when no net is known, else the prediction.
    const bool expectedPlace = !lastKnown;
    const double x = expectedPlace ? ex + grid.OriginX : predictedX, y = expectedPlace ? ey + grid.OriginY : predictedY;
    lastNetX_ = x, lastNetY_ = y;
    if (input.NetHeight <= 0) result.BestScore = 1000;
    return finish(x, y, expectedPlace ? MatchExpected : MatchDeadReckoning);
  }

  // Added after the search, so this search scored against the older history.
  AddHistory(angle, target, cellSize);
  double x = predictedX, y = predictedY;
  int status = MatchConfirmed;
  // A searched position replaces the prediction on a jump, when nothing was followed, or when it
  // beats the followed score by BetterBy.
  if (jump || cells.Candidates.Best() <= previousScore - BetterBy || !followed) {
    const TCellPoint cell = CombineCandidates(cells.Candidates, ring.Scope);
    x = cell.X * cellSize + grid.OriginX;
    y = cell.Y * cellSize + grid.OriginY;
    const bool close = lastKnown && std::hypot(x - lastNetX_, y - lastNetY_) <= 2 * cellSize;
    // Within two cells of the last net it is confirmed, else a new match.
    status = close ? MatchConfirmed : MatchNew;
  }
  missCount_ = 0;
  lastNetX_ = x, lastNetY_ = y;
  // Found counts a subset of the tested cells, so Tested is above 0 here.
  result.MatchPercent = static_cast<float>(cells.Found) / static_cast<float>(cells.Tested) * 100.0f;
  result.BestScore = cells.Candidates.Best();
  return finish(x, y, status);
}

}  // namespace velmara
