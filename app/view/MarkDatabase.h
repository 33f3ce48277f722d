#pragma once
// The main window's side of the marks database: the data module, made with the settings kept in the
// registry, opened once at scene set-up and closed when the window goes. When the database cannot
// be opened the skipper reads why in one message and the chart runs on without stored marks; the
// data module's own messages (the generic statement runners) reach the skipper the same way.
//
// The "Data Maintenance" commands run the engine's own tools on the embedded file with the
// connection closed while a tool has the file; a progress window shows what the tool is doing and
// the result, success or failure, is said in words. The backup goes beside the database
// (Bathymetry.fbk), never over it, and a restore takes it from there. A restore and a validation
// are asked first and close the window once they ran, as their questions say: the next start reads
// the database afresh.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "marks/DatabaseTools.h"

#include <functional>

#include <string>

class QWidget;

namespace velmara {

class TUserMessages;

class TMarkDatabase {
public:
  TMarkDatabase(TDatabaseSettings settings, const TUserMessages& messages, QWidget& window);
  ~TMarkDatabase();
  TMarkDatabase(const TMarkDatabase&) = delete;
  TMarkDatabase& operator=(const TMarkDatabase&) = delete;

  // Opens (creating an embedded file that is not there yet); on failure shows the one message and
  // returns false. Later operations try the connection again themselves.
  bool Open();
  // Whether the last Open() succeeded.
  bool Available() const { return available_; }
  TS3DDataModule& DataModule() { return dataModule_; }
  const TDatabaseSettings& Settings() const { return dataModule_.Settings(); }

  void Backup();
  void Restore();
  void Validate();

  // The message shown when the database cannot be opened.
  static std::string UnavailableMessage(const std::string& error);

private:
  // Whether the database is a file of this machine; else says that its upkeep is the server's.
  bool LocalFile() const;
  // Runs a tool with the connection closed, the hourglass and the progress window up, and says
  // what it did.
  void RunTool(const char* task, const std::function<TToolResult(const TToolProgress&)>& tool);
  void CloseWindow();

  const TUserMessages& messages_;
  QWidget& window_;
  TS3DDataModule dataModule_;
  bool available_ = false;
};

}  // namespace velmara
