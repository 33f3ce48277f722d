// The palette editor through its widgets: hovering and clicking its chart, the preview's bands,
// the limit, "Clear", "Exit", "Help", and saving with an empty, a refused, a new and an existing
// name, on a palettes folder of the test's own.

#include "colour/ColourChart.h"
#include "colour/forms/dPalette.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QApplication>

#include <fstream>

#include <unistd.h>

#include <vector>

namespace velmara {
namespace {

// Builds the palette editor on a temporary folder of its own and swaps its message, question,
// name-asking and saved hooks for recorders, so each test drives the widgets and then checks what
// the editor said, asked and saved. The hooks read typedName and confirmAnswer at the moment the
// editor calls them, so a test sets those before clicking a button. Mouse, Centre and Click turn
// chart blocks into mouse events on Image1, and At reads a pixel back as a TRgb for comparison
// with TColourChart::BlockColour. SetUp clears the folder first so files from an earlier run
// cannot show through, and TearDown removes it again.
class PaletteEditorForm : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test runs that happen side by side from sharing one folder.
    root = std::filesystem::temp_directory_path() / ("velmara-palette-editor-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // Only the paths are set; the fixture creates neither folder, so a test that needs a palette
    // file already in place makes the folder itself.
    folders = {root / "data", root / "Palettes"};
    hooks.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    // Each question is recorded, and the answer is whatever confirmAnswer holds when the editor
    // asks.
    hooks.Confirm = [this](const std::string& text) {
      questions.push_back(text);
      return confirmAnswer;
    };
    // An empty typedName stands for the user cancelling; the two checks fail the test if the
    // editor ever asks for a name with another caption or prompt.
    hooks.AskText = [this](const std::string& caption, const std::string& prompt) -> std::optional<std::string> {
      EXPECT_EQ(caption, "Color Palette Creator");
      EXPECT_EQ(prompt, "Please enter new palette name");
      return typedName;
    };
    hooks.PaletteSaved = [this](const std::string& name, bool isNew) { saved.emplace_back(name, isNew); };
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // A mouse event on the chart at a point, as from the mouse.
  static void Mouse(TdlgPalette& editor, QEvent::Type type, QPoint at) {
    // A move carries no button, like a plain hover, while a press carries the left button both as
    // the button and in the held-buttons state.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, editor.Image1->mapToGlobal(at), button, button, Qt::NoModifier);
    // sendEvent delivers at once, so the editor has handled the event before Mouse returns and the
    // test can check the result straight away.
    QApplication::sendEvent(editor.Image1, &event);
  }
  // The middle pixel of a block: if Block were 16, column 2 and row 1 would give (40, 24).
  static QPoint Centre(int column, int row) {
    return {column * TColourChart::Block + TColourChart::Block / 2, row * TColourChart::Block + TColourChart::Block / 2};
  }
  static void Click(TdlgPalette& editor, int column, int row) { Mouse(editor, QEvent::MouseButtonPress, Centre(column, row)); }
  // Alpha is dropped, so only the red, green and blue channels take part in comparisons.
  static TRgb At(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
  }

  std::filesystem::path root;
  TPaletteFolders folders;
  TPaletteEditorHooks hooks;
  std::vector<std::string> messages, questions;
  std::vector<std::pair<std::string, bool>> saved;
  std::optional<std::string> typedName;
  bool confirmAnswer = false;
};

TEST_F(PaletteEditorForm, CaptionsFollowTheDesktopsEnglish) {
  TdlgPalette british(nullptr, folders, hooks, false);
  EXPECT_EQ(british.windowTitle(), "Colour Palette Creator");
  EXPECT_EQ(british.grpPick->title(), "Pick Colours");
  TdlgPalette american(nullptr, folders, hooks, true);
  EXPECT_EQ(american.windowTitle(), "Color Palette Creator");
  EXPECT_EQ(american.grpPick->title(), "Pick colors");
  EXPECT_EQ(american.chkCon->text(), "Continous");
  // The continuous preview is on from the start, and save and clear stay disabled until a colour
  // is picked.
  EXPECT_TRUE(american.chkCon->isChecked());
  EXPECT_FALSE(american.btnSavePal->isEnabled());
  EXPECT_FALSE(american.btnClearPal->isEnabled());
}

TEST_F(PaletteEditorForm, HoverFillsTheSwatchAndClicksAppendUpToThirty) {
  TdlgPalette editor(nullptr, folders, hooks, false);
  Mouse(editor, QEvent::MouseMove, Centre(9, 3));
  EXPECT_EQ(editor.HoverColour(), TColourChart::BlockColour(9, 3));
  const QImage swatch = editor.imgOver->pixmap().toImage();
  ASSERT_FALSE(swatch.isNull());
  EXPECT_EQ(At(swatch, 0, 0), TColourChart::BlockColour(9, 3));
  EXPECT_EQ(At(swatch, swatch.width() - 1, swatch.height() - 1), TColourChart::BlockColour(9, 3));
  EXPECT_EQ(editor.Colours().Count(), 0) << "hovering picks nothing";

  // i % Columns and i / Columns walk the chart row by row, so the thirty clicks pick thirty blocks
  // in reading order.
  for (int i = 0; i < 30; ++i) Click(editor, i % TColourChart::Columns, i / TColourChart::Columns);
  EXPECT_EQ(editor.Colours().Count(), 30);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(editor.btnSavePal->isEnabled());
  // The thirty-first click is refused with one message and leaves the count at thirty.
  Click(editor, 0, 9);
  EXPECT_EQ(editor.Colours().Count(), 30);
  EXPECT_EQ(messages, std::vector<std::string>{"ERROR: Limit of 30 colors reached"});
  EXPECT_EQ(editor.Colours().Entry(1), TColourChart::BlockColour(0, 0));
  EXPECT_EQ(editor.Colours().Entry(0), TColourChart::BlockColour(0, 0));

  editor.btnClearPal->click();
  EXPECT_EQ(editor.Colours().Count(), 0);
  EXPECT_FALSE(editor.btnSavePal->isEnabled());
  EXPECT_FALSE(editor.btnClearPal->isEnabled());
}

TEST_F(PaletteEditorForm, PreviewRunsSmoothlyOrInFlatBands) {
  TdlgPalette editor(nullptr, folders, hooks, false);
  // Three blocks from one row, six columns apart, give three clearly different colours.
  const int red = 0, green = 6, blue = 12, row = 4;
  Click(editor, red, row);
  Click(editor, green, row);
  Click(editor, blue, row);
  const TRgb first = TColourChart::BlockColour(red, row), second = TColourChart::BlockColour(green, row),
             third = TColourChart::BlockColour(blue, row);
  // Bands of the height over the count, rounded.
  const int height = editor.DepthLegend->height(), band = (height + 1) / 3, x = editor.DepthLegend->width() / 2;
  // A tolerance of 6 per channel absorbs rounding in the drawn preview without letting a
  // half-blended pixel pass as either end colour.
  auto near = [](TRgb a, TRgb b) { return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6; };

  // With chkCon checked, the preview blends from each colour into the next within the bands.
  QImage smooth = editor.DepthLegend->grab().toImage();
  EXPECT_TRUE(near(At(smooth, x, 1), first)) << "the top band is flat in the first colour";
  EXPECT_TRUE(near(At(smooth, x, band - 2), first));
  EXPECT_TRUE(near(At(smooth, x, band + 1), first)) << "the second band starts with the first colour";
  EXPECT_TRUE(near(At(smooth, x, 2 * band - 1), second));
  EXPECT_FALSE(near(At(smooth, x, band + band / 2), first)) << "and blends on the way";
  EXPECT_FALSE(near(At(smooth, x, band + band / 2), second));
  EXPECT_TRUE(near(At(smooth, x, height - 1), third));

  // Unchecking redraws the preview, so each colour then fills its own band flat.
  editor.chkCon->setChecked(false);
  QImage flat = editor.DepthLegend->grab().toImage();
  EXPECT_TRUE(near(At(flat, x, band + 1), second)) << "each colour a flat band";
  EXPECT_TRUE(near(At(flat, x, band + band / 2), second));
  EXPECT_TRUE(near(At(flat, x, 2 * band + 1), third));
}

TEST_F(PaletteEditorForm, HelpAndExit) {
  TdlgPalette editor(nullptr, folders, hooks, false);
  // Help goes out through the ShowMessage hook with the fixed help text.
  editor.btnHelp->click();
  EXPECT_EQ(messages, std::vector<std::string>{TdlgPalette::HelpText});
  Click(editor, 3, 3);
  editor.show();
  // Exit empties the picked colours, hides the dialog and closes it as accepted.
  editor.btnExitPal->click();
  EXPECT_EQ(editor.Colours().Count(), 0);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(PaletteEditorForm, SavingAsksForANameWritesTheFileAndHandsItOver) {
  TdlgPalette editor(nullptr, folders, hooks, false);
  Click(editor, 0, 4);
  Click(editor, 6, 4);

  // Cancel and blanks are no name; a path is refused; nothing is written either way.
  typedName.reset();
  editor.btnSavePal->click();
  typedName = "   ";
  editor.btnSavePal->click();
  typedName = "../evil";
  editor.btnSavePal->click();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "ERROR: Please enter a color palette name");
  EXPECT_EQ(messages[1], "ERROR: Please enter a color palette name");
  EXPECT_NE(messages[2].find("may not contain"), std::string::npos) << messages[2];
  EXPECT_FALSE(std::filesystem::exists(root / "evil.cpt"));
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(editor.Colours().Count(), 2) << "the editor stays with its colours";

  // The spaces around the name are trimmed before it names the file, and the hook reports it as
  // new, so no overwrite question is asked.
  typedName = " Cook Strait ";
  editor.btnSavePal->click();
  const std::filesystem::path file = folders.CustomPalettes / "Cook Strait.cpt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, bool>>{{"Cook Strait", true}}));
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(editor.Colours().Count(), 0) << "saving ends with Exit";
}

TEST_F(PaletteEditorForm, AnExistingNameIsOnlyOverwrittenOnYes) {
  const std::filesystem::path file = folders.CustomPalettes / "Mine.cpt";
  std::filesystem::create_directories(folders.CustomPalettes);
  { std::ofstream(file) << "1000   1   2   3 0   1   2   3\n"; }
  TdlgPalette editor(nullptr, folders, hooks, false);
  Click(editor, 2, 2);
  typedName = "Mine";

  // Answering No leaves the file's text exactly as it was and keeps the editor open with its
  // colour.
  confirmAnswer = false;
  editor.btnSavePal->click();
  EXPECT_EQ(questions, std::vector<std::string>{TdlgPalette::OverwriteQuestion});
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(editor.Colours().Count(), 1) << "No keeps the editor and its colours";
  QFile unchanged(QString::fromStdString(file.string()));
  ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
  EXPECT_EQ(unchanged.readAll().toStdString(), "1000   1   2   3 0   1   2   3\n");
  unchanged.close();

  // Answering Yes replaces the file, and the hook is told the palette is not new.
  confirmAnswer = true;
  editor.btnSavePal->click();
  EXPECT_EQ(saved, (std::vector<std::pair<std::string, bool>>{{"Mine", false}})) << "not new: not listed a second time";
  // The expected text comes from a palette holding the same single colour, so the check follows
  // FileText rather than a written-out format.
  TPaletteColours one;
  one.Add(TColourChart::BlockColour(2, 2));
  ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
  EXPECT_EQ(unchanged.readAll().toStdString(), one.FileText());
}

}  // namespace
}  // namespace velmara
