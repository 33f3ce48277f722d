#pragma once
// The main window's side of the marks database: the data module, made with the settings kept in the
// registry, opened once at scene set-up and closed when the window goes. When the database cannot
// be opened the skipper reads why in one message and the chart runs on without stored marks; the
// data module's own messages (the generic statement runners) reach the skipper the same way.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"

#include <string>

namespace velmara {

class TUserMessages;

class TMarkDatabase {
public:
  TMarkDatabase(TDatabaseSettings settings, const TUserMessages& messages);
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

  // The message shown when the database cannot be opened.
  static std::string UnavailableMessage(const std::string& error);

private:
  const TUserMessages& messages_;
  TS3DDataModule dataModule_;
  bool available_ = false;
};

}  // namespace velmara
