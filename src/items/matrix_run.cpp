// ItemEditor::MBROWSE and GETMTX: the grid over a matrix of strings.
#include <algorithm>
#include <functional>
#include <optional>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "screen/browse.hpp"
#include "screen/colour.hpp"
#include "screen/field_editor.hpp"

namespace tx::items {

namespace {

// Runs one matrix session. The grid's data source is only the row number cur_, and each column
// reads its cell through m_.at(cur_, c). Every change of cells goes through change(), so a value
// that does not fit rolls the whole matrix back.
class MatrixRun {
 public:
  MatrixRun(ItemEditor& ed, Matrix& m, const MatrixDescriptor& d, screen::Rect r)
      : ed_(ed), m_(m), d_(d), grid_(ed.screen().console(), r.top, r.left, r.bottom, r.right) {
    const auto& s = ed.screen().colours;
    grid_.ColorSpec = screen::colour_slot(s.CORNORM, 0) + "," + screen::colour_slot(s.CORNORM, 1);
    grid_.HeadSep = "─┼─"_cp.str();
    grid_.ColSep = "│"_cp.str();
    // The source: a row number that never leaves the matrix.
    grid_.GoTopBlock = [this] { cur_ = 1; };
    grid_.GoBottomBlock = [this] { cur_ = std::max(1, m_.row_count()); };
    // Returns the rows actually moved, so the grid knows when it hit an end. Example: cur_ 11, n
    // 5, 13 rows clamps to 13 and returns 2. With no rows the bound max(1, 0) keeps cur_ at 1.
    grid_.SkipBlock = [this](long n) {
      long to = std::clamp<long>(cur_ + n, 1, std::max(1, m_.row_count()));
      long done = to - cur_;
      cur_ = static_cast<int>(to);
      return done;
    };
    grid_.EmptyBlock = [this] { return m_.row_count() == 0; };
    for (int c = 1; c <= m_.column_count(); ++c) {
      screen::TBColumn col;
      col.Heading = m_.headings[static_cast<std::size_t>(c - 1)];
      col.Block = [this, c]() -> GetValue { return m_.at(cur_, c); };
      // The width is measured once, here, as the widest of the heading and every cell of the
      // column.
      int w = static_cast<int>(col.Heading.size());
      for (int r2 = 1; r2 <= m_.row_count(); ++r2) w = std::max(w, static_cast<int>(m_.at(r2, c).size()));
      col.Width = std::max(1, w);
      grid_.AddColumn(std::move(col));
    }
    grid_.SetFreeze(d_.frozen);
    grid_.Configure();
    // The cursor starts on the first column right of the frozen ones; the min keeps it on the last
    // column when all are frozen.
    grid_.SetColPos(std::min(d_.frozen + 1, std::max(1, m_.column_count())));
  }

