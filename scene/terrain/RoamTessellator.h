#pragma once
// Real-time optimally adapting mesh (ROAM) tessellation of a set of terrain patches, carried from
// frame to frame.
//
// Every patch starts as its two root triangles; a triangle is halved where its height error, seen
// from the eye, is larger than the allowed screen error. Halving a triangle whose hypotenuse
// neighbour is coarser first halves that neighbour (recursively), and a triangle is always halved
// together with its hypotenuse partner, so the mesh never has a T-junction: no cracks between
// triangles, levels or patches. The triangle budget is a hard limit; patches are refined in the
// order given (nearest first), so when the budget runs out the detail stays near the eye.
//
// When the eye moves, update() carries the last mesh over: a triangle's decision (halve or not)
// can only change once the eye has travelled as far as the decision's margin (its distance from
// the threshold, in scene units), so every node keeps the travel up to which its whole subtree
// stays as it is, and only subtrees past that are looked at again: triangles that now need it are
// halved, diamonds whose halves are no longer needed are merged.
//
// Works in the terrain's own frame: x, y in grid cells, z in stored height units. GL-free; the
// node pool and the index list are reused from one tessellation to the next.

#include "scene/terrain/TerrainPatch.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace velmara::scene {

struct RoamPatch {
  const TerrainPatch* patch = nullptr;
  // Indexes of the neighbouring entries in the same span, −1 where there is none.
  int west = -1;
  int east = -1;
  int south = -1;
  int north = -1;
  // False: left at its root triangles unless a neighbour forces halving.
  bool refine = true;
  // False: tessellated (its neighbours need its edges) but not drawn.
  bool visible = true;
  // Index of the patch's first vertex in the vertex buffer; vertex (i, j) follows at
  // vertexBase + j × (size + 1) + i.
  std::uint32_t vertexBase = 0;
};

struct RoamSettings {
  glm::vec3 eye{0.0f};     // in the terrain's frame
  glm::vec3 metric{1.0f};  // scene length of one unit along each axis of the terrain's frame
  // A triangle is halved when error × splitFactor > its distance from the eye (both in scene
  // units): splitFactor is the focal length in pixels over the allowed error in pixels.
  float splitFactor = 1.0f;
  std::size_t maxTriangles = 150000;
};

class RoamTessellator {
public:
  // Tessellates the patches anew, visiting them in `order` (indexes into `patches`). All patches
  // are of one size.
  void tessellate(std::span<const RoamPatch> patches, std::span<const int> order, const RoamSettings& settings);
  // Carries the last mesh to new settings: the same patches in the same order as the last
  // tessellate() (their refine and visible flags may differ), the same metric, split factor and
  // budget; only the eye may move. False, with nothing done, when the last mesh cannot be carried.
  bool update(std::span<const RoamPatch> patches, const RoamSettings& settings);

  // Three vertex indexes per triangle of the visible patches, counter-clockwise seen from above.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }
  // Whether the last tessellation stopped halving because of the budget.
  bool budgetReached() const { return budgetReached_; }

  // Calls visit(patchIndex, triangle) for every triangle of the visible patches.
  template <typename Visit>
  void forEachTriangle(Visit&& visit) const {
    for (std::size_t p = 0; p < patches_.size(); ++p) {
      if (!patches_[p].visible) continue;
      for (int r = 0; r < 2; ++r) walkLeaves(rootNode(static_cast<int>(p), r), patches_[p].patch->root(r), static_cast<int>(p), visit);
    }
  }

private:
  struct Node {
    std::int32_t leftChild = -1;  // the right child follows it
    std::int32_t base = -1;       // neighbour across the hypotenuse
    std::int32_t left = -1;       // across the leg from the apex to the left end
    std::int32_t right = -1;      // across the leg from the apex to the right end
    // Vertex indexes of the corners. A patch's vertex index is linear in (i, j), so the
    // hypotenuse middle's index is the mean of its ends'.
    std::uint32_t apex = 0;
    std::uint32_t leftEnd = 0;
    std::uint32_t rightEnd = 0;
    std::int32_t parent = -1;  // −1 for a root, kFree for a node of the free pool
  };
  // What deciding a node needs, and the travel up to which its subtree stays as it is.
  struct NodeState {
    std::int32_t root = 0;   // the root node above: 2 × patch + which of its two
    std::uint32_t heap = 1;  // 1 for a root, children 2n and 2n + 1
    double stableUntil = 0.0;
    glm::vec3 middle{0.0f};  // the hypotenuse middle on the surface, in scene units
    float allowed = -1.0f;   // error × factor + reach; below 0: never halved
  };
  static constexpr std::int32_t kFree = -2;

  static int rootNode(int patch, int root) { return 2 * patch + root; }
  // Fills in what deciding the node needs, from its corners.
  void describe(int node, std::int32_t root, std::uint32_t heap);
  void linkRoots();
  // Whether the node should be halved now, and how far the eye may travel before that changes.
  bool wants(int node, double& margin) const;
  void visit(int node);
  bool split(int node);
  void halve(int node);
  // Makes the node a leaf where its diamonds may merge; whether it is one now. Otherwise lowers
  // `retry` to the travel at which a neighbour holding a half may let it go.
  bool collapse(int node, double& retry);
  void merge(int node);
  void replaceNeighbour(int node, int from, int to);
  // The node and every node above it are looked at again at the next visit.
  void unsettle(int node);
  void emitIndices();

  template <typename Visit>
  void walkLeaves(int node, const BinTriangle& triangle, int patch, Visit& visit) const {
    const Node& n = nodes_[node];
    if (n.leftChild < 0) {
      visit(patch, triangle);
      return;
    }
    walkLeaves(n.leftChild, triangle.leftChild(), patch, visit);
    walkLeaves(n.leftChild + 1, triangle.rightChild(), patch, visit);
  }

  std::vector<RoamPatch> patches_;
  std::vector<Node> nodes_;
  std::vector<NodeState> states_;
  std::vector<std::int32_t> freePairs_;
  std::size_t used_ = 0;  // nodes below this index have been handed out
  std::size_t leaves_ = 0;
  std::size_t maxLeaves_ = 0;
  bool budgetReached_ = false;
  RoamSettings settings_;
  glm::vec3 eye_{0.0f};  // in scene units
  float errorFactor_ = 1.0f;
  std::vector<float> reach_;
  double travel_ = 0.0;  // scene units the eye has moved since the last full tessellation
  std::vector<std::uint8_t> drawnSlots_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace velmara::scene
