#pragma once
// Opens the palette editor from the palette tool bar's button and the Tools menu, one editor for
// each opening, and hands a saved palette to the tool bar to list, choose and apply.

#include "colour/PaletteFiles.h"

#include <QObject>

class QWidget;

namespace velmara {

class TPaletteToolbar;
class TUserMessages;
struct TMainControls;

class TPaletteEditorOpener {
public:
  TPaletteEditorOpener(const TMainControls& controls, QWidget& window, TPaletteToolbar& toolbar, const TUserMessages& messages,
                       TPaletteFolders folders);

  // The editor, modal, until it is closed.
  void Open();

private:
  QWidget& window_;
  TPaletteToolbar& toolbar_;
  const TUserMessages& messages_;
  TPaletteFolders folders_;
  QObject links_;
};

}  // namespace velmara
