// The graphics test's verdict through its widgets: only "Continue" accepts (the program ends on
// it); "Re-perform Test" asks for the retry; Escape and the close box put the verdict away
// without either; Enter meant for another message box does nothing here.

#include "app/forms/MyResultsFrm.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velmara {
namespace {

TEST(MyResultsFrm, OnlyContinueAcceptsAndEnterPressesNothing) {
  const struct {
    const char* name;
    std::function<void(TfrmMyResults&)> act;
    int result;
  } rows[] = {
      {"Continue", [](TfrmMyResults& d) { d.findChild<QPushButton*>("btnContinue")->click(); }, QDialog::Accepted},
      {"Re-perform Test", [](TfrmMyResults& d) { d.findChild<QPushButton*>("btnRetry")->click(); }, TfrmMyResults::Retry},
      {"Escape", [](TfrmMyResults& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
      {"close box", [](TfrmMyResults& d) { d.close(); }, QDialog::Rejected},
  };
  for (const auto& row : rows) {
    TfrmMyResults dialog(14.2);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Enter and Return first: neither button is a default that they would press.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog.isVisible()) << row.name << ": Enter closed the verdict";
    row.act(dialog);
    EXPECT_FALSE(dialog.isVisible()) << row.name;
    EXPECT_EQ(dialog.result(), row.result) << row.name;
  }
}

TEST(MyResultsFrm, AMessageBoxAlreadyOpenKeepsTheKeyboard) {
  QMessageBox box(QMessageBox::Information, "Velmara", "A message");
  box.setModal(true);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.activateWindow();
  QApplication::setActiveWindow(&box);
  TfrmMyResults dialog(25.0);
  dialog.setModal(true);
  dialog.show();
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating)) << "the verdict took the focus from the open box";
  dialog.close();
  box.close();
  TfrmMyResults alone(25.0);
  alone.show();
  EXPECT_FALSE(alone.testAttribute(Qt::WA_ShowWithoutActivating)) << "alone, the verdict takes the focus";
}

}  // namespace
}  // namespace velmara
