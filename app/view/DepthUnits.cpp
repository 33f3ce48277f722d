/*
 * Switches the displayed depth unit while depths stay in metres. Each of the three menu actions
 * calls Switch with its unit. Switch reads the range boxes, contour interval and wire out in the
 * old unit, stores the new unit in the program values, then writes each value back rounded in the
 * new unit and updates labels, legend hint and menu ticks. Each hook is called only when it is
 * set. The order matters: values are read before Program().DepthUnit changes, because the
 * conversion uses the unit it is given.
 */
#include "app/view/DepthUnits.h"

#include "base/NumberFormat.h"
#include "app/shell/ProgramValues.h"
#include "app/view/MainControls.h"
#include "app/view/ListText.h"
#include "app/logic/PositionInput.h"
#include "app/view/SceneView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace velmara {
namespace {

// A missing box, or text that does not parse as a number, counts as 0 metres.
float ListMetres(const QComboBox* box, TDepthUnit unit) {
  if (!box) return 0.0f;
  const std::optional<double> value = ParseFloat(box->currentText().toStdString());
  return DisplayDepthToMetres(static_cast<float>(value.value_or(0.0)), unit);
}

}  // namespace

const char* UnitName(TDepthUnit unit) {
  switch (unit) {
    case TDepthUnit::Fathoms: return "Fathoms";
    case TDepthUnit::Feet: return "Feet";
    case TDepthUnit::Metres: break;
  }
  return "Metres";
}

// Actions that are not found are skipped. Each action found is enabled and calls Switch with its
// own unit.
TDepthUnits::TDepthUnits(const TMainControls& controls, TSceneView& view) : controls_(controls), view_(view) {
  const struct {
    const char* name;
    TDepthUnit unit;
  } items[] = {{"Meters1", TDepthUnit::Metres}, {"Fathoms1", TDepthUnit::Fathoms}, {"Feet1", TDepthUnit::Feet}};
  for (const auto& item : items)
    if (QAction* action = controls.Action(item.name)) {
      action->setEnabled(true);
      const TDepthUnit unit = item.unit;
      QObject::connect(action, &QAction::triggered, action, [this, unit] { Switch(unit); });
    }
}

TDepthUnit TDepthUnits::Unit() const { return Program().DepthUnit; }

void TDepthUnits::Switch(TDepthUnit unit) {
  const TDepthUnit old = Program().DepthUnit;
  auto* minDepth = controls_.Get<QComboBox>("minDepth");
  auto* maxDepth = controls_.Get<QComboBox>("maxDepth");
  auto* interval = controls_.Get<QComboBox>("cbxContourInterval");
  auto* wireOut = controls_.Get<QSpinBox>("spnWireOut");
  // Into metres with the old unit.
  const float minMetres = ListMetres(minDepth, old);
  const float maxMetres = ListMetres(maxDepth, old);
  const float intervalMetres = ListMetres(interval, old);
  const float wireMetres = wireOut ? DisplayDepthToMetres(static_cast<float>(wireOut->value()), old) : 0.0f;
  // The net set-up is converted while the old unit is still the program's, so it is read in that
  // unit.
  if (Hooks.ConvertNetSetup) Hooks.ConvertNetSetup(old);

  // From here on Program().DepthUnit is the new unit, and the hooks called below see it.
  Program().DepthUnit = unit;
  const QString label = UnitLabel(unit);
  if (auto* lblUnit = controls_.Get<QLabel>("lblUnit")) lblUnit->setText(label);
  if (Hooks.ShowNetSetupUnits) Hooks.ShowNetSetupUnits(unit);

  // Out again in the new unit, each rounded.
  SetListText(interval, QString::number(RoundedDisplayDepth(intervalMetres, unit)));
  if (wireOut) {
    // The maximum is 3000 metres in the new unit, but never below the box's minimum. It is set
    // before the value, so the value is not clamped to the old unit's maximum.
    const long long maximum = RoundedDisplayDepth(3000.0, unit);
    wireOut->setMaximum(static_cast<int>(std::max(maximum, static_cast<long long>(wireOut->minimum()))));
    wireOut->setValue(static_cast<int>(RoundedDisplayDepth(wireMetres, unit)));
  }
  if (Hooks.RefreshMarkDepths) Hooks.RefreshMarkDepths();
  if (Hooks.RefreshBearingTool) Hooks.RefreshBearingTool();
  // With no DepthPaletteActive hook the boxes count as showing the depth palette. Otherwise only
  // the stored range is converted, and the boxes keep the other kind's values.
  if (!Hooks.DepthPaletteActive || Hooks.DepthPaletteActive()) {
    SetListText(minDepth, QString::number(RoundedDisplayDepth(minMetres, unit)));
    SetListText(maxDepth, QString::number(RoundedDisplayDepth(maxMetres, unit)));
    if (Hooks.ApplyPaletteRange) Hooks.ApplyPaletteRange();
  } else if (Hooks.ConvertStoredDepthRange) {
    Hooks.ConvertStoredDepthRange(old, unit);
  }

  // The count check keeps at() from throwing when there is no legend.
  if (controls_.Widgets.count("DepthLegend")) controls_.Widgets.at("DepthLegend")->setToolTip(UnitName(unit));
  if (Hooks.SendUnitToPlotter) Hooks.SendUnitToPlotter(unit);
  const struct {
    const char* name;
    TDepthUnit unit;
  } items[] = {{"Meters1", TDepthUnit::Metres}, {"Fathoms1", TDepthUnit::Fathoms}, {"Feet1", TDepthUnit::Feet}};
  for (const auto& item : items)
    if (QAction* action = controls_.Action(item.name)) action->setChecked(item.unit == unit);
  if (Hooks.RebuildNetIfOut) Hooks.RebuildNetIfOut();
  if (Hooks.RequestRecentre) Hooks.RequestRecentre();
  view_.update();
  if (Hooks.RefreshTideLine) Hooks.RefreshTideLine();
}

}  // namespace velmara
