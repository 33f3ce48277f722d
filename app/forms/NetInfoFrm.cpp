/*
 * Provides two stay-on-top tool windows. TfrmNetInfo shows the trawl's range, bearing, net depth,
 * position and depths at the net as text, above a small picture of the boat, a towing line and the
 * net. Each setter stores its value and formats its label. RecomputeOffset reads range and bearing
 * back from those labels to slide the net picture sideways and fill the offset labels. SetColours
 * switches the window between a dark and a light palette, and a one-second single-shot timer
 * started in the constructor calls the returnFocus callback once. TfrmMouseInfo is a five-row
 * table of the cursor's range, bearing, depth and position.
 */
#include "app/forms/NetInfoFrm.h"

#include "base/Geodesy.h"
#include "base/NumberFormat.h"
#include "net/NetInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velmara {
namespace {

// Boat, line and net are centred on x 120, half of this width.
constexpr int PictureWidth = 240;

// The pictures: the boat from above, bow up, and the net below it as an open trawl mouth.
QPixmap BoatPicture() {
  QPixmap picture(40, 48);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(200, 40, 40));
  p.setPen(QPen(Qt::black, 1));
  // The bow point is at (20, 2), widening to the beam at y 16 and ending square at y 46.
  p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(34, 16), QPointF(32, 46), QPointF(8, 46), QPointF(6, 16)}));
  return picture;
}

QPixmap NetPicture() {
  QPixmap picture(40, 40);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 120, 200), 1.5));
  p.setBrush(QColor(0, 120, 200, 70));
  // The mouth is the 36-pixel top edge, narrowing to 12 pixels at y 30; the small box below is the
  // cod end.
  p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(38, 2), QPointF(26, 30), QPointF(14, 30)}));
  p.drawRect(QRectF(15, 30, 10, 8));
  // Mesh lines from x 8, 14, 20, 26 and 32 on the mouth all meet at the cod end's top (20, 30).
  for (int x = 8; x < 36; x += 6) p.drawLine(QPointF(x, 2), QPointF(20, 30));
  return picture;
}

// Returns the label itself so creation and naming fit in one expression.
QLabel* Named(QLabel* label, const char* name) {
  label->setObjectName(name);
  return label;
}

}  // namespace

TfrmNetInfo::TfrmNetInfo(std::function<void()> returnFocus, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), returnFocus_(std::move(returnFocus)) {
  setObjectName("frmNetInfo");
  setWindowTitle("Trawl Information");
  // Closing only hides the window, so the same object can be shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  grpTrawl_ = new QGroupBox("Trawl Details", this);
  grpTrawl_->setObjectName("grpTrawlDetails");
  auto* grid = new QGridLayout(grpTrawl_);
  // Value puts the caption at the given column and the value label one column to its right: the
  // left block uses columns 0 and 1, the right block 2 and 3.
  lblRange_ = Value("lblRange", "Range(nm)", grpTrawl_, 0);
  lblBearing_ = Value("lblBearing", "Bearing", grpTrawl_, 1);
  lblDepth_ = Value("lblDepth", "Net Depth", grpTrawl_, 2);
  // Sub-headings span a caption and a value column.
  grid->addWidget(new QLabel("Offset to COG", grpTrawl_), 3, 0, 1, 2);
  lblDegrees_ = Value("lblDegrees", "Degrees", grpTrawl_, 4);
  lblMeters_ = Value("lblMeters", "Meters", grpTrawl_, 5);
  grid->addWidget(new QLabel("Position", grpTrawl_), 0, 2, 1, 2);
  lblLat_ = Value("lblLat", "Lat", grpTrawl_, 1, 2);
  lblLong_ = Value("lblLong", "Long", grpTrawl_, 2, 2);
  grid->addWidget(new QLabel("Depth at Net", grpTrawl_), 3, 2, 1, 2);
  lblModelDepth_ = Value("lblModelDepth", "Velmara Model", grpTrawl_, 4, 2);
  lblSensorDepth_ = Value("lblSensorDepth", "Net Sensor", grpTrawl_, 5, 2);
  layout->addWidget(grpTrawl_);

  // The boat at the top in the middle, the towing line down from it, the net below; the net
  // picture is placed by hand so that it can slide.
  auto* pictures = new QWidget(this);
  pictures->setObjectName("pnlPictures");
  pictures->setFixedSize(PictureWidth, 120);
  auto* boat = Named(new QLabel(pictures), "Image1");
  boat->setPixmap(BoatPicture());
  // The boat covers x 100 to 140 and y 0 to 48.
  boat->setGeometry(PictureWidth / 2 - 20, 0, 40, 48);
  shpLine_ = new QWidget(pictures);
  shpLine_->setObjectName("shpLine");
  // A one-pixel line at x 120 runs from the boat's stern (y 48) to the net's top (y 78).
  shpLine_->setGeometry(PictureWidth / 2, 48, 1, 30);
  shpLine_->setAutoFillBackground(true);
  imgNet_ = Named(new QLabel(pictures), "imgNet");
  imgNet_->setPixmap(NetPicture());
  imgNet_->setGeometry(PictureWidth / 2 - 20, 78, 40, 40);
  // The centred left edge, 100, is the base position that RecomputeOffset slides the net from.
  initialLeft_ = imgNet_->x();
  layout->addWidget(pictures, 0, Qt::AlignHCenter);
  // Must come after the line and every label exist, since SetColours paints them all.
  SetColours(false);

  // Fires once, a second after construction, to hand focus back through returnFocus_; nothing
  // happens without a callback.
  Timer1_.setSingleShot(true);
  Timer1_.setInterval(1000);
  connect(&Timer1_, &QTimer::timeout, this, [this] {
    if (returnFocus_) returnFocus_();
  });
  Timer1_.start();
}

