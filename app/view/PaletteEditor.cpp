/*
 * Opens a modal palette editor from the palette tool bar's button and from the Tools menu action.
 * Each opening builds a new editor whose hooks route messages to the user-message service and pass
 * saved palettes to the tool bar.
 */
#include "app/view/PaletteEditor.h"

#include "app/view/MainControls.h"
#include "app/view/PaletteToolbar.h"
#include "app/view/ScreenLayout.h"
#include "app/view/UserMessages.h"
#include "colour/forms/dPalette.h"
#include "controls/KVTTransBtn.h"

#include <QAction>

namespace velmara {

// Controls that are absent are skipped. links_ is the connections' context object, so they end
// when this opener is destroyed.
TPaletteEditorOpener::TPaletteEditorOpener(const TMainControls& controls, QWidget& window, TPaletteToolbar& toolbar,
                                           const TUserMessages& messages, TPaletteFolders folders)
    : window_(window), toolbar_(toolbar), messages_(messages), folders_(std::move(folders)) {
  if (auto* button = controls.Get<TKVTTransparentButton>("btnPalEditor")) {
    button->setEnabled(true);
    QObject::connect(button, &TKVTTransparentButton::OnClick, &links_, [this] { Open(); });
  }
  if (QAction* action = controls.Action("actPaletteEditor")) {
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, &links_, [this] { Open(); });
  }
}

void TPaletteEditorOpener::Open() {
  TPaletteEditorHooks hooks;
  hooks.ShowMessage = [this](const std::string& text) { messages_.Show(text); };
  hooks.PaletteSaved = [this](const std::string& name, bool isNew) { toolbar_.CustomPaletteSaved(name, isNew); };
  // A dialog of the main window: it stays above the chart for as long as it is open.
  TdlgPalette editor(&window_, folders_, hooks, UsEnglishDesktop());
  // exec blocks until the editor closes, so the hooks run while this opener is still alive.
  editor.exec();
}

}  // namespace velmara
