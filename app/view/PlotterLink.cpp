/*
 * Ties the 3D chart to an external chart plotter, through plotter blocks reached via TShipData and
 * through window messages sent to the plotter's window class. The settings loaded in the
 * constructor gate every path: LinkLevel and SharedMemoryOn decide whether marks and lines are
 * written or read, and CursorExchange decides whether cursors pass both ways. Reading compares the
 * plotter's slots with kept copies, then removes and rebuilds only the changed scene objects. It
 * tracks them per slot in markObjects_ and lineObjects_, so that removal, rescaling, the
 * destructor and StateText find them. Cursor and boat position go out as encoded message
 * parameters, and an incoming cursor places SpriteCursor on the terrain.
 */
#include "app/view/PlotterLink.h"

#include "app/forms/Tavoplotpropar.h"
#include "app/scene/MainScene.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/MarkEditing.h"
#include "app/view/UserMessages.h"
#include "controls/KVTTransBtn.h"
#include "link/ShipDataX.h"
#include "marks/PlotterWrite.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmara {
namespace {

// Key shared by StoredPlotterSettings and StorePlotterHeights, so heights written by one are the
// ones read by the other.
constexpr const char* SetupKey = "\\SOFTWARE\\KVT\\Velmara\\Setup";

// Splits a colour stored as 0x00BBGGRR: red from the low byte, green and blue from the next two,
// each scaled to 0…1, with full alpha; 0x0000FF00 gives (0, 1, 0, 1).
scene::Colour FromPlotterColour(int32_t colour) {
  return scene::Colour((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f, 1.0f);
}

}  // namespace

// Defaults are set first, so a key or value that cannot be read leaves 50 inshore or 200
// otherwise; a stored 5 becomes 10 and 900 becomes 500. Only the two heights come from the
// registry; Kind, LinkLevel and the flags keep their struct defaults.
TPlotterSettings StoredPlotterSettings(bool inshore) {
  TPlotterSettings settings;
  settings.LineHeight = settings.MarkHeight = inshore ? 50 : 200;
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(SetupKey)) {
    if (const std::optional<int> line = registry.ReadInteger("PlotterLineHeight")) settings.LineHeight = std::clamp(*line, 10, 500);
    if (const std::optional<int> mark = registry.ReadInteger("PlotterMarkHeight")) settings.MarkHeight = std::clamp(*mark, 10, 500);
  }
  return settings;
}

// Opens the key with creation allowed; if that fails nothing is written and the caller is not
// told.
void StorePlotterHeights(const TPlotterSettings& settings) {
  platform::TRegistry registry;
  if (!registry.OpenKey(SetupKey, true)) return;
  registry.WriteInteger("PlotterLineHeight", settings.LineHeight);
  registry.WriteInteger("PlotterMarkHeight", settings.MarkHeight);
}

TPlotterLink::TPlotterLink(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, QWidget& window,
                           const TUserMessages& messages, TShipData& ship, TMarkEditing& marks)
    : scene_(scene), view_(view), terrain_(terrain), window_(window), messages_(messages), ship_(ship), marks_(marks) {
  // Settings are filled here, before the menu text below reads Kind.
  Settings = StoredPlotterSettings(terrain.Inshore());
  if (auto* button = controls.Get<TKVTTransparentButton>("btnPlotter")) {
    button->setEnabled(true);
    button->setToolTip("Goto Plotter");
    // Connections use the member links_ as context, so Qt drops them when this object is destroyed
    // and the lambdas never run with a dangling this.
    QObject::connect(button, &TKVTTransparentButton::OnClick, &links_, [this] { btnPlotterClick(); });
  }
  if (QAction* setup = controls.Action("mnuPlotterSetup")) {
    setup->setEnabled(true);
    setup->setText(Settings.Kind == 0 || Settings.Kind == 2 ? "Keelplot Setup..." : "Plotter Setup...");
    QObject::connect(setup, &QAction::triggered, &links_, [this] { mnuPlotterSetupClick(); });
  }
}

