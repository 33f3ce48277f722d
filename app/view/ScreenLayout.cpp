#include "app/view/ScreenLayout.h"

#include "app/logic/ScreenScale.h"
#include "controls/KVTTransBtn.h"
#include "controls/Scale.h"
#include "controls/hud/GLKVTMenu.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

namespace velmara {

TScreenLayout::TScreenLayout(QMainWindow& window, const TMainControls& controls, TGLKVTMenu& hud)
    : window_(window), controls_(controls), hud_(hud), scale_(new TScale(window, "Scale1")) {
  scale_->SetScalesForm(false);
}

void TScreenLayout::FitControls() {
  const int percent = ScreenScalePercent(window_.width(), window_.height());
  if (percent >= 100) return;
  scale_->SetScaleByPercent(percent);
  // The demonstration buttons get narrow: their captions break into two lines.
  if (controls_.Panel1)
    for (auto* button : controls_.Panel1->findChildren<TKVTTransparentButton*>()) button->SetWordWrap(true);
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
  const QLocale desktop = QLocale::system();
  if (desktop.language() == QLocale::English && desktop.territory() == QLocale::UnitedStates)
    if (QAction* editor = controls_.Action("actPaletteEditor")) editor->setText("Color Palette Editor");
}

}  // namespace velmara
