/*
 * Builds and runs the mark editor tool bar. The constructor creates the labels, description box,
 * depth slider, plot combo and buttons, lays them out, and wires each control to a call on the
 * owner, so the owner does the editing while the tool bar only displays. The owner fills the
 * display through the Set functions. Those for the description, slider and plot index block the
 * controls' signals, so the owner is not told about its own changes. Showing the tool bar resets
 * the lock and copies the owner's plot list, and an event filter on the description box turns key
 * presses into a message while locked and reports when the box loses focus.
 */
#include "marks/dTBMarks.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace velmara {
namespace {

template <typename T>
T* Named(T* widget, const char* name, const char* hint = "") {
  widget->setObjectName(name);
  // The tooltip is set only for a non-empty hint, so an empty hint leaves it unset.
  if (*hint) widget->setToolTip(hint);
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, const char* hint = "", bool highlighted = false) {
  auto* label = Named(new QLabel(parent), name, hint);
  // Labels with tag 2 are the ones the night scheme shows in yellow.
  label->setProperty("tag", highlighted ? 2 : 0);
  return label;
}

// Unpacks a colour held with red in the low byte, green in the next and blue in the third; -1
// becomes white. For example 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor FromBgr(int colour) {
  const auto bgr = static_cast<unsigned>(colour == -1 ? 0xFFFFFF : colour);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

TdlgTBMarks::TdlgTBMarks(TMarkToolbarOwner& owner, QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), owner_(owner) {
  setObjectName("dlgTBMarks");
  setWindowTitle("Marks");
  lblLineMark_ = Label(this, "lblLineMark", "", true);
  lblLineMark_->setText("Mark Details");
  lblMkLat_ = Label(this, "lblMkLat", "", true);
  lblMkLong_ = Label(this, "lblMkLong", "", true);
  lblMkDepth_ = Label(this, "lblMkDepth", "Depth of marker", true);
  lblMkDate_ = Label(this, "lblMkDate");
  lblMkGroup_ = Label(this, "lblMkGroup");
  lblDistToBoat_ = Label(this, "lblDistToBoat");
  lblDistToBoat_->setText("Range: ");
  lblBearing_ = Label(this, "lblBearing");
  lblBearing_->setText("Bearing: ");
  mmoMark_ = Named(new QPlainTextEdit(this), "mmoMark", "Marker text");
  mmoMark_->setMaximumHeight(70);
  // Lets eventFilter see the description box's key presses and its loss of focus.
  mmoMark_->installEventFilter(this);
  sldMarkDepth_ = Named(new QSlider(Qt::Vertical, this), "sldMarkDepth", "mark or line depth");
  // Depth grows downwards, as on the chart.
  sldMarkDepth_->setInvertedAppearance(true);
  cbxPlots3_ = Named(new QComboBox(this), "cbxPlots3", "Show plot markers");
  btnSaveMark_ = Named(new QPushButton("Save", this), "btnSaveMark");
  btnDeleteMark_ = Named(new QPushButton("Delete", this), "btnDeleteMark");
  btnMarkLock_ = Named(new QPushButton("Lock", this), "btnMarkLock", "Lock Mark in place");
  btnMarkLock_->setCheckable(true);
  btnKB_ = Named(new QPushButton("Virtual Keyboard", this), "btnKB");
  shpColour_ = Named(new QFrame(this), "shpColour");
  shpColour_->setFixedSize(24, 24);
  shpColour_->setFrameShape(QFrame::Box);
  shpColour_->setAutoFillBackground(true);
  btnColourSelector_ = Named(new QPushButton("...", this), "btnColourSelector", "Change color");
  btnColourSelector_->setFixedWidth(30);

  auto* details = new QVBoxLayout();
  for (QWidget* w : std::initializer_list<QWidget*>{lblLineMark_, lblMkLat_, lblMkLong_, lblMkDepth_, lblMkDate_, lblMkGroup_,
                                                    lblDistToBoat_, lblBearing_})
    details->addWidget(w);
  auto* colourRow = new QHBoxLayout();
  colourRow->addWidget(shpColour_);
  colourRow->addWidget(btnColourSelector_);
  colourRow->addWidget(btnMarkLock_);
  colourRow->addStretch();
  details->addLayout(colourRow);
  auto* top = new QHBoxLayout();
  top->addLayout(details, 1);
  top->addWidget(sldMarkDepth_);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnSaveMark_);
  buttons->addWidget(btnDeleteMark_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(mmoMark_);
  layout->addWidget(cbxPlots3_);
  layout->addLayout(buttons);
  layout->addWidget(btnKB_);

  tmrFocus_.setInterval(500);
  // Single shot: FocusDescriptionLater focuses the box once, 500 ms after the timer was last
  // started.
  tmrFocus_.setSingleShot(true);
  connect(&tmrFocus_, &QTimer::timeout, this, [this] { mmoMark_->setFocus(Qt::OtherFocusReason); });
  connect(mmoMark_, &QPlainTextEdit::textChanged, this, [this] { owner_.DescriptionTyped(); });
  connect(sldMarkDepth_, &QSlider::valueChanged, this, [this](int value) { owner_.DepthMoved(value); });
  connect(sldMarkDepth_, &QSlider::sliderReleased, this, [this] { owner_.DepthReleased(); });
  connect(cbxPlots3_, &QComboBox::activated, this, [this](int index) { owner_.PlotChosen(index); });
  // Save and Delete hand the action to the owner first and close the tool bar only after the owner
  // has acted.
  connect(btnSaveMark_, &QPushButton::clicked, this, [this] {
    owner_.SaveClicked();
    close();
  });
  connect(btnDeleteMark_, &QPushButton::clicked, this, [this] {
    owner_.DeleteClicked();
    close();
  });
  connect(btnMarkLock_, &QPushButton::clicked, this, [this] { btnMarkLockClick(); });
  connect(btnKB_, &QPushButton::clicked, this, [this] {
    mmoMark_->setFocus(Qt::OtherFocusReason);
    owner_.KeyboardClicked();
  });
  connect(btnColourSelector_, &QPushButton::clicked, this, [this] { btnColourSelectorClick(); });
  // The default chooser opens the standard colour dialog; the invalid colour it returns on cancel
  // becomes no answer.
  ChooseColour = [this](const QColor& current) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(current, this, "Colour");
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
  };
  // The colour starts as -1, so the swatch starts white.
  SetColour(-1);
}