// Detaches every plotter mark and line this link put into the scene; RemoveObject passes over
// slots that are already empty.
TPlotterLink::~TPlotterLink() {
  for (auto* objects : {&markObjects_, &lineObjects_})
    for (int slot = 0; slot < static_cast<int>(objects->size()); ++slot) RemoveObject(*objects, slot);
}

// The write runs inside WithPlotterMarks, which hands over the block; a false return means the
// block was not had, and nothing is reported. Any positive leftOut shows the full message once.
void TPlotterLink::WritePlotterMarks(bool clearOnly) {
  if (!Writing()) return;
  TPlotterWriteResult result;
  if (!ship_.WithPlotterMarks([&](TPlotterMarks& block) { result = velmara::WritePlotterMarks(block, MarkTable(), clearOnly); })) return;
  if (result.leftOut > 0) messages_.Show(std::string(PlotterMarksFullMessage));
}

// Same as WritePlotterMarks, except that lines also pass the line node table to the write routine.
void TPlotterLink::WritePlotterLines(bool clearOnly) {
  if (!Writing()) return;
  TPlotterWriteResult result;
  if (!ship_.WithPlotterLines([&](TPlotterLines& block) { result = velmara::WritePlotterLines(block, MarkTable(), LineNodeTable(), clearOnly); }))
    return;
  if (result.leftOut > 0) messages_.Show(std::string(PlotterLinesFullMessage));
}

// Detaches the slot's object from its parent and nulls the slot; an empty slot, or an object
// without a parent, is only nulled. The slot must lie within the vector, because the index is not
// checked.
void TPlotterLink::RemoveObject(std::vector<scene::SceneObject*>& objects, int slot) {
  scene::SceneObject*& object = objects[static_cast<std::size_t>(slot)];
  if (object && object->parent()) object->parent()->removeChild(*object);
  object = nullptr;
}

void TPlotterLink::ReadPlotterObjects(bool force) {
  // Reading needs LinkLevel 2 or more and shared memory on; LinkLevel 1 only writes.
  if (Settings.LinkLevel <= 1 || !Settings.SharedMemoryOn) return;
  // Heights are read from a finished load; while one runs the plotter's changes wait for it.
  if (!terrain_.HasSource() || terrain_.Source().State() != THeightLoadState::GridReady) return;
  // Changes are gathered into these locals, so the scene work at the end runs with neither block
  // held.
  std::vector<std::pair<int, TPlotterMark>> marks;
  std::vector<std::pair<int, TPlotterLine>> lines;
  std::vector<int> marksGone, linesGone;
  // The blocks are held only while their slots are compared and copied; the scene is built after.
  ship_.WithPlotterMarks([&](TPlotterMarks& block) {
    // An unforced read skips a block whose PlotterChanged flag is clear; each read clears the
    // flag, so the same change is not shown twice.
    if (!force && !block.PlotterChanged) return;
    // Compare works against markCopies_ and yields the slots that were emptied and the slots to
    // show; the predicate counts a slot as holding a mark only when ReadMarkSlot decodes it.
    const auto changes = markCopies_.Compare(block.Plotter, force, [](const TPlotterMarkSlot& s) { return ReadMarkSlot(s).has_value(); });
    marksGone = changes.removed;
    for (const int slot : changes.shown) marks.emplace_back(slot, *ReadMarkSlot(block.Plotter[slot]));
    block.PlotterChanged = 0;
  });
  ship_.WithPlotterLines([&](TPlotterLines& block) {
    if (!force && !block.PlotterChanged) return;
    const auto changes = lineCopies_.Compare(block.Plotter, force, [](const TPlotterLineSlot& s) { return ReadLineSlot(s).has_value(); });
    linesGone = changes.removed;
    for (const int slot : changes.shown) lines.emplace_back(slot, *ReadLineSlot(block.Plotter[slot]));
    block.PlotterChanged = 0;
  });
  // Removals go first, then each shown slot is rebuilt; ShowMark and ShowLine also clear their own
  // slot, so a changed slot is replaced rather than doubled.
  for (const int slot : marksGone) RemoveObject(markObjects_, slot);
  for (const int slot : linesGone) RemoveObject(lineObjects_, slot);
  for (const auto& [slot, mark] : marks) ShowMark(slot, mark);
  for (const auto& [slot, line] : lines) ShowLine(slot, line);
}

