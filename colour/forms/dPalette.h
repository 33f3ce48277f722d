#pragma once
// The palette editor, "Colour Palette Creator": the skipper picks up to 30 colours from a colour
// chart, shallowest first, sees the scale they make and saves it as a palette of his own, which
// the main window then lists, chooses and applies. Made for one opening, modal.

#include "colour/PaletteFiles.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace velmara {

// What the editor asks of its window. Empty hooks get plain boxes on the editor and the one-line
// text input; PaletteSaved has no default.
struct TPaletteEditorHooks {
  // An information box with OK.
  std::function<void(const std::string&)> ShowMessage;
  // A Yes/No question; true for Yes.
  std::function<bool(const std::string&)> Confirm;
  // The text-input dialog (caption, prompt); nothing on Cancel.
  std::function<std::optional<std::string>(const std::string&, const std::string&)> AskText;
  // A palette was written: its name and whether it is new to the list.
  std::function<void(const std::string& name, bool isNew)> PaletteSaved;
};

class TdlgPalette : public QDialog {
public:
  // `usEnglish`: the captions in American spelling.
  TdlgPalette(QWidget* parent, TPaletteFolders folders, TPaletteEditorHooks hooks, bool usEnglish);

  static constexpr const char* HelpText =
      "To create a new palette click on the colour palette to start adding different colours from top to bottom(deepest color). "
      "Finally click [Save]";
  static constexpr const char* OverwriteQuestion =
      "ERROR: The color palette name you entered has already been used. Would you to save over the existing color palette?";

  const TPaletteColours& Colours() const { return colours_; }
  TRgb HoverColour() const { return hover_; }

  void btnSavePalClick();
  void btnClearPalClick();
  void btnExitPalClick();
  void btnHelpClick();

  QGroupBox* grpPick = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* imgOver = nullptr;
  QGroupBox* grpExample = nullptr;
  QWidget* DepthLegend = nullptr;
  QCheckBox* chkCon = nullptr;
  QPushButton* btnSavePal = nullptr;
  QPushButton* btnClearPal = nullptr;
  QPushButton* btnExitPal = nullptr;
  QPushButton* btnHelp = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls(bool usEnglish);
  void DefaultHooks();
  // The chart's pixel under a point of Image1 into the hover colour and the swatch.
  void Hover(const QPointF& at);
  void Pick();
  void PaintPreview();
  void EnableButtons();

  TPaletteFolders folders_;
  TPaletteEditorHooks hooks_;
  QImage chart_;
  TPaletteColours colours_;
  TRgb hover_;
};

}  // namespace velmara
