/*
 * Fills the chart's system slots of the plotter's mark and line blocks from the mark table. Each
 * call clears the slots' positions, then copies the entries flagged for the plotter in table order
 * until the slots run out, counting the rest as left out. It sets SystemChanged only after every
 * slot write. With clearOnly, only the clearing and the flag happen.
 */
#include "marks/PlotterWrite.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace velmara {
namespace {

struct TPlotterLook {
  uint8_t symbol;
  int32_t colour;  // -1: the mark's own
  const char* name;
};

// What the plotter is told of each kind of mark; nothing but position and depth for the others.
std::optional<TPlotterLook> LookOf(int32_t markType) {
  switch (markType) {
    case mtFish: return TPlotterLook{254, 0xFF0000, "PFish"};
    case mtDangerSign: return TPlotterLook{87, 0, "PDanger"};
    case mtSphere: return TPlotterLook{99, -1, "PSphere"};
    case mtCone: return TPlotterLook{99, -1, "PCone"};
    case mtCube: return TPlotterLook{99, -1, "PCube"};
    default: return std::nullopt;
  }
}

}  // namespace

TPlotterWriteResult WritePlotterMarks(TPlotterMarks& block, const TMarkTable& marks, bool clearOnly) {
  for (TPlotterMarkSlot& slot : block.System) {
    slot.Lat = 0.0;
    slot.Lng = 0.0;
    slot.Depth = 0.0f;
  }
  TPlotterWriteResult result;
  // Starts at table index 1 and stops before EndSlot; clearOnly ends the loop before its first
  // step.
  for (std::size_t i = 1; !clearOnly && i < marks.EndSlot(); ++i) {
    const TMarkRecord& entry = marks[i];
    if (entry.MarkType < 1 || entry.MarkType > 10 || !entry.OnPlotter) continue;
    // Further flagged entries are still walked, so leftOut counts all of them.
    if (result.written == TPlotterMarks::SystemSlots) {
      ++result.leftOut;
      continue;
    }
    TPlotterMarkSlot& slot = block.System[result.written++];
    slot.Lat = entry.Lat;
    slot.Lng = entry.Lng;
    slot.Depth = static_cast<float>(entry.Height);
    if (const std::optional<TPlotterLook> look = LookOf(entry.MarkType)) {
      slot.Symbol = look->symbol;
      slot.Colour = look->colour < 0 ? entry.Colour : look->colour;
      // Zero-padded to the field's 11 bytes.
      char name[sizeof slot.Name] = {};
      // At most the field's size is copied, so an 11-byte name fills it with no terminating zero;
      // "PFish" fills 5 bytes and leaves 6 zeros.
      std::memcpy(name, look->name, std::min(std::strlen(look->name), sizeof name));
      std::memcpy(slot.Name, name, sizeof name);
    }
  }
  block.SystemChanged = 1;
  return result;
}

TPlotterWriteResult WritePlotterLines(TPlotterLines& block, const TMarkTable& marks, const TLineNodeTable& nodes, bool clearOnly) {
  for (TPlotterLineSlot& slot : block.System)
    for (TPlotterLineNode& node : slot.Node) {
      node.Lat = 0.0;
      node.Lng = 0.0;
    }
  TPlotterWriteResult result;
  if (!clearOnly) {
    // The nodes of each line in table order, gathered once.
    std::unordered_map<int32_t, std::vector<const TLineNode*>> byLine;
    // Pointers into the node table, valid only while that table is not changed during this call.
    for (const TLineNode& node : nodes.Nodes()) byLine[node.Key].push_back(&node);
    for (std::size_t i = 1; i < marks.EndSlot(); ++i) {
      const TMarkRecord& entry = marks[i];
      if (!IsLineOrTrack(entry.MarkType) || !entry.OnPlotter) continue;
      if (result.written == TPlotterLines::SystemSlots) {
        ++result.leftOut;
        continue;
      }
      TPlotterLineSlot& slot = block.System[result.written++];
      slot.InUse = 1;
      slot.Colour = entry.Colour;
      slot.Node[0].Lat = entry.Lat;
      slot.Node[0].Lng = entry.Lng;
      // A line with no nodes gets an empty list here, so its slot holds only node 0.
      const std::vector<const TLineNode*>& own = byLine[entry.Key];
      // Node 0 holds the entry's own position, so at most Nodes - 1 of the line's nodes fit; any
      // further nodes are dropped.
      const std::size_t count = std::min<std::size_t>(own.size(), TPlotterLineSlot::Nodes - 1);
      for (std::size_t n = 0; n < count; ++n) {
        slot.Node[n + 1].Lat = own[n]->Lat;
        slot.Node[n + 1].Lng = own[n]->Lng;
      }
    }
  }
  block.SystemChanged = 1;
  return result;
}

}  // namespace velmara
