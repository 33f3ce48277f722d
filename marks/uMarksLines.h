#pragma once
// The mark manager: turns the mark table's records into objects of the 3D scene (fish and danger
// sprites, spheres, cones, cubes, and pipes for lines), one TMarkObject per object shown; places
// new marks and lines at points of the terrain; rebuilds everything when the plot filter or the
// terrain changes; and holds the placing state (edit mode, current type, colour and plot) that
// the mouse handling of the view drives.
//
// It is given the scene's mark and line groups with the two sprite templates, the terrain, the
// data module, the program's tables, the display settings and the water level by reference, and
// the window's message box. Main thread only. Scene objects are owned by their group; an entry
// removes its object when it goes, and never touches an object the scene already freed.

#include "marks/DataModule.h"
#include "marks/MarkDisplay.h"
#include "marks/MarkTable.h"
#include "marks/MarkTerrain.h"
#include "scene/graph/ObjectRef.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

namespace scene {
class Pipe;
class SceneObject;
class Sprite;
}  // namespace scene

// Where the marks and lines go in the scene, and the sprites the fish and danger signs copy.
struct TMarkScene {
  scene::SceneObject& Marks;     // MarksCube
  scene::SceneObject& Lines;     // LinesCube
  const scene::Sprite& Fish;     // Sprite1
  const scene::Sprite& Danger;   // SpriteDanger
};

// The orange dotted line from a mark down through the bed, as a child of the mark.
void AddPlumbLine(scene::SceneObject& mark);

// One mark, line or track shown; owns its scene object (removed from the scene with the entry).
class TMarkObject {
public:
  TMarkObject(const TMarkRecord& rec, scene::SceneObject& object);
  ~TMarkObject();
  TMarkObject(const TMarkObject&) = delete;
  TMarkObject& operator=(const TMarkObject&) = delete;

  int32_t Key = -1;
  double Lat = 0.0, Lng = 0.0;
  int32_t Locked = 0;
  std::string Desc;
  int32_t Height = 0;  // the stored depth, metres below the reference level
  int32_t MarkType = 0;
  double Date = 0.0;
  int32_t Colour = -1;
  int32_t Group = 1;
  uint8_t OnPlotter = 0;

  // The scene object, or null once the scene freed it.
  scene::SceneObject* SceneObject() const { return object_.get(); }
  TMarkRecord Record() const;
  void Assign(const TMarkRecord& rec);

private:
  scene::ObjectRef object_;
};

// Edit modes of the placing state.
enum TEditMode : int32_t { emIdle = 0, emPlaceMark = 1, emMoved = 2, emStartLine = 3, emExtendLine = 4, emBearing = 5 };

// Plot filter values beside a plot key.
inline constexpr int32_t kAllPlots = -2, kNoPlots = -1;

inline constexpr const char* kAddPipeNodeError = "Unexpected error occured in AddPipeNode. Error=";

class TMarksLines {
public:
  using MessageSink = std::function<void(const std::string&)>;

  TMarksLines(const TMarkScene& scene, const TMarkTerrain& terrain, TS3DDataModule& dataModule, TMarkTable& table,
              TLineNodeTable& nodes, const TMarkDisplay& display, const TWaterLevel& water, MessageSink showMessage);
  ~TMarksLines();
  TMarksLines(const TMarksLines&) = delete;
  TMarksLines& operator=(const TMarksLines&) = delete;

