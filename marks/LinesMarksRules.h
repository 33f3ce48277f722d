#pragma once
// The rules of the marks and lines manager that need no window: the rows of the list and whether
// each is shown in the view ("Y"), deleting rows with the select-next rule, updating the plot and
// description of one or many rows, sorting by a column, going to a row, and keeping the plots.
// Every statement goes through the data module with its values bound; a plot is renamed and
// deleted by its key. The form (dLinesMarks) only reads its controls, calls these and shows the
// results. Main thread only.

#include "base/Geodesy.h"
#include "marks/DataModule.h"
#include "marks/MarkTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

// What the view does when rows of the list change: a deleted row's mark leaves the view at once
// (its table entry flagged deleted; a selection or a line being drawn that it was ends), and an
// updated row's mark takes its new plot and, for one row, its description.
class TMarkListOwner {
public:
  virtual ~TMarkListOwner() = default;
  virtual void RowDeleted(int32_t key) = 0;
  virtual void RowUpdated(int32_t key, int32_t group, const std::optional<std::string>& desc) = 0;
};

inline constexpr int kListMarks = 1, kListLines = 100;

// Messages of the list and the plots.
inline constexpr const char* kMissingPlotName = "Missing plot name.";
inline constexpr const char* kPlotExists = "Plot already exists.";
inline constexpr const char* kPlotNameExists = "Plot name already exists.";
inline constexpr const char* kMainNotEdited = "Main plot can not be edited.";
inline constexpr const char* kMainNotDeleted = "Main plot can not be deleted.";

// The outcome of a command: what to tell the user (nothing when empty), whether to beep first,
// and the row to select afterwards (-1: none).
struct TListResult {
  bool Done = false;
  std::string Message;
  bool Beep = false;
  int Select = -1;
};

class TLinesMarksRules {
public:
  TLinesMarksRules(TS3DDataModule& data, TMarkTable& table, TMarkListOwner& owner);

  int ListKind = kListMarks;
  // A row or plot was changed: the main window refreshes its plots combo afterwards.
  bool Changed = false;
  // The stored position of the row to go to.
  std::optional<GeoPoint> Goto;
  int SortColumn = -1;

  // Reads the plots, then the marks (ListKind < 100) or lines, each "Y" when it is in the mark table.
  void Load();
  const std::vector<TMarkListRow>& Rows() const { return rows_; }
  // Reads the plots again.
  void LoadPlots();
  // The plot descriptions in list order, and their keys.
  std::vector<std::string> PlotNames() const;
  int32_t PlotKey(int index) const;

  // Deletes the row's stored mark or line (a line with its nodes) and then takes it out of the
  // view and the list. A row that cannot be deleted stays, with the data module's message.
  TListResult DeleteRow(int index);
  // Every row, from the last to the first; stops at the first one that cannot be deleted.
  TListResult DeleteAll();
  // The plot named `plotName` for every selected row and, with one row selected, `desc` too.
  // Select: the next row when one row that is not the last was updated.
  TListResult UpdateRows(const std::vector<int>& selected, const std::string& plotName, const std::string& desc);
  // Sorts ascending by a column's texts, letter case ignored (column 0 the "Y"/"N" caption).
  void Sort(int column);
  // The row's stored position becomes the one to go to.
  void GotoRow(int index);

  TListResult AddPlot(const std::string& name);
  // Whether the plot at `index` may get a new name (a message when not).
  TListResult CanRenamePlot(int index) const;
  TListResult RenamePlot(int index, const std::string& name);
  TListResult DeletePlot(int index);

private:
  bool PlotListed(const std::string& name) const;

  TS3DDataModule& data_;
  TMarkTable& table_;
  TMarkListOwner& owner_;
  std::vector<TMarkListRow> rows_;
  std::vector<std::pair<int32_t, std::string>> plots_;
};

// The text of a row's column: 0 the caption, 1 … 8 the sub-items.
std::string ColumnText(const TMarkListRow& row, int column);

}  // namespace velmara
