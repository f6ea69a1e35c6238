// Matrix: the in-memory tables of formatted strings that the matrix editor
// (ItemEditor::MBROWSE) edits - twelve months plus a total row, or a fixed
// set of lines - and the description of one such list.
//
// Every cell is text exactly as shown; a numeric column's cells are the
// number formatted with the column's picture (`pictures`, TAB_MASC), so an
// edit reads the text back through that picture, edits the number and
// writes it formatted again. A number too large for its cell is refused,
// never kept as asterisks: set_number leaves the cell as it was, returns
// false and keeps the operator's message in `refused` (the first one since
// it was cleared); the matrix editor then puts the whole matrix back as it
// was before the key and shows the message.
//
// MatrixDescriptor is data as ListDescriptor is: the list code, the window,
// the frozen columns, the keys that leave besides Tab, Shift-Tab, Esc and
// F1, which cells refuse an edit (with the message shown), the
// recomputation run after every change of a cell, and what the list makes
// of some keys: Enter on a cell (a detail list, the cell chosen for the
// caller, or the plain edit), Alt-U (the monthly window of a row), keys
// ignored from a column on, the calculator (Alt-S) and the keys of an open
// declaration (Alt-W, Alt-H, Alt-T; see ItemEditor).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "screen/panel.hpp"

namespace tx::items {

struct Matrix {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> pictures;   // one per column
  std::vector<std::string> headings;   // one per column

  int row_count() const { return static_cast<int>(rows.size()); }
  int column_count() const { return static_cast<int>(headings.size()); }
  // Cell (1-based); "" outside.
  const std::string& at(int row, int col) const;
  void set(int row, int col, std::string text);
  // The number a cell shows: a blank cell is 0; none when its text is not a
  // number of the column's picture (asterisks are never read as 0).
  std::optional<Decimal> number(int row, int col) const;
  // Writes a number formatted with the column's picture; false (the cell
  // unchanged, the message in `refused`) when it does not fit.
  bool set_number(int row, int col, Decimal v);
  bool numeric(int col) const;  // the column's picture is a number's
  std::string refused;
};

// What the matrix editor does after a list's own use of a key.
enum class CellAction {
  Edit,   // the key does what it does in every matrix (Enter edits the cell)
  Stay,   // the matrix is redrawn and the editor goes on
  Leave,  // the matrix ends; ULTTECLA holds the key
};

// A key ignored while the cursor stands at `from_column` or to its right.
struct IgnoredKey {
  int key = 0;
  int from_column = 1;
};

struct MatrixDescriptor {
  int code = 0;
  std::string title;
  screen::Rect window{6, 11, 20, 41};
  int frame = 2;
  int frozen = 0;
  int ult_pos = 0;  // Enter after an edit of this column wraps to the next row (0: the last)
  std::vector<int> leave_keys;
  // The message that refuses an edit of a cell; empty when it may be edited.
  std::function<std::string(const Matrix&, int row, int col)> refuse;
  std::function<void(Matrix&, int row, int col)> recompute;  // after an edit of (row, col)
  // Extra keys: run on the cell under the cursor.
  std::map<int, std::function<void(Matrix&, int row, int col)>> key_actions;
  // Enter on a cell (empty: the cell is edited).
  std::function<CellAction(Matrix&, int row, int col)> on_enter;
  // Alt-U on a cell: the monthly window of its row (empty: nothing).
  std::function<void(Matrix&, int row, int col)> monthly_row;
  std::vector<IgnoredKey> ignored_keys;
  bool calculator = false;        // Alt-S puts the calculator's result into the cell
  bool declaration_keys = true;   // Alt-W, Alt-H, Alt-T while a declaration is open
};

}  // namespace tx::items