// Places the mark at its lat/lon, at the bed height plus MarkHeight converted to scene units.
// Where BedHeight has no value the slot stays empty, because the old object was already removed.
void TPlotterLink::ShowMark(int slot, const TPlotterMark& mark) {
  RemoveObject(markObjects_, slot);
  const TMarkTerrain& terrain = marks_.MarkTerrain();
  glm::vec3 at = terrain.ScenePoint(mark.Lat, mark.Lng);
  const std::optional<float> bed = terrain.BedHeight(at);
  if (!bed) return;  // off the loaded map
  at.y = *bed + marks_.Marks().MetresToScene(Settings.MarkHeight);
  // Takes the current view factor when the hook exists, so a new mark matches marks that were
  // already rescaled.
  if (Hooks.ViewFactor) viewFactor_ = Hooks.ViewFactor();
  // Size and material are copied from MarkDummy; only the picture differs: the symbol picture for
  // Kind 2, the character picture otherwise.
  const scene::Sprite& from = *scene_.MarkDummy;
  auto& sprite = scene_.MarksCube->emplaceChild<scene::Sprite>("plotterMark" + std::to_string(slot + 1));
  sprite.material() = from.material();
  sprite.setSize(from.width(), from.height());
  sprite.material().texture.image = std::make_shared<const scene::Image>(Settings.Kind == 2 ? PlotterSymbolPicture(mark.Symbol, mark.Colour)
                                                                                            : PlotterCharacterPicture(mark.Symbol, mark.Colour));
  sprite.setPosition(at);
  // Name and tag use slot + 1, so slot 0 becomes "plotterMark1" with tag 1.
  sprite.setTag(slot + 1);
  // Twice the view factor, the same rule RescalePlotterMarks applies.
  sprite.setScale(viewFactor_ * 2.0f);
  sprite.setVisible(true);
  AddPlumbLine(sprite);
  markObjects_[static_cast<std::size_t>(slot)] = &sprite;
  // Every new object gets the next serial, so StateText can tell a rebuilt mark from one left in
  // place.
  markSerials_[static_cast<std::size_t>(slot)] = ++serial_;
}

void TPlotterLink::ShowLine(int slot, const TPlotterLine& line) {
  RemoveObject(lineObjects_, slot);
  const TMarkTerrain& terrain = marks_.MarkTerrain();
  auto& drawn = scene_.LinesCube->emplaceChild<scene::Line>("plotterLine" + std::to_string(slot + 1));
  drawn.setAntialiased(true);
  drawn.setNodesVisible(false);
  drawn.setColour(FromPlotterColour(line.Colour));
  drawn.setWidth(2.0f);
  drawn.setTag(slot + 1);
  // Every node sits LineHeight metres, in scene units, above the bed at that node.
  const float above = marks_.Marks().MetresToScene(Settings.LineHeight);
  // A node every two grid cells along each leg, each at its own height above the bed.
  const float step = 2.0f * scene_.TerrainRenderer1->scale().x;
  // Points off the loaded map are dropped, so the line passes over them instead of ending there.
  auto add = [&](glm::vec3 p) {
    if (const std::optional<float> bed = terrain.BedHeight(p)) drawn.addNode({p.x, *bed + above, p.z});
  };
  for (std::size_t i = 0; i < line.Nodes.size(); ++i) {
    const glm::vec3 b = terrain.ScenePoint(line.Nodes[i].first, line.Nodes[i].second);
    // The first node is added as it stands; each later leg adds its subdivision points and its
    // end, but not its start, which the previous leg already added.
    if (i == 0) {
      add(b);
      continue;
    }
    const glm::vec3 a = terrain.ScenePoint(line.Nodes[i - 1].first, line.Nodes[i - 1].second);
    // Parts are the leg's horizontal length over step, rounded up, with at least 1: a leg of 5
    // with a step of 2 gives 3 parts, at 1/3, 2/3 and 1. A zero-length leg still adds its end
    // node.
    const int parts = std::max(1, static_cast<int>(std::ceil(glm::length(glm::vec2(b.x - a.x, b.z - a.z)) / step)));
    for (int k = 1; k <= parts; ++k) add(a + (b - a) * (static_cast<float>(k) / parts));
  }
  // Stored even when no node was added, so the slot still refers to the line object and the next
  // removal detaches it.
  lineObjects_[static_cast<std::size_t>(slot)] = &drawn;
}

