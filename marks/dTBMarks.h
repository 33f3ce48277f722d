#pragma once
// The mark editor tool bar ("Marks"): a stay-on-top tool window at the left edge of the screen
// with the selection's heading, position, depth, date, plot, range and bearing, its description,
// a depth slider, the plot selector, and Save, Delete, lock, keyboard and colour buttons.
//
// Thin: it shows what it is given and hands every user action to its owner (the view's mark
// editing), which does the work. What is purely its own stays here: the lock disabling the slider
// and colour button and making the text read-only ("Turn off lock to edit" on a key), the lock
// released whenever it is shown, the description focused 500 ms after a double click (tmrFocus),
// and the day and night colours.

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace velmara {

// What the tool bar hands to its owner.
class TMarkToolbarOwner {
public:
  virtual ~TMarkToolbarOwner() = default;
  virtual void DescriptionTyped() = 0;         // a key changed the description
  virtual void DescriptionLeft() = 0;          // the description box lost the focus
  virtual void DepthMoved(int value) = 0;      // sldMarkDepthChange
  virtual void DepthReleased() = 0;            // sldMarkDepthChanged
  virtual void SaveClicked() = 0;              // "Save": the owner saves, the tool bar closes
  virtual void DeleteClicked() = 0;            // "Delete": the owner deletes, the tool bar closes
  virtual void ColourChosen(int colour) = 0;   // a colour 0x00BBGGRR from the colour dialog
  virtual void PlotChosen(int index) = 0;      // cbxPlots3Change
  virtual void KeyboardClicked() = 0;          // "Virtual Keyboard"
  virtual void ShowMessage(const QString& text) = 0;
  // The main window's plots combo: items and chosen index, copied when the tool bar is shown.
  virtual QStringList PlotItems(int& index) const = 0;
};

class TdlgTBMarks : public QDialog {
public:
  TdlgTBMarks(TMarkToolbarOwner& owner, QWidget* parent);

  // Heading, slider hint and delete caption follow the kind of the selection.
  void SetKind(const QString& heading, const QString& deleteCaption, const QString& sliderHint);
  void SetPosition(const QString& latitude, const QString& longitude);
  void SetDepthText(const QString& text);
  void SetDate(const QString& text);
  void SetPlotName(const QString& text);
  void SetRangeAndBearing(const QString& range, const QString& bearing);
  // The description, without it counting as typed.
  void SetDescription(const QString& text);
  QString Description() const;
  // The swatch; -1 (no colour) shows white.
  void SetColour(int colour);
  int Colour() const { return colour_; }
  // The slider, without it counting as moved.
  void SetSlider(int min, int max, int value, int step);
  void SetNightScheme(bool night);
  void SetPlotIndex(int index);
  bool Locked() const;
  QString Heading() const;
  // The description gets the focus after 500 ms (tmrFocus).
  void FocusDescriptionLater() { tmrFocus_.start(); }
  // Focuses the description box and selects its text ("Change Details").
  void SelectDescription();

  // The colour dialog; tests put their own answer here. None when cancelled.
  std::function<std::optional<QColor>(const QColor& current)> ChooseColour;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void btnMarkLockClick();
  void btnColourSelectorClick();

  TMarkToolbarOwner& owner_;
  QLabel* lblLineMark_;
  QLabel* lblMkLat_;
  QLabel* lblMkLong_;
  QLabel* lblMkDepth_;
  QLabel* lblMkDate_;
  QLabel* lblMkGroup_;
  QLabel* lblDistToBoat_;
  QLabel* lblBearing_;
  QPlainTextEdit* mmoMark_;
  QSlider* sldMarkDepth_;
  QComboBox* cbxPlots3_;
  QPushButton* btnSaveMark_;
  QPushButton* btnDeleteMark_;
  QPushButton* btnMarkLock_;
  QPushButton* btnKB_;
  QFrame* shpColour_;
  QPushButton* btnColourSelector_;
  QTimer tmrFocus_;
  int colour_ = -1;
};

}  // namespace velmara
