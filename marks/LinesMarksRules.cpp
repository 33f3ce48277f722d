/*
 * Keeps the manager's rows and plots in memory, mirroring the database through the data module.
 * Each command writes to the database first and changes the in-memory rows only when that
 * succeeds. Rows shown in the view are reported to the owner, so the view follows. Load must run
 * before the row commands. After every plot change, LoadPlots refills the plot list, so the
 * indices of PlotNames stay matched to PlotKey.
 */
#include "marks/LinesMarksRules.h"

#include "base/NumberFormat.h"
#include "marks/LakeRules.h"
#include "marks/MarkPlacing.h"
#include "marks/StoredText.h"

#include <algorithm>
#include <cctype>

namespace velmara {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A key or type text that cannot be parsed becomes 0.
int32_t Number(const std::string& text) { return static_cast<int32_t>(ParseInteger(text).value_or(0)); }

// A refusal: not done, beep, and no row to select.
TListResult Refused(const char* message) { return {false, message, true, -1}; }

constexpr int32_t kMainPlot = 1;

}  // namespace

std::string ColumnText(const TMarkListRow& row, int column) {
  if (column == 0) return row.Caption;
  const std::vector<std::string> items = row.SubItems();
  // A column beyond the sub-items gives an empty text, so sorting by it compares every row equal
  // and the stable sort keeps the order.
  return column >= 1 && static_cast<std::size_t>(column) <= items.size() ? items[static_cast<std::size_t>(column - 1)] : std::string();
}

TLinesMarksRules::TLinesMarksRules(TS3DDataModule& data, TMarkTable& table, TMarkListOwner& owner)
    : data_(data), table_(table), owner_(owner) {}

void TLinesMarksRules::Load() {
  LoadPlots();
  // The comparison is passed as a bool: true reads marks, false reads lines.
  rows_ = data_.FillMarkList(ListKind < kListLines);
  for (TMarkListRow& row : rows_)
    if (table_.Find(Number(row.KeyText))) row.Caption = std::string(1, 'Y');
  // A reload applies the last chosen sort again.
  if (SortColumn >= 0) Sort(SortColumn);
}

void TLinesMarksRules::LoadPlots() {
  data_.LoadGroups();
  plots_.clear();
  for (const TPlotChoice& plot : PlotChoices(data_.PlotList())) plots_.emplace_back(plot.Key, plot.Description);
}

std::vector<std::string> TLinesMarksRules::PlotNames() const {
  std::vector<std::string> names;
  for (const auto& plot : plots_) names.push_back(plot.second);
  return names;
}

int32_t TLinesMarksRules::PlotKey(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < plots_.size() ? plots_[static_cast<std::size_t>(index)].first : -1;
}

bool TLinesMarksRules::PlotListed(const std::string& name) const {
  return std::any_of(plots_.begin(), plots_.end(), [&](const auto& plot) { return plot.second == name; });
}

TListResult TLinesMarksRules::DeleteRow(int index) {
  // An out-of-range index gives the default result: not done, no message, no beep, nothing
  // selected.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return {};
  const TMarkListRow& row = rows_[static_cast<std::size_t>(index)];
  const int32_t key = Number(row.KeyText);
  // The stored row goes first: when it cannot, the list and the view keep it.
  if (!data_.DeleteMark(key, Number(row.TypeText))) return {false, data_.LastError(), false, index};
  // The key was copied above because the erase below invalidates `row`.
  owner_.RowDeleted(key);
  rows_.erase(rows_.begin() + index);
  Changed = true;
  // Example: deleting row 4 of 5 leaves 4 rows, so row 3 is selected.
  return {true, {}, false, SelectAfterDelete(index, static_cast<int>(rows_.size()))};
}

TListResult TLinesMarksRules::DeleteAll() {
  while (!rows_.empty()) {
    // Deleting from the end keeps the remaining indices unchanged. The first failure is returned
    // as it is, and its Select keeps that row selected.
    TListResult result = DeleteRow(static_cast<int>(rows_.size()) - 1);
    if (!result.Done) return result;
  }
  return {true, {}, false, -1};
}