// Keeps the factor for marks made later without the hook, and sets every shown mark to twice it.
void TPlotterLink::RescalePlotterMarks(float factor) {
  viewFactor_ = factor;
  for (scene::SceneObject* mark : markObjects_)
    if (mark) mark->setScale(factor * 2.0f);
}

// Does nothing unless cursor exchange is on and the plotter's window exists; setting cursorSent_
// arms CheckMouseLeftView.
void TPlotterLink::SendCursorToPlotter(const GeoPoint& point) {
  if (!Settings.CursorExchange) return;
  const std::string plotter = PlotterWindowClass(Settings.Kind);
  if (!platform::FindWindow(plotter)) return;
  const TCursorParams params = EncodeCursor(point.lat, point.lon);
  platform::SendMessage(plotter, {CursorToPlotterMessage, params.wParam, params.lParam});
  cursorSent_ = true;
}

// Acts once per sent cursor. When the mouse is no longer over the view, zero parameters go to the
// plotter and cursorSent_ is cleared. Without a MouseOverView hook the mouse always counts as out.
void TPlotterLink::CheckMouseLeftView() {
  if (!cursorSent_ || (Hooks.MouseOverView && Hooks.MouseOverView())) return;
  cursorSent_ = false;
  const std::string plotter = PlotterWindowClass(Settings.Kind);
  if (platform::FindWindow(plotter)) platform::SendMessage(plotter, {CursorToPlotterMessage, 0, 0});
}

void TPlotterLink::SendPositionToPlotter(const GeoPoint& point) {
  // Skipped at LinkLevel 0 and while the mouse is over the view.
  if (Settings.LinkLevel < 1 || (Hooks.MouseOverView && Hooks.MouseOverView())) return;
  const TCursorParams params = EncodeCursor(point.lat, point.lon);
  // An unchanged encoded position is not sent again. lastPosition_ changes only after a send, so a
  // position skipped while the plotter window was absent is tried again on the next call.
  if (params.wParam == lastPosition_.wParam && params.lParam == lastPosition_.lParam) return;
  const std::string plotter = PlotterWindowClass(Settings.Kind);
  if (!platform::FindWindow(plotter)) return;
  platform::SendMessage(plotter, {CursorToPlotterMessage, params.wParam, params.lParam});
  lastPosition_ = params;
}

void TPlotterLink::CursorFromPlotter(int64_t wParam, int64_t lParam) {
  // cursorGate_ decides from the current time whether this message is taken; a refused one changes
  // nothing, not even the cursor's visibility.
  if (!Settings.CursorExchange || !cursorGate_.Accept(TCursorGate::Clock::now())) return;
  const auto at = DecodeCursor(wParam, lParam);
  // A message that does not decode, a mouse over the view or a missing terrain source hides the
  // cursor sprite instead of placing it.
  if (!at || (Hooks.MouseOverView && Hooks.MouseOverView()) || !terrain_.HasSource()) {
    scene_.SpriteCursor->setVisible(false);
    return;
  }
  PlaceCursorSprite(at->first, at->second);
}

