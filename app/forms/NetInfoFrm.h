#pragma once
// "Trawl Information": range, bearing and depth of the net from the boat, its offset from the
// towing course (the net picture slides sideways with it), its position and the depth at the net
// from the model and from the net sensor. A small stay-on-top window; the main window holds at
// most one, refreshes it while the net is out and frees it when it closes. Texts: net/NetInfo.

#include "base/Geodesy.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;

namespace velmara {

class TfrmNetInfo : public QWidget {
public:
  // `returnFocus` gives the keyboard back to the main window one second after creation.
  explicit TfrmNetInfo(std::function<void()> returnFocus, QWidget* parent = nullptr);

  void SetRange(double metres);
  void SetBearing(double degrees);
  void SetNetDepth(double depth);
  void SetLatitude(double latitude);
  void SetLongitude(double longitude);
  void SetNetHeading(double heading) { netHeading_ = heading; }
  void SetModelDepth(int depth);
  void SetSensorDepth(int depth);
  // The offset from the bearing and range as the labels show them and the stored net heading.
  void RecomputeOffset();
  void SetColours(bool dark);

  double Range() const { return range_; }
  double Bearing() const { return bearing_; }
  int InitialNetLeft() const { return initialLeft_; }
  bool Dark() const { return dark_; }

private:
  QLabel* Value(const char* name, const char* caption, QGroupBox* group, int row, int column = 0);

  std::function<void()> returnFocus_;
  QGroupBox* grpTrawl_ = nullptr;
  QLabel* lblRange_ = nullptr;
  QLabel* lblBearing_ = nullptr;
  QLabel* lblDepth_ = nullptr;
  QLabel* lblDegrees_ = nullptr;
  QLabel* lblMeters_ = nullptr;
  QLabel* lblLat_ = nullptr;
  QLabel* lblLong_ = nullptr;
  QLabel* lblModelDepth_ = nullptr;
  QLabel* lblSensorDepth_ = nullptr;
  QLabel* imgNet_ = nullptr;
  QWidget* shpLine_ = nullptr;
  QTimer Timer1_;
  double range_ = 0, bearing_ = 0, netDepth_ = 0, latitude_ = 0, longitude_ = 0, netHeading_ = 0;
  int modelDepth_ = 0, sensorDepth_ = 0;
  int initialLeft_ = 0;
  bool dark_ = false;
};

// "Cursor Information": range, bearing, depth and position of the point under the cursor.
// Stay-on-top; created once by the main window and then shown.
class TfrmMouseInfo : public QWidget {
public:
  explicit TfrmMouseInfo(QWidget* parent = nullptr);
  void SetBearing(double bearing);
  // Depth in the display unit, positive down.
  void SetDepth(double depth, TDepthUnit unit);
  void SetRange(double rangeNm);
  void SetPosition(double latitude, double longitude);

private:
  QLabel* lblRange_ = nullptr;
  QLabel* lblbearing_ = nullptr;
  QLabel* lblDepth_ = nullptr;
  QLabel* lblLat_ = nullptr;
  QLabel* lblLong_ = nullptr;
};

}  // namespace velmara
