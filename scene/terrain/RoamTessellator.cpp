#include "scene/terrain/RoamTessellator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace velmara::scene {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kAtOnce = -std::numeric_limits<double>::infinity();

}  // namespace

void RoamTessellator::tessellate(std::span<const RoamPatch> patches, std::span<const int> order, const RoamSettings& settings) {
  patches_.assign(patches.begin(), patches.end());
  settings_ = settings;
  budgetReached_ = false;
  travel_ = 0.0;
  const std::size_t roots = 2 * patches_.size();
  maxLeaves_ = std::max(settings.maxTriangles, roots);
  // Each halving turns one leaf into two and takes two nodes.
  const std::size_t capacity = roots + 2 * (maxLeaves_ - roots);
  if (nodes_.size() < capacity) {
    nodes_.resize(capacity);
    states_.resize(capacity);
  }
  used_ = roots;
  leaves_ = roots;
  freePairs_.clear();
  errorFactor_ = settings.metric.z * settings.splitFactor;
  eye_ = settings.eye * settings.metric;
  // Half the hypotenuse of a triangle at each depth: the root's is half the patch diagonal, and
  // every level divides it by √2.
  reach_.clear();
  if (!patches_.empty()) {
    float half = 0.5f * static_cast<float>(patches_.front().patch->size()) * std::sqrt(2.0f) * std::max(settings.metric.x, settings.metric.y);
    for (int depth = 0; depth <= patches_.front().patch->splitLevels(); ++depth, half /= std::sqrt(2.0f)) reach_.push_back(half);
  }
  linkRoots();
  for (const int p : order) {
    for (int r = 0; r < 2; ++r) visit(rootNode(p, r));
  }
  // Patches left out of the order are looked at on the next update.
  emitIndices();
}

bool RoamTessellator::update(std::span<const RoamPatch> patches, const RoamSettings& settings) {
  if (patches.size() != patches_.size() || settings.metric != settings_.metric || settings.splitFactor != settings_.splitFactor ||
      settings.maxTriangles != settings_.maxTriangles)
    return false;
  for (std::size_t p = 0; p < patches.size(); ++p) {
    if (patches[p].patch != patches_[p].patch || patches[p].vertexBase != patches_[p].vertexBase) return false;
  }
  budgetReached_ = false;
  travel_ += glm::length((settings.eye - settings_.eye) * settings.metric);
  settings_.eye = settings.eye;
  eye_ = settings.eye * settings.metric;
  for (std::size_t p = 0; p < patches.size(); ++p) {
    if (patches[p].refine != patches_[p].refine) {
      for (int r = 0; r < 2; ++r) unsettle(rootNode(static_cast<int>(p), r));
    }
    patches_[p].refine = patches[p].refine;
    patches_[p].visible = patches[p].visible;
  }
  for (std::size_t p = 0; p < patches_.size(); ++p) {
    for (int r = 0; r < 2; ++r) visit(rootNode(static_cast<int>(p), r));
  }
  emitIndices();
  return true;
}

void RoamTessellator::linkRoots() {
  auto rootOf = [](int patch, int root) { return patch < 0 ? -1 : rootNode(patch, root); };
  for (std::size_t i = 0; i < patches_.size(); ++i) {
    const RoamPatch& p = patches_[i];
    const int self = static_cast<int>(i);
    const auto row = static_cast<std::uint32_t>(p.patch->size() + 1);
    auto vertex = [&](PatchPoint q) { return p.vertexBase + static_cast<std::uint32_t>(q.j) * row + static_cast<std::uint32_t>(q.i); };
    const BinTriangle r0 = p.patch->root(0), r1 = p.patch->root(1);
    // Root 0: right angle south-west, legs on the west and south edges; root 1 the opposite.
    nodes_[rootNode(self, 0)] = Node{-1, rootNode(self, 1), rootOf(p.west, 1), rootOf(p.south, 1), vertex(r0.apex),
                                     vertex(r0.left), vertex(r0.right), -1};
    nodes_[rootNode(self, 1)] = Node{-1, rootNode(self, 0), rootOf(p.east, 0), rootOf(p.north, 0), vertex(r1.apex),
                                     vertex(r1.left), vertex(r1.right), -1};
    for (int r = 0; r < 2; ++r) describe(rootNode(self, r), rootNode(self, r), 1);
  }
}