// Points farther from the grid centre than CellSize times GridSize are ignored; for example, a
// cell size of 10 and a grid size of 1000 give 10000.
void TPlotterLink::PlaceCursorSprite(double lat, double lon) {
  TPGSBitmapHDS& source = terrain_.Source();
  const double half = source.GridSize() / 2.0;
  const TLatLon centre = source.GridToLatLon(half, half);
  const double extent = static_cast<double>(terrain_.CellSize()) * source.GridSize();
  if (Range(centre.lat, centre.lon, lat, lon) > extent) return;  // off the loaded map: ignored
  const TMarkTerrain& terrain = marks_.MarkTerrain();
  glm::vec3 at = terrain.ScenePoint(lat, lon);
  const std::optional<float> bed = terrain.BedHeight(at);
  if (!bed) return;
  if (Hooks.ViewFactor) viewFactor_ = Hooks.ViewFactor();
  scene::Sprite& cursor = *scene_.SpriteCursor;
  // Kind 2 takes the "RWNCursor" material, every other kind "TVPCursor".
  cursor.setLibraryMaterial(&scene_.GLMaterialLibrary1, Settings.Kind == 2 ? "RWNCursor" : "TVPCursor");
  // Lifts the sprite above the bed by its height times the scale set below (viewFactor_ × 5),
  // times 2.
  at.y = *bed + viewFactor_ * 5.0f * cursor.height() * 2.0f;
  cursor.setPosition(at);
  cursor.setScale(viewFactor_ * 5.0f);
  cursor.setVisible(true);
}

// Reads the plotter's view centre inside WithPlotterData; no data or no centre does nothing. The
// chart is moved first, then at LinkLevel 2 or more a forced read redraws every plotter object at
// the new place.
void TPlotterLink::btnPlotterClick() {
  std::optional<std::pair<double, double>> centre;
  if (!ship_.WithPlotterData([&](const TPlotterData& data) { centre = PlotterViewCentre(data); }) || !centre) return;
  if (Hooks.MoveChartTo) Hooks.MoveChartTo(centre->first, centre->second);
  if (Settings.LinkLevel > 1) ReadPlotterObjects(true);
}

void TPlotterLink::mnuPlotterSetupClick() {
  // apply takes the heights for this session only and redraws every plotter object with them; the
  // second callback also writes them to the registry, without a redraw.
  const auto apply = [this](TTavoplotproFrm::Heights heights) {
    Settings.LineHeight = heights.Line;
    Settings.MarkHeight = heights.Mark;
    ReadPlotterObjects(true);
  };
  TTavoplotproFrm options(Settings.Kind, {Settings.LineHeight, Settings.MarkHeight}, Program().DepthUnit, apply,
                          [this](TTavoplotproFrm::Heights heights) {
                            Settings.LineHeight = heights.Line;
                            Settings.MarkHeight = heights.Mark;
                            StorePlotterHeights(Settings);
                          },
                          &window_);
  options.exec();
}

// Writes with clearOnly set, so the chart's marks and lines leave the plotter blocks; like any
// write, this is skipped when Writing() is false.
void TPlotterLink::Closing() {
  WritePlotterMarks(true);
  WritePlotterLines(true);
}

std::string TPlotterLink::StateText() const {
  // Counts the occupied slots of one object list.
  const auto count = [](const std::vector<scene::SceneObject*>& objects) {
    return std::to_string(std::count_if(objects.begin(), objects.end(), [](const scene::SceneObject* o) { return o != nullptr; }));
  };
  // Each shown plotter mark as slot:serial, the serial new with every object made.
  std::string ids;
  for (std::size_t slot = 0; slot < markObjects_.size(); ++slot)
    if (markObjects_[slot]) ids += (ids.empty() ? "" : ",") + std::to_string(slot + 1) + ":" + std::to_string(markSerials_[slot]);
  // Marks in slots 0 and 3 with serials 5 and 7 give "plotterMarkIds=1:5,4:7"; with no marks it
  // shows "-".
  return " plotterMarks=" + count(markObjects_) + " plotterLines=" + count(lineObjects_) + " plotterMarkIds=" + (ids.empty() ? "-" : ids) +
         " plotterCursor=" + (scene_.SpriteCursor->visible() ? "1" : "0");
}

}  // namespace velmara
