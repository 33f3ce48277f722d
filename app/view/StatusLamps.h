#pragma once
// The status bar's lamps and switches: whether the logging program, the sounding service and the
// database server run, what the incoming data's status word says, the tide line, "Record Data"
// and the colours of the two check boxes. The lamps are drawn from the program's lamp picture and
// mask; a click on the process and service lamps checks them again.

#include "base/Geodesy.h"
#include "app/logic/IncomingStatus.h"
#include "app/view/MainControls.h"

#include <QString>

#include <functional>


namespace velmara {

class TShipData;
class TTerrainLook;
class TGLKVTMenu;

class TStatusLamps {
public:
  // The check boxes take the colours of `look`'s panel scheme.
  TStatusLamps(const TMainControls& controls, TShipData& shipData, TGLKVTMenu& hud, const TTerrainLook& look);

  // Whether this program has the embedded database engine open: it is the database server then.
  std::function<bool()> EmbeddedDatabaseInUse;

  // The process and service lamps, then the tide line.
  void CheckLamps();
  void ShowIncomingStatus(std::uint16_t status);
  void RecordDataClicked();
  void ColourCheckBoxes();

private:
  const TMainControls& controls_;
  TShipData& shipData_;
  TGLKVTMenu& hud_;
  const TTerrainLook& look_;
};

// The colour of a status-bar text or check box: green when on (bright on the dark panel), else
// black, or white on the dark panel.
QString StatusTextStyle(bool on, bool dark);

}  // namespace velmara
