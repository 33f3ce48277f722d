#pragma once
// UpdateNet: where the trawl is drawn each update pass. By the net option the position comes from
// the wire out (the virtual net), from the terrain match, or from a net-monitoring sensor; the
// net is coloured by how good the estimate is, kept above the bed, its doors and cables placed,
// its position published (the logging program's block for the positions the chart works out,
// the net-point setter of the tracks) and its heads-up lines written. Also the net-depth label
// and the Matchnet search area. Owned by the net control; main thread only.

#include "app/scene/NetScene.h"
#include "link/VesselRecord.h"
#include "net/NetPosition.h"
#include "net/NetSetup.h"
#include "net/TerrainMatching.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velmara {

class TCameraControl;
class TChartTerrain;
class TFrameLoop;
class TNetFrm;
class TSceneView;
class TUserMessages;
class TfrmNetInfo;
struct TMainControls;

struct TNetUpdateContext {
  TMainScene& scene;
  TSceneView& view;
  const TMainControls& controls;
  TChartTerrain& terrain;
  TFrameLoop& frames;
  TCameraControl& cameras;
  QWidget& window;
  const TUserMessages& messages;
  TNetSceneState& netScene;
};

// What the net control holds that the update reads.
struct TNetUpdateInputs {
  const TNetState& State;
  const TNetSetup& Setup;
  bool NetOut = false;
  TNetFrm* Dialog = nullptr;    // null until "Net Details" first opened
  TfrmNetInfo* Info = nullptr;  // the trawl window when open
  bool JustApplied = false;     // right after the net was applied: the virtual net takes the net heading
};

class TNetUpdate {
public:
  explicit TNetUpdate(const TNetUpdateContext& context);

  void UpdateNet(const TNetUpdateInputs& inputs);
  // hudNetDepth 16 pixels above the net's place on the screen.
  void PlaceNetDepthLabel();
  // The Matchnet search area, drawn or hidden.
  void DrawSearchArea(bool shown, double netDepth);
  // The net was taken in: the terrain match starts again and the sensor-failure message may come again.
  void Reset();
  // The colour on every material of the net.
  void ApplyColour(TNetColour colour);

  // The net's published depth (metres) and position; nothing before a net was placed.
  double NetDepth() const { return netDepth_; }
  const std::optional<GeoPoint>& NetPosition() const { return netPosition_; }
  const TNetSensorRecord& Reading() const { return reading_; }
  TNetColour Colour() const { return colour_; }
  int MatchStatus() const { return matchStatus_; }
  // For the state line: position, match status, colour, shown, height above the bed (metres).
  std::string StateText() const;

  // The tracks' setter of the net point (latitude, longitude, depth in metres); may be empty.
  std::function<void(double lat, double lon, float depth)> NetPoint;
  // The wire out was corrected to reach the net's depth: the wire-out text follows.
  std::function<void()> WireOutCorrected;

private:
  // Step by step as the skipper's net option has it; false when the sensor path could not run.
  bool SensorPath(const TNetUpdateInputs& inputs, bool& stale);
  void VirtualPath(const TNetUpdateInputs& inputs);
  void Resting(bool shown);
  // Doors, the bed clamp and the cables, for the update's latitude factor.
  void PlaceRig(const TNetSetup& setup, double factor);
  void Publish(bool writeBack);
  void SetLines(bool clear, bool noReading);
  void ShowCodEndSphere(const TNetSetup& setup, double factor);

  double SceneHeight(double metres) const;
  double SceneLength(double metres) const;
  glm::vec3 MercatorToScene(const MercatorPoint& point) const;
  MercatorPoint SceneToMercator(const glm::vec3& point) const;
  GeoPoint SceneToGeo(const glm::vec3& point) const;
  double BedHeightAt(const glm::vec3& point) const;  // scene units
  TTowDirection NetDirection() const;
  void TurnNet(double heading);
  bool FollowBoat() const;
  double BoatFactor() const;

  TNetUpdateContext context_;
  TTerrainMatching matching_;
  TMatchColours colours_;
  TNetSensorRecord reading_{};
  TNetColour colour_ = TNetColour::Normal;
  int matchStatus_ = 0;
  double rememberedDistance_ = 25.0;
  double netDepth_ = 0;
  std::optional<GeoPoint> netPosition_;
  bool failureShown_ = false;
};

}  // namespace velmara