void RoamTessellator::describe(int node, std::int32_t root, std::uint32_t heap) {
  NodeState& state = states_[node];
  state = NodeState{root, heap, kAtOnce};
  const RoamPatch& roam = patches_[root / 2];
  const TerrainPatch& tp = *roam.patch;
  const int depth = std::bit_width(heap) - 1;
  if (depth >= tp.splitLevels()) return;
  const float error = tp.variance(root % 2, heap);
  if (error <= 0.0f) return;
  const Node& n = nodes_[node];
  const auto row = static_cast<std::uint32_t>(tp.size() + 1);
  const std::uint32_t local = (n.leftEnd + n.rightEnd) / 2 - roam.vertexBase;
  const PatchPoint middle{static_cast<int>(local % row), static_cast<int>(local / row)};
  state.middle =
      glm::vec3(static_cast<float>(tp.x0() + middle.i), static_cast<float>(tp.y0() + middle.j), tp.height(middle)) * settings_.metric;
  // Halve when the error seen from the eye is too large: error × factor > distance − reach, where
  // the reach (half the hypotenuse) is how much nearer the eye the triangle comes than its middle.
  state.allowed = error * errorFactor_ + reach_[static_cast<std::size_t>(depth)];
}

bool RoamTessellator::wants(int node, double& margin) const {
  const NodeState& state = states_[node];
  if (state.allowed < 0.0f || !patches_[state.root / 2].refine) {
    margin = kNever;
    return false;
  }
  const float distance = glm::length(state.middle - eye_);
  margin = std::fabs(static_cast<double>(state.allowed) - static_cast<double>(distance));
  return state.allowed > distance;
}

void RoamTessellator::visit(int node) {
  if (states_[node].stableUntil > travel_) return;
  double margin = 0.0;
  const bool halve = wants(node, margin);
  double stable = travel_ + margin;
  if (!halve) {
    // Merged where it may be; halves a neighbour holds are tried again once that neighbour's
    // decision may have changed.
    double retry = kNever;
    if (!collapse(node, retry)) stable = std::min(stable, retry);
  } else if (!split(node)) {
    stable = kAtOnce;  // the budget: tried again next time
  } else {
    const int child = nodes_[node].leftChild;
    visit(child);
    visit(child + 1);
    stable = std::min({stable, states_[child].stableUntil, states_[child + 1].stableUntil});
  }
  states_[node].stableUntil = stable;
}

bool RoamTessellator::split(int node) {
  if (nodes_[node].leftChild >= 0) return true;
  int base = nodes_[node].base;
  if (base >= 0 && nodes_[base].base != node) {
    // The neighbour across the hypotenuse is coarser: halve it first, which leaves one of its
    // halves as this triangle's partner.
    if (!split(base)) return false;
    base = nodes_[node].base;
    if (base < 0 || nodes_[base].base != node) return false;
  }
  const std::size_t halvings = base >= 0 ? 2 : 1;
  const std::size_t freeNodes = nodes_.size() - used_ + 2 * freePairs_.size();
  if (2 * halvings > freeNodes || leaves_ + halvings > maxLeaves_) {
    budgetReached_ = true;
    return false;
  }
  halve(node);
  if (base >= 0) {
    halve(base);
    const int a = nodes_[node].leftChild;
    const int b = nodes_[base].leftChild;
    // The halves meet along the common hypotenuse: each left half faces the other's right half.
    nodes_[a].right = b + 1;
    nodes_[a + 1].left = b;
    nodes_[b].right = a + 1;
    nodes_[b + 1].left = a;
  }
  return true;
}

