#pragma once
// The sea bed of a sample raster placed cell for cell as the chart places it when "Follow Boat"
// moves the chart to the run's start: the cell size of the map resolution at that latitude, the
// map origin there and the load window around it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmara {
class TPGSBitmapHDS;
}

namespace velmara::nautrec {

class Seabed {
public:
  // Throws std::runtime_error when the raster cannot be read.
  Seabed(const std::string& rasterFile, bool inshore, int mapResolution, double startLat, double startLon);
  ~Seabed();
  Seabed(const Seabed&) = delete;
  Seabed& operator=(const Seabed&) = delete;

  // Metres below the sea surface (interpolated as the chart's model depth), or nothing off the window.
  std::optional<double> DepthAt(double lat, double lon) const;
  // Whether a position lies within the middle third of the window (the chart loads again outside it).
  bool InInnerThird(double lat, double lon) const;
  int CellSize() const;

private:
  std::unique_ptr<TPGSBitmapHDS> frame_;  // the map origin and cell size, for the conversions
  std::vector<std::int16_t> heights_;
  int centreX_ = 0, centreY_ = 0, left_ = 0, bottom_ = 0;
  int heightScale_ = 1;
};

}  // namespace velmara::nautrec
