#pragma once
// Where the chart's heights come from, chosen beside the map resolution and kept in the settings:
// "Prepared raster" reads the raster file as it stands (the demonstration scenes use it); "Own
// soundings and relief" draws each load's window first, on the loading thread, from the imported
// relief grids and the boat's own soundings. With the second the window is drawn again every
// minute while the logger runs and the boat is inside it, through the source's normal
// load (the view stays as it is until the new heights are in).

#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "relief/RasterProducer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace velmara {

enum class TChartSourceKind { PreparedRaster = 0, OwnSoundings = 1 };

inline constexpr const char* ChartSourceNames[] = {"Prepared raster", "Own soundings and relief"};

// The choice kept in the settings; "Prepared raster" when none is kept.
TChartSourceKind StoredChartSource();
void StoreChartSource(TChartSourceKind kind);

class TChartSource {
public:
  // `preparedRaster`: the raster file of the first choice; `producedRaster`: where the second one
  // draws each window; `progressWindow`: the port the progress is reported to.
  TChartSource(const TMainControls& controls, TChartTerrain& terrain, TRasterProducerSettings producer, std::string preparedRaster,
               std::string producedRaster, std::string progressWindow);

  // The producer for the first load, before the terrain starts: empty with "Prepared raster".
  std::function<void(const TRasterWindow&, const std::string&)> StartProducer() const;
  const std::string& StartRaster() const;

  TChartSourceKind Kind() const { return kind_; }
  // Takes the choice, keeps it and draws the chart again where it is.
  void Choose(TChartSourceKind kind);
  // A demonstration scene reads its own raster: the prepared one, for as long as it is shown (the
  // choice kept in the settings stays).
  void UsePreparedForScene();

  // Whether the logger runs now, and whether the boat is inside the loaded window.
  std::function<bool()> LoggerStoring;
  std::function<bool()> BoatInWindow;
  // After a choice has reloaded the chart: the boat and its read-outs follow the new heights.
  std::function<void()> TerrainReloaded;
  // Every second: the status text of the last window drawn, and the minute's redraw.
  void Tick();

  // " source=… sourceText=… background=… soundings=… rejected=… covered=…" for the state line.
  std::string StateText() const;

  static constexpr int RefreshSeconds = 60;

private:
  // What the loading thread hands over: the last window's result. Shared with the loads still running.
  struct TMailbox {
    std::mutex Mutex;
    TProducedRaster Last;
    int Count = 0;
  };
  void Apply(TChartSourceKind kind);
  void ShowText(const std::string& text);

  const TMainControls& controls_;
  TChartTerrain& terrain_;
  std::shared_ptr<const TRasterProducer> producer_;
  std::shared_ptr<TMailbox> mailbox_ = std::make_shared<TMailbox>();
  std::string preparedRaster_, producedRaster_, progressWindow_;
  TChartSourceKind kind_ = TChartSourceKind::PreparedRaster;
  int shownCount_ = 0;
  int seconds_ = 0;
  TProducedRaster last_;
  QObject links_;
};

}  // namespace velmara
