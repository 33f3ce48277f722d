#pragma once
// The mark manager over a banded bed of its own and a fresh database: bands of grid x, 100 cells
// wide, of 12, 150, 300 and 40 m, then land 5 m high, then a slope from 100 m down to 600 m.
// Scene x is −grid x, scene z grid y; a thousandth of a degree per cell from 50° N, 2° E. A pixel
// (x, y) of the "view" picks grid cell (x, y).

#include "marks/uMarksLines.h"
#include "scene/objects/Dummy.h"
#include "scene/objects/Sprite.h"
#include "tests/marks/DataModuleFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velmara::test {

class TBandedBed : public TMarkTerrain {
public:
  // Bed depth in metres (negative on land) at a grid x.
  static double DepthAt(double gx) {
    if (gx < 100) return 12;
    if (gx < 200) return 150;
    if (gx < 300) return 300;
    if (gx < 400) return 40;
    if (gx < 500) return -5;
    return 100 + (gx - 500);
  }
  // The grid x in the middle of each band.
  static constexpr int k12m = 50, k150m = 150, k300m = 250, k40m = 350, kLand = 450;

  glm::vec3 ScenePoint(double lat, double lng) const override {
    return {static_cast<float>(-(lng - 2.0) * 1000.0), 0.0f, static_cast<float>((lat - 50.0) * 1000.0)};
  }
  TMarkPosition Position(const glm::vec3& p) const override { return {50.0 + p.z / 1000.0, 2.0 - p.x / 1000.0}; }
  std::optional<float> BedHeight(const glm::vec3& p) const override {
    const double gx = -p.x, gy = p.z;
    if (gx < 0 || gx >= 1000 || gy < 0 || gy >= 1000) return std::nullopt;
    return static_cast<float>(-DepthAt(gx) * heightScale / 128.0 * verticalScale);
  }
  std::optional<glm::vec3> Pick(int x, int y) const override {
    const glm::vec3 p(static_cast<float>(-x), 0.0f, static_cast<float>(y));
    const std::optional<float> bed = BedHeight(p);
    if (!bed) return std::nullopt;
    return glm::vec3(p.x, *bed, p.z);
  }
  // The "view" looks straight down: a pixel is the grid cell on any level.
  std::optional<glm::vec3> PointOnPlane(int x, int y, float height) const override {
    return glm::vec3(static_cast<float>(-x), height, static_cast<float>(y));
  }

  int heightScale = 1;
  float verticalScale = 1.0f;
};

class MarksLinesTest : public DataModuleTest {
protected:
  MarksLinesTest() { Make(false); }

  // Exaggeration 5 on 40 m cells, as the chart would scale it.
  void Make(bool inshore, int markHeight = -1, int lineHeight = -1) {
    ml.reset();
    display = TMarkDisplay::Defaults(inshore);
    if (markHeight > 0) display.MarkHeight = markHeight;
    if (lineHeight > 0) display.LineHeight = lineHeight;
    bed.heightScale = display.HeightScale();
    bed.verticalScale = 5.0f * 128.0f / 40.0f / static_cast<float>(display.HeightScale());
    ml = std::make_unique<TMarksLines>(TMarkScene{marks, lines, fish, danger}, bed, *dm, table, nodes, display, water,
                                       [this](const std::string& text) { boxes.push_back(text); });
    ml->VerticalScale = bed.verticalScale;
  }
  // Metres above the reference level of an object.
  double MetresOf(const scene::SceneObject& object) const { return ml->SceneToMetres(object.position().y); }
  double BedMetres(int gx) const { return -TBandedBed::DepthAt(gx); }
  std::vector<TMarkRecord> Stored() {
    std::vector<TMarkRecord> rows;
    EXPECT_TRUE(dm->ReadMarkRecords(rows)) << dm->LastError();
    return rows;
  }

  scene::Dummy marks{"MarksCube"}, lines{"LinesCube"};
  scene::Sprite fish{"Sprite1"}, danger{"SpriteDanger"};
  TMarkTable table;
  TLineNodeTable nodes;
  TMarkDisplay display;
  TWaterLevel water;
  TBandedBed bed;
  std::vector<std::string> boxes;
  std::unique_ptr<TMarksLines> ml;
};

}  // namespace velmara::test
