/*
 * Drives the status bar's lamps, the tide line of the heads-up menu and the two check boxes'
 * colours. The constructor gives six lamps their hints and pictures, and ties clicks on the three
 * process lamps to CheckLamps and the "Record Data" box to RecordDataClicked. CheckLamps looks for
 * running processes by name, then reads the ship data's status record for the tide.
 * ShowIncomingStatus sets the GPS and depth lamps from a status word. RecordDataClicked writes the
 * box's state to the ship data and recolours both boxes from look_'s panel scheme.
 */
#include "app/view/StatusLamps.h"

#include "app/view/TerrainLook.h"

#include "app/shell/ProgramValues.h"
#include "controls/KVTLED.h"
#include "controls/hud/GLKVTMenu.h"
#include "link/ShipDataX.h"
#include "platform/ProcessList.h"

#include <QCheckBox>
#include <QImage>

#include <cstdio>

namespace velmara {
namespace {

void SetLamp(TKVTLED* lamp, bool on) {
  // A lamp is written only when it changes.
  if (lamp && lamp->Status() != on) lamp->SetStatus(on);
}

void SetHint(TKVTLED* lamp, const std::string& text) {
  if (lamp && lamp->toolTip() != QString::fromStdString(text)) lamp->setToolTip(QString::fromStdString(text));
}

}  // namespace

TStatusLamps::TStatusLamps(const TMainControls& controls, TShipData& shipData, TGLKVTMenu& hud, const TTerrainLook& look)
    : controls_(controls), shipData_(shipData), hud_(hud), look_(look) {
  const std::pair<const char*, const char*> hints[] = {{"ledNautrec", "KVTNautrec"},
                                                       {"ledNautbase", "Nautbase"},
                                                       {"ledFirebird", "Database Server"},
                                                       {"ledGPS", "Incoming GPS status"},
                                                       {"ledDepth", "Incoming sounder status"},
                                                       {"ledRH", "Incoming Rougyhness and Hardness data status"}};
  // The lamps drawn from the program's lamp picture and mask.
  const QImage picture(QString::fromStdString(ProgramFile("data/pictures/VOVI_GREEN_LED.png")));
  const QImage mask(QString::fromStdString(ProgramFile("data/pictures/VOVI_MASK_LED.png")));
  // A lamp missing from the controls is skipped; all of the lamps share one picture and mask.
  for (const auto& [name, hint] : hints) {
    if (auto* lamp = controls_.Get<TKVTLED>(name)) {
      lamp->setToolTip(hint);
      lamp->SetPictures(picture, mask);
    }
  }
  // A click on the group of the process and service lamps checks them again.
  for (const char* name : {"ledNautrec", "ledNautbase", "ledFirebird"})
    if (auto* lamp = controls_.Get<TKVTLED>(name)) QObject::connect(lamp, &TKVTLED::OnClick, lamp, [this] { CheckLamps(); });
  if (auto* record = controls_.Get<QCheckBox>("chkRecordData")) {
    record->setEnabled(true);
    // clicked comes from the user's clicks, not from setChecked, so changing the box in code
    // writes nothing to the ship data.
    QObject::connect(record, &QCheckBox::clicked, record, [this] { RecordDataClicked(); });
  }
}

void TStatusLamps::CheckLamps() {
  // The logging program (the maker's, ours, or the simulator), the sounding service, and the
  // database server.
  SetLamp(controls_.Get<TKVTLED>("ledNautrec"), platform::IsProcessRunning("kvtnautrec.exe") ||
                                                    platform::IsProcessRunning("velmara-logger") ||
                                                    platform::IsProcessRunning("nautrec-sim"));
  SetLamp(controls_.Get<TKVTLED>("ledNautbase"), platform::IsProcessRunning("NautbaseSvc") || platform::IsProcessRunning("nautbase"));
  // The database lamp also lights while the embedded engine is open; with no hook set, only the
  // two processes count.
  SetLamp(controls_.Get<TKVTLED>("ledFirebird"), (EmbeddedDatabaseInUse && EmbeddedDatabaseInUse()) ||
                                                     platform::IsProcessRunning("firebird") || platform::IsProcessRunning("fbguard"));
  TDataRec record;
  // Without a status record the tide line keeps what it showed before.
  if (!shipData_.ReadStatusRecord(record)) return;
  std::string tide;
  if (record.TideValid != 0) {
    char text[32];
    const TDepthUnit unit = Program().DepthUnit;
    // The tide is converted to the display depth unit and shown with one decimal, so 1.23 reads
    // "1.2" followed by the unit's label; an invalid tide leaves the text empty.
    std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(MetresToDisplayDepth(record.Tide, unit)), UnitLabel(unit));
    tide = text;
  }
  // The line's visibility is set only when SetItem reports true: it is shown with a tide and
  // hidden without one.
  if (hud_.SetItem("Tide", tide)) hud_.Lines()[static_cast<std::size_t>(hud_.IndexOfTitle("Tide"))].Visible = !tide.empty();
}

void TStatusLamps::ShowIncomingStatus(std::uint16_t status) {
  const TIncomingStatus incoming = IncomingDataStatus(status);
  auto* gps = controls_.Get<TKVTLED>("ledGPS");
  auto* depth = controls_.Get<TKVTLED>("ledDepth");
  // Each lamp shows its own instrument: it lights again when its problem is gone, whatever the
  // other's state (a sounder back after an outage lights the depth lamp though the GPS is lost).
  SetLamp(gps, !incoming.gpsOff);
  SetLamp(depth, !incoming.depthOff);
  SetHint(gps, incoming.gpsText);
  SetHint(depth, incoming.depthText);
}

void TStatusLamps::RecordDataClicked() {
  // The box's state goes out on channel 16 as RecordDataChannelValue gives it; the colours are
  // refreshed even when the box is missing.
  if (auto* record = controls_.Get<QCheckBox>("chkRecordData")) shipData_.WriteChannel(16, RecordDataChannelValue(record->isChecked()));
  ColourCheckBoxes();
}

void TStatusLamps::ColourCheckBoxes() {
  const bool dark = look_.PanelDark();
  for (const char* name : {"chkFollow", "chkRecordData"}) {
    auto* box = controls_.Get<QCheckBox>(name);
    if (!box) continue;
    box->setStyleSheet(StatusTextStyle(box->isChecked(), dark));
  }
}

QString StatusTextStyle(bool on, bool dark) {
  // There are four cases: bright green when on and dark, white when off and dark, dark green when
  // on and light, and black when off and light.
  if (dark) return on ? "color: #00ff00" : "color: white";
  return on ? "color: #008000" : "color: black";
}

}  // namespace velmara
