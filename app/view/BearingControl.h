#pragma once
// The bearing tool of the main window: `btnBearing` arms it, a left click on the terrain puts a
// point there, and range and bearing from the boat (or the net) to the point are shown beside it
// with a line back to the origin, kept up to date on the frame loop's tick until the tool is
// hidden (a click on its arrow, line or text, or a point beyond the loaded map). Given the scene,
// the view, the controls and the terrain by reference; main thread only.

#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

class QAction;
class QMenu;
class QMouseEvent;
class QPointF;
class QWidget;

namespace velmara {

class TChartTerrain;
class TKVTTransparentButton;
class TMainScene;
class TSceneView;
struct TMainControls;

struct TBearingHooks {
  std::function<bool()> NetOut;  // "Bearing From Net" is offered only while the net is out
  // The marks' placement mode: bearing (true) or off; whether it is bearing now.
  std::function<void(bool)> SetBearingMode;
  std::function<bool()> BearingMode;
};

class TBearingControl {
public:
  TBearingControl(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, QWidget& window);
  ~TBearingControl();
  TBearingControl(const TBearingControl&) = delete;
  TBearingControl& operator=(const TBearingControl&) = delete;

  TBearingHooks Hooks;

  void btnBearingClick();
  void actBearingBoatExecute();
  void actBearingNetExecute();
  void ppmBearingPopup();
  // The view's mouse press, before the marks and the cameras see it: true when the tool took it
  // (a point placed, or the shown tool hidden by a click on it).
  bool MouseDown(QMouseEvent* event);
  // Puts the point at a terrain point and shows the tool.
  void Place(const glm::vec3& terrainPoint);
  // Range, bearing, line and text again (the frame loop's tick, a move of the chart, a unit change).
  void Refresh();
  void Hide();

  bool Armed() const;
  bool Shown() const;
  // The shown text with its line break as "|" and blanks as "_", or "-", for the window port.
  std::string StateText() const;

private:
  void Arm(bool on);
  // The terrain point under a view position (pixels from the top-left), if any.
  std::optional<glm::vec3> TerrainPointAt(const QPointF& at) const;
  bool HitsTool(const QPointF& at) const;
  // Latitude and longitude of a scene point on the loaded grid.
  struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
  };
  LatLon PositionOf(const glm::vec3& scenePoint) const;

  TMainScene& scene_;
  TSceneView& view_;
  TChartTerrain& terrain_;
  TKVTTransparentButton* btnBearing_ = nullptr;
  QMenu* ppmBearing_ = nullptr;
  QAction* actBearingBoat_ = nullptr;
  QAction* actBearingNet_ = nullptr;
  bool armed_ = false;
  bool fromNet_ = false;
  QObject links_;
};

}  // namespace velmara
