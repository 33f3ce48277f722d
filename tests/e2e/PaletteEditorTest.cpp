// The palette editor in the running chart: three colours picked from its chart, saved as
// "My Grounds" through the name dialog; the file holds the three bands, the palette list shows
// the name, the legend's top takes the first colour; "../evil" is refused with nothing written;
// after a restart the palette is still listed and applies. Screens go to
// e2e-screenshots/palette-*.png.

#include "colour/ColourChart.h"
#include "colour/PaletteFiles.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

using velmara::TColourChart;
using velmara::TPaletteColours;
using velmara::test::ClickInDialog;
using velmara::test::Pause;
using velmara::test::PressControl;
using velmara::test::PressInDialog;
using velmara::test::ReportedState;
using velmara::test::StateWord;
using velmara::test::TypeInto;
using velmara::test::WaitFor;

QString FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ErrorLog() { return FileText("velmara.errlog"); }

void Screen(const char* name) { velmara::test::Screen().save(QString("e2e-screenshots/palette-%1.png").arg(name)); }

// The middle of a block of the editor's chart.
struct Block {
  int column, row;
  int X() const { return column * TColourChart::Block + TColourChart::Block / 2; }
  int Y() const { return row * TColourChart::Block + TColourChart::Block / 2; }
  velmara::TRgb Colour() const { return TColourChart::BlockColour(column, row); }
};

// Whether a part of the screen holds a colour (give or take a little for the drawing's blending).
bool Shows(const QImage& screen, const QRect& part, velmara::TRgb colour) {
  for (int y = part.top(); y <= part.bottom(); ++y)
    for (int x = part.left(); x <= part.right(); ++x) {
      const QColor c = screen.pixelColor(x, y);
      if (std::abs(c.red() - colour.r) <= 6 && std::abs(c.green() - colour.g) <= 6 && std::abs(c.blue() - colour.b) <= 6) return true;
    }
  return false;
}

// The names the palette list holds, in order.
QStringList Listed(const QString& state) {
  QStringList names = StateWord(state, "palettes").split('|');
  for (QString& name : names) name.replace('_', ' ');
  return names;
}

TEST(PaletteEditor, PicksSavesListsAndAppliesAPaletteOfTheSkippersOwn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QString folder = QDir::current().absoluteFilePath("e2e-palette");
  QDir(folder).removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  velmara::test::UseOwnDatabase(environment, folder);
  // Custom palettes live in the user folder, here the program's own: ours start and end absent.
  const QString saved = QDir::current().absoluteFilePath("Palettes/My Grounds.cpt");
  QFile::remove(saved);

  const Block picks[] = {{0, 2}, {6, 4}, {12, 7}};  // a light red, a mid green, a dark blue
  TPaletteColours expected;
  for (const Block& b : picks) expected.Add(b.Colour());
  {
    velmara::test::RunningChart chart(environment);
    ASSERT_TRUE(chart.Started()) << "no main window";
    ASSERT_TRUE(PressControl("btnPalEditor"));
    for (const Block& b : picks) ASSERT_TRUE(ClickInDialog("Image1", b.X(), b.Y()));
    Pause(1500);
    Screen("editor");
    ASSERT_TRUE(PressInDialog("btnSavePal"));
    ASSERT_TRUE(TypeInto("InfoEdit", "My Grounds"));
    ASSERT_TRUE(PressInDialog("OkBtn"));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); }, 10000)) << "nothing saved";
    EXPECT_EQ(FileText(saved).toStdString(), expected.FileText());

    QString state;
    ASSERT_TRUE(WaitFor([&] { return StateWord(state = ReportedState(), "palette") == "My_Grounds"; }, 15000)) << state.toStdString();
    EXPECT_EQ(Listed(state).count("My Grounds"), 1) << state.toStdString();
    // The legend runs from the first colour picked at its top to the last at its bottom.
    Pause(1500);
    const QStringList legend = StateWord(ReportedState(), "legend").split(',');
    ASSERT_EQ(legend.size(), 4);
    const QRect box(legend[0].toInt(), legend[1].toInt(), legend[2].toInt(), legend[3].toInt());
    const QImage screen = velmara::test::Screen();
    Screen("applied");
    EXPECT_TRUE(Shows(screen, QRect(box.left(), box.top(), box.width(), box.height() / 10), picks[0].Colour())) << "top";
    EXPECT_TRUE(Shows(screen, QRect(box.left(), box.bottom() - box.height() / 10, box.width(), box.height() / 10), picks[2].Colour()))
        << "bottom";

    // A name that would write outside the palettes folder is refused; nothing is written.
    const int messagesBefore = ErrorLog().count("may not contain");
    ASSERT_TRUE(PressControl("actPaletteEditor"));
    ASSERT_TRUE(ClickInDialog("Image1", picks[1].X(), picks[1].Y()));
    ASSERT_TRUE(PressInDialog("btnSavePal"));
    ASSERT_TRUE(TypeInto("InfoEdit", "../evil"));
    ASSERT_TRUE(PressInDialog("OkBtn"));
    EXPECT_TRUE(WaitFor([&] { return ErrorLog().count("may not contain") > messagesBefore; }, 10000)) << "no refusal";
    EXPECT_FALSE(QFile::exists("evil.cpt"));
    EXPECT_FALSE(QFile::exists("Palettes/../evil.cpt"));
    ASSERT_TRUE(PressInDialog("btnExitPal"));
    EXPECT_TRUE(chart.Close());
  }
  {
    velmara::test::RunningChart chart(environment);
    ASSERT_TRUE(chart.Started()) << "no main window after the restart";
    const QStringList listed = Listed(ReportedState());
    const int index = static_cast<int>(listed.indexOf("My Grounds"));
    ASSERT_GE(index, 0) << listed.join(',').toStdString();
    ASSERT_TRUE(PressControl("cbxPalette", index));
    QString state;
    EXPECT_TRUE(WaitFor([&] { return StateWord(state = ReportedState(), "palette") == "My_Grounds"; }, 15000)) << state.toStdString();
    Pause(1000);
    Screen("after-restart");
    EXPECT_TRUE(chart.Close());
  }
  QFile::remove(saved);
}

}  // namespace