  // Placing state.
  int32_t SelectedIndex = -1;
  int32_t EditMode = emIdle;
  int32_t CurrentType = 1;
  float VerticalScale = 1.0f;  // the terrain renderer's vertical scale
  int32_t PlotFilter = 1;
  int32_t CurrentPlot = 1;
  int32_t CurrentColour = 0xFFFFFF;
  bool NodeAdded = false;
  // The object made by the last CreateMark or CreateLine.
  scene::SceneObject* LastCreated() const { return lastCreated_.get(); }
  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.Count()); }
  // The text of the last AddPipeNode failure.
  const std::string& LastError() const { return lastError_; }

  // Metres above the reference level of a scene height, and back.
  double SceneToMetres(float y) const;
  float MetresToScene(double metres) const;

  std::optional<glm::vec3> PickTerrain(int x, int y) const { return terrain_.Pick(x, y); }

  // A new mark of CurrentType at the terrain point under the pixel (or at `point`), saved and
  // appended to the table; `rec` receives it. False when nothing was hit or it could not be made
  // or stored (a mark that could not be stored is removed again after the message).
  bool CreateMark(int x, int y, TMarkRecord& rec, const glm::vec3& point = {}, bool useGiven = false);
  // The start of a new line at the terrain point under the pixel, saved; EditMode becomes 4. The
  // pipe, or null (nothing hit, or not stored).
  scene::Pipe* CreateLine(int x, int y, TMarkRecord& rec);
  // Extends the line `key` to the terrain point under the pixel, keeping its height above the bed;
  // the new node is stored. False (LastError() says why) when nothing was hit or it failed.
  bool AddPipeNode(int32_t key, int x, int y);

  // Scene objects of stored records: marks, lines and tracks.
  void ShowMark(const TMarkRecord& rec);
  void ShowPipe(const TMarkRecord& rec);
  // A stored boat or net track: a line through its stored nodes, named "trk…".
  void ShowTrackline(const TMarkRecord& rec);
  void ShowAllLines();
  void ShowAllMarks();

  // Removes the entry and its object and flags the table entry deleted; false for an unknown key
  // or without `confirm`.
  bool RemoveMark(int32_t key, bool confirm);
  // Deletes the stored row (and a line's nodes) first, then removes the entry; when the row
  // cannot be deleted, says so and keeps everything.
  bool DeleteMark(int32_t key);
  int32_t FindMark(int32_t key);
  TMarkObject* Entry(int32_t key);
  // A copy of the entry; MarkType 0 when there is none.
  TMarkRecord GetMarkRecord(int32_t key);
  // Copies the record's fields into the entry and into the table slot with its key.
  void UpdateMarkInList(const TMarkRecord& rec);
  void SetPlotFilter(int32_t filter);
  // Marks sized with the view: factor × MarkScale.
  void RescaleMarks(float factor);
  // The one place marks and lines reach the database: an update (EditMode 0, the entry and the
  // table follow) or an insert; a failure is shown as "SaveMark Error -" + the database's text.
  int32_t SaveMark(TMarkRecord& rec, bool exists);

  const std::vector<std::unique_ptr<TMarkObject>>& Objects() const { return objects_; }
  // Whether a filter shows a plot.
  static bool PassesFilter(int32_t filter, int32_t group) { return filter == kAllPlots || (filter > 0 && group == filter); }

private:
  scene::SceneObject& MakeMarkObject(int32_t markType, int32_t colour, bool stored);
  void ShowPipe(const TMarkRecord& rec, const std::vector<TStoredLineNode>& stored);
  void ShowTrackline(const TMarkRecord& rec, const std::vector<TStoredLineNode>& stored);
  // Nodes of a pipe from its last node to a scene point `end` (relative to the pipe), each at the
  // bed plus `aboveBed`.
  void ExtendPipe(scene::Pipe& pipe, const glm::vec3& end, float aboveBed);
  // Removes the entries matching `which` and their objects.
  void RemoveEntries(const std::function<bool(const TMarkObject&)>& which);
  TMarkRecord NewRecord(const glm::vec3& at, double date) const;
  void Fail(const char* operation, const std::string& message) const;

  TMarkScene scene_;
  const TMarkTerrain& terrain_;
  TS3DDataModule& dataModule_;
  TMarkTable& table_;
  TLineNodeTable& nodes_;
  const TMarkDisplay& display_;
  const TWaterLevel& water_;
  MessageSink showMessage_;
  std::vector<std::unique_ptr<TMarkObject>> objects_;
  scene::ObjectRef lastCreated_;
  std::string lastError_;
};

// "mk" or "trk" followed by the milliseconds since the program started: the names marks and
// tracks are told apart by.
std::string TickName(const char* prefix);

}  // namespace velmara
