/*
 * Runs the --produce command. Options may appear anywhere, and every other argument is collected
 * as one of exactly four values: latitude, longitude, map resolution label and output path. Once
 * those are checked, the window for the position and resolution is built, and the raster producer
 * writes it from the catalogue and the soundings database. A summary of the window and its
 * contents is then printed.
 */
#include "relief/import/ProduceCommand.h"

#include <cstdlib>
#include <iomanip>
#include <optional>
#include <ostream>

#include "marks/DatabaseSettings.h"
#include "relief/RasterProducer.h"
#include "relief/ReliefCatalogue.h"
#include "terrain/MapResolution.h"

namespace velmara {
namespace {

constexpr const char* kUsage =
    "usage: velmara-import --produce LAT LON RESOLUTION OUT.dat [--deep-sea] [--catalogue PATH] [--database PATH]\n"
    "Writes the raster the chart loads at the position (degrees, negative south and west) and map\n"
    "resolution (as the chart lists it, e.g. \"2 nm\"; --deep-sea for the deep-sea list).\n";

// The whole text must be a number: "12.5N" or an empty string gives nothing, while strtod itself
// still skips leading spaces.
std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

int RunProduce(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> values;
  bool inshore = true;
  std::filesystem::path catalogue = DefaultReliefCataloguePath();
  std::optional<std::string> database;
  std::string error;
  for (std::size_t k = 0; k < arguments.size() && error.empty(); ++k) {
    const std::string& argument = arguments[k];
    if (argument == "--deep-sea") {
      inshore = false;
    } else if (argument == "--catalogue" || argument == "--database") {
      if (k + 1 == arguments.size()) error = argument + " needs a path";
      else if (argument == "--catalogue") catalogue = arguments[++k];
      else database = arguments[++k];
    } else {
      // Unknown options land here too, and then fail the count of four values.
      values.push_back(argument);
    }
  }
  std::optional<double> lat, lon;
  if (error.empty() && values.size() != 4) error = "--produce takes LAT LON RESOLUTION OUT.dat";
  if (error.empty()) {
    lat = Number(values[0]);
    lon = Number(values[1]);
    if (!lat || *lat < -85 || *lat > 85) error = "latitude " + values[0] + " is not a number within 85 degrees of the equator";
    else if (!lon || *lon < -180 || *lon > 180) error = "longitude " + values[1] + " is not a number from -180 to 180";
  }
  int resolution = -1;
  if (error.empty()) {
    // Labels are compared exactly, e.g. "2 nm", against the inshore or the deep-sea list.
    for (int i = 0; i < MapResolutionCount; ++i)
      if (MapResolutionLabel(i, inshore) == values[2]) resolution = i;
    if (resolution < 0) {
      error = "no map resolution \"" + values[2] + "\"; the " + (inshore ? "inshore" : "deep-sea") + " list:";
      for (int i = 0; i < MapResolutionCount; ++i) error += " \"" + MapResolutionLabel(i, inshore) + "\"";
    }
  }
  if (!error.empty()) {
    err << "velmara-import: " << error << '\n' << kUsage;
    return 2;
  }

  // Inshore heights come ten to a metre (decimetres, as the printed line says); deep-sea heights
  // come in metres.
  const int heightScale = inshore ? 10 : 1;
  // The cell size depends on the resolution, the list chosen and the latitude.
  const TRasterWindow window = TRasterWindow::AtPosition(*lat, *lon, CellSizeFor(resolution, inshore, *lat), heightScale);
  TRasterProducerSettings settings;
  settings.Catalogue = catalogue;
  // A --database path is used in place of the stored database settings.
  settings.Soundings = database ? EmbeddedDatabaseSettings(*database) : StoredDatabaseSettings();
  const TRasterProducer producer(settings);
  const TProducedRaster produced = producer.Produce(window, values[3]);

  // Cell (0, GridSize-1) is printed as the north-west corner and (GridSize-1, 0) as the
  // south-east.
  const TLatLon northWest = window.CellToLatLon(0, window.GridSize - 1), southEast = window.CellToLatLon(window.GridSize - 1, 0);
  out << std::fixed << std::setprecision(6) << "window north-west " << northWest.lat << " " << northWest.lon << ", south-east "
      << southEast.lat << " " << southEast.lon << ", cell " << window.CellSize << " m, heights in "
      << (inshore ? "decimetres" : "metres") << '\n';
  out << "relief cells " << produced.BackgroundCells << ", soundings " << produced.SoundingsUsed << " (" << produced.SoundingsRejected
      << " rejected), heights " << produced.Min << " ... " << produced.Max << '\n';
  for (const std::string& note : produced.Notes) out << "note: " << note << '\n';
  // The producer's text is shown only for a written raster.
  if (const std::string text = ProducedRasterText(produced, settings.FlatBedMetres); !text.empty() && produced.Written) out << text << '\n';
  // Counts and notes are printed even when nothing was written; exit code 1 follows.
  if (!produced.Written) {
    err << "velmara-import: the raster was not written\n";
    return 1;
  }
  out << "written " << values[3] << '\n';
  return 0;
}

}  // namespace velmara
