#pragma once
// Matchnet: where the trawl is, found from the terrain. The net's depth plus its height above the
// bed is the bed's depth under the net; the cells behind the boat, within 18° of the course line
// and between the near and far distances the wire allows, whose heights match it (and whose track
// back along the boat's recent courses matches the bed depths met before) are the candidates.
// The estimator keeps that track (the history) between calls and follows a confirmed net with the
// boat while the terrain agrees.
//
// One estimator per chart, main thread only. The heights are read under the height source's
// shared lock for the whole call.

#include <array>
#include <cstdint>

namespace velmara {

class TPGSBitmapHDS;

// The loaded heights as the estimate reads them.
struct TMatchGrid {
  const std::int16_t* Heights = nullptr;  // Heights[x * Size + y], x east, y north
  int Size = 0;
  double CellSize = 0;                    // Mercator metres per cell
  double OriginX = 0, OriginY = 0;        // Mercator metres of column 0 and row 0
  int HeightScale = 1;                    // grid units per metre (10 inshore: decimetres)

  bool Inside(long long x, long long y) const { return x >= 0 && y >= 0 && x < Size && y < Size; }
  std::int16_t At(long long x, long long y) const { return Heights[x * Size + y]; }
};

// One call's inputs. Distances in metres.
struct TMatchInput {
  float NetDepth = 0;        // metres below the surface
  float NetHeight = 0;       // metres above the bed; 0 or less when unknown
  int Wire = 0;              // wire out, whole metres
  int Sweep = 0;             // whole metres
  double BoatX = 0, BoatY = 0;  // Mercator metres, east and north
  double Course = 0;         // degrees true
  float LatitudeFactor = 1;  // cos(latitude): true metres / factor = plane metres
};

enum TMatchStatus : int {
  MatchNotRun = 0,
  MatchExpected = 1,       // no usable history: the net is at its expected place behind the boat
  MatchDeadReckoning = 2,  // moved with the boat without a new match, or the estimate could not run
  MatchNew = 3,            // a new match away from the previous net position
  MatchConfirmed = 4,      // a match close to the previous position, or the followed position agreed
};

struct TMatchResult {
  bool Found = false;     // a net position came out
  double X = 0, Y = 0;    // Mercator metres
  int Status = MatchDeadReckoning;
  float MatchPercent = 0; // cells that matched of the cells searched
  float BestScore = 0;
  int Tested = 0;         // cells of the search area scored in this call
};

// The best candidates of one search, best (lowest score) first.
struct TCandidate {
  float Score = 0;
  int X = 0, Y = 0;       // cell
  float Distance = 0;     // metres from the boat
};
class TCandidateList {
public:
  static constexpr int Capacity = 25;
  static constexpr float Empty = 10000.0f;
  int Count() const { return count_; }
  const TCandidate& operator[](int k) const { return entries_[static_cast<std::size_t>(k)]; }
  float Worst() const { return count_ ? entries_[static_cast<std::size_t>(count_ - 1)].Score : Empty; }
  float Best() const { return count_ ? entries_[0].Score : Empty; }
  // Kept in score order; an equal score goes after those already there. A full list drops its worst.
  void Insert(const TCandidate& candidate);

private:
  int count_ = 0;
  std::array<TCandidate, Capacity> entries_{};
};

// The track the net followed: 16 entries of course angle (radians), the distance run since the
// entry was made (metres, filled in while it is the newest) and the bed height met (grid units).
struct TMatchEntry {
  float Angle = 0;
  float Distance = 0;
  float Bottom = 0;
  double Cos = 1, Sin = 0;  // of the angle, once for all the walks
};
class TMatchHistory {
public:
  static constexpr int Capacity = 16;
  void Clear() { index_ = 0, full_ = false; }
  int Count() const { return full_ ? Capacity : index_; }
  bool Empty() const { return Count() == 0; }
  void Add(float angle, float bottom);
  // k = 0 the newest, 1 the one before it … (k < Count()).
  const TMatchEntry& Back(int k) const;
  TMatchEntry& Newest() { return const_cast<TMatchEntry&>(Back(0)); }
  int WriteIndex() const { return index_; }

private:
  std::array<TMatchEntry, Capacity> entries_{};
  int index_ = 0;
  bool full_ = false;
};

// The sector searched: between Near and Far (metres) from the boat, within 18° of the course line.
// Positions relative to the grid's column 0 and row 0.
struct TSearchSector {
  double BoatX = 0, BoatY = 0;
  double CosT = 1, SinT = 0;   // of θ = 90° − course: the course as a plane angle
  double E = 0;                // the expected distance
  double Near = 0, Far = 0;
  static constexpr double CosLimit = 0.95105654;  // cos 18°
  struct Test {
    bool Inside = false;
    double R = 0;  // distance from the boat
    double C = 0;  // cosine of the angle off the course line
  };
  // InSearchArea.
  Test At(double x, double y) const;
};

// A perfect match must keep a weight: scores never fall below this.
inline constexpr float MinimumScore = 0.01f;
// Bed heights within this many grid units of the target match.
inline constexpr float MatchTolerance = 5.0f;

// ScoreCandidate: 0 when the cell does not match the target; else the mismatch along the history
// walked back from the cell, stopping once it reaches `worst` (unless `earlyStop` is off). A walk
// point outside the grid counts as a miss of the tolerance.
float ScoreCandidate(const TMatchGrid& grid, const TMatchHistory& history, int i, int j, float target, float worst,
                     bool earlyStop = true);

// CombineCandidates: the net's cell (fractional) from the list, preferring a candidate much nearer
// the reference distance among those scoring nearly as well as the best.
struct TCellPoint {
  double X = 0, Y = 0;
};
TCellPoint CombineCandidates(const TCandidateList& list, double reference);

// The search ring for a depth, wire and sweep (metres); factor = cos(latitude).
struct TSearchRing {
  double Scope = 0, Wired = 0, M = 0, Near = 0, Far = 0;
};
TSearchRing SearchRing(double netDepth, int wire, int sweep, double factor, double cellSize);

// The cells searched: the sector's bounding box clipped to the grid (empty when Left > Right).
struct TCellBox {
  int Left = 0, Right = -1, Bottom = 0, Top = -1;
  bool Empty() const { return Left > Right || Bottom > Top; }
};
TCellBox SectorBox(const TSearchSector& sector, double cellSize, int gridSize);

class TTerrainMatching {
public:
  virtual ~TTerrainMatching() = default;

