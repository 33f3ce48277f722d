#pragma once
// The main window's side of the lakes: the "System Mode" menu ("Sea", "Lakes..."), the lakes
// dialog, and putting the chart at a lake's surface or back at sea level: the lake state, the menu
// ticks, the caption, the status texts, the lake's name on the heads-up text and a reload, after
// which the terrain, the palette, the boat and the marks measure from the new surface. Given what
// it needs by reference; main thread only.

#include "base/Geodesy.h"
#include "marks/MarkTerrain.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QMainWindow;

namespace velmara {

class TMainScene;
class TMarkDatabase;
class TPaletteToolbar;
class TPositionEntry;
class TUserMessages;
struct TMainControls;

struct TLakeControlContext {
  TWaterLevel& lake;  // the chart's one lake state
  TMainScene& scene;
  const TMainControls& controls;
  QMainWindow& window;
  TMarkDatabase& database;
  const TUserMessages& messages;
  TPositionEntry& position;
  TPaletteToolbar& palette;
  // The mode and lake texts written again (in the panel's colours).
  std::function<void()> refreshStatusTexts;
  // Where "New" presets a lake's position.
  std::function<GeoPoint()> mapCentre;
};

class TLakeControl {
public:
  explicit TLakeControl(TLakeControlContext context);
  TLakeControl(const TLakeControl&) = delete;
  TLakeControl& operator=(const TLakeControl&) = delete;

  // "Lakes...": the dialog, then whatever it chose.
  void mnuLakesModeClick();
  // "Sea": back to sea level and a reload there (or at `goTo`), with the palette's "Imediate area".
  void mnuSeaModeClick(std::optional<GeoPoint> goTo = std::nullopt);

private:
  // The menu ticks, the caption, the status texts and the heads-up text for the lake state.
  void ShowMode();
  // "Goto Location": at `goTo` when given, else where the position boxes are.
  void Reload(std::optional<GeoPoint> goTo);

  TLakeControlContext context_;
  QString caption_;
  std::string shownName_;  // the lake name put on the heads-up text
  // The context of every connection made here.
  QObject links_;
};

}  // namespace velmara
