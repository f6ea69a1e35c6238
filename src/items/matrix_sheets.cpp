// The carnê-leão and rural monthly sheets as matrix descriptors.
#include "items/matrix_sheets.hpp"

#include "base/codepage.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"

namespace tx::items {

namespace {

constexpr int kTotalRow = 13;

// Kinds of the carnê-leão items by sheet column 2 to 6.
constexpr char kKinds[] = {'F', 'E', 'L', 'P', 'I'};

// Which list Enter opens, by fill mode and cell.
struct DetailRule {
  int mode;
  bool total_row;  // the totals row instead of a month
  int first_col, last_col;
  int code;
};
constexpr DetailRule kDetailRules[] = {
    {1, false, 2, 6, 17},
    {3, false, 2, 4, 18},
    {3, false, 5, 6, 17},
    {2, true, 5, 6, 24},
};

std::string not_allowed() { return "Não é permitido inserir valor nesse campo."_cp.str(); }

// Runs a catalogue list over the sheet (the list's descriptor lives while it runs).
void run_list(ItemEditor& ed, int code, CatalogueContext ctx, char kind) {
  ctx.kind = kind;
  const ListDescriptor list = catalogue_list(code, ctx);
  if (list.code != 0) ed.EDITA(list);
}

}  // namespace

DetailList carne_leao_detail(int mode, int row, int col) {
  const bool total_row = row == kTotalRow;
  if (row < 1 || row > kTotalRow) return {};
  for (const DetailRule& r : kDetailRules)
    if (r.mode == mode && r.total_row == total_row && col >= r.first_col && col <= r.last_col)
      return {r.code, kKinds[col - 2]};
  return {};
}

MatrixDescriptor carne_leao_sheet(ItemEditor& ed, const CarneLeaoSheet& s) {
  MatrixDescriptor d;
  d.code = 16;
  d.window = {5, 0, 22, 79};
  d.frame = 0;
  d.frozen = 1;
  d.ult_pos = 6;
  d.leave_keys = s.leave_keys;
  d.calculator = true;
  d.ignored_keys = {{key::kEnd, 6}};
  d.refuse = [](const Matrix&, int row, int col) {
    return row > 12 || col > 6 ? not_allowed() : std::string();
  };
  d.recompute = s.recompute;
  d.monthly_row = s.monthly_row;
  ItemEditor* editor = &ed;
  d.on_enter = [editor, s](Matrix& m, int row, int col) {
    const DetailList detail = carne_leao_detail(s.mode, row, col);
    if (detail.code == 0) return CellAction::Edit;
    run_list(*editor, detail.code, s.person, detail.kind);
    if (s.after_details) s.after_details(m);
    return CellAction::Stay;
  };
  return d;
}

MatrixDescriptor rural_sheet(ItemEditor& ed, const RuralSheet& s) {
  MatrixDescriptor d;
  d.code = 37;
  d.window = {3, 31, 18, 61};
  d.frame = 0;
  d.leave_keys = s.leave_keys;
  d.calculator = true;
  d.key_actions = s.key_actions;
  d.ignored_keys = {{key::kRight, 2}, {key::kCtrlEnd, 1}};
  d.refuse = [](const Matrix&, int, int col) { return col > 2 ? not_allowed() : std::string(); };
  d.recompute = s.recompute;
  ItemEditor* editor = &ed;
  d.on_enter = [editor, s](Matrix& m, int row, int col) {
    if ((s.totals_only && s.totals_only()) || row < 1 || row > 12 || col < 1 || col > 2) return CellAction::Edit;
    const char kind = col == 1 ? 'C' : 'D';
    if (s.position) s.position(row, kind);
    run_list(*editor, 38, {}, kind);
    if (s.after_cash_book) s.after_cash_book(m);
    return CellAction::Stay;
  };
  return d;
}

}  // namespace tx::items
