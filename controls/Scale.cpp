/*
 * Scales a form from design values recorded per widget and per layout. SetScaleByPercent first
 * calls Learn, which derives design values by dividing the current values by the old percentage,
 * and only then stores the new percentage and calls Apply, which writes design × factor back.
 * Entries hold QPointer handles, so deleted objects are skipped. An object's design values are
 * learnt only once while it lives.
 */
#include "controls/Scale.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velmara {
namespace {

// Rounds half away from zero, so 75 at a factor of 1.5 gives 112.5 and then 113.
int Scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

QRect Scaled(const QRect& r, double factor) {
  return {Scaled(r.x(), factor), Scaled(r.y(), factor), Scaled(r.width(), factor), Scaled(r.height(), factor)};
}

// A least or greatest size: the "none" values 0 and QWIDGETSIZE_MAX are kept as they are.
int ScaledLimit(int value, double factor) { return value <= 0 || value >= QWIDGETSIZE_MAX ? value : std::max(1, Scaled(value, factor)); }

QSize ScaledLimit(const QSize& size, double factor) { return {ScaledLimit(size.width(), factor), ScaledLimit(size.height(), factor)}; }

QFont Scaled(QFont font, double factor) {
  // Scales the point size, or failing that the pixel size, which never drops below 1; a font with
  // neither set is unchanged.
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
  else if (font.pixelSize() > 0) font.setPixelSize(std::max(1, Scaled(font.pixelSize(), factor)));
  return font;
}

}  // namespace

TScale::TScale(QWidget& form, const QString& name) : QObject(&form), form_(form) { setObjectName(name); }

void TScale::SetScaleByPercent(int percent) {
  // Zero and negative percentages are ignored.
  if (percent <= 0) return;
  // Learning has to happen before percent_ changes, because it undoes the scale the widgets are
  // currently at.
  Learn();
  percent_ = percent;
  Apply();
}

void TScale::Learn() {
  // At 150 percent, back is 0.667, so a width of 300 is learnt as 200.
  const double back = 100.0 / percent_;  // from the current scale to the design
  if (formSize_.isEmpty()) formSize_ = QSize(Scaled(form_.width(), back), Scaled(form_.height(), back));
  const auto learnWidget = [&](QWidget* widget) {
    WidgetBase& base = widgets_[widget];
    // operator[] creates an empty entry for a new widget. A stored widget keeps its design values,
    // while an entry whose widget was deleted has a null pointer and is learnt again.
    if (base.widget == widget) return;
    base = {widget, Scaled(widget->geometry(), back), Scaled(widget->font(), back), ScaledLimit(widget->minimumSize(), back),
            ScaledLimit(widget->maximumSize(), back)};
  };
  learnWidget(&form_);
  for (QWidget* child : form_.findChildren<QWidget*>())
    if (child->window() == &form_) learnWidget(child);
  for (QLayout* layout : form_.findChildren<QLayout*>()) {
    if (!layout->parentWidget() || layout->parentWidget()->window() != &form_) continue;
    LayoutBase& base = layouts_[layout];
    if (base.layout == layout) continue;
    const QMargins m = layout->contentsMargins();
    // A negative spacing means the style's default and is stored as −1, so Apply leaves it alone.
    base = {layout, QMargins(Scaled(m.left(), back), Scaled(m.top(), back), Scaled(m.right(), back), Scaled(m.bottom(), back)),
            layout->spacing() < 0 ? -1 : Scaled(layout->spacing(), back)};
  }
}

void TScale::Apply() {
  const double factor = percent_ / 100.0;
  // Every widget gets a font of its own, so a parent's new font cannot reach its children twice.
  for (auto& [key, base] : widgets_)
    if (base.widget) base.widget->setFont(Scaled(base.font, factor));
  for (auto& [key, base] : layouts_) {
    if (!base.layout) continue;
    const QMargins& m = base.margins;
    base.layout->setContentsMargins(Scaled(m.left(), factor), Scaled(m.top(), factor), Scaled(m.right(), factor),
                                    Scaled(m.bottom(), factor));
    if (base.spacing >= 0) base.layout->setSpacing(Scaled(base.spacing, factor));
  }
  for (auto& [key, base] : widgets_) {
    // The form's own geometry is never set; it is only resized when scalesForm_ is set.
    if (!base.widget || base.widget == &form_) continue;
    base.widget->setMinimumSize(ScaledLimit(base.minimum, factor));
    base.widget->setMaximumSize(ScaledLimit(base.maximum, factor));
    base.widget->setGeometry(Scaled(base.geometry, factor));
  }
  if (scalesForm_) form_.resize(Scaled(formSize_.width(), factor), Scaled(formSize_.height(), factor));
}

}  // namespace velmara
