#pragma once
// The main window's long-lived parts, one holder for all of them. They are declared in the order
// they depend on each other and built in that order; they go in the reverse order by themselves,
// the parts that call others before those others, the terrain (whose loading thread must finish
// before the renderer that draws its tiles goes) last. The connections the holder makes go with
// it before any part does.

#include "app/logic/BoatRescale.h"
#include "app/view/BearingControl.h"
#include "app/scene/NetScene.h"
#include "app/view/BoatControls.h"
#include "app/view/CameraControl.h"
#include "app/view/ChartSource.h"
#include "app/view/ChartTerrain.h"
#include "app/view/DemoScenes.h"
#include "app/view/DepthUnits.h"
#include "app/view/FrameLoop.h"
#include "app/view/LakeControl.h"
#include "app/view/MarkEditing.h"
#include "app/view/NetControl.h"
#include "app/view/PaletteEditor.h"
#include "app/view/PaletteToolbar.h"
#include "app/view/PlotterLink.h"
#include "app/view/PositionEntry.h"
#include "app/view/ScreenCapture.h"
#include "app/view/StatusLamps.h"
#include "app/view/TerrainCommands.h"
#include "app/view/TerrainLook.h"
#include "app/view/TrackLines.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QMainWindow;

namespace velmara {

class TGraphicsTest;
class TImageList;
class TMarkDatabase;
class TSceneView;
class TUserMessages;

// What the parts are given by the window that holds them.
struct TChartWindow {
  TMainScene& scene;
  TSceneView& view;
  const TMainControls& controls;
  QMainWindow& window;
  const TImageList& lightImages;
  const TImageList& darkImages;
  TGraphicsTest& test;
  const TUserMessages& messages;
  TMarkDatabase& database;  // outlives the parts
};

class TChartParts {
public:
  // Starts the terrain and builds every part on it, connected to each other and to the controls.
  explicit TChartParts(const TChartWindow& window);
  ~TChartParts();
  TChartParts(const TChartParts&) = delete;
  TChartParts& operator=(const TChartParts&) = delete;

  // The first showing: the lamps and the one-second timer start, and the track recorder.
  void Shown();
  // One frame: nothing while the terrain loads or a resolution change or range apply runs.
  bool Frame(double deltaTime);
  // Closing: no timer runs on, a recording ends.
  void Stop();
  // The hooks of the parts that lead to a part that exists but were left empty, by name: each
  // would do nothing and say nothing. Empty once the set-up is complete. The hooks that lead to
  // parts not built yet (the net's estimate,
  // the contour processing) may stay empty and are not listed.
  std::vector<std::string> UnsetHooks() const;

  TBoatRescale Rescale;
  // The lake state: sea level at start. Everything that measures from the water surface reads it.
  TWaterLevel Lake;
  std::unique_ptr<TChartTerrain> Terrain;
  std::unique_ptr<TChartSource> ChartSource;
  std::unique_ptr<TPaletteToolbar> Palette;
  std::unique_ptr<TPaletteEditorOpener> PaletteEditor;
  TNetSceneState Net;
  std::unique_ptr<TBoatControls> Boat;
  std::unique_ptr<TFrameLoop> Frames;
  std::unique_ptr<TTerrainLook> Look;
  std::unique_ptr<TTerrainCommands> TerrainCommands;
  std::unique_ptr<TStatusLamps> StatusLamps;
  std::unique_ptr<TScreenCapture> Capture;
  std::unique_ptr<TCameraControl> Cameras;
  std::unique_ptr<TPositionEntry> Position;
  std::unique_ptr<TDepthUnits> Units;
  std::unique_ptr<TDemoScenes> Demos;
  std::unique_ptr<TMarkEditing> Marks;
  std::unique_ptr<TBearingControl> Bearing;
  std::unique_ptr<TNetControl> Trawl;
  std::unique_ptr<TLakeControl> Lakes;
  std::unique_ptr<TTrackLines> Tracks;
  std::unique_ptr<TPlotterLink> Plotter;

private:
  void StartTerrain();
  void BuildPalette();
  void BuildScene();
  void BuildLookAndCommands();
  void BuildNavigation();
  void BuildMarks();
  void BuildTrawl();
  void BuildLakes();
  void BuildTracks();
  void BuildPlotter();
  // A settings profile's day or night colours and shading level on the terrain.
  void ApplyProfileLook(bool night, int shadingIndex);
  // The mode and sea-state texts and the check boxes in the colours of the panel scheme.
  void ColourStatusTexts();
  // The boat, the sky anchor and the sea plane at the start point, on the sea surface.
  void PlaceBoatAtStart();
  void tmrOneSecTimer();

  TChartWindow window_;
  QTimer tmrOneSec_;
  int seconds_ = 0;
  // The context of every connection the holder makes: declared last, so they go first.
  QObject links_;
};

}  // namespace velmara
