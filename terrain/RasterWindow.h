#pragma once
// The ground a load's window covers: its N × N cells on the chart's Mercator plane, and the
// conversions between its cells, plane metres and positions. A load fills the window cell by cell:
// cell (i, j), i east from the window's west column and j north from its south row, holds the
// height of the plane point ((OriginX + Left + i) × CellSize, (OriginY + Bottom + j) × CellSize),
// in stored units (HeightScale per metre, positive up).

#include <cstdint>

namespace velmara {

struct TGridPoint {
  double x = 0, y = 0;
};
struct TLatLon {
  double lat = 0, lon = 0;
};

// A rectangle of positions in degrees; West > East when it crosses the date line.
struct TGeoRectangle {
  double South = 0, West = 0, North = 0, East = 0;
};

struct TRasterWindow {
  int GridSize = 1024;
  int CellSize = 40;             // plane metres per cell
  int OriginX = 0, OriginY = 0;  // the plane cell of the chart's origin
  int Left = 0, Bottom = 0;      // the window's west column and south row, from the origin
  int HeightScale = 10;          // stored units per metre: 10 inshore, 1 deep-sea

  // The window a load centred on cell (x, y) from the origin fills.
  static TRasterWindow CentredOn(int x, int y, int gridSize, int cellSize, int originX, int originY, int heightScale);
  // The window "Goto Location" loads for a position: the origin there, the window around it.
  static TRasterWindow AtPosition(double lat, double lon, int cellSize, int heightScale, int gridSize = 1024);

  int Right() const { return Left + GridSize - 1; }
  int Top() const { return Bottom + GridSize - 1; }

  // Plane metres of a (fractional) window cell.
  double MetresX(double i) const { return (OriginX + Left + i) * double(CellSize); }
  double MetresY(double j) const { return (OriginY + Bottom + j) * double(CellSize); }
  // The position of a window cell; the longitude in -180 ... 180.
  TLatLon CellToLatLon(double i, double j) const;
  // The window cell of a position (fractional); the longitude is taken on the side of the date
  // line nearest the window, so a window across 180 degrees is continuous.
  TGridPoint LatLonToCell(double lat, double lon) const;
  bool Contains(const TGridPoint& cell) const;
  // Every position whose cell lies in the window, with half a cell all round; West > East when
  // the window crosses the date line.
  TGeoRectangle Bounds() const;

  // Metres (positive up) as a stored height; clamped to 16 bits, `clamped` set when it was.
  int16_t ToStored(double metres, bool& clamped) const;
};

}  // namespace velmara
