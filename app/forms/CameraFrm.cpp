/*
 * Builds the modal camera selector: a painted side view of the boat with its numbered camera
 * positions, above a grid of seven exclusive, checkable camera buttons and a Reset/Exit row.
 * Clicking a camera button stores that number and accepts at once. Reset runs OnReset, keeps
 * whichever camera is checked (or 0) and accepts. Exit stores 0 and rejects. The picture and the
 * button enabling both follow netShown, so cameras 5 and 6 are neither drawn nor selectable
 * without a net, and the caller reads Chosen() once the dialog returns.
 */
#include "app/forms/CameraFrm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmara {

QPixmap CameraPositionsPicture(bool netShown) {
  // Seen from the side, the boat heading right: the sea, the boat, the net astern on its warps,
  // and each camera as a numbered dot where it stands (the net's two only with a net out).
  QPixmap picture(300, 140);
  // The whole 300×140 picture starts as sky; the sea and the strip below are painted over its
  // lower part.
  picture.fill(QColor(200, 225, 245));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The sea runs from y 50 to the bottom; the brown strip painted next covers its last 12 rows (y
  // 128 to 140).
  p.fillRect(QRect(0, 50, 300, 90), QColor(40, 90, 150));
  p.fillRect(QRect(0, 128, 300, 12), QColor(150, 120, 80));
  // The deck edge spans x 185 to 262 at y 44 and the bottom narrows to 195 to 250 at y 58, so the
  // bow points right; the white box above at y 32 to 44 sits on the deck.
  const QPolygon hull({QPoint(185, 44), QPoint(262, 44), QPoint(250, 58), QPoint(195, 58)});
  p.setPen(Qt::black);
  p.setBrush(QColor(230, 60, 40));
  p.drawPolygon(hull);
  p.setBrush(Qt::white);
  p.drawRect(QRect(225, 32, 18, 12));
  if (netShown) {
    p.setPen(QPen(QColor(240, 240, 240), 1));
    // Both warps leave the stern corner at (190, 56) and fan out to the top and bottom of the net
    // mouth at x 95.
    p.drawLine(QPoint(190, 56), QPoint(95, 100));
    p.drawLine(QPoint(190, 56), QPoint(95, 114));
    p.setBrush(QColor(250, 200, 60));
    p.setPen(Qt::black);
    // The mouth spans y 98 to 116 at x 95 and narrows to y 104 to 110 at x 40, so the net tapers
    // away from the boat.
    p.drawPolygon(QPolygon({QPoint(95, 98), QPoint(95, 116), QPoint(40, 110), QPoint(40, 104)}));
  }
  const struct {
    int number;
    QPoint at;
    bool net;
  } cameras[] = {{1, {165, 30}, false}, {2, {125, 12}, false}, {3, {205, 36}, false}, {4, {240, 70}, false},
                 {5, {22, 95}, true},   {6, {62, 107}, true},  {7, {282, 28}, false}};
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  for (const auto& camera : cameras) {
    if (camera.net && !netShown) continue;
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 160));
    // Each dot has radius 7, and the number is centred in a 14×14 box on it: camera 1 at (165, 30)
    // gets the box from (158, 23).
    p.drawEllipse(camera.at, 7, 7);
    p.drawText(QRect(camera.at - QPoint(7, 7), QSize(14, 14)), Qt::AlignCenter, QString::number(camera.number));
  }
  return picture;
}

TCameraFrm::TCameraFrm(int current, bool netShown, QWidget* parent) : QDialog(parent) {
  setObjectName("CameraFrm");
  setWindowTitle("Camera Selection");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  picture_ = new QLabel(this);
  // The label's object name tells which of the two pictures it holds.
  picture_->setObjectName(netShown ? "imgCameras" : "imgCamerasNoNet");
  picture_->setPixmap(CameraPositionsPicture(netShown));
  picture_->setToolTip(netShown ? "Boat, net and camera positions" : "Boat and camera positions (no net out)");
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::Box);
  layout->addWidget(picture_);

  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  auto* grid = new QGridLayout();
  for (int number = 1; number <= CameraCount; ++number) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString("SpeedButton%1").arg(number));
    button->setText(QString::number(number));
    button->setToolTip(Hints[number - 1]);
    button->setCheckable(true);
    button->setMinimumSize(40, 40);
    // Without a net, buttons 5 and 6 stay disabled; every other button is always enabled.
    button->setEnabled(netShown || (number != 5 && number != 6));
    // The button id is the camera number, so checkedId() and button(number) work in camera
    // numbers; 0 is never an id.
    group_->addButton(button, number);
    // Four buttons per row: 1 to 4 on row 0, 5 to 7 on row 1; button 6 lands at row 1, column 1.
    grid->addWidget(button, (number - 1) / 4, (number - 1) % 4);
    connect(button, &QToolButton::clicked, this, [this, number] { Choose(number); });
  }
  layout->addLayout(grid);
  // A current of 0 or outside 1 to 7 yields no button, and a disabled net camera is left unticked,
  // so in both cases no button starts checked.
  if (QAbstractButton* pressed = CameraButton(current); pressed && pressed->isEnabled()) pressed->setChecked(true);

  auto* row = new QHBoxLayout();
  auto* reset = new QPushButton("Reset", this);
  reset->setObjectName("btnReset");
  reset->setToolTip("Press this button to reset all cameras to their default positions");
  auto* exit = new QPushButton("Exit", this);
  exit->setObjectName("btnExit");
  row->addWidget(reset);
  row->addStretch();
  row->addWidget(exit);
  layout->addLayout(row);
  reset_ = reset;
  exit_ = exit;
  connect(reset, &QPushButton::clicked, this, [this] {
    if (OnReset) OnReset();
    // checkedId() is -1 when nothing is checked; that case becomes 0, "no choice".
    chosen_ = group_->checkedId() > 0 ? group_->checkedId() : 0;
    // OnReset has already run, so the caller sees the reset cameras when the dialog returns.
    accept();
  });
  connect(exit, &QPushButton::clicked, this, [this] {
    chosen_ = 0;
    reject();
  });
}

// Null for any number outside 1 to 7.
QAbstractButton* TCameraFrm::CameraButton(int number) const { return group_->button(number); }

// Storing the number before accept() lets the caller read it as soon as exec() returns.
void TCameraFrm::Choose(int number) {
  chosen_ = number;
  accept();
}

}  // namespace velmara
