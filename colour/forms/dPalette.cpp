/*
 * Shows a modal palette editor built around a colour chart image that is made once and shown pixel
 * for pixel in a label. The dialog filters that label's events: moving the mouse updates the hover
 * colour and its swatch, and a left press adds the hover colour to the palette list. It also
 * filters the legend's paint events, drawing them as gradient bands from the list. Save asks for a
 * name through the hooks, checks the target, confirms any overwrite, writes the file, reports the
 * save and closes. Any hooks left empty receive message-box defaults after the controls are built.
 */
#include "colour/forms/dPalette.h"

#include "colour/ColourChart.h"
#include "controls/TxtInpFrm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmara {
namespace {

// The colour is always opaque.
QColor ToQColor(TRgb c) { return QColor(c.r, c.g, c.b); }

QImage ChartImage() {
  QImage image(TColourChart::Width, TColourChart::Height, QImage::Format_RGB32);
  for (int y = 0; y < TColourChart::Height; ++y)
    for (int x = 0; x < TColourChart::Width; ++x) {
      const TRgb c = TColourChart::Pixel(x, y);
      image.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
  return image;
}

}  // namespace

// chart_ is built in the initializer list, so BuildControls can already use its pixels and size.
TdlgPalette::TdlgPalette(QWidget* parent, TPaletteFolders folders, TPaletteEditorHooks hooks, bool usEnglish)
    : QDialog(parent), folders_(std::move(folders)), hooks_(std::move(hooks)), chart_(ChartImage()) {
  setObjectName("dlgPalette");
  setWindowTitle(usEnglish ? "Color Palette Creator" : "Colour Palette Creator");
  setModal(true);
  BuildControls(usEnglish);
  DefaultHooks();
}

void TdlgPalette::BuildControls(bool usEnglish) {
  auto* layout = new QHBoxLayout(this);
  grpPick = new QGroupBox(usEnglish ? "Pick colors" : "Pick Colours", this);
  grpPick->setObjectName("grpPick");
  auto* pick = new QVBoxLayout(grpPick);
  Image1 = new QLabel(grpPick);
  Image1->setObjectName("Image1");
  // The label is fixed at the chart's size, which lets Hover treat label points directly as chart
  // pixels.
  Image1->setPixmap(QPixmap::fromImage(chart_));
  Image1->setFixedSize(chart_.size());
  // Mouse tracking makes move events arrive without a button held, so the swatch follows the
  // pointer.
  Image1->setMouseTracking(true);
  Image1->setCursor(Qt::CrossCursor);
  Image1->installEventFilter(this);
  imgOver = new QLabel(grpPick);
  imgOver->setObjectName("imgOver");
  imgOver->setFixedSize(TColourChart::Width, 24);
  imgOver->setFrameShape(QFrame::Box);
  pick->addWidget(Image1);
  pick->addWidget(imgOver);
  layout->addWidget(grpPick);

  grpExample = new QGroupBox("Example", this);
  grpExample->setObjectName("grpExample");
  auto* example = new QVBoxLayout(grpExample);
  DepthLegend = new QWidget(grpExample);
  DepthLegend->setObjectName("DepthLegend");
  DepthLegend->setFixedSize(60, TColourChart::Height);
  // This widget's painting is done in eventFilter through PaintPreview.
  DepthLegend->installEventFilter(this);
  chkCon = new QCheckBox("Continous", grpExample);
  chkCon->setObjectName("chkCon");
  chkCon->setChecked(true);
  example->addWidget(DepthLegend, 0, Qt::AlignHCenter);
  example->addWidget(chkCon);
  layout->addWidget(grpExample);

  auto* buttons = new QVBoxLayout;
  const auto addButton = [&](QPushButton*& button, const char* name, const char* caption) {
    button = new QPushButton(caption, this);
    button->setObjectName(name);
    // With auto-default off, none of these buttons becomes the dialog's default button pressed by
    // Return.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  };
  addButton(btnSavePal, "btnSavePal", "Save");
  addButton(btnClearPal, "btnClearPal", "Clear");
  addButton(btnExitPal, "btnExitPal", "Exit");
  addButton(btnHelp, "btnHelp", "Help");
  buttons->addStretch();
  layout->addLayout(buttons);
  // The list starts empty, so Save and Clear start disabled.
  EnableButtons();

  // Toggling the continuous option only repaints the legend.
  connect(chkCon, &QCheckBox::toggled, DepthLegend, qOverload<>(&QWidget::update));
  connect(btnSavePal, &QPushButton::clicked, this, [this] { btnSavePalClick(); });
  connect(btnClearPal, &QPushButton::clicked, this, [this] { btnClearPalClick(); });
  connect(btnExitPal, &QPushButton::clicked, this, [this] { btnExitPalClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
}

void TdlgPalette::DefaultHooks() {
  if (!hooks_.ShowMessage)
    hooks_.ShowMessage = [this](const std::string& text) { QMessageBox::information(this, windowTitle(), QString::fromStdString(text)); };
  if (!hooks_.Confirm)
    hooks_.Confirm = [this](const std::string& text) {
      return QMessageBox::question(this, windowTitle(), QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
  if (!hooks_.AskText)
    hooks_.AskText = [this](const std::string& caption, const std::string& prompt) -> std::optional<std::string> {
      const std::optional<QString> answer = TTxtInpFrm::Ask(this, QString::fromStdString(caption), QString::fromStdString(prompt));
      if (!answer) return std::nullopt;
      return answer->toStdString();
    };
}

bool TdlgPalette::eventFilter(QObject* watched, QEvent* event) {
  // Move events go on to QDialog::eventFilter after updating the hover colour, while presses and
  // legend paints are consumed here.
  if (watched == Image1 && event->type() == QEvent::MouseMove) {
    Hover(static_cast<QMouseEvent*>(event)->position());
  } else if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    Hover(mouse->position());
    // A press with any other button updates the hover colour but adds nothing.
    if (mouse->button() == Qt::LeftButton) Pick();
    return true;
  } else if (watched == DepthLegend && event->type() == QEvent::Paint) {
    PaintPreview();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgPalette::Hover(const QPointF& at) {
  // The chart is shown pixel for pixel at its top-left corner; the device pixel ratio maps
  // logical points onto the picture's pixels.
  const qreal ratio = chart_.devicePixelRatio();
  const QPoint pixel(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio));
  // Points outside the chart are ignored, and hover_ keeps its last colour.
  if (!chart_.rect().contains(pixel)) return;
  const QColor colour = chart_.pixelColor(pixel);
  hover_ = {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()), static_cast<uint8_t>(colour.blue())};
  QPixmap swatch(imgOver->size());
  swatch.fill(colour);
  imgOver->setPixmap(swatch);
}

void TdlgPalette::Pick() {
  // When Add refuses the colour, the limit message is shown and the list stays unchanged.
  if (!colours_.Add(hover_)) {
    hooks_.ShowMessage(TPaletteColours::LimitMessage);
    return;
  }
  DepthLegend->update();
  EnableButtons();
}

void TdlgPalette::PaintPreview() {
  QPainter painter(DepthLegend);
  for (const TPreviewBand& band : PreviewBands(colours_, DepthLegend->height(), chkCon->isChecked())) {
    // Each band fills rows top..bottom across the legend's full width, shading from its upper
    // colour to its lower one.
    const QRect rows(0, band.top, DepthLegend->width(), band.bottom - band.top);
    QLinearGradient gradient(rows.topLeft(), rows.bottomLeft());
    gradient.setColorAt(0.0, ToQColor(band.upper));
    gradient.setColorAt(1.0, ToQColor(band.lower));
    painter.fillRect(rows, gradient);
  }
}

void TdlgPalette::EnableButtons() {
  const bool any = colours_.Count() > 0;
  btnSavePal->setEnabled(any);
  btnClearPal->setEnabled(any);
}

void TdlgPalette::btnSavePalClick() {
  // A cancelled input becomes an empty name, which CustomPaletteTarget then judges.
  const std::string typed = hooks_.AskText("Color Palette Creator", "Please enter new palette name").value_or("");
  const TCustomPaletteTarget target = CustomPaletteTarget(typed, folders_);
  if (!target.error.empty()) {
    hooks_.ShowMessage(target.error);
    return;
  }
  // Answering No stops the save without writing anything.
  if (target.exists && !hooks_.Confirm(OverwriteQuestion)) return;
  std::string error;
  if (!WritePaletteFile(target.file, colours_.FileText(), error)) {
    hooks_.ShowMessage(error);
    return;
  }
  // PaletteSaved is called only when set; isNew is true when no file of that name existed before.
  if (hooks_.PaletteSaved) hooks_.PaletteSaved(target.name, !target.exists);
  btnExitPalClick();
}

void TdlgPalette::btnClearPalClick() {
  colours_.Clear();
  DepthLegend->update();
  EnableButtons();
}

void TdlgPalette::btnExitPalClick() {
  // Exit always empties the list first, which also disables Save and Clear.
  btnClearPalClick();
  accept();
}

void TdlgPalette::btnHelpClick() { hooks_.ShowMessage(HelpText); }

}  // namespace velmara