QLabel* TfrmNetInfo::Value(const char* name, const char* caption, QGroupBox* group, int row, int column) {
  // Relies on the group's layout being the QGridLayout made for it in the constructor.
  auto* grid = static_cast<QGridLayout*>(group->layout());
  grid->addWidget(new QLabel(caption, group), row, column);
  auto* value = Named(new QLabel(group), name);
  value->setMinimumWidth(70);
  grid->addWidget(value, row, column + 1);
  return value;
}

void TfrmNetInfo::SetRange(double metres) {
  range_ = metres;
  // The raw value is kept in range_ as well as formatted into the label.
  lblRange_->setText(QString::fromStdString(NetRangeText(metres)));
}

void TfrmNetInfo::SetBearing(double degrees) {
  bearing_ = degrees;
  lblBearing_->setText(QString::fromStdString(NetBearingText(degrees)));
}

void TfrmNetInfo::SetNetDepth(double depth) {
  netDepth_ = depth;
  lblDepth_->setText(QString::fromStdString(NetDepthText(depth)));
}

void TfrmNetInfo::SetLatitude(double latitude) {
  latitude_ = latitude;
  lblLat_->setText(QString::fromStdString(NetLatitudeText(latitude)));
}

void TfrmNetInfo::SetLongitude(double longitude) {
  longitude_ = longitude;
  lblLong_->setText(QString::fromStdString(NetLongitudeText(longitude)));
}

void TfrmNetInfo::SetModelDepth(int depth) {
  modelDepth_ = depth;
  // Model depth is shown as a plain integer, without a formatter.
  lblModelDepth_->setText(QString::number(depth));
}

void TfrmNetInfo::SetSensorDepth(int depth) {
  sensorDepth_ = depth;
  lblSensorDepth_->setText(QString::fromStdString(NetSensorDepthText(depth)));
}

void TfrmNetInfo::RecomputeOffset() {
  // Range and bearing come back from the label texts, so they carry the rounding of their display;
  // text that does not parse counts as 0.
  const double b = ParseFloat(lblBearing_->text().toStdString()).value_or(0.0);
  // The range label is in nautical miles: "1.5" becomes 2778 metres.
  const double r = ParseFloat(lblRange_->text().toStdString()).value_or(0.0) * 1852.0;
  const TNetOffset offset = NetOffset(b, r, netHeading_, initialLeft_);
  // Only the horizontal position changes; the net picture keeps its height.
  imgNet_->move(offset.PictureLeft, imgNet_->y());
  lblDegrees_->setText(QString::fromStdString(offset.DegreesText));
  lblMeters_->setText(QString::fromStdString(offset.MetresText));
}

void TfrmNetInfo::SetColours(bool dark) {
  dark_ = dark;
  QPalette palette = QWidget::palette();
  // Dark grey when dark, otherwise the palette's button colour.
  const QColor background = dark ? QColor(0x3F, 0x3F, 0x3F) : palette.color(QPalette::Button);
  const QColor text = dark ? Qt::white : Qt::black;
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  setPalette(palette);
  setAutoFillBackground(true);
  grpTrawl_->setPalette(palette);
  QPalette line = shpLine_->palette();
  // The line is drawn in the text colour, black or white, so it shows on either background.
  line.setColor(QPalette::Window, text);
  shpLine_->setPalette(line);
  // Every child label, the picture labels included, takes the same palette.
  for (QLabel* label : findChildren<QLabel*>()) label->setPalette(palette);
}

TfrmMouseInfo::TfrmMouseInfo(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmMouseInfo");
  setWindowTitle("Cursor Information");
  auto* grid = new QGridLayout(this);
  const struct {
    const char* caption;
    const char* name;
    // Each row holds the address of its member pointer, so the loop below fills all five.
    QLabel** label;
  } rows[] = {{"Range:", "lblRange", &lblRange_},
              {"Bearing:", "lblbearing", &lblbearing_},
              {"Depth:", "lblDepth", &lblDepth_},
              {"Lat:", "lblLat", &lblLat_},
              {"Long:", "lblLong", &lblLong_}};
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(r.caption, this), row, 0);
    *r.label = Named(new QLabel(this), r.name);
    (*r.label)->setMinimumWidth(110);
    // Caption in column 0, value in column 1, one row per entry in table order.
    grid->addWidget(*r.label, row++, 1);
  }
}

void TfrmMouseInfo::SetBearing(double bearing) { lblbearing_->setText(QString::fromStdString(CursorBearingText(bearing))); }

// The unit is passed to the formatter; the label keeps no unit of its own.
void TfrmMouseInfo::SetDepth(double depth, TDepthUnit unit) { lblDepth_->setText(QString::fromStdString(CursorDepthText(depth, unit))); }

void TfrmMouseInfo::SetRange(double rangeNm) { lblRange_->setText(QString::fromStdString(CursorRangeText(rangeNm))); }

void TfrmMouseInfo::SetPosition(double latitude, double longitude) {
  // Both coordinates use the minute-marked style; the flag says whether the value is a latitude.
  lblLat_->setText(QString::fromStdString(PositionText(latitude, true, PositionStyle::MinuteMarked)));
  lblLong_->setText(QString::fromStdString(PositionText(longitude, false, PositionStyle::MinuteMarked)));
}

}  // namespace velmara