TListResult TLinesMarksRules::UpdateRows(const std::vector<int>& selected, const std::string& plotName, const std::string& desc) {
  if (selected.empty()) return {};
  const auto plot = std::find_if(plots_.begin(), plots_.end(), [&](const auto& p) { return p.second == plotName; });
  // The plot must match a listed description exactly, letter case included.
  if (plot == plots_.end()) return {false, kMissingPlotName, false, -1};
  Changed = true;
  const bool one = selected.size() == 1;
  // The same cut text goes to the database and to the row, so the list shows what was stored.
  const std::string stored = FirstCharacters(desc, kStoredTextLength);
  for (int index : selected) {
    // Indices outside the list are skipped without a message.
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) continue;
    TMarkListRow& row = rows_[static_cast<std::size_t>(index)];
    const int32_t key = Number(row.KeyText);
    // Several rows take the plot only: their descriptions stay their own.
    const bool ok = one ? data_.ExecuteSQL("update markline set MLDESC = ?, GRPID = ? where MLKEY = ?",
                                           {StoredText(stored), plot->first, key})
                        : data_.ExecuteSQL("update markline set GRPID = ? where MLKEY = ?", {plot->first, key});
    // The data module said what went wrong.
    if (!ok) return {false, {}, false, index};
    row.PlotName = plot->second;
    if (one) row.Desc = stored;
    // Only rows shown in the view ("Y") reach the owner. With several rows, the description is
    // left out so each mark keeps its own.
    if (row.Caption == "Y") owner_.RowUpdated(key, plot->first, one ? std::optional<std::string>(stored) : std::nullopt);
  }
  // Examples: one row, 2, updated in a 5-row list selects 3; row 4 selects nothing.
  const int next = one && selected[0] + 1 < static_cast<int>(rows_.size()) ? selected[0] + 1 : -1;
  return {true, {}, false, next};
}

void TLinesMarksRules::Sort(int column) {
  SortColumn = column;
  std::stable_sort(rows_.begin(), rows_.end(), [column](const TMarkListRow& a, const TMarkListRow& b) {
    // Texts are compared character by character after lowering, so numbers sort as text: "10"
    // comes before "9".
    return Lower(ColumnText(a, column)) < Lower(ColumnText(b, column));
  });
}

void TLinesMarksRules::GotoRow(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const TMarkListRow& row = rows_[static_cast<std::size_t>(index)];
  Goto = GeoPoint{row.Lat, row.Lng};
  Changed = true;
}

TListResult TLinesMarksRules::AddPlot(const std::string& name) {
  const std::string plot = Trimmed(name);
  // The name is trimmed first, and a duplicate is found by exact match on the trimmed name.
  if (plot.empty()) return Refused(kMissingPlotName);
  if (PlotListed(plot)) return Refused(kPlotExists);
  // A negative key from InsertGroup means the insert failed; the data module's error follows the
  // fixed prefix.
  if (data_.InsertGroup(plot) < 0) return {false, std::string(kExecuteSQLError) + data_.LastError(), false, -1};
  Changed = true;
  LoadPlots();
  // Selects the last entry of the reloaded plot list.
  return {true, {}, false, static_cast<int>(plots_.size()) - 1};
}

TListResult TLinesMarksRules::CanRenamePlot(int index) const {
  if (PlotKey(index) < 0) return {};
  if (PlotKey(index) == kMainPlot) return Refused(kMainNotEdited);
  return {true, {}, false, index};
}

TListResult TLinesMarksRules::RenamePlot(int index, const std::string& name) {
  TListResult allowed = CanRenamePlot(index);
  if (!allowed.Done) return allowed;
  const std::string plot = Trimmed(name);
  if (plot.empty()) return Refused(kMissingPlotName);
  if (PlotListed(plot)) return Refused(kPlotNameExists);
  Changed = true;
  // The old name is copied before the statement and LoadPlots replace the plot list.
  const std::string old = plots_[static_cast<std::size_t>(index)].second;
  if (!data_.ExecuteSQL("update mlgroup set GRPDESC = ? where GRPKEY = ?", {StoredText(plot), PlotKey(index)})) return {};
  LoadPlots();
  // The rows of the plot show its new name.
  for (TMarkListRow& row : rows_)
    if (row.PlotName == old) row.PlotName = plots_[static_cast<std::size_t>(index)].second;
  return {true, {}, false, index};
}

TListResult TLinesMarksRules::DeletePlot(int index) {
  const int32_t key = PlotKey(index);
  if (key < 0) return {};
  if (key == kMainPlot) return Refused(kMainNotDeleted);
  Changed = true;
  const std::string name = plots_[static_cast<std::size_t>(index)].second;
  // A plot still used by some line or mark is refused with a beep, and its entry stays selected.
  if (data_.ExecuteExistSQL("select GRPID from markline where GRPID = ?", {key}))
    return {false, "Can not delete plot " + name + " as it is in use.", true, index};
  // The statement itself keeps a plot in use, also when the question above could not be asked.
  if (!data_.ExecuteSQL("delete from mlgroup where GRPKEY = ? and not exists (select 1 from markline where GRPID = ?)", {key, key}))
    return {};
  LoadPlots();
  return {true, {}, false, SelectAfterDelete(index, static_cast<int>(plots_.size()))};
}

}  // namespace velmara
