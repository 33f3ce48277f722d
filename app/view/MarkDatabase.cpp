#include "app/view/MarkDatabase.h"

#include "app/view/UserMessages.h"

#include <utility>

namespace velmara {

TMarkDatabase::TMarkDatabase(TDatabaseSettings settings, const TUserMessages& messages)
    : messages_(messages), dataModule_(std::move(settings)) {
  dataModule_.ShowMessage = [this](const std::string& text) { messages_.Show(text); };
}

TMarkDatabase::~TMarkDatabase() {
  dataModule_.ShowMessage = nullptr;
  dataModule_.Disconnect();
}

bool TMarkDatabase::Open() {
  available_ = dataModule_.Connect();
  if (!available_) messages_.Show(UnavailableMessage(dataModule_.LastError()));
  return available_;
}

std::string TMarkDatabase::UnavailableMessage(const std::string& error) {
  return "The marks database could not be opened. " + error + "\nThe chart runs on without stored marks, lines and lakes.";
}

}  // namespace velmara
