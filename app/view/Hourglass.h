#pragma once
// The hourglass for the length of a command, however the command ends.

#include <QApplication>

namespace velmara {

class THourglass {
public:
  THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

}  // namespace velmara