  // EstimateByTerrain on the height source: not ready gives status 2 and no position.
  TMatchResult EstimateByTerrain(const TMatchInput& input, const TPGSBitmapHDS& source);
  // The same on heights already held under the source's lock.
  TMatchResult EstimateByTerrain(const TMatchInput& input, const TMatchGrid& grid);
  // The net was taken in: the next call starts again.
  void ResetMatching() { resetPending_ = true; }

  // The search distances of the last call, metres (the search area drawing).
  float Near() const { return near_; }
  float Far() const { return far_; }
  int MissCount() const { return missCount_; }
  const TMatchHistory& History() const { return history_; }
  bool ResetPending() const { return resetPending_; }

protected:
  struct TSearch {
    const TMatchGrid& Grid;
    const TSearchSector& Sector;
    TCellBox Box;
    float Target = 0;
    TCandidateList Candidates;
    int Tested = 0;
    int Found = 0;
  };
  // Scores every cell of the box inside the sector, rows from the south, cells from the west.
  virtual void SearchCells(TSearch& search) const;

private:
  TMatchHistory history_;
  bool resetPending_ = true;
  double lastBoatX_ = 0, lastBoatY_ = 0;
  int lastWire_ = 0;
  float travelled_ = 0;
  double lastNetX_ = 0, lastNetY_ = 0;  // LastNet; x = 0 is unknown
  float lastHeight_ = 0;
  int missCount_ = 0;
  float near_ = 0, far_ = 0;

  void AddHistory(float angle, float target, double cellSize);
};

}  // namespace velmara