void RoamTessellator::halve(int node) {
  int l;
  if (!freePairs_.empty()) {
    l = freePairs_.back();
    freePairs_.pop_back();
  } else {
    l = static_cast<int>(used_);
    used_ += 2;
  }
  ++leaves_;
  Node& n = nodes_[node];
  n.leftChild = l;
  const std::uint32_t middle = (n.leftEnd + n.rightEnd) / 2;
  nodes_[l] = Node{-1, n.left, l + 1, -1, middle, n.apex, n.leftEnd, node};
  nodes_[l + 1] = Node{-1, n.right, -1, l, middle, n.rightEnd, n.apex, node};
  const NodeState& state = states_[node];
  describe(l, state.root, 2 * state.heap);
  describe(l + 1, state.root, 2 * state.heap + 1);
  if (n.left >= 0) replaceNeighbour(n.left, node, l);
  if (n.right >= 0) replaceNeighbour(n.right, node, l + 1);
  // Halves made for a neighbour's sake are looked at in the next visit.
  unsettle(node);
}

bool RoamTessellator::collapse(int node, double& retry) {
  const int child = nodes_[node].leftChild;
  if (child < 0) return true;
  const bool leftLeaf = collapse(child, retry);
  const bool rightLeaf = collapse(child + 1, retry);
  if (!leftLeaf || !rightLeaf) return false;
  // A diamond merges whole: the partner across the hypotenuse must want to merge too and have
  // leaves for halves. Its own subtree is left to its own visit.
  const int base = nodes_[node].base;
  if (base >= 0) {
    const int partnerChild = nodes_[base].leftChild;
    if (partnerChild < 0 || nodes_[partnerChild].leftChild >= 0 || nodes_[partnerChild + 1].leftChild >= 0) {
      retry = kAtOnce;
      return false;
    }
    double margin = 0.0;
    if (wants(base, margin)) {
      retry = std::min(retry, travel_ + margin);
      return false;
    }
    merge(base);
  }
  merge(node);
  return true;
}

void RoamTessellator::merge(int node) {
  Node& n = nodes_[node];
  const int l = n.leftChild;
  // The halves' outer neighbours face the whole triangle again.
  n.left = nodes_[l].base;
  n.right = nodes_[l + 1].base;
  if (n.left >= 0) replaceNeighbour(n.left, l, node);
  if (n.right >= 0) replaceNeighbour(n.right, l + 1, node);
  n.leftChild = -1;
  nodes_[l].parent = kFree;
  nodes_[l + 1].parent = kFree;
  freePairs_.push_back(l);
  --leaves_;
  unsettle(node);
}

void RoamTessellator::replaceNeighbour(int node, int from, int to) {
  Node& n = nodes_[node];
  if (n.base == from) {
    n.base = to;
  } else if (n.left == from) {
    n.left = to;
  } else if (n.right == from) {
    n.right = to;
  }
}

void RoamTessellator::unsettle(int node) {
  // A node already due has every node above it due too, or is being visited, which settles the
  // nodes above it from their halves when it is done.
  for (int n = node; n >= 0 && states_[n].stableUntil != kAtOnce; n = nodes_[n].parent) states_[n].stableUntil = kAtOnce;
}

void RoamTessellator::emitIndices() {
  // Which patches are drawn, by the vertex buffer slot their corners lie in: a leaf is told by its
  // apex alone, without its state.
  std::uint32_t perPatch = 1;
  if (!patches_.empty()) perPatch = static_cast<std::uint32_t>((patches_.front().patch->size() + 1) * (patches_.front().patch->size() + 1));
  drawnSlots_.clear();
  for (const RoamPatch& p : patches_) {
    const std::size_t slot = p.vertexBase / perPatch;
    if (slot >= drawnSlots_.size()) drawnSlots_.resize(slot + 1, 0);
    drawnSlots_[slot] = p.visible ? 1 : 0;
  }
  indices_.resize(3 * leaves_);
  std::uint32_t* out = indices_.data();
  for (std::size_t n = 0; n < used_; ++n) {
    const Node& node = nodes_[n];
    if (node.leftChild >= 0 || node.parent == kFree || !drawnSlots_[node.apex / perPatch]) continue;
    // apex → left → right turns clockwise seen from above.
    out[0] = node.apex;
    out[1] = node.rightEnd;
    out[2] = node.leftEnd;
    out += 3;
  }
  indices_.resize(static_cast<std::size_t>(out - indices_.data()));
}

}  // namespace velmara::scene
