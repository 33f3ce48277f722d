/*
 * Fits the main window's controls to its screen and adjusts fonts and captions. FitControls
 * shrinks the controls through the form scaler, lets the demonstration captions wrap and sizes the
 * position boxes. Shown sets the heads-up menu's layout, the small status font and the palette
 * editor's caption. Percent reads back the scaler's percentage.
 */
#include "app/view/ScreenLayout.h"

#include "app/logic/ScreenScale.h"
#include "controls/IASciEdit.h"
#include "controls/KVTTransBtn.h"
#include "controls/Scale.h"
#include "controls/hud/GLKVTMenu.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QRegularExpression>

#include <algorithm>

namespace velmara {

TScreenLayout::TScreenLayout(QMainWindow& window, const TMainControls& controls, TGLKVTMenu& hud)
    : window_(window), controls_(controls), hud_(hud), scale_(new TScale(window, "Scale1")) {
  scale_->SetScalesForm(false);
}

void TScreenLayout::FitControls() {
  const int percent = ScreenScalePercent(window_.width(), window_.height());
  // At 100 percent or more the design fits and nothing changes.
  if (percent >= 100) return;
  scale_->SetScaleByPercent(percent);
  // The demonstration buttons and their caption get narrow: their words break into lines.
  if (controls_.Panel1) {
    for (auto* button : controls_.Panel1->findChildren<TKVTTransparentButton*>()) button->SetWordWrap(true);
    for (auto* caption : controls_.Panel1->findChildren<QLabel*>()) caption->setWordWrap(true);
  }
  // The position boxes keep room for their whole value: a cut "13.00" would read "3.00".
  if (controls_.pnlTools)
    for (auto* box : controls_.pnlTools->findChildren<TIASciEdit*>()) {
      QString digits = box->text().isEmpty() ? QString("000") : box->text();
      // Each digit counts as a 0, so the width follows the number of characters rather than the
      // digits typed now. "13.00" is measured as "00.00" and an empty box as "000"; 8 pixels are
      // added, and the result never goes beyond the box's maximum width.
      digits.replace(QRegularExpression("[0-9]"), "0");
      box->setMinimumWidth(std::min(box->fontMetrics().horizontalAdvance(digits) + 8, box->maximumWidth()));
    }
}

bool UsEnglishDesktop() {
  const QLocale desktop = QLocale::system();
  // Both must match, so English in the United Kingdom gives false.
  return desktop.language() == QLocale::English && desktop.territory() == QLocale::UnitedStates;
}

int TScreenLayout::Percent() const { return scale_->ScaleByPercent(); }

void TScreenLayout::Shown() {
  hud_.MenuScale = TGLMenuScale::gms1024x768;
  if (SmallScreen(window_.width())) {
    for (const char* name : {"txtMouse", "txtDepth", "txtAlt", "txtLake"}) {
      if (auto* text = controls_.Get<QLabel>(name)) {
        QFont font = text->font();
        font.setPixelSize(kSmallStatusFontHeight);
        text->setFont(font);
      }
    }
  }
  if (UsEnglishDesktop())
    if (QAction* editor = controls_.Action("actPaletteEditor")) editor->setText("Color Palette Editor");
}

}  // namespace velmara
