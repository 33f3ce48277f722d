/*
 * Turns text command lines into writes on three shared-memory blocks, and reads back the chart's
 * side of the mark and line blocks. Command parses one line and checks its slot against the
 * block's limits. It then hands a lambda to Write, which runs it on the mapped record while
 * holding that block's mutex, and it sets the plotter-changed flag where the command touched marks
 * or lines. TakeChartObjects polls the same blocks for the system-changed flag, formats every
 * filled system slot as a text line and clears the flag, so each change of the chart's objects is
 * reported once.
 */
#include "tools/plotter-sim/PlotterSim.h"

#include "link/ShipDataX.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace velmara::plottersim {
namespace {

// Six fixed decimal places, so 174.32416666 prints as "174.324167".
std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// "LAT,LON"
bool ParseNode(const std::string& word, TPlotterLineNode& node) {
  // Splits at the first comma: "-41.2,174.3" gives Lat -41.2 and Lng 174.3. A word without a
  // comma, or a half that std::stod rejects (it throws invalid_argument or out_of_range), makes
  // the whole line command fail.
  const auto comma = word.find(',');
  if (comma == std::string::npos) return false;
  try {
    node.Lat = std::stod(word.substr(0, comma));
    node.Lng = std::stod(word.substr(comma + 1));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// Each block is opened with its descriptor's name and size, and replaceExisting goes to all three;
// a throw from any one of them ends construction.
PlotterSim::PlotterSim(bool replaceExisting)
    : data_(PlotterDataBlock.name, PlotterDataBlock.size, replaceExisting),
      marks_(PlotterMarksBlock.name, PlotterMarksBlock.size, replaceExisting),
      lines_(PlotterLinesBlock.name, PlotterLinesBlock.size, replaceExisting) {}

// Runs change on the block's bytes viewed as Record while that block's mutex is held. When lock
// gives anything but Obtained within 5000 (in the platform's units), change is not run and the
// caller is not told, so the command still returns an empty result.
template <typename Record, typename Change>
void PlotterSim::Write(platform::SharedBlockOwner& block, Change change) {
  if (block.mutex().lock(5000) != platform::LockResult::Obtained) return;
  change(*reinterpret_cast<Record*>(block.data()));
  block.mutex().unlock();
}

std::string PlotterSim::Command(const std::string& line, const std::function<void(int64_t, int64_t)>& sendCursor) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  // A blank line yields an empty result, which the caller treats as success.
  if (verb.empty()) return {};
  int slot = 0;
  if (verb == "mark") {
    TPlotterMarkSlot mark{};
    int symbol = 0;
    std::string name;
    // Symbol is read into an int and narrowed below, because streaming straight into uint8_t would
    // take one character rather than a number. Any unreadable field, or a slot outside
    // 1..PlotterSlots, gives the usage text with nothing written.
    if (!(in >> slot >> mark.Lat >> mark.Lng >> symbol >> mark.Colour) || slot < 1 || slot > TPlotterMarks::PlotterSlots)
      return "usage: mark SLOT LAT LON SYMBOL COLOUR NAME";
    // NAME is the rest of the line with leading blanks skipped, so it may hold spaces; it is
    // copied, cut to the field's size, into the zero-filled mark.
    std::getline(in >> std::ws, name);
    mark.Symbol = static_cast<uint8_t>(symbol);
    std::memcpy(mark.Name, name.data(), std::min(name.size(), sizeof mark.Name));
    Write<TPlotterMarks>(marks_, [&](TPlotterMarks& block) {
      // Slots count from 1 on the command line, so "mark 3 …" fills Plotter[2]; PlotterChanged
      // tells the chart that the plotter's half was rewritten.
      block.Plotter[slot - 1] = mark;
      block.PlotterChanged = 1;
    });
    return {};
  }
  if (verb == "clear-mark") {
    if (!(in >> slot) || slot < 1 || slot > TPlotterMarks::PlotterSlots) return "usage: clear-mark SLOT";
    Write<TPlotterMarks>(marks_, [&](TPlotterMarks& block) {
      // Clearing writes a value-initialised slot and sets the same flag as a mark.
      block.Plotter[slot - 1] = TPlotterMarkSlot{};
      block.PlotterChanged = 1;
    });
    return {};
  }
  if (verb == "line") {
    int32_t colour = 0;
    if (!(in >> slot >> colour) || slot < 1 || slot > TPlotterLines::PlotterSlots) return "usage: line SLOT COLOUR LAT,LON ...";
    std::vector<TPlotterLineNode> nodes;
    for (std::string word; in >> word;) {
      TPlotterLineNode node{};
      // Every word is parsed before anything is written, so one bad node leaves the slot as it
      // was.
      if (!ParseNode(word, node)) return "not a node: " + word;
      nodes.push_back(node);
    }
    // The count is checked only after parsing, against the slot's node capacity.
    if (nodes.size() > TPlotterLineSlot::Nodes) return "at most 100 nodes";
    Write<TPlotterLines>(lines_, [&](TPlotterLines& block) {
      TPlotterLineSlot& target = block.Plotter[slot - 1];
      target.InUse = 1;
      target.Colour = colour;
      // Every node entry is written, and those past the new list are zeroed, so a shorter line
      // leaves no nodes from the one it replaced.
      for (int i = 0; i < TPlotterLineSlot::Nodes; ++i) target.Node[i] = i < static_cast<int>(nodes.size()) ? nodes[i] : TPlotterLineNode{};
      block.PlotterChanged = 1;
    });
    return {};
  }
  if (verb == "clear-line") {
    if (!(in >> slot) || slot < 1 || slot > TPlotterLines::PlotterSlots) return "usage: clear-line SLOT";
    Write<TPlotterLines>(lines_, [&](TPlotterLines& block) {
      TPlotterLineSlot& target = block.Plotter[slot - 1];
      // Colour is left as it was; InUse 0 and the zeroed nodes mark the slot empty.
      target.InUse = 0;
      for (TPlotterLineNode& node : target.Node) node = {};
      block.PlotterChanged = 1;
    });
    return {};
  }
  if (verb == "view") {
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!(in >> lat1 >> lon1 >> lat2 >> lon2)) return "usage: view LAT LON LAT LON";
    // The view corners go to the data block, and no changed flag is set.
    Write<TPlotterData>(data_, [&](TPlotterData& block) {
      block.Lat1 = lat1;
      block.Lng1 = lon1;
      block.Lat2 = lat2;
      block.Lng2 = lon2;
    });
    return {};
  }
  if (verb == "cursor") {
    double lat = 0, lon = 0;
    if (!(in >> lat >> lon)) return "usage: cursor LAT LON";
    // EncodeCursor packs the position into the two message parameters; cursor-off sends 0, 0
    // instead.
    const TCursorParams params = EncodeCursor(lat, lon);
    sendCursor(params.wParam, params.lParam);
    return {};
  }
  if (verb == "cursor-off") {
    sendCursor(0, 0);
    return {};
  }
  return "unknown command: " + verb;
}

std::vector<std::string> PlotterSim::TakeChartObjects() {
  std::vector<std::string> out;
  bool changed = false;
  Write<TPlotterMarks>(marks_, [&](TPlotterMarks& block) {
    // Only a flag of exactly 1 counts; otherwise this block is left untouched and adds no lines.
    if (block.SystemChanged != 1) return;
    changed = true;
    for (int i = 0; i < TPlotterMarks::SystemSlots; ++i) {
      const TPlotterMarkSlot& s = block.System[i];
      // Slots for which ReadMarkSlot gives nothing are skipped, and the rest are numbered from 1
      // like the command slots. An empty name prints as "-" so the line keeps its field count.
      if (const std::optional<TPlotterMark> mark = ReadMarkSlot(s))
        out.push_back("chart-mark " + std::to_string(i + 1) + " " + Degrees(mark->Lat) + " " + Degrees(mark->Lng) + " " +
                      std::to_string(mark->Symbol) + " " + std::to_string(mark->Colour) + " " + (mark->Name.empty() ? "-" : mark->Name) + " " +
                      std::to_string(static_cast<int>(mark->Depth)));
    }
    // The flag is cleared under the same lock, so a change the chart makes later sets it again and
    // is reported on the next call.
    block.SystemChanged = 0;
  });
  Write<TPlotterLines>(lines_, [&](TPlotterLines& block) {
    if (block.SystemChanged != 1) return;
    changed = true;
    for (int i = 0; i < TPlotterLines::SystemSlots; ++i)
      if (const std::optional<TPlotterLine> line = ReadLineSlot(block.System[i]))
        out.push_back("chart-line " + std::to_string(i + 1) + " " + std::to_string(line->Colour) + " " + std::to_string(line->Nodes.size()) + " " +
                      Degrees(line->Nodes.front().first) + "," + Degrees(line->Nodes.front().second) + " " + Degrees(line->Nodes.back().first) +
                      "," + Degrees(line->Nodes.back().second));
    block.SystemChanged = 0;
  });
  // chart-done closes a batch only when either block had changed, so a poll with no change returns
  // an empty list.
  if (changed) out.push_back("chart-done");
  return out;
}

}  // namespace velmara::plottersim
