// The terrain's mesh without a window: crack-free, within budget, detailed where the eye is,
// re-made only when needed; ray casts against known surfaces.

#include "scene/camera/Camera.h"
#include "scene/graph/Scene.h"
#include "scene/render/FrameBuilder.h"
#include "scene/terrain/TerrainRenderer.h"
#include "tests/scene/SyntheticHeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace velmara::test {
namespace {

using scene::TerrainRenderer;

// A 512-cell window about the origin, the terrain placed as the chart places it.
class Terrain : public ::testing::Test {
protected:
  // Members are built in declaration order, so scene_ exists before camera_ binds to a child of
  // it. The terrain is laid with grid y along scene z and scene y up, with heights stretched by
  // 3.2 and tiles 32 cells a side.
  Terrain() : source_(-256, -256, 512, cliffHeights), camera_(scene_.root().emplaceChild<scene::Camera>("camera")) {
    terrain_ = &scene_.root().emplaceChild<TerrainRenderer>();
    terrain_->setDirection({0, 1, 0});
    terrain_->setUp({0, 0, 1});
    terrain_->setScale({1.0f, 1.0f, 3.2f});
    terrain_->setHeightDataSource(&source_);
    terrain_->settings().tileSize = 32;
    terrain_->settings().qualityDistance = 400.0f;
    camera_.setDepthOfView(2000.0f);
    camera_.setFocalLength(50.0f);
  }

  // Eye at grid (x, y), `height` scene units up, looking at grid (tx, ty) on the surface.
  void look(float x, float y, float height, float tx, float ty) {
    // Grid x maps to minus scene x and grid y to scene z: eye (−10, −100) at height 8 sits at
    // scene (10, 8, −100).
    camera_.setPosition({-x, height, y});
    camera_.pointTo(glm::vec3(-tx, 0.0f, ty));
  }

  void tessellate(int width = 1024, int height = 768) {
    // Each call starts a fresh frame for a 1024 × 768 view and lets the terrain build its mesh for
    // it; triangles() then reads that mesh.
    frame_.begin(camera_.viewTransform({0, 0, width, height}));
    terrain_->submit(frame_, terrain_->absoluteMatrix());
  }