void TdlgTBMarks::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // At the left edge of the screen, below the menu.
  if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().left(), screen->availableGeometry().top() + 120);
  // Never kept: the lock is released whenever the tool bar is shown.
  btnMarkLock_->setChecked(false);
  // setChecked does not emit clicked, so the lock's effect on the slider, colour button and text
  // is applied here by hand.
  btnMarkLockClick();
  int index = 0;
  // Along with the items, the owner fills index with the entry to select.
  const QStringList items = owner_.PlotItems(index);
  {
    // Signals stay blocked while the combo is cleared, refilled and set, so none of it raises
    // change notifications.
    const QSignalBlocker quiet(cbxPlots3_);
    cbxPlots3_->clear();
    cbxPlots3_->addItems(items);
    cbxPlots3_->setCurrentIndex(index);
  }
  mmoMark_->setFocus(Qt::OtherFocusReason);
}

bool TdlgTBMarks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mmoMark_) {
    // A key pressed while the box is read-only is consumed (true) after the message, so it goes no
    // further.
    if (event->type() == QEvent::KeyPress && mmoMark_->isReadOnly()) {
      owner_.ShowMessage("Turn off lock to edit");
      return true;
    }
    // Focus loss is only reported; the event still goes on to the base filter.
    if (event->type() == QEvent::FocusOut) owner_.DescriptionLeft();
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgTBMarks::btnMarkLockClick() {
  // A checked lock disables the slider and colour button and makes the text read-only; unchecking
  // restores all three.
  const bool locked = btnMarkLock_->isChecked();
  sldMarkDepth_->setEnabled(!locked);
  btnColourSelector_->setEnabled(!locked);
  mmoMark_->setReadOnly(locked);
}

void TdlgTBMarks::btnColourSelectorClick() {
  // Offers the current colour, with -1 shown as white; on cancel nothing changes and the owner is
  // not told.
  const std::optional<QColor> chosen = ChooseColour(FromBgr(colour_));
  if (!chosen) return;
  // Packs the colour back into the same byte order FromBgr reads: red 255, green 128, blue 0 gives
  // 0x0080FF.
  const int bgr = chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
  SetColour(bgr);
  owner_.ColourChosen(bgr);
}

void TdlgTBMarks::SetKind(const QString& heading, const QString& deleteCaption, const QString& sliderHint) {
  lblLineMark_->setText(heading);
  btnDeleteMark_->setText(deleteCaption);
  sldMarkDepth_->setToolTip(sliderHint);
}

void TdlgTBMarks::SetPosition(const QString& latitude, const QString& longitude) {
  lblMkLat_->setText(latitude);
  lblMkLong_->setText(longitude);
}

void TdlgTBMarks::SetDepthText(const QString& text) { lblMkDepth_->setText(text); }
void TdlgTBMarks::SetDate(const QString& text) { lblMkDate_->setText(text); }
void TdlgTBMarks::SetPlotName(const QString& text) { lblMkGroup_->setText(text); }

void TdlgTBMarks::SetRangeAndBearing(const QString& range, const QString& bearing) {
  lblDistToBoat_->setText(range);
  lblBearing_->setText(bearing);
}

void TdlgTBMarks::SetDescription(const QString& text) {
  // Blocked so that setting the text fires neither textChanged nor DescriptionTyped.
  const QSignalBlocker quiet(mmoMark_);
  mmoMark_->setPlainText(text);
}

QString TdlgTBMarks::Description() const { return mmoMark_->toPlainText(); }

void TdlgTBMarks::SetColour(int colour) {
  // The stored value keeps -1, while the swatch paints it white.
  colour_ = colour;
  QPalette palette = shpColour_->palette();
  palette.setColor(QPalette::Window, FromBgr(colour));
  shpColour_->setPalette(palette);
}

void TdlgTBMarks::SetSlider(int min, int max, int value, int step) {
  // Blocked so none of these settings reaches DepthMoved. The range is set before the value, so
  // the value is clamped to the new range. The page step is ten single steps, so a step of 5 gives
  // 50.
  const QSignalBlocker quiet(sldMarkDepth_);
  sldMarkDepth_->setRange(min, max);
  sldMarkDepth_->setSingleStep(step);
  sldMarkDepth_->setPageStep(step * 10);
  sldMarkDepth_->setValue(value);
}

void TdlgTBMarks::SetNightScheme(bool night) {
  // Night uses dark grey panels with white text; day takes the panel colour from the current
  // palette's button colour and uses black text.
  const QColor panel = night ? QColor(0x3F, 0x3F, 0x3F) : palette().color(QPalette::Button);
  const QColor text = night ? Qt::white : Qt::black;
  QPalette scheme = palette();
  scheme.setColor(QPalette::Window, panel);
  scheme.setColor(QPalette::Button, panel);
  scheme.setColor(QPalette::WindowText, text);
  scheme.setColor(QPalette::ButtonText, text);
  setPalette(scheme);
  setAutoFillBackground(true);
  for (QLabel* label : findChildren<QLabel*>()) {
    QPalette labelScheme = label->palette();
    // Labels made as highlighted (tag 2) turn yellow at night; every other label takes the
    // scheme's text colour.
    labelScheme.setColor(QPalette::WindowText, night && label->property("tag").toInt() == 2 ? QColor(0xFF, 0xFF, 0x00) : text);
    label->setPalette(labelScheme);
  }
}

void TdlgTBMarks::SetPlotIndex(int index) {
  const QSignalBlocker quiet(cbxPlots3_);
  // Blocked so a change made here is not reported to the owner.
  cbxPlots3_->setCurrentIndex(index);
}

bool TdlgTBMarks::Locked() const { return btnMarkLock_->isChecked(); }
QString TdlgTBMarks::Heading() const { return lblLineMark_->text(); }

void TdlgTBMarks::SelectDescription() {
  mmoMark_->setFocus(Qt::OtherFocusReason);
  // The box is focused before the text is selected, so typing replaces the whole description.
  mmoMark_->selectAll();
}

}  // namespace velmara
