#pragma once
// The search of the terrain match written cell by cell as the algorithm reads: every cell of the
// box tested against the sector with its square root, every candidate's history walked point by
// point. The estimator's own search must give the same results; the benchmark measures against
// it, and against the same walk without its early stop.

#include "net/TerrainMatching.h"

namespace velmara::test {

class TLiteralMatching : public TTerrainMatching {
public:
  explicit TLiteralMatching(bool earlyStop = true) : earlyStop_(earlyStop) {}

protected:
  void SearchCells(TSearch& search) const override {
    const double cellSize = search.Grid.CellSize;
    for (int j = search.Box.Bottom; j <= search.Box.Top; ++j)
      for (int i = search.Box.Left; i <= search.Box.Right; ++i) {
        const TSearchSector::Test at = search.Sector.At(i * cellSize, j * cellSize);
        if (!at.Inside) continue;
        ++search.Tested;
        const float worst = search.Candidates.Worst();
        const float score = ScoreCandidate(search.Grid, History(), i, j, search.Target, worst, earlyStop_);
        if (score <= 0) continue;
        ++search.Found;
        const float weighted = static_cast<float>(score / (at.C * at.C));
        if (weighted < worst) search.Candidates.Insert({weighted, i, j, static_cast<float>(at.R)});
      }
  }

private:
  bool earlyStop_;
};

}  // namespace velmara::test