  void run() {
    using namespace key;
    for (;;) {
      // A declaration being left ends the matrix as if Alt-T had been pressed.
      if (ed_.leaving_declaration()) return leave(Alt('T'));
      // LSAI, set by a Quit event or an edit that quit, ends the matrix with no key recorded,
      // unlike leave().
      if (ed_.LSAI) {
        ed_.ULTTECLA = 0;
        ed_.TECLAMUDA = false;
        return;
      }
      grid_.ForceStable();
      platform::Event ev = ed_.screen().wait_event();
      if (ev.kind == platform::Event::Quit) {
        // Only LSAI is set here; the next pass of the loop returns.
        ed_.LSAI = true;
        continue;
      }
      if (ev.kind != platform::Event::Key) continue;
      const int k = ev.key;
      // Leave keys are checked first, so an ignored key or a key action cannot hold back Tab,
      // Shift-Tab, Esc, F1 or a list's leave key.
      if (k == kTab || k == kShiftTab || k == kEsc || k == kF1 ||
          std::find(d_.leave_keys.begin(), d_.leave_keys.end(), k) != d_.leave_keys.end())
        return leave(k);
      if (ignored(k)) continue;
      if (auto a = d_.key_actions.find(k); a != d_.key_actions.end()) {
        // A key action runs inside change(), so a value that does not fit undoes the whole action.
        change([&] { a->second(m_, cur_, grid_.ColPos()); });
        continue;
      }
      std::optional<Decimal> result;
      switch (ed_.common_key(k, d_.calculator, d_.declaration_keys, &result)) {
        case ItemEditor::Common::Leave: return leave(k);
        case ItemEditor::Common::Done:
          grid_.Invalidate();
          if (result) take_result(*result);
          continue;
        case ItemEditor::Common::None: break;
      }
      switch (k) {
        case kEnter:
          if (d_.on_enter) {
            CellAction act = CellAction::Edit;
            // on_enter also runs inside change(). Leave ends the matrix, Stay only redraws, and
            // Edit falls through to the plain edit of the cell.
            change([&] { act = d_.on_enter(m_, cur_, grid_.ColPos()); });
            grid_.Invalidate();
            if (act == CellAction::Leave) return leave(k);
            if (act == CellAction::Stay) break;
          }
          after_edit(GETMTX(k));
          break;
        case kDown: grid_.Down(); break;
        case kUp: grid_.Up(); break;
        case kPgDn: grid_.PageDown(); break;
        case kPgUp: grid_.PageUp(); break;
        case kCtrlPgUp: grid_.GoTop(); break;
        case kCtrlPgDn: grid_.GoBottom(); break;
        case kLeft:
          // Left stops at the first unfrozen column: with frozen 1 it moves only from column 3 or
          // beyond.
          if (grid_.ColPos() - 1 > d_.frozen) grid_.Left();
          break;
        case kRight: grid_.Right(); break;
        case kHome: grid_.Home(); keep_out(); break;
        case kEnd: grid_.End(); keep_out(); break;
        case kCtrlLeft: grid_.PanLeft(); keep_out(); break;
        case kCtrlRight: grid_.PanRight(); keep_out(); break;
        case kCtrlHome: grid_.PanHome(); keep_out(); break;
        case kCtrlEnd: grid_.PanEnd(); keep_out(); break;
        default:
          if (k == Alt('M')) {
            // Alt-M copies the number when the column is numeric and its text reads back.
            // Otherwise it copies the text, such as asterisks or a text cell.
            if (auto v = m_.number(cur_, grid_.ColPos()); v && m_.numeric(grid_.ColPos())) ed_.CLIPTEX = *v;
            else ed_.CLIPTEX = m_.at(cur_, grid_.ColPos());
          } else if (k == Alt('C')) {
            paste();
          } else if (k == Alt('U')) {
            if (d_.monthly_row) {
              change([&] { d_.monthly_row(m_, cur_, grid_.ColPos()); });
              grid_.Invalidate();
            }
          } else if (k >= 32 && k <= 255) {
            after_edit(GETMTX(k));
          }
          break;
      }
    }
  }

 private:
  void keep_out() {
    // Jumps and pans may land in the frozen columns; the cursor is moved to the first unfrozen one
    // unless every column is frozen.
    if (grid_.ColPos() <= d_.frozen && d_.frozen < grid_.ColCount()) grid_.SetColPos(d_.frozen + 1);
  }

  std::string refusal(int row, int col) const { return d_.refuse ? d_.refuse(m_, row, col) : std::string(); }

  void leave(int k) {
    ed_.ULTTECLA = k;
    // TECLAMUDA true with ULTTECLA set tells the caller which key ended the matrix.
    ed_.TECLAMUDA = true;
  }

  bool ignored(int k) const {
    for (const auto& i : d_.ignored_keys)
      if (i.key == k && grid_.ColPos() >= i.from_column) return true;
    return false;
  }

  // Runs a change of cells (an edit and its recomputation, a paste, a key
  // of the list): when any value did not fit its cell, the matrix is put
  // back as it was before and the operator is told why.
  void change(const std::function<void()>& what) {
    // The whole matrix is copied first. refused is cleared so only messages raised by this change
    // count.
    Matrix before = m_;
    m_.refused.clear();
    what();
    if (!m_.refused.empty()) {
      std::string why = std::move(m_.refused);
      // The copy is restored and its refused cleared, so the message is shown once and the matrix
      // is back as it was before the key.
      m_ = std::move(before);
      m_.refused.clear();
      ed_.screen().AVISOSN(why, 0);
      grid_.Invalidate();
    }
    grid_.RefreshAll();
  }

  // A number into the cell under the cursor, then the list's recomputation.
  void put_number(Decimal v) {
    const int row = cur_, col = grid_.ColPos();
    change([&] {
      if (m_.set_number(row, col, v) && d_.recompute) d_.recompute(m_, row, col);
    });
  }

  void paste() {
    const int col = grid_.ColPos();
    // A refused cell ignores a paste silently. A number goes only into a numeric column and text
    // only into a text column; any other mix does nothing.
    if (!refusal(cur_, col).empty()) return;
    if (auto* v = std::get_if<Decimal>(&ed_.CLIPTEX); v && m_.numeric(col)) {
      put_number(*v);
    } else if (auto* t = std::get_if<std::string>(&ed_.CLIPTEX); t && !m_.numeric(col)) {
      change([&] {
        m_.set(cur_, col, *t);
        if (d_.recompute) d_.recompute(m_, cur_, col);
      });
    }
  }

