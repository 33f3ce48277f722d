/*
 * Creates, shows, finds, updates and removes the 3-D objects for marks, lines and tracks, and
 * keeps them in step with the mark table and the stored data. Each shown record owns one
 * TMarkObject in objects_, which holds the record's fields and a reference to its scene object.
 * Destroying an entry takes its object out of the scene, so erasing from objects_ is how anything
 * is hidden. New marks and lines are placed on the picked terrain point and saved, and only then
 * appended to objects_ and the table. Stored ones are rebuilt from latitude, longitude and depth
 * by ShowAllMarks and ShowAllLines, which mark the table as rebuilding while they work.
 */
#include "marks/uMarksLines.h"

#include "marks/SaveMark.h"
#include "marks/TrackDrawing.h"
#include "scene/material/Colour.h"
#include "scene/objects/Cone.h"
#include "scene/objects/Cube.h"
#include "scene/objects/Line.h"
#include "scene/objects/Pipe.h"
#include "scene/objects/Sphere.h"
#include "scene/objects/Sprite.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <unordered_map>

namespace velmara {
namespace {

const scene::Colour kOrange(1.0f, 0.5f, 0.0f, 1.0f);
// Segments of a line are cut into points this many scene units apart; shorter than kShortSegment
// they give only their end.
constexpr float kNodeStep = 8.0f;
// For example, a 20-unit segment gets points at 8 and 16 plus its end at 20, an 8.5-unit segment
// gets only its end, and a 9-unit segment gets 8 and its end at 9.
constexpr float kShortSegment = 9.0f;

// -1 stands for no colour and is drawn white.
scene::Colour MarkColour(int32_t colour) { return scene::colourFromBgr(colour == -1 ? 0xFFFFFFu : static_cast<std::uint32_t>(colour)); }
// The rgb parts are scaled to a quarter with full alpha; used as emission, this makes solids glow
// faintly in their own colour.
scene::Colour Quarter(const scene::Colour& colour) { return scene::Colour(glm::vec3(colour) * 0.25f, 1.0f); }

bool IsSprite(int32_t markType) { return markType == mtFish || markType == mtDangerSign; }

// Days since 30 Dec 1899, local wall-clock time to the millisecond.
double NowDays() {
  // Milliseconds since the Unix epoch plus the local offset from UTC give local seconds. Dividing
  // by 86400 gives days, and adding 25569 moves the count's start from 1 Jan 1970 back to 30 Dec
  // 1899.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  return (ms / 1000.0 + static_cast<double>(local.tm_gmtoff)) / 86400.0 + 25569.0;
}

// Only x and z count: this is the distance across the chart, ignoring height.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

std::string TickName(const char* prefix) {
  // The clock starts at the first call, so each name is the prefix followed by the milliseconds
  // since then.
  static const auto start = std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return prefix + std::to_string(ms);
}

TMarkObject::TMarkObject(const TMarkRecord& rec, scene::SceneObject& object) : object_(object.ref()) { Assign(rec); }

TMarkObject::~TMarkObject() {
  // Removes the scene object from its parent when both still exist, so dropping an entry also
  // takes its object out of the scene.
  if (scene::SceneObject* object = object_.get(); object && object->parent()) object->parent()->removeChild(*object);
}

// Record and Assign copy the same eleven fields in opposite directions.
TMarkRecord TMarkObject::Record() const {
  TMarkRecord rec;
  rec.Key = Key;
  rec.Lat = Lat;
  rec.Lng = Lng;
  rec.Group = Group;
  rec.Height = Height;
  rec.MarkType = MarkType;
  rec.Colour = Colour;
  rec.Date = Date;
  rec.Desc = Desc;
  rec.OnPlotter = OnPlotter;
  rec.Locked = Locked;
  return rec;
}

void TMarkObject::Assign(const TMarkRecord& rec) {
  Key = rec.Key;
  Lat = rec.Lat;
  Lng = rec.Lng;
  Locked = rec.Locked;
  Desc = rec.Desc;
  Height = rec.Height;
  MarkType = rec.MarkType;
  Date = rec.Date;
  Colour = rec.Colour;
  Group = rec.Group;
  OnPlotter = rec.OnPlotter;
}

TMarksLines::TMarksLines(const TMarkScene& scene, const TMarkTerrain& terrain, TS3DDataModule& dataModule, TMarkTable& table,
                         TLineNodeTable& nodes, const TMarkDisplay& display, const TWaterLevel& water, MessageSink showMessage)
    : scene_(scene),
      terrain_(terrain),
      dataModule_(dataModule),
      table_(table),
      nodes_(nodes),
      display_(display),
      water_(water),
      showMessage_(std::move(showMessage)) {}

TMarksLines::~TMarksLines() = default;

// Scene height to metres: divided by VerticalScale and by the display's height scale, then
// multiplied by 128. MetresToScene below is its exact inverse.
double TMarksLines::SceneToMetres(float y) const { return static_cast<double>(y) / VerticalScale * 128.0 / display_.HeightScale(); }

float TMarksLines::MetresToScene(double metres) const {
  return static_cast<float>(display_.HeightScale() * metres / 128.0 * VerticalScale);
}

void TMarksLines::Fail(const char* operation, const std::string& message) const {
  showMessage_(std::string("Error in ") + operation + ". Error = " + message);
}

// Builds the record for a new object at a scene point: latitude and longitude come from the
// terrain, type, plot and colour from the current choices, and the record is unlocked. Key is not
// set here.
TMarkRecord TMarksLines::NewRecord(const glm::vec3& at, double date) const {
  TMarkRecord rec;
  const TMarkPosition position = terrain_.Position(at);
  rec.Lat = position.Lat;
  rec.Lng = position.Lng;
  // Stored as positive metres downwards: a scene height that converts to -35.4 m rounds to -35 and
  // is stored as 35.
  rec.Height = -static_cast<int32_t>(std::nearbyint(SceneToMetres(at.y)));
  rec.MarkType = CurrentType;
  rec.Group = CurrentPlot;
  rec.Colour = CurrentColour;
  rec.Date = date;
  rec.Locked = 0;
  return rec;
}

// A dashed orange vertical line running 2000 scene units down from the object, made unpickable so
// that picking ignores it.
void AddPlumbLine(scene::SceneObject& object) {
  auto& line = object.emplaceChild<scene::Line>();
  line.setAntialiased(true);
  line.setColour(kOrange);
  line.setPattern(0xCCCC);
  line.setWidth(3.0f);
  line.addNode({0.0f, 0.0f, 0.0f});
  line.addNode({0.0f, -2000.0f, 0.0f});
  line.setMarkerColour(kOrange);
  line.setNodesVisible(false);
  line.setPickable(false);
}

// Fish sprites are tinted with the record's colour, while danger signs stay white. A stored object
// gets a dimmer ambient (0.1) than a new one (0.2). Sphere and cone types are built as such and
// every other type as a cube, each solid glowing at a quarter of its colour.
scene::SceneObject& TMarksLines::MakeMarkObject(int32_t markType, int32_t colour, bool stored) {
  const scene::Colour c = MarkColour(colour);
  auto sprite = [&](const scene::Sprite& from, const scene::Colour& tint) -> scene::SceneObject& {
    auto& s = scene_.Marks.emplaceChild<scene::Sprite>();
    // The sprite copies the template's material and size, then has its colours overridden.
    s.material() = from.material();
    s.setSize(from.width(), from.height());
    s.material().diffuse = tint;
    s.material().emission = tint;
    s.material().ambient = stored ? scene::Colour(0.1f, 0.1f, 0.1f, 1.0f) : scene::Colour(0.2f, 0.2f, 0.2f, 1.0f);
    s.setVisible(true);
    return s;
  };
  auto solid = [&](scene::MaterialObject& s) -> scene::SceneObject& {
    s.material().diffuse = c;
    s.material().emission = Quarter(c);
    return s;
  };
  switch (markType) {
    case mtFish: return sprite(scene_.Fish, c);
    case mtDangerSign: return sprite(scene_.Danger, scene::Colour(1.0f));
    case mtSphere: return solid(scene_.Marks.emplaceChild<scene::Sphere>());
    case mtCone: return solid(scene_.Marks.emplaceChild<scene::Cone>());
    default: return solid(scene_.Marks.emplaceChild<scene::Cube>());
  }
}

bool TMarksLines::CreateMark(int x, int y, TMarkRecord& rec, const glm::vec3& point, bool useGiven) {
  // Any edit in progress ends first, even when nothing is picked.
  EditMode = emIdle;
  // The date is taken before picking, so it is the time of the click.
  const double date = NowDays();
  try {
    const std::optional<glm::vec3> picked = useGiven ? std::optional<glm::vec3>(point) : PickTerrain(x, y);
    if (!picked) return false;
    const glm::vec3 p = *picked;
    // Depth of the bed below the water surface, metres (positive down).
    const double bedDepth = water_.Altitude() - SceneToMetres(p.y);
    float offset = MetresToScene(display_.MarkHeight);
    // In up to 20 m of water the mark floats 10 m (inshore) or 20 m above the bed. In deeper water
    // it floats MarkHeight above the bed, unless that would lift it past the surface, in which
    // case it sits at the surface: a MarkHeight of 50 over 35 m of water gives 35.
    if (bedDepth <= 20.0)
      offset = MetresToScene(display_.InshoreMode ? 10.0 : 20.0);
    else if (display_.MarkHeight > bedDepth)
      offset = MetresToScene(bedDepth);
    // On dry land the mark sits one scene unit above the ground instead.
    const bool dry = SceneToMetres(p.y) > water_.Altitude();
    scene::SceneObject& object = MakeMarkObject(CurrentType, CurrentColour, false);
    object.setPosition({p.x, dry ? p.y + 1.0f : p.y + offset, p.z});
    object.setScale(display_.MarkScale);
    AddPlumbLine(object);
    // The record is taken from the placed object, so its depth is the mark's, not the bed's.
    rec = NewRecord(object.position(), date);
    // The entry is made before saving, so that on failure its destructor takes the new object out
    // of the scene.
    auto entry = std::make_unique<TMarkObject>(rec, object);
    rec.Key = SaveMark(rec, false);
    if (rec.Key < 0) {
      // Nothing stored: the mark goes again, so no entry without a row stays behind.
      return false;
    }
    // The key is known only after saving; the entry, the object's tag and the table all receive
    // it.
    entry->Key = rec.Key;
    object.setTag(rec.Key);
    object.setName(TickName("mk"));
    objects_.push_back(std::move(entry));
    table_.Append(rec);
    lastCreated_ = object.ref();
    return true;
  } catch (const std::exception& e) {
    Fail("CreateMark", e.what());
    return false;
  }
}

scene::Pipe* TMarksLines::CreateLine(int x, int y, TMarkRecord& rec) {
  EditMode = emIdle;
  const double date = NowDays();
  try {
    const std::optional<glm::vec3> picked = PickTerrain(x, y);
    if (!picked) return nullptr;
    // Extending starts as soon as a point is picked, and every failure below puts the mode back to
    // idle.
    EditMode = emExtendLine;
    const glm::vec3 p = *picked;
    float offset = MetresToScene(display_.LineHeight);
    // Where the water is less than 50 m deep and LineHeight exceeds 50 m, the line is lowered to 5
    // m (inshore) or 20 m above the bed.
    if (SceneToMetres(p.y) - water_.Altitude() > -50.0 && display_.LineHeight > 50)
      offset = MetresToScene(display_.InshoreMode ? 5.0 : 20.0);
    auto& pipe = scene_.Lines.emplaceChild<scene::Pipe>();
    const scene::Colour c = MarkColour(CurrentColour);
    pipe.material().diffuse = c;
    pipe.material().emission = Quarter(c);
    pipe.setPosition({p.x, p.y + offset, p.z});
    // PipeRadius is in tenths of a scene unit, so 15 gives 1.5.
    pipe.setRadius(static_cast<float>(display_.PipeRadius) / 10.0f);
    // The first node is the pipe's own position; later nodes are relative to it.
    pipe.addNode({0.0f, 0.0f, 0.0f});
    AddPlumbLine(pipe);
    rec = NewRecord(pipe.position(), date);
    rec.MarkType = mtLine;
    auto entry = std::make_unique<TMarkObject>(rec, pipe);
    rec.Key = SaveMark(rec, false);
    if (rec.Key < 0) {
      EditMode = emIdle;
      return nullptr;
    }
    entry->Key = rec.Key;
    pipe.setTag(rec.Key);
    pipe.setName(TickName("mk"));
    objects_.push_back(std::move(entry));
    table_.Append(rec);
    lastCreated_ = pipe.ref();
    // No node has been added yet; AddPipeNode sets this once a node is stored.
    NodeAdded = false;
    return &pipe;
  } catch (const std::exception& e) {
    EditMode = emIdle;
    Fail("CreateLine", e.what());
    return nullptr;
  }
}

// end is relative to the pipe's origin. The stretch from the last node to end is cut every
// kNodeStep of horizontal distance when it is at least kShortSegment long. Each point, end
// included, is laid aboveBed above the bed beneath it, so the pipe follows the terrain. Where no
// bed is found, a point keeps its own height.
void TMarksLines::ExtendPipe(scene::Pipe& pipe, const glm::vec3& end, float aboveBed) {
  const glm::vec3 from = pipe.nodes().back().position;
  const float length = HorizontalDistance(from, end);
  std::vector<glm::vec3> points;
  if (length >= kShortSegment)
    for (float along = kNodeStep; along < length; along += kNodeStep) points.push_back(from + (end - from) * (along / length));
  points.push_back(end);
  const glm::vec3 origin = pipe.position();
  for (glm::vec3 point : points) {
    const glm::vec3 absolute = origin + point;
    const std::optional<float> bed = terrain_.BedHeight(absolute);
    point.y = (bed ? *bed : absolute.y - aboveBed) + aboveBed - origin.y;
    pipe.addNode(point);
  }
}

bool TMarksLines::AddPipeNode(int32_t key, int x, int y) {
  try {
    // Entry also sets SelectedIndex to this line, or to -1 when there is none.
    TMarkObject* entry = Entry(key);
    auto* pipe = entry ? dynamic_cast<scene::Pipe*>(entry->SceneObject()) : nullptr;
    // Thrown for a missing or non-pipe entry, then turned into lastError_ by the catch below.
    if (!pipe) throw std::runtime_error("no line is being drawn");
    const std::optional<glm::vec3> picked = PickTerrain(x, y);
    if (!picked) {
      lastError_ = std::string(kAddPipeNodeError) + "nothing hit";
      return false;
    }
    const glm::vec3 p = *picked;
    float offset = MetresToScene(display_.LineHeight);
    // Same depth rule as in CreateLine: water under 50 m with LineHeight over 50 gives 5 m or 20
    // m.
    if (water_.Altitude() - SceneToMetres(p.y) < 50.0 && display_.LineHeight > 50)
      offset = MetresToScene(display_.InshoreMode ? 5.0 : 20.0);
    const glm::vec3 end(p.x, p.y + offset, p.z);
    // The stored position is that of the picked end, not of the points added in between.
    const TMarkPosition position = terrain_.Position(end);
    // The node count is taken before extending, so a failed store can cut back exactly the points
    // just added.
    const std::size_t before = pipe->nodeCount();
    ExtendPipe(*pipe, end - pipe->position(), offset);
    if (!dataModule_.InsertLineNode(key, position.Lat, position.Lng)) {
      // A node that is not stored would be gone after a restart: the line stays as it was.
      std::vector<scene::Pipe::Node> kept(pipe->nodes().begin(), pipe->nodes().begin() + static_cast<std::ptrdiff_t>(before));
      pipe->setNodes(std::move(kept));
      lastError_ = std::string(kAddPipeNodeError) + dataModule_.LastError();
      return false;
    }
    NodeAdded = true;
    // Added to the in-memory node table only after the store has succeeded.
    nodes_.Append(key, position.Lat, position.Lng);
    return true;
  } catch (const std::exception& e) {
    lastError_ = std::string(kAddPipeNodeError) + e.what();
    return false;
  }
}

void TMarksLines::ShowMark(const TMarkRecord& rec) {
  // Lines and tracks have their own builders; any other record must be a known mark type above
  // zero, or nothing is shown.
  if (rec.MarkType == mtLine) return ShowPipe(rec);
  if (rec.MarkType == mtBoatTrack || rec.MarkType == mtNetTrack) return ShowTrackline(rec);
  if (rec.MarkType <= 0 || !IsMarkType(rec.MarkType)) return;
  try {
    scene::SceneObject& object = MakeMarkObject(rec.MarkType, rec.Colour, true);
    glm::vec3 at = terrain_.ScenePoint(rec.Lat, rec.Lng);
    // Height is positive downwards, hence the minus.
    at.y = -MetresToScene(rec.Height);
    // Below the bed it would not be seen: shown above it, the stored depth kept.
    if (const std::optional<float> bed = terrain_.BedHeight(at); bed && std::nearbyint(SceneToMetres(at.y)) < SceneToMetres(*bed))
      at.y = *bed + MetresToScene(IsSprite(rec.MarkType) ? 30.0 : 15.0);
    object.setPosition(at);
    object.setScale(display_.MarkScale);
    AddPlumbLine(object);
    object.setTag(rec.Key);
    object.setName(TickName("mk"));
    auto entry = std::make_unique<TMarkObject>(rec, object);
    // OnPlotter comes from the table's slot when there is one, overriding the record's own value.
    if (const TMarkRecord* slot = table_.Find(rec.Key)) entry->OnPlotter = slot->OnPlotter;
    objects_.push_back(std::move(entry));
  } catch (const std::exception& e) {
    Fail("ShowMark", e.what());
  }
}

// Reads only this line's stored nodes; ShowAllLines instead passes nodes read all in one go.
void TMarksLines::ShowPipe(const TMarkRecord& rec) { ShowPipe(rec, dataModule_.ReadLineNodes(rec.Key)); }

void TMarksLines::ShowPipe(const TMarkRecord& rec, const std::vector<TStoredLineNode>& stored) {
  try {
    auto& pipe = scene_.Lines.emplaceChild<scene::Pipe>();
    const scene::Colour c = MarkColour(rec.Colour);
    pipe.material().diffuse = c;
    pipe.material().emission = Quarter(c);
    pipe.setTag(rec.Key);
    glm::vec3 at = terrain_.ScenePoint(rec.Lat, rec.Lng);
    at.y = -MetresToScene(rec.Height);
    const std::optional<float> bed = terrain_.BedHeight(at);
    // A start below the bed is lifted to 30 m above it.
    if (bed && at.y < *bed) at.y = *bed + MetresToScene(30.0);
    pipe.setPosition(at);
    pipe.setRadius(static_cast<float>(display_.PipeRadius) / 10.0f);
    pipe.addNode({0.0f, 0.0f, 0.0f});
    // The start's height above the bed is kept for every following node, so the pipe keeps that
    // height along the bed; without a bed it is 0.
    const float aboveBed = bed ? at.y - *bed : 0.0f;
    for (const TStoredLineNode& node : stored) {
      // Stored points are made relative to the start across the chart only, and ExtendPipe sets
      // each height.
      ExtendPipe(pipe, terrain_.ScenePoint(node.Lat, node.Lng) - glm::vec3(at.x, 0.0f, at.z), aboveBed);
      // Each stored node is also added to the in-memory node table under this key.
      nodes_.Append(rec.Key, node.Lat, node.Lng);
    }
    AddPlumbLine(pipe);
    pipe.setName(TickName("mk"));
    auto entry = std::make_unique<TMarkObject>(rec, pipe);
    if (const TMarkRecord* slot = table_.Find(rec.Key)) entry->OnPlotter = slot->OnPlotter;
    objects_.push_back(std::move(entry));
  } catch (const std::exception& e) {
    Fail("ShowPipe", e.what());
  }
}

void TMarksLines::ShowTrackline(const TMarkRecord& rec) { ShowTrackline(rec, dataModule_.ReadLineNodes(rec.Key)); }

void TMarksLines::ShowTrackline(const TMarkRecord& rec, const std::vector<TStoredLineNode>& stored) {
  try {
    const bool net = rec.MarkType == mtNetTrack;
    const TMetresToScene toScene = [this](double metres) { return MetresToScene(metres); };
    // Tracks lie the line width plus 5 above the bed, and TrackPointHeight fixes each point's
    // height from the terrain, the net flag and the stored depth.
    const double aboveBed = display_.TrackLineWidth + 5.0;
    auto& line = scene_.Lines.emplaceChild<scene::Line>();
    line.setTag(rec.Key);
    line.setAntialiased(true);
    line.setColour(MarkColour(rec.Colour));
    line.setPattern(0xFFFF);
    line.setWidth(static_cast<float>(display_.TrackLineWidth));
    line.setNodesVisible(false);
    glm::vec3 at = terrain_.ScenePoint(rec.Lat, rec.Lng);
    at.y = TrackPointHeight(terrain_, toScene, at, net, rec.Height, aboveBed);
    line.setPosition(at);
    line.addNode({0.0f, 0.0f, 0.0f});
    for (const TStoredLineNode& node : stored) {
      glm::vec3 point = terrain_.ScenePoint(node.Lat, node.Lng);
      point.y = TrackPointHeight(terrain_, toScene, point, net, node.Depth, aboveBed);
      // Nodes are kept relative to the first point.
      line.addNode(point - at);
    }
    line.setName(TickName("trk"));
    auto entry = std::make_unique<TMarkObject>(rec, line);
    if (const TMarkRecord* slot = table_.Find(rec.Key)) entry->OnPlotter = slot->OnPlotter;
    objects_.push_back(std::move(entry));
  } catch (const std::exception& e) {
    Fail("ShowTrackline", e.what());
  }
}

void TMarksLines::RemoveEntries(const std::function<bool(const TMarkObject&)>& which) {
  // Destroying the erased entries removes their objects from the scene, and the selection is
  // cleared because the indices shift.
  std::erase_if(objects_, [&](const std::unique_ptr<TMarkObject>& entry) { return which(*entry); });
  SelectedIndex = -1;
}

void TMarksLines::ShowAllLines() {
  // The table is marked as rebuilding for the whole pass and set back to idle at the end.
  table_.State().store(tsRebuilding);
  RemoveEntries([](const TMarkObject& entry) { return IsLineOrTrack(entry.MarkType); });
  // The node table is emptied because every line shown again adds its nodes back.
  nodes_.Reset();
  // With kNoPlots, lines are only removed and none are shown.
  if (PlotFilter != kNoPlots) {
    std::vector<const TMarkRecord*> lines;
    // Slots are read from 1 up to EndSlot, and only lines and tracks whose plot passes the filter
    // are taken.
    for (std::size_t slot = 1; slot < table_.EndSlot(); ++slot)
      if (IsLineOrTrack(table_[slot].MarkType) && PassesFilter(PlotFilter, table_[slot].Group)) lines.push_back(&table_[slot]);
    // Every line's nodes in one read, not one read per line.
    std::unordered_map<int32_t, std::vector<TStoredLineNode>> stored;
    if (!lines.empty()) stored = dataModule_.ReadAllLineNodes();
    static const std::vector<TStoredLineNode> none;
    for (const TMarkRecord* rec : lines) {
      const auto found = stored.find(rec->Key);
      // A line with no stored nodes is shown as just its start point.
      const std::vector<TStoredLineNode>& nodes = found == stored.end() ? none : found->second;
      if (rec->MarkType == mtLine)
        ShowPipe(*rec, nodes);
      else
        ShowTrackline(*rec, nodes);
    }
  }
  table_.State().store(tsIdle);
}

void TMarksLines::ShowAllMarks() {
  table_.State().store(tsRebuilding);
  RemoveEntries([](const TMarkObject& entry) { return !IsLineOrTrack(entry.MarkType); });
  // Marks follow the same rule as lines: they are removed, then rebuilt from the table unless the
  // filter is kNoPlots.
  if (PlotFilter != kNoPlots)
    for (std::size_t slot = 1; slot < table_.EndSlot(); ++slot) {
      const TMarkRecord& rec = table_[slot];
      if (rec.MarkType > 0 && IsMarkType(rec.MarkType) && PassesFilter(PlotFilter, rec.Group)) ShowMark(rec);
    }
  table_.State().store(tsIdle);
}

bool TMarksLines::RemoveMark(int32_t key, bool confirm) {
  const int32_t index = FindMark(key);
  // Nothing happens without confirm or when no shown entry has the key.
  if (index < 0 || !confirm) return false;
  // The table is told first; then the entry is erased, which removes its scene object.
  table_.MarkDeleted(key);
  objects_.erase(objects_.begin() + index);
  SelectedIndex = -1;
  return true;
}

bool TMarksLines::DeleteMark(int32_t key) {
  TMarkObject* entry = Entry(key);
  if (!entry) return false;
  // The stored record is deleted first; if that fails, the message is shown and the object stays.
  if (!dataModule_.DeleteMark(key, entry->MarkType)) {
    showMessage_(dataModule_.LastError());
    return false;
  }
  return RemoveMark(key, true);
}

// A linear search by key that also makes the found entry the selection, or sets -1 when there is
// none, so Entry, GetMarkRecord and every caller of these change SelectedIndex as well.
int32_t TMarksLines::FindMark(int32_t key) {
  const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const auto& entry) { return entry->Key == key; });
  SelectedIndex = found == objects_.end() ? -1 : static_cast<int32_t>(found - objects_.begin());
  return SelectedIndex;
}

