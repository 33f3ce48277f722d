#pragma once
// The plotter options ("Tavoplot Pro", "Keelplot Options" for the Keelplot plotter): how high
// above the bed the plotter's lines and marks are shown, each on a vertical bar whose top is the
// highest (10 … 500 m), with its value in the display unit and a small picture of a line or mark
// over a sea bed that rises and sinks with the bar. Each change takes effect at once; "OK" keeps
// the heights, "Exit" puts back those the window opened with.

#include "base/Geodesy.h"

#include <QDialog>

#include <functional>

class QLabel;
class QSlider;
class QTabWidget;

namespace velmara {

// A bar's position (10 at the top … 500 at the bottom) and the height it means, in metres.
constexpr int PlotterHeightFromPosition(int position) { return 500 - position + 10; }
constexpr int PositionFromPlotterHeight(int metres) { return 500 - metres + 10; }

class TTavoplotproFrm : public QDialog {
public:
  struct Heights {
    int Line = 200;  // metres
    int Mark = 200;
  };
  // `changed` gets the heights after every move of a bar (and the old ones on "Exit"); `store`
  // gets them on "OK".
  TTavoplotproFrm(int plotterKind, Heights heights, TDepthUnit unit, std::function<void(Heights)> changed,
                  std::function<void(Heights)> store, QWidget* parent = nullptr);

  QTabWidget* pages = nullptr;
  QSlider* tbLineHeight = nullptr;
  QSlider* tbMarkHeight = nullptr;
  QLabel* lblLineHeight = nullptr;
  QLabel* lblMarkHeight = nullptr;
  QLabel* lblLineUnit = nullptr;
  QLabel* lblMarkUnit = nullptr;

  Heights Current() const;
  void btnOKClick();
  void btnExitClick();

private:
  class Picture;
  void BarMoved();

  Heights opened_;
  TDepthUnit unit_;
  std::function<void(Heights)> changed_, store_;
  Picture* linePicture_ = nullptr;
  Picture* markPicture_ = nullptr;
};

}  // namespace velmara