  // Alt-S: the calculator's result into a number cell that may be edited.
  void take_result(Decimal result) {
    const int col = grid_.ColPos();
    if (std::string why = refusal(cur_, col); !why.empty()) {
      ed_.screen().AVISOSN(why, 0);
      grid_.Invalidate();
      return;
    }
    // In a text column the calculator's result is dropped.
    if (m_.numeric(col)) put_number(result);
  }

  // Edits the cell under the cursor; the key that ended the edit (0: none).
  int GETMTX(int first_key) {
    const int row = cur_, col = grid_.ColPos();
    if (std::string why = refusal(row, col); !why.empty()) {
      ed_.screen().AVISOSN(why, 0);
      grid_.Invalidate();
      return 0;
    }
    ed_.LASTECLA = first_key;
    const std::string pic = m_.pictures[static_cast<std::size_t>(col - 1)];
    const bool number = m_.numeric(col);
    // A numeric cell is edited as a Decimal; a cell whose text does not read back starts at 0.
    GetValue edited = number ? GetValue(m_.number(row, col).value_or(Decimal())) : GetValue(m_.at(row, col));
    screen::GetField f;
    // The field is placed over the cell itself: the screen row of the grid's current row and the
    // column's start.
    f.row = grid_.data_row(grid_.RowPos());
    f.col = grid_.column_place(col).first;
    f.value.get = [&] { return edited; };
    f.value.set = [&](const GetValue& v) { edited = v; };
    f.picture = pic;
    // A numeric field is as wide as its picture; a text field is as wide as the cell's current
    // text.
    f.width = number ? PICTURE_WIDTH(pic, ValueKind::Number) : static_cast<int>(m_.at(row, col).size());
    f.color = f.active_color = static_cast<unsigned char>(screen::ACHACOR(ed_.screen().colours.COR_GET));
    std::vector<screen::GetField> fields;
    fields.push_back(std::move(f));
    screen::FieldEditor editor(ed_.screen().console(), std::move(fields));
    // The moving keys accept the edit, so leaving the cell by an arrow or page key keeps what was
    // typed.
    for (int k : {key::kUp, key::kDown, key::kPgUp, key::kPgDn})
      editor.bind_key(k, [](screen::FieldEditor&) { return screen::KeyAction::Accept; });
    // The first key is pushed back so the field editor receives it as typed.
    if (first_key >= 32 && first_key <= 255) ed_.screen().console().push_key(first_key);
    const bool accepted = editor.read();
    if (editor.quit()) ed_.LSAI = true;
    if (accepted) {
      if (number) {
        put_number(std::get<Decimal>(edited));
      } else {
        change([&] {
          m_.set(row, col, std::get<std::string>(edited));
          if (d_.recompute) d_.recompute(m_, row, col);
        });
      }
    }
    grid_.RefreshAll();
    // The moving key is returned only when the edit was accepted, so after_edit moves the cursor
    // only then.
    return accepted ? editor.last_key() : 0;
  }

  void after_edit(int k) {
    using namespace key;
    if (k == kEnter || (k >= 32 && k <= 255)) {
      // Example: ult_pos 6 on 8 columns gives last 6. Enter in column 5 moves right; in column 6
      // it goes to the first unfrozen column of the next row. ult_pos 0 wraps at the last column.
      const int last = d_.ult_pos > 0 ? std::min(d_.ult_pos, grid_.ColCount()) : grid_.ColCount();
      if (grid_.ColPos() < last) grid_.Right();
      else {
        grid_.SetColPos(d_.frozen + 1);
        grid_.Down();
      }
    } else if (k == kDown || k == kPgDn) {
      grid_.Down();
    } else if (k == kUp || k == kPgUp) {
      grid_.Up();
    }
  }

  ItemEditor& ed_;
  Matrix& m_;
  const MatrixDescriptor& d_;
  screen::TBrowse grid_;
  int cur_ = 1;
};

}  // namespace

void ItemEditor::MBROWSE(Matrix& m, const MatrixDescriptor& d, screen::Rect grid) {
  // A matrix with no columns opens nothing.
  if (m.column_count() == 0) return;
  const int opc = OPC;
  OPC = d.code;
  // The editor's common keys, Alt-U when the list has a monthly row, and every key action are
  // taken for the run's scope.
  std::vector<int> keys = taken_keys(d.calculator, d.declaration_keys);
  if (d.monthly_row) keys.push_back(key::Alt('U'));
  for (const auto& [k, action] : d.key_actions) keys.push_back(k);
  RunScope scope(*this, keys);
  MatrixRun run(*this, m, d, grid);
  run.run();
  // OPC is restored after the run, so the caller's list code is back.
  OPC = opc;
}

}  // namespace tx::items
