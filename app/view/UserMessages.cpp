#include "app/view/UserMessages.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"

#include <QMessageBox>
#include <QWidget>

#include <cstdlib>

namespace velmara {

void TUserMessages::Show(const QString& text) const {
  if (std::getenv("VELMARA_NO_MESSAGE_BOXES")) {
    TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(text.toStdString(), "message");
    return;
  }
  QMessageBox::information(&window_, window_.windowTitle(), text);
}

}  // namespace velmara
