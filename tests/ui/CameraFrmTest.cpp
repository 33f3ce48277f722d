// The camera selector: which buttons it offers and presses, and what each way of closing it gives.

#include "app/forms/CameraFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace velmara {
namespace {

// The first argument is the current camera and the second whether a net is out; without a net,
// buttons 5 and 6 are the only ones switched off.
TEST(CameraFrm, NetCamerasOnlyWithANet) {
  TCameraFrm withoutNet(5, false);
  EXPECT_EQ(withoutNet.windowTitle(), "Camera Selection");
  for (int number = 1; number <= TCameraFrm::CameraCount; ++number) {
    EXPECT_EQ(withoutNet.CameraButton(number)->isEnabled(), number != 5 && number != 6) << number;
    // Camera 5 is current here but disabled, so no button is checked at all; this is why a Reset
    // on such a dialog gives 0 below.
    EXPECT_FALSE(withoutNet.CameraButton(number)->isChecked()) << "behind-net camera current, no net: none pressed";
    // Hints is indexed from zero while camera numbers start at 1.
    EXPECT_EQ(withoutNet.CameraButton(number)->toolTip(), TCameraFrm::Hints[number - 1]);
  }
  EXPECT_EQ(withoutNet.Picture()->objectName(), "imgCamerasNoNet");

  TCameraFrm withNet(5, true);
  EXPECT_TRUE(withNet.CameraButton(6)->isEnabled());
  EXPECT_TRUE(withNet.CameraButton(5)->isChecked());
  EXPECT_EQ(withNet.Picture()->objectName(), "imgCameras");
  // A picture, not a caption; the net's part of it only with a net out.
  ASSERT_FALSE(withNet.Picture()->pixmap().isNull());
  ASSERT_FALSE(withoutNet.Picture()->pixmap().isNull());
  // Comparing the pixels, not only the object names, shows that the two pictures really differ.
  EXPECT_NE(withNet.Picture()->pixmap().toImage(), withoutNet.Picture()->pixmap().toImage());
}

TEST(CameraFrm, HintsOfTheButtons) {
  TCameraFrm dialog(2, false);
  EXPECT_EQ(dialog.CameraButton(1)->toolTip(), "Follow boat camera");
  EXPECT_EQ(dialog.CameraButton(4)->toolTip(), "Forward view camera");
  EXPECT_EQ(dialog.CameraButton(7)->toolTip(), "Front camera");
  EXPECT_EQ(dialog.ResetButton()->toolTip(), "Press this button to reset all cameras to their default positions");
  EXPECT_TRUE(dialog.CameraButton(2)->isChecked());
}

// Runs the dialog modally and clicks one of its buttons once it is up.
int RunAndClick(TCameraFrm& dialog, QAbstractButton* button) {
  // A zero-delay single shot fires only once exec() has started its event loop, so the click lands
  // on the shown modal dialog; with the button as context, the call is dropped if the button is
  // gone.
  QTimer::singleShot(0, button, [button] { button->click(); });
  dialog.exec();
  return dialog.Chosen();
}

TEST(CameraFrm, ClosingGivesTheChoice) {
  {
    TCameraFrm dialog(2, false);
    EXPECT_EQ(RunAndClick(dialog, dialog.CameraButton(3)), 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  {
    TCameraFrm dialog(2, false);
    bool reset = false;
    dialog.OnReset = [&] { reset = true; };
    // Reset runs OnReset and still closes with the camera pressed at construction, here 2.
    EXPECT_EQ(RunAndClick(dialog, dialog.ResetButton()), 2) << "Reset closes with the pressed camera";
    EXPECT_TRUE(reset);
  }
  {
    TCameraFrm dialog(5, false);
    bool reset = false;
    dialog.OnReset = [&] { reset = true; };
    EXPECT_EQ(RunAndClick(dialog, dialog.ResetButton()), 0) << "nothing pressed, nothing chosen";
    EXPECT_TRUE(reset);
  }
  {
    TCameraFrm dialog(1, true);
    // Exit rejects and gives 0, even though camera 1 was pressed.
    EXPECT_EQ(RunAndClick(dialog, dialog.ExitButton()), 0);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace velmara