TMarkObject* TMarksLines::Entry(int32_t key) {
  const int32_t index = FindMark(key);
  return index < 0 ? nullptr : objects_[static_cast<std::size_t>(index)].get();
}

TMarkRecord TMarksLines::GetMarkRecord(int32_t key) {
  if (const TMarkObject* entry = Entry(key)) return entry->Record();
  TMarkRecord none;
  // MarkType 0 tells callers that no entry has this key.
  none.MarkType = 0;
  return none;
}

void TMarksLines::UpdateMarkInList(const TMarkRecord& rec) {
  // The shown entry and the table slot each take the record, but only where they exist.
  if (TMarkObject* entry = Entry(rec.Key)) entry->Assign(rec);
  if (TMarkRecord* slot = table_.Find(rec.Key)) {
    const int32_t key = slot->Key;
    *slot = rec;
    // The slot's own key is put back after the copy.
    slot->Key = key;
  }
}

void TMarksLines::SetPlotFilter(int32_t filter) {
  PlotFilter = filter;
  // New marks go to the filtered plot; a filter of zero or below sends them to plot 1.
  CurrentPlot = filter > 0 ? filter : 1;
}

void TMarksLines::RescaleMarks(float factor) {
  // Only mark types are rescaled, to factor times MarkScale; lines and tracks keep their size.
  for (const auto& entry : objects_)
    if (IsMarkType(entry->MarkType))
      if (scene::SceneObject* object = entry->SceneObject()) object->setScale(factor * display_.MarkScale);
}

int32_t TMarksLines::SaveMark(TMarkRecord& rec, bool exists) {
  // Saving an existing record ends any edit in progress.
  if (exists) EditMode = emIdle;
  const int32_t result = velmara::SaveMark(dataModule_, table_, rec, exists);
  // On success, an existing record's entry takes the saved fields; a negative result shows the
  // save error followed by the data module's last error.
  if (exists && result >= 0)
    if (TMarkObject* entry = Entry(rec.Key)) entry->Assign(rec);
  if (result < 0) showMessage_(kSaveMarkError + dataModule_.LastError());
  return result;
}

}  // namespace velmara