  std::vector<std::array<glm::vec3, 3>> triangles() const {
    std::vector<std::array<glm::vec3, 3>> all;
    terrain_->forEachTriangle([&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { all.push_back({a, b, c}); });
    return all;
  }

  SyntheticHeights source_;
  scene::Scene scene_;
  scene::Camera& camera_;
  TerrainRenderer* terrain_ = nullptr;
  scene::FrameBuilder frame_;
};

struct EyeCase {
  const char* name;
  float x, y, height, tx, ty;
};

// Eyes low and high, across and along the cliff, so the crack and budget tests meet sharply
// varying detail.
const EyeCase kEyes[] = {
    {"low over the cliff", -10, -100, 8, 30, 100},
    {"high above", 0, 0, 300, 1, 1},
    {"low, looking along the cliff", 2, -200, 20, 2, 200},
    {"sky camera", 40, 40, 70, 40, 70},
};

// Corners strictly inside another triangle's edge: T-junctions, cracks in the picture.
int tJunctions(const std::vector<std::array<glm::vec3, 3>>& mesh) {
  // Corners are keyed by grid x and y truncated to integers; height plays no part.
  std::set<std::pair<int, int>> corners;
  for (const auto& t : mesh)
    for (const glm::vec3& c : t) corners.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
  int junctions = 0;
  for (const auto& t : mesh) {
    for (int e = 0; e < 3; ++e) {
      const glm::ivec2 a(t[e]), b(t[(e + 1) % 3]);
      // Stepping by the sign of b − a visits each integer point strictly between the ends of an
      // edge along an axis or at 45°, the slopes this walk expects. From (0, 0) to (4, 4) it
      // checks (1, 1), (2, 2) and (3, 3).
      const glm::ivec2 step = glm::sign(b - a);
      for (glm::ivec2 p = a + step; p != b; p += step) junctions += corners.count({p.x, p.y}) ? 1 : 0;
    }
  }
  return junctions;
}

TEST_F(Terrain, MeshHasNoTJunctionsForAnyEye) {
  for (const EyeCase& eye : kEyes) {
    SCOPED_TRACE(eye.name);
    look(eye.x, eye.y, eye.height, eye.tx, eye.ty);
    tessellate();
    const auto mesh = triangles();
    ASSERT_GT(mesh.size(), 100u);
    EXPECT_EQ(tJunctions(mesh), 0);
    // And the mesh covers the drawn patches exactly: twice the cells' area... per patch drawn.
    double area = 0.0;
    // Shoelace formula on grid x and y. With integer corners each area is a multiple of one half,
    // so the sum is exact and a double equality can hold.
    for (const auto& t : mesh) area += 0.5 * std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
    EXPECT_DOUBLE_EQ(area, 32.0 * 32.0 * static_cast<double>(terrain_->lastFrame().patches));
  }
}

TEST_F(Terrain, TriangleBudgetHoldsAndDetailGoesWhereTheEyeIs) {
  for (const std::size_t budget : {2000u, 20000u, 150000u}) {
    terrain_->settings().maxTriangles = budget;
    for (const EyeCase& eye : kEyes) {
      SCOPED_TRACE(std::string(eye.name) + ", budget " + std::to_string(budget));
      look(eye.x, eye.y, eye.height, eye.tx, eye.ty);
      tessellate();
      // Every eye under every budget must stay at or below that budget.
      EXPECT_LE(terrain_->lastTriangleCount(), budget);
    }
  }
  terrain_->settings().maxTriangles = 150000;
  look(-10, -100, 8, 30, 100);
  tessellate();
  double nearArea = 0, farArea = 0;
  int nearCount = 0, farCount = 0;
  for (const auto& t : triangles()) {
    const glm::vec2 centre = (glm::vec2(t[0]) + glm::vec2(t[1]) + glm::vec2(t[2])) / 3.0f;
    const double area = 0.5 * std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
    // Distance in grid cells from the eye's ground position; triangles between 40 and 200 cells
    // away count for neither side.
    const float distance = glm::length(centre - glm::vec2(-10, -100));
    if (distance < 40) {
      nearArea += area;
      ++nearCount;
    } else if (distance > 200) {
      farArea += area;
      ++farCount;
    }
  }
  ASSERT_GT(nearCount, 0);
  ASSERT_GT(farCount, 0);
  // Near triangles must average less than a quarter of the far ones' area.
  EXPECT_LT(nearArea / nearCount * 4, farArea / farCount);
}

TEST_F(Terrain, AMeshCarriedAlongAnOrbitStaysCrackFreeAndAsFineAsOneMadeAnew) {
  // The sky camera's circle over the cliff, a degree and a half a frame, then straight in and out.
  for (int step = 0; step < 120; ++step) {
    const float angle = glm::radians(1.5f * static_cast<float>(step));
    // 120 frames at 1.5° each sweep 180°. The radius stays 60 for 80 frames, then shrinks by half
    // a cell a frame, to 40.5 at step 119.
    const float radius = step < 80 ? 60.0f : 60.0f - 0.5f * static_cast<float>(step - 80);
    look(radius * std::sin(angle), radius * std::cos(angle), 40, 0, 0);
    tessellate();
    // Checked at steps 19, 39, …, 119: six comparisons.
    if (step % 20 != 19) continue;
    SCOPED_TRACE(step);
    const auto carried = triangles();
    EXPECT_EQ(tJunctions(carried), 0);
    // With frame coherence off, the mesh is made from scratch. Turning it back on and tessellating
    // again lets the orbit go on with coherence on.
    terrain_->settings().frameCoherent = false;
    tessellate();
    const auto anew = triangles();
    terrain_->settings().frameCoherent = true;
    tessellate();
    // The carried mesh splits every triangle the new one splits; it may keep a few halves a
    // neighbour still holds.
    EXPECT_GE(carried.size(), anew.size());
    // At most a tenth more: 4000 fresh triangles allow 4000 to 4400 carried ones.
    EXPECT_LE(carried.size(), anew.size() + anew.size() / 10);
  }
}

TEST_F(Terrain, TessellatesAgainOnlyWhenSomethingChanged) {
  look(0, -100, 30, 0, 50);
  tessellate();
  // The first submission builds a mesh; a second with nothing changed must reuse it.
  EXPECT_TRUE(terrain_->lastFrame().tessellated);
  tessellate();
  EXPECT_FALSE(terrain_->lastFrame().tessellated) << "same eye, same tiles";
  look(0, -90, 30, 0, 60);
  tessellate();
  EXPECT_TRUE(terrain_->lastFrame().tessellated) << "the eye moved";
  terrain_->settings().contourInterval = 100;
  tessellate();
  EXPECT_TRUE(terrain_->lastFrame().tessellated) << "a setting changed";
  // The source's request counter; it must not grow while the renderer holds its tiles.
  const int asked = source_.requests;
  tessellate();
  EXPECT_EQ(source_.requests, asked) << "tiles are kept";
  source_.MarkDirtyAll();
  tessellate();
  EXPECT_GT(source_.requests, asked) << "stale tiles are asked for again";
  EXPECT_TRUE(terrain_->lastFrame().tessellated);
}

TEST_F(Terrain, NoDataTilesAndBoundsLeaveCellsUndrawn) {
  source_.noDataAt = [](int x, int y) { return x == 0 && y == 0; };
  terrain_->onGetTerrainBounds = [](int& l, int& t, int& b, int& r) {
    l = -128;
    r = 127;
    b = -128;
    t = 127;
  };
  // From 1500 up, the whole bounded area is in view, so every tile with data inside the bounds is
  // expected to be drawn.
  look(0, 0, 1500, 0, 1);
  tessellate();
  ASSERT_GT(terrain_->lastTriangleCount(), 0u);
  for (const auto& t : triangles()) {
    for (const glm::vec3& c : t) {
      EXPECT_GE(c.x, -128);
      EXPECT_LE(c.x, 127);
      EXPECT_GE(c.y, -128);
      EXPECT_LE(c.y, 127);
    }
    const glm::vec2 centre = (glm::vec2(t[0]) + glm::vec2(t[1]) + glm::vec2(t[2])) / 3.0f;
    // noDataAt answers true only for (0, 0); no triangle centre may lie in the tile spanning cells
    // 0 to 32 each way.
    EXPECT_FALSE(centre.x > 0 && centre.x < 32 && centre.y > 0 && centre.y < 32) << "a triangle of the no-data tile";
  }
  // Samples −128 … 127 hold seven whole tiles of 33 samples a side each way; one has no data.
  EXPECT_EQ(terrain_->lastFrame().patches, 48u);
}

TEST_F(Terrain, RayCastsLandOnTheInterpolatedSurface) {
  look(-10, -100, 40, 30, 100);
  tessellate();
  // A fixed seed gives the same 200 targets on every run, ground points within 200 cells of the
  // grid origin each way.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  int hits = 0;
  for (int n = 0; n < 200; ++n) {
    const glm::vec3 target = terrain_->gridToScene({spread(random) * 200.0f, spread(random) * 200.0f, 0.0f});
    scene::Ray ray{camera_.absolutePosition(), glm::normalize(target - camera_.absolutePosition())};
    const auto hit = terrain_->rayCastIntersect(ray);
    if (!hit) continue;
    ++hits;
    const glm::vec3 grid = terrain_->sceneToGrid(*hit);
    EXPECT_NEAR(grid.z, source_.InterpolatedHeight(grid.x, grid.y), 0.5f);
    // The hit's grid height must be within 0.5 of the source's interpolation, and its scene height
    // within 0.02 of the terrain's own height lookup.
    EXPECT_NEAR(hit->y, *terrain_->sceneHeightAt(*hit), 0.02f);
    // Nothing of the surface lies between the eye and the hit.
    for (float f = 0.05f; f < 0.99f; f += 0.05f) {
      const glm::vec3 before = ray.origin + (*hit - ray.origin) * f;
      EXPECT_GT(before.y, *terrain_->sceneHeightAt(before) - 0.02f);
    }
  }
  // At least 151 of the 200 rays must hit.
  EXPECT_GT(hits, 150);
  // A ray straight up along scene y must find nothing.
  EXPECT_FALSE(terrain_->rayCastIntersect({camera_.absolutePosition(), {0, 1, 0}})) << "straight up meets nothing";
}

}  // namespace
}  // namespace velmara::test
