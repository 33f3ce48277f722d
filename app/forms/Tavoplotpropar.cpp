/*
 * Builds the plotter options dialog: one tab with two groups, each holding a vertical bar, a
 * picture and a label with the height in the display unit. The constructor sets both bars from the
 * given heights and fills the labels and pictures once through BarMoved before it connects the
 * bars, so those first setValue calls reach no `changed` callback. After that, each bar move
 * redraws through BarMoved and passes Current() to `changed`. OK passes Current() to `store`, and
 * Exit passes the opening heights back to `changed`.
 */
#include "app/forms/Tavoplotpropar.h"

#include "base/NumberFormat.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmara {

// A strip of sea bed with a line or a mark over it at the bar's height.
class TTavoplotproFrm::Picture : public QWidget {
public:
  Picture(bool mark, QWidget* parent) : QWidget(parent), mark_(mark) { setFixedSize(40, 120); }
  void SetHeight(int metres) {
    metres_ = metres;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(120, 170, 220));
    painter.fillRect(QRect(0, height() - 14, width(), 14), QColor(150, 110, 60));
    // Maps 0 … 500 m onto the space above the 14-pixel bed, leaving 10 pixels at the top. With the
    // fixed height of 120, y = 106 − 96 × metres / 500: 500 m gives 10, 250 m gives 58 and 0 m
    // gives 106. The multiplication comes before the integer division so small heights still move
    // the mark.
    const int y = height() - 14 - (height() - 24) * metres_ / 500;
    painter.setPen(QPen(mark_ ? QColor(255, 140, 0) : Qt::red, 2));
    // A mark is a red dot with a dotted orange drop line to the bed; a line is a red stroke across
    // the whole width.
    if (mark_) {
      painter.setBrush(Qt::red);
      painter.drawEllipse(QPoint(width() / 2, y), 5, 5);
      // The pen changes after the dot, so only the drop line is thin and dotted.
      painter.setPen(QPen(QColor(255, 140, 0), 1, Qt::DotLine));
      painter.drawLine(width() / 2, y + 5, width() / 2, height() - 14);
    } else {
      painter.drawLine(2, y, width() - 2, y);
    }
  }

private:
  bool mark_;
  int metres_ = 0;
};

namespace {

// Each word starts with a space so it can follow a number directly; any unit other than fathoms or
// feet shows as metres.
const char* UnitWord(TDepthUnit unit) {
  switch (unit) {
    case TDepthUnit::Fathoms: return " Fathoms";
    case TDepthUnit::Feet: return " Feet";
    default: return " Metres";
  }
}

}  // namespace

TTavoplotproFrm::TTavoplotproFrm(int plotterKind, Heights heights, TDepthUnit unit, std::function<void(Heights)> changed,
                                 std::function<void(Heights)> store, QWidget* parent)
    : QDialog(parent), opened_(heights), unit_(unit), changed_(std::move(changed)), store_(std::move(store)) {
  setObjectName("TavoplotproFrm");
  // Plotter kinds 0 and 2 get the Keelplot title; every other kind gets the Tavoplot one.
  setWindowTitle(plotterKind == 0 || plotterKind == 2 ? "Keelplot Options" : "Tavoplot Pro");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  pages->setObjectName("pages");
  auto* page = new QWidget(pages);
  page->setObjectName("tsPlotter");
  pages->addTab(page, "Plotter");
  auto* groups = new QHBoxLayout(page);
  // Builds one group and hands the new bar, labels and picture back through the reference
  // parameters, which land in the dialog's members.
  const auto group = [&](const char* title, const char* bar, const char* valueName, const char* unitName, QSlider*& slider, QLabel*& value,
                         QLabel*& unitLabel, Picture*& picture, bool mark) {
    auto* box = new QGroupBox(title, page);
    auto* row = new QHBoxLayout(box);
    slider = new QSlider(Qt::Vertical, box);
    slider->setObjectName(bar);
    slider->setRange(10, 500);
    // Position 10 at the top: the top is the highest value.
    slider->setInvertedAppearance(true);
    // The controls are inverted along with the appearance, so keys and the wheel move the handle
    // the same way on screen as its look.
    slider->setInvertedControls(true);
    picture = new Picture(mark, box);
    auto* labels = new QVBoxLayout;
    value = new QLabel(box);
    value->setObjectName(valueName);
    unitLabel = new QLabel(UnitWord(unit), box);
    unitLabel->setObjectName(unitName);
    labels->addWidget(value);
    labels->addWidget(unitLabel);
    labels->addStretch();
    row->addWidget(slider);
    row->addWidget(picture);
    row->addLayout(labels);
    groups->addWidget(box);
  };
  group("Default line height", "tbLineHeight", "lblLineHeight", "lblLineUnit", tbLineHeight, lblLineHeight, lblLineUnit, linePicture_, false);
  group("Default mark height", "tbMarkHeight", "lblMarkHeight", "lblMarkUnit", tbMarkHeight, lblMarkHeight, lblMarkUnit, markPicture_, true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("btnOK");
  auto* exit = new QPushButton("Exit", this);
  exit->setObjectName("btnExit");
  buttons->addWidget(ok);
  buttons->addWidget(exit);
  layout->addWidget(pages);
  layout->addLayout(buttons);

  // Position and height mirror each other inside 10 … 500: 200 m gives position 500 − 200 + 10 =
  // 310, and 310 reads back as 200 m.
  tbLineHeight->setValue(PositionFromPlotterHeight(heights.Line));
  tbMarkHeight->setValue(PositionFromPlotterHeight(heights.Mark));
  // Fills the labels and pictures for the starting positions, because the signals below are
  // connected only after this.
  BarMoved();
  connect(tbLineHeight, &QSlider::valueChanged, this, [this] {
    BarMoved();
    if (changed_) changed_(Current());
  });
  connect(tbMarkHeight, &QSlider::valueChanged, this, [this] {
    BarMoved();
    if (changed_) changed_(Current());
  });
  connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

// Reads the heights back from the bar positions; the dialog stores no separate copy of the live
// heights.
TTavoplotproFrm::Heights TTavoplotproFrm::Current() const {
  return {PlotterHeightFromPosition(tbLineHeight->value()), PlotterHeightFromPosition(tbMarkHeight->value())};
}

void TTavoplotproFrm::BarMoved() {
  const Heights now = Current();
  const auto shown = [this](int metres) {
    // Converts the metres to the display unit and formats them with the "0" pattern.
    return QString::fromStdString(FormatFloat(MetresToDisplayDepth(static_cast<float>(metres), unit_), "0"));
  };
  lblLineHeight->setText(shown(now.Line));
  lblMarkHeight->setText(shown(now.Mark));
  linePicture_->SetHeight(now.Line);
  markPicture_->SetHeight(now.Mark);
}

void TTavoplotproFrm::btnOKClick() {
  // `changed` has already applied each move, so OK only hands the final heights to `store`.
  if (store_) store_(Current());
  accept();
}

void TTavoplotproFrm::btnExitClick() {
  // Undoes the live changes by sending the heights the dialog opened with.
  if (changed_) changed_(opened_);
  reject();
}

}  // namespace velmara
