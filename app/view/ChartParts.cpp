/*
 * Builds every part of the chart in a fixed order and wires them together through hooks, as
 * lambdas that capture this. Each Build step uses parts made by the steps before it, so hooks that
 * may fire before a later part exists test its pointer first. UnsetHooks reports which of the
 * listed hooks are still empty. Once the window is shown, a one-second timer drives rescaling, the
 * net's search area, the chart source and the status lamps. Stop runs before destruction, and the
 * destructor detaches the view's mouse callbacks.
 */
#include "app/view/ChartParts.h"

#include "app/settings/StartupDefaults.h"
#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/MarkDatabase.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "controls/KVTLED.h"
#include "controls/KVTTransBtn.h"
#include "marks/DatabaseSettings.h"
#include "relief/ReliefCatalogue.h"
#include "link/ShipDataX.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QMainWindow>

#include <algorithm>

namespace velmara {
namespace {

// While the terrain waits for its loader, the window keeps answering.
void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

}  // namespace

// Each step needs the one before it: BuildScene uses Terrain, BuildLookAndCommands uses Frames,
// BuildMarks uses Cameras and Units, BuildTracks uses Trawl and Marks, and BuildPlotter uses Marks
// and Frames. Reordering these steps would dereference empty pointers.
TChartParts::TChartParts(const TChartWindow& window) : window_(window) {
  StartTerrain();
  BuildPalette();
  BuildScene();
  BuildLookAndCommands();
  BuildNavigation();
  BuildMarks();
  BuildTrawl();
  BuildLakes();
  BuildTracks();
  BuildPlotter();
}

TChartParts::~TChartParts() {
  // The plotter, the net and the capture are shut down while every part still exists.
  Stop();
  // The view outlives the parts: nothing it calls may lead into them.
  TSceneView& view = window_.view;
  view.OnMouseDown = nullptr;
  view.OnMouseMove = nullptr;
  view.OnMouseUp = nullptr;
  view.OnDblClick = nullptr;
}

void TChartParts::StartTerrain() {
  const TProgramValues& program = Program();
  // Pump lets the event loop run while the terrain waits, and Lake is handed over by reference.
  Terrain = std::make_unique<TChartTerrain>(window_.scene, Pump, Lake);
  // Each error is appended to the error log in the program folder under the tag "terrain".
  Terrain->OnError = [](const std::string& message) { TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(message, "terrain"); };
  // The start position and map resolution depend on inshore mode.
  const TStartupDefaults defaults = StartupDefaults(program.InshoreMode);
  TChartTerrainSettings settings;
  settings.Latitude = defaults.latitude;
  settings.Longitude = defaults.longitude;
  settings.MapResolution = defaults.mapResolutionIndex;
  settings.RasterFile = ProgramFile("data/myIS2nmRaster.dat");
  settings.PaletteFile = ProgramFile("data/pal0.cpt");
  settings.TextureFolder = ProgramFile("data/textures");
  settings.GlobalReliefFile2 = ProgramFile("etopo2.dos");
  settings.GlobalReliefFile1 = ProgramFile("etopo1.bi2");
  settings.Inshore = program.InshoreMode;
  settings.TextureUnits = program.TextureUnitCount;
  // The chart's own heights: the relief catalogue beside the database and the soundings in it.
  TRasterProducerSettings producer;
  producer.Catalogue = DefaultReliefCataloguePath();
  producer.Soundings = StoredDatabaseSettings();
  // The chart source receives the program's raster path before settings.RasterFile is replaced;
  // its own window is kept in the user folder.
  ChartSource = std::make_unique<TChartSource>(window_.controls, *Terrain, producer, settings.RasterFile,
                                               (UserDir() / "data" / "own-window.dat").string(), "TProgressFrm");
  // The chart source chooses the raster and the producer the terrain starts with, so both must be
  // set before StartUp.
  settings.RasterFile = ChartSource->StartRaster();
  settings.ProduceRaster = ChartSource->StartProducer();
  Terrain->StartUp(settings);
  // The hourglass while a reload is waited for.
  Terrain->Source().SetBusyCursor = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  // The boat can be placed only after StartUp, because its start point and the renderer's scale
  // come from the loaded terrain.
  PlaceBoatAtStart();
}

void TChartParts::BuildPalette() {
  TPaletteToolbarContext palette;
  palette.Palettes = ProgramPaletteFolders();
  palette.ProfileFolder = UserDir() / "data";
  // The unit is read at each call, so a later change of unit is seen.
  palette.Unit = [] { return Program().DepthUnit; };
  TPaletteToolbarHooks hooks;
  hooks.ShowMessage = [this](const std::string& text) { window_.messages.Show(text); };
  hooks.FocusView = [this] { window_.view.setFocus(); };
  // Look is made only in BuildLookAndCommands; until then the panel counts as dark.
  hooks.PanelDark = [this] { return Look ? Look->PanelDark() : true; };
  // Frames and Marks do not exist yet when the palette is built, so each hook tests for them
  // first.
  hooks.Pause = [this](bool on) {
    if (Frames) Frames->Pause(on);
  };
  hooks.TerrainChanged = [this] {
    if (Frames) Frames->TerrainChanged();
    if (Marks) Marks->RequestRebuild();
  };
  hooks.RefreshMarks = [this] {
    if (Marks) Marks->RequestRebuild();
  };
  hooks.ApplyLook = [this](bool night, int shadingIndex) { ApplyProfileLook(night, shadingIndex); };
  Palette = std::make_unique<TPaletteToolbar>(window_.controls, *Terrain, window_.scene, palette, hooks);
  PaletteEditor = std::make_unique<TPaletteEditorOpener>(window_.controls, window_.window, *Palette, window_.messages, palette.Palettes);
}

void TChartParts::BuildScene() {
  TMainScene& scene = window_.scene;
  // The net is built once with the set-up's start values and hidden until one is set.
  BuildNetModel(scene, Net, Program().ProgramDir, 0, 0, 0, Terrain->CellSize(), 1.0);
  Net.NetVisible = true;
  ShowNet(scene, Net, false);
  // The net starts 20 units behind the boat along scene Z.
  scene.NetCube->setPosition(scene.BoatCube->position() - glm::vec3(0.0f, 0.0f, 20.0f));
  Boat = std::make_unique<TBoatControls>(scene, window_.view, window_.window, Rescale, window_.messages);
  // The boat's markers start hidden with option 1.
  ShowBoatMarkers(scene, 1, false);
  // Frames is created here, so the hooks set later may use it without a check.
  Frames = std::make_unique<TFrameLoop>(scene, window_.view, window_.controls, *Terrain, window_.test, Rescale);
}

void TChartParts::BuildLookAndCommands() {
  TMainScene& scene = window_.scene;
  const TMainControls& controls = window_.controls;
  const TStartupDefaults defaults = StartupDefaults(Program().InshoreMode);
  Look = std::make_unique<TTerrainLook>(scene, *Terrain, controls, window_.lightImages, window_.darkImages);
  // BoatHeading uses Frames directly, which BuildScene has already made.
  Look->BoatHeading = [this] { return Frames->BoatHeading(); };
  // The sun and moon buttons load the palette again and apply it; the status texts take the scheme.
  Look->OnDayNightChanged = [this] {
    Palette->DayNightChanged();
    ColourStatusTexts();
  };
  // The light turns with the boat only while heading lighting is on.
  Frames->Hooks.HeadingChanged = [this](double heading) {
    if (Look->Light.HeadingLight) Look->SetLightDirection(heading, true);
  };
  TerrainCommands = std::make_unique<TTerrainCommands>(scene, window_.view, controls, *Terrain);
  TerrainCommands->FillMapResolutions(defaults.mapResolutionIndex);
  TerrainCommands->CurrentPosition = [this](double& lat, double& lon) {
    lat = Frames->Latitude();
    lon = Frames->Longitude();
  };
  // The frame loop is paused while a terrain command is busy.
  TerrainCommands->SetBusy = [this](bool busy) { Frames->Pause(busy); };
  TerrainCommands->TerrainReloaded = [this] { Frames->TerrainChanged(); };
  // Both reload paths, the commands and the chart source, tell the frame loop in the same way.
  ChartSource->TerrainReloaded = [this] { Frames->TerrainChanged(); };
  // Position is made only in BuildNavigation, so this hook must not run before that step. It
  // returns the result of accepting the position.
  TerrainCommands->GotoLocation = [this](double lat, double lon) {
    Position->WritePosition({lat, lon});
    return Position->btnAcceptPosClick();
  };
  StatusLamps = std::make_unique<TStatusLamps>(controls, Frames->ShipData(), *scene.hudDisplayInfo, *Look);
  // This is true when the database is connected and its settings do not name a server.
  StatusLamps->EmbeddedDatabaseInUse = [this] {
    const TS3DDataModule& data = window_.database.DataModule();
    return data.Connected() && !NamesServer(data.Settings().Database);
  };
  // The logging program's daily warning: a box that does not stop the chart, and a line in the log.
  Frames->ShipData().OnWarning = [this](const std::string& text) {
    TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(text, "warning");
    window_.messages.ShowWithoutWaiting(text);
  };
  // Every finished load puts the marks and lines on the new heights.
  Frames->Hooks.HeightsChanged = [this] {
    ColourStatusTexts();
    if (Marks) Marks->Rebuild();
    if (Tracks) Tracks->CheckTrackVisibility();
  };
  // A load that ends while "Follow Boat" was ticked at its last click redraws the legend.
  Frames->Hooks.LegendChanged = [this] { Palette->LegendChanged(); };
  // Each status word is shown on the lamps, then the check boxes take their colours again.
  Frames->Hooks.IncomingStatus = [this](std::uint16_t status) {
    StatusLamps->ShowIncomingStatus(status);
    StatusLamps->ColourCheckBoxes();
  };
  // chkFollow is connected again further down. Qt calls connected slots in the order they were
  // connected, so the recolouring runs before FollowBoatClicked.
  if (auto* follow = controls.Get<QCheckBox>("chkFollow"))
    QObject::connect(follow, &QCheckBox::clicked, &links_, [this] { StatusLamps->ColourCheckBoxes(); });
  // The timer starts only in Shown.
  tmrOneSec_.setInterval(1000);
  QObject::connect(&tmrOneSec_, &QTimer::timeout, &links_, [this] { tmrOneSecTimer(); });
  // The window is drawn again while the logger runs (its lamp is lit) and the boat is in it.
  ChartSource->LoggerStoring = [this] {
    const auto* logger = window_.controls.Get<TKVTLED>("ledNautrec");
    // A missing lamp counts as not storing.
    return logger && logger->Status();
  };
  ChartSource->BoatInWindow = [this] {
    const TGridPoint boat = Terrain->Source().LatLonToGrid(Frames->Longitude(), Frames->Latitude());
    const TWindowBounds window = Terrain->Source().Bounds();
    // The grid bounds are inclusive, the same test BedHeight uses for the loaded window.
    return boat.x >= window.Left && boat.x <= window.Right && boat.y >= window.Bottom && boat.y <= window.Top;
  };
  Capture = std::make_unique<TScreenCapture>(window_.view, controls, window_.window, window_.messages);
  // The stored light angle less 180, so that the light angle is the stored one.
  Look->Light.HeadingLight = defaults.headingLighting;
  Look->SetLightAngle(defaults.lightAngle - 180);
  Look->SetContrast(false);
  // The start-up profile was applied before the look existed: its colours and shading now.
  ApplyProfileLook(!Palette->AppliedProfile().dayColours, Palette->AppliedProfile().shadingIndex);
  // Each menu item and check box is enabled only if the controls have it.
  if (QAction* light = controls.Action("mnuLightDirection")) {
    light->setEnabled(true);
    QObject::connect(light, &QAction::triggered, &links_, [this] { Look->ShowLightDialog(&window_.window); });
  }
  if (auto* follow = controls.Get<QCheckBox>("chkFollow")) {
    follow->setEnabled(true);
    QObject::connect(follow, &QCheckBox::clicked, &links_, [this] { Frames->FollowBoatClicked(); });
  }
}

void TChartParts::BuildNavigation() {
  TMainScene& scene = window_.scene;
  TSceneView& view = window_.view;
  const TMainControls& controls = window_.controls;
  // The cameras share Rescale with the boat and the frame loop.
  Cameras = std::make_unique<TCameraControl>(scene, view, controls, *Terrain, window_.window, Rescale);
  // The net's visibility is read at each call, not copied.
  Cameras->Hooks.NetShown = [this] { return Net.NetVisible; };
  Cameras->Hooks.SetBoatHeading = [this](double heading) { Frames->SetBoatHeading(heading); };
  Cameras->Hooks.RequestRecentre = [this] { Frames->RequestUpdate(); };
  // The cursor's depth is read from the water surface.
  Cameras->Hooks.LakeMode = [this] { return Lake.LakeMode; };
  Cameras->Hooks.LakeAltitude = [this] { return Lake.Altitude(); };
  // The defaults are taken once, after the scene and the hooks above.
  Cameras->RegisterDefaults();
  // The position entry needs the cameras, so it is made after them.
  Position = std::make_unique<TPositionEntry>(scene, view, controls, *Terrain, *Cameras, window_.window, window_.messages);
  // After a move the next load takes the automatic range; the frame loop refreshes its read-outs.
  Position->Hooks.RequestLegendUpdate = [this] { Palette->LocationChanged(); };
  Position->Hooks.UpdatePass = [this] { Frames->RequestUpdate(); };
  Position->Hooks.FollowBoatClick = [this] {
    Frames->FollowBoatClicked();
    StatusLamps->ColourCheckBoxes();
  };
  // The unit hooks point at Palette, Frames and StatusLamps, all of which already exist.
  Units = std::make_unique<TDepthUnits>(controls, view);
  // The palette range, the legend and the read-outs follow the unit.
  Units->Hooks.DepthPaletteActive = [this] { return Palette->Kind() == TPaletteKind::pkDepth; };
  Units->Hooks.ApplyPaletteRange = [this] { Palette->minDepthChange(); };
  Units->Hooks.ConvertStoredDepthRange = [this](TDepthUnit from, TDepthUnit to) { Palette->ConvertDepthRange(from, to); };
  Units->Hooks.RequestRecentre = [this] { Frames->RequestUpdate(); };
  Units->Hooks.RefreshTideLine = [this] { StatusLamps->CheckLamps(); };
  Demos = std::make_unique<TDemoScenes>(controls, *Terrain, *Position, window_.messages);
  Demos->DataDir = ProgramFile("data");
  Demos->UsePreparedRaster = [this] { ChartSource->UsePreparedForScene(); };
  // Both helpers enable and connect a control only if it exists; a missing name is passed over.
  // links_ is the context object, so each connection ends when links_ is destroyed.
  auto onClick = [this](const char* name, auto handler) {
    if (auto* button = window_.controls.Get<TKVTTransparentButton>(name)) {
      button->setEnabled(true);
      QObject::connect(button, &TKVTTransparentButton::OnClick, &links_, handler);
    }
  };
  auto onAction = [this](const char* name, auto handler) {
    if (QAction* action = window_.controls.Action(name)) {
      action->setEnabled(true);
      QObject::connect(action, &QAction::triggered, &links_, handler);
    }
  };
  onClick("btnCameras", [this] { Cameras->btnCamerasClick(); });
  onAction("mnuCameraSelector", [this] { Cameras->btnCamerasClick(); });
  onAction("actResetCam", [this] { Cameras->actResetCamExecute(); });
  onClick("btnNorth", [this] { Cameras->btnNorthClick(); });
  onAction("RoamCamera1", [this] { Cameras->RoamCamera1Click(); });
  // The two spheres that mark the boat's camera positions.
  onAction("mnuShowBoatCameras", [this](bool shown) {
    for (scene::Sphere* marker : {window_.scene.GLSphereFB, window_.scene.GLSphereUB}) marker->setVisible(shown);
  });
}

void TChartParts::BuildMarks() {
  TSceneView& view = window_.view;
  // The marks read the panel scheme through Look at each call.
  Marks = std::make_unique<TMarkEditing>(window_.scene, view, window_.controls, window_.window, *Terrain, window_.database, window_.messages,
                                         Rescale, [this] { return Look->PanelDark(); });
  Cameras->Hooks.MarkSelected = [this] { return Marks->MarkGrabbed(); };
  Cameras->Hooks.Placing = [this] { return Marks->Placing(); };
  Bearing = std::make_unique<TBearingControl>(window_.scene, view, window_.controls, *Terrain, window_.window);
  Bearing->Hooks.SetBearingMode = [this](bool on) { Marks->SetBearingMode(on); };
  Bearing->Hooks.BearingMode = [this] { return Marks->BearingMode(); };
  // Trawl is made after the marks, so it is tested; without a net control, the net counts as not
  // out.
  Bearing->Hooks.NetOut = [this] { return Trawl && Trawl->NetOut(); };
  Frames->Hooks.BearingUpdate = [this] {
    Bearing->Refresh();
    Marks->UpdateRangeAndBearing();
  };
  Cameras->Hooks.UpdateBearingTool = [this] { Bearing->Refresh(); };
  Units->Hooks.RefreshBearingTool = [this] { Bearing->Refresh(); };
  // The view's mouse goes to the bearing tool first (a point placed or the tool hidden ends it
  // there), then to the boat's menu, the marks and navigation.
  view.OnMouseDown = [this](QMouseEvent* event) {
    if (Bearing->MouseDown(event)) return;
    Boat->MouseDown(*event);
    Marks->GLSceneViewer1MouseDown(event);
    // The boat, the marks and the cameras each receive every press the bearing tool does not take.
    Cameras->GLSceneViewer1MouseDown(event);
  };
  view.OnMouseMove = [this](QMouseEvent* event) {
    Marks->GLSceneViewer1MouseMove(event);
    Cameras->GLSceneViewer1MouseMove(event);
  };
  view.OnMouseUp = [this](QMouseEvent* event) {
    Marks->GLSceneViewer1MouseUp(event);
    Cameras->GLSceneViewer1MouseUp(event);
  };
  // Only the marks handle a double click.
  view.OnDblClick = [this](QMouseEvent* event) { Marks->GLSceneViewer1DblClick(event); };
  // The stored marks are loaded once the mouse is wired.
  Marks->LoadAtStart();
}

void TChartParts::BuildLakes() {
  Lakes = std::make_unique<TLakeControl>(TLakeControlContext{Lake, window_.scene, window_.controls, window_.window, window_.database,
                                                             window_.messages, *Position, *Palette, [this] { ColourStatusTexts(); },
                                                             [this] { return Terrain->Position(); }});
  // Unlike GotoLocation, this ignores the result of accepting the position.
  Marks->GotoPosition = [this](const GeoPoint& position) {
    Position->WritePosition(position);
    Position->btnAcceptPosClick();
  };
  Marks->ReturnToSeaAt = [this](const GeoPoint& position) { Lakes->mnuSeaModeClick(position); };
}

void TChartParts::BuildTrawl() {
  // The net control needs Frames, Cameras and Net, which all exist by now.
  Trawl = std::make_unique<TNetControl>(TNetControlContext{{window_.scene, window_.view, window_.controls, *Terrain, *Frames, *Cameras,
                                                            window_.window, window_.messages, Net},
                                                           UserDir(),
                                                           [this] { return Look->PanelDark(); }});
  Units->Hooks.ConvertNetSetup = [this](TDepthUnit from) { Trawl->UnitChanging(from); };
  Units->Hooks.ShowNetSetupUnits = [this](TDepthUnit to) { Trawl->ShowUnits(to); };
  Units->Hooks.RebuildNetIfOut = [this] { Trawl->RebuildIfOut(); };
  Frames->Hooks.NetUpdate = [this] { Trawl->UpdateNet(); };
  Frames->Hooks.NetInfoRefresh = [this] { Trawl->RefreshNetInfo(); };
  // The net is told before and after each resolution change, with the same k.
  TerrainCommands->NetBeforeReload = [this](int k) { Trawl->ResolutionChanging(k); };
  TerrainCommands->NetAfterReload = [this](int k) { Trawl->ResolutionChanged(k); };
  Cameras->Hooks.PlaceNetDepthLabel = [this] { Trawl->PlaceNetDepthLabel(); };
  Cameras->Hooks.NetPositionUpdate = [this] { Trawl->UpdateNet(); };
  // The point's latitude and longitude are passed on separately.
  Cameras->Hooks.MouseInfo = [this](double rangeNm, double bearing, double depth, const GeoPoint& point) {
    Trawl->ShowMouseInfo(rangeNm, bearing, depth, point.lat, point.lon);
  };
}

void TChartParts::BuildTracks() {
  // The track lines use the marks' terrain for positions and may call Trawl without a check, since
  // it is made before them.
  Tracks = std::make_unique<TTrackLines>(TTrackLinesContext{window_.scene, window_.controls, window_.window, *Terrain, Marks->MarkTerrain(),
                                                            window_.database, *Marks, window_.messages, [this] { return Trawl->NetOut(); }},
                                         TTrackLines::StoredSettings());
  Marks->OtherObjectPicked = [this](const scene::SceneObject& object) { return Tracks->Picked(object); };
  Marks->LiveTrackAt = [this](const QString& heading) { return Tracks->LiveTrackAt(heading); };
  Trawl->NetTakenIn = [this] { Tracks->NetTakenIn(); };
  Position->Hooks.ClearTrackLines = [this] { Tracks->TrackLinesCleared(); };
  // The tracks can refuse a change to resolution k.
  TerrainCommands->MayChange = [this](int k) { return Tracks->MayChangeResolution(k); };
  // The net track follows the net where the net update puts it.
  Trawl->SetNetPointHook([this](double lat, double lon, float depth) { Tracks->Recorder().SetNetPoint(lat, lon, depth); });
}

void TChartParts::BuildPlotter() {
  TSceneView& view = window_.view;
  Plotter = std::make_unique<TPlotterLink>(window_.scene, view, window_.controls, *Terrain, window_.window, window_.messages, Frames->ShipData(),
                                           *Marks);
  // The cursor is over the view when the view is visible and the global cursor, mapped into it,
  // lies inside its rectangle.
  Plotter->Hooks.MouseOverView = [&view] { return view.isVisible() && view.rect().contains(view.mapFromGlobal(QCursor::pos())); };
  Plotter->Hooks.ViewFactor = [this] { return Boat->ScaleFactor(); };
  // A move from the plotter hides the bearing tool and rebuilds the marks, then moves the chart
  // with the boat's current heading.
  Plotter->Hooks.MoveChartTo = [this](double lat, double lon) {
    Bearing->Hide();
    Marks->Rebuild();
    Cameras->MapUpdate(lat, lon, Frames->BoatHeading());
  };
  Cameras->Hooks.SendCursorToPlotter = [this](const GeoPoint& point) { Plotter->SendCursorToPlotter(point); };
  Position->Hooks.PlotterLinkLevel = [this] { return Plotter->Settings.LinkLevel; };
  Position->Hooks.SendPositionToPlotter = [this](const GeoPoint& point) { Plotter->SendPositionToPlotter(point); };
  // The tick: the cursor's way out, the boat's position, the plotter's changes.
  Frames->Hooks.PlotterCursor = [this] {
    Plotter->CheckMouseLeftView();
    // The boat's scene position is turned back into latitude and longitude through the marks'
    // terrain.
    const TMarkPosition boat = Marks->MarkTerrain().Position(window_.scene.BoatCube->position());
    Plotter->SendPositionToPlotter({boat.Lat, boat.Lng});
    Plotter->ReadPlotterObjects(false);
  };
  // Any change to the marks sends both the marks and the lines to the plotter.
  Marks->MarksChanged = [this] {
    Plotter->WritePlotterMarks(false);
    Plotter->WritePlotterLines(false);
  };
  // The marks and lines present at start-up are sent once.
  Plotter->WritePlotterMarks(false);
  Plotter->WritePlotterLines(false);
}

// Returns, in table order, the name of each listed hook that is still empty; an empty vector means
// every hook in the table is set. Hooks missing from the table, such as Cameras.BoatMarkerOption
// and the palette hooks, are not checked.
std::vector<std::string> TChartParts::UnsetHooks() const {
  const TSceneView& view = window_.view;
  const std::pair<const char*, bool> hooks[] = {
      {"Terrain.OnError", bool(Terrain->OnError)},
      {"ChartSource.LoggerStoring", bool(ChartSource->LoggerStoring)},
      {"ChartSource.BoatInWindow", bool(ChartSource->BoatInWindow)},
      {"ChartSource.TerrainReloaded", bool(ChartSource->TerrainReloaded)},
      {"TerrainCommands.TerrainReloaded", bool(TerrainCommands->TerrainReloaded)},
      {"Demos.UsePreparedRaster", bool(Demos->UsePreparedRaster)},
      {"StatusLamps.EmbeddedDatabaseInUse", bool(StatusLamps->EmbeddedDatabaseInUse)},
      {"Frames.LegendChanged", bool(Frames->Hooks.LegendChanged)},
      {"Frames.HeadingChanged", bool(Frames->Hooks.HeadingChanged)},
      {"Frames.IncomingStatus", bool(Frames->Hooks.IncomingStatus)},
      {"Frames.HeightsChanged", bool(Frames->Hooks.HeightsChanged)},
      {"Look.BoatHeading", bool(Look->BoatHeading)},
      {"Look.OnDayNightChanged", bool(Look->OnDayNightChanged)},
      {"TerrainCommands.CurrentPosition", bool(TerrainCommands->CurrentPosition)},
      {"TerrainCommands.SetBusy", bool(TerrainCommands->SetBusy)},
      {"TerrainCommands.GotoLocation", bool(TerrainCommands->GotoLocation)},
      {"Cameras.NetShown", bool(Cameras->Hooks.NetShown)},
      {"Cameras.RequestRecentre", bool(Cameras->Hooks.RequestRecentre)},
      {"Cameras.MarkSelected", bool(Cameras->Hooks.MarkSelected)},
      {"Cameras.Placing", bool(Cameras->Hooks.Placing)},
      {"Position.RequestLegendUpdate", bool(Position->Hooks.RequestLegendUpdate)},
      {"Position.UpdatePass", bool(Position->Hooks.UpdatePass)},
      {"Position.FollowBoatClick", bool(Position->Hooks.FollowBoatClick)},
      {"Units.DepthPaletteActive", bool(Units->Hooks.DepthPaletteActive)},
      {"Units.ApplyPaletteRange", bool(Units->Hooks.ApplyPaletteRange)},
      {"Units.ConvertStoredDepthRange", bool(Units->Hooks.ConvertStoredDepthRange)},
      {"Units.RequestRecentre", bool(Units->Hooks.RequestRecentre)},
      {"Units.RefreshTideLine", bool(Units->Hooks.RefreshTideLine)},
      {"Units.ConvertNetSetup", bool(Units->Hooks.ConvertNetSetup)},
      {"Units.ShowNetSetupUnits", bool(Units->Hooks.ShowNetSetupUnits)},
      {"Units.RebuildNetIfOut", bool(Units->Hooks.RebuildNetIfOut)},
      {"Frames.NetUpdate", bool(Frames->Hooks.NetUpdate)},
      {"Frames.NetInfoRefresh", bool(Frames->Hooks.NetInfoRefresh)},
      {"TerrainCommands.NetBeforeReload", bool(TerrainCommands->NetBeforeReload)},
      {"TerrainCommands.NetAfterReload", bool(TerrainCommands->NetAfterReload)},
      {"Cameras.MouseInfo", bool(Cameras->Hooks.MouseInfo)},
      {"Cameras.PlaceNetDepthLabel", bool(Cameras->Hooks.PlaceNetDepthLabel)},
      {"Cameras.NetPositionUpdate", bool(Cameras->Hooks.NetPositionUpdate)},
      {"Cameras.SetBoatHeading", bool(Cameras->Hooks.SetBoatHeading)},
      {"Cameras.LakeMode", bool(Cameras->Hooks.LakeMode)},
      {"Cameras.LakeAltitude", bool(Cameras->Hooks.LakeAltitude)},
      {"Marks.GotoPosition", bool(Marks->GotoPosition)},
      {"Marks.ReturnToSeaAt", bool(Marks->ReturnToSeaAt)},
      {"Marks.OtherObjectPicked", bool(Marks->OtherObjectPicked)},
      {"Marks.LiveTrackAt", bool(Marks->LiveTrackAt)},
      {"Trawl.NetTakenIn", bool(Trawl->NetTakenIn)},
      {"Position.ClearTrackLines", bool(Position->Hooks.ClearTrackLines)},
      {"TerrainCommands.MayChange", bool(TerrainCommands->MayChange)},
      {"Frames.BearingUpdate", bool(Frames->Hooks.BearingUpdate)},
      {"Cameras.UpdateBearingTool", bool(Cameras->Hooks.UpdateBearingTool)},
      {"Units.RefreshBearingTool", bool(Units->Hooks.RefreshBearingTool)},
      {"Bearing.SetBearingMode", bool(Bearing->Hooks.SetBearingMode)},
      {"Bearing.BearingMode", bool(Bearing->Hooks.BearingMode)},
      {"Bearing.NetOut", bool(Bearing->Hooks.NetOut)},
      {"Plotter.MouseOverView", bool(Plotter->Hooks.MouseOverView)},
      {"Plotter.MoveChartTo", bool(Plotter->Hooks.MoveChartTo)},
      {"Plotter.ViewFactor", bool(Plotter->Hooks.ViewFactor)},
      {"Cameras.SendCursorToPlotter", bool(Cameras->Hooks.SendCursorToPlotter)},
      {"Position.PlotterLinkLevel", bool(Position->Hooks.PlotterLinkLevel)},
      {"Position.SendPositionToPlotter", bool(Position->Hooks.SendPositionToPlotter)},
      {"Frames.PlotterCursor", bool(Frames->Hooks.PlotterCursor)},
      {"Marks.MarksChanged", bool(Marks->MarksChanged)},
      {"View.OnMouseDown", bool(view.OnMouseDown)},
      {"View.OnMouseMove", bool(view.OnMouseMove)},
      {"View.OnMouseUp", bool(view.OnMouseUp)},
      {"View.OnDblClick", bool(view.OnDblClick)},
      {"View.OnFrameRendered", bool(view.OnFrameRendered)},
  };
  std::vector<std::string> unset;
  for (const auto& [name, set] : hooks)
    if (!set) unset.emplace_back(name);
  return unset;
}

void TChartParts::ApplyProfileLook(bool night, int shadingIndex) {
  // The palette's ApplyLook hook can arrive before Look exists; until then nothing is applied.
  if (!Look) return;
  // Also when the colours stay: the panel scheme is applied with them. The profile re-colours
  // the terrain itself (not while starting up).
  Look->SetDayNight(night);
  // The shading index is clamped to 0 … 4, so 7 becomes 4 and −1 becomes 0.
  Look->ApplyShading(std::clamp(shadingIndex, 0, 4));
  // The status texts are coloured only after TerrainCommands and StatusLamps exist, which holds
  // for the call at the end of BuildLookAndCommands.
  if (TerrainCommands && StatusLamps) ColourStatusTexts();
}

void TChartParts::ColourStatusTexts() {
  // A missing rough-seas item counts as unchecked.
  const QAction* roughSeas = window_.controls.Action("mnuRoughSeas");
  TerrainCommands->StatusTexts(Look->PanelDark(), roughSeas && roughSeas->isChecked());
  StatusLamps->ColourCheckBoxes();
}

void TChartParts::PlaceBoatAtStart() {
  TMainScene& scene = window_.scene;
  // This uses the same mapping as the marks' ScenePoint: scene X is the negated grid x times the x
  // scale, and scene Z is grid y times the y scale.
  const TGridPoint start = Terrain->StartPoint();
  const glm::vec3 scale = scene.TerrainRenderer1->scale();
  const glm::vec3 boat(static_cast<float>(-start.x) * scale.x, 0.0f, static_cast<float>(start.y) * scale.y);
  scene.BoatCube->setPosition(boat);
  scene.SkyCube->setPosition(boat);
  // The sea plane takes the boat's X and Z at height 0.
  scene.SeaPlane->setPosition({boat.x, 0.0f, boat.z});
}

void TChartParts::Shown() {
  // The tracks start and the timer runs only once the window is shown.
  Tracks->Start();
  tmrOneSec_.start();
  StatusLamps->CheckLamps();
  StatusLamps->ColourCheckBoxes();
}

void TChartParts::Stop() {
  // The timer stops first, so no tick runs while the parts are shutting down.
  tmrOneSec_.stop();
  // The chart's marks and lines leave the plotter with it.
  if (Plotter) Plotter->Closing();
  // A net that is out is taken in.
  if (Trawl) Trawl->TakeIn();
  Capture->Stop();
}

void TChartParts::tmrOneSecTimer() {
  // Until the grid is ready the whole tick is skipped, and seconds_ does not advance either.
  if (Terrain->Source().State() != THeightLoadState::GridReady) return;
  // The marks follow the view's size with the boat; a net that is out is built again at its size.
  if (Rescale.Pending()) {
    // The marks and the plotter's marks take the boat's new scale factor.
    Marks->RescaleMarks(Boat->ScaleFactor());
    Plotter->RescalePlotterMarks(Boat->ScaleFactor());
  }
  // The net is rebuilt only when a boat rescale was actually carried out.
  if (Boat->RescaleIfAsked()) Trawl->RebuildIfOut();
  Trawl->SearchAreaTick();
  ChartSource->Tick();
  // The lamps follow the programs they watch every few seconds.
  if (seconds_ % 5 == 0) StatusLamps->CheckLamps();
  seconds_ = seconds_ >= 20 ? 0 : seconds_ + 1;
}

}  // namespace velmara
