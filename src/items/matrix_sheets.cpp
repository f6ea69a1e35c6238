// The carnê-leão and rural monthly sheets as matrix descriptors.
#include "items/matrix_sheets.hpp"

#include "base/codepage.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"

namespace tx::items {

namespace {

// Kinds of the carnê-leão items by sheet column 2 to 6.
constexpr char kKinds[] = {'F', 'E', 'L', 'P', 'I'};

// Which list Enter opens, by fill mode and column: the items per payer
// (list 17) in mode 1; in mode 3 the dated cash book (list 18) for the
// income and the expenses, and the totals with their months (list 24) for
// the social security and the carnê-leão paid. Income from abroad has no
// cash book: told to fill it in mode 1. Modes 2 and 4 type the sheet.
struct DetailRule {
  int mode;
  int first_col, last_col;
  int code;
  bool abroad_refused = false;
};
constexpr DetailRule kDetailRules[] = {
    {1, 2, 6, 17},
    {3, 2, 2, 18},
    {3, 3, 3, 0, true},
    {3, 4, 4, 18},
    {3, 5, 6, 24},
};

std::string not_allowed() { return "Não é permitido inserir valor nesse campo."_cp.str(); }

// A detail list of a person's sheet shows only that person's items (the
// titular's: I1_11 "S"; a dependant's: "N" and the CPF in I1_8), and a new
// item is of the column's kind and that person's.
void keep_to_person(ListDescriptor& list, const CatalogueContext& ctx) {
  auto set_default = [&list](const std::string& field, const std::string& value) {
    for (const FieldValue& f : list.defaults)
      if (f.field == field) return;
    list.defaults.push_back({field, value});
  };
  set_default("I1_1", std::string(1, ctx.kind));
  set_default("I1_11", ctx.dependants ? "N" : "S");
  if (ctx.dependants) set_default("I1_8", ctx.dependant_cpf);
  if (list.filter.find("I1_11") != std::string::npos) return;
  std::string person = std::string("I1_11 = \"") + (ctx.dependants ? "N" : "S") + "\"";
  if (ctx.dependants) person += " .AND. I1_8 = \"" + ctx.dependant_cpf + "\"";
  list.filter = list.filter.empty() ? person : list.filter + " .AND. " + person;
}

// Runs a catalogue list over the sheet (the list's descriptor lives while it
// runs), opened on the first row where `start_at` holds when given.
void run_list(ItemEditor& ed, int code, CatalogueContext ctx, char kind, const std::string& start_at = {}) {
  ctx.kind = kind;
  ListDescriptor list = catalogue_list(code, ctx);
  if (list.code == 0) return;
  if (code == 17 || code == 18 || code == 24) keep_to_person(list, ctx);
  list.start_at = start_at;
  ed.EDITA(list);
}

}  // namespace

DetailList carne_leao_detail(int mode, int row, int col) {
  if (row < 1 || row > 12) return {};
  for (const DetailRule& r : kDetailRules)
    if (r.mode == mode && col >= r.first_col && col <= r.last_col)
      return {r.code, kKinds[col - 2], r.abroad_refused ? abroad_in_mode_1() : std::vector<std::string>{}};
  return {};
}

std::vector<std::string> abroad_in_mode_1() {
  return {"Rendimentos do exterior deve ser preenchido", "no modo individual. Mude com ALT A.       "};
}

void open_rural_cash_book(ItemEditor& ed, int month, char kind, const CatalogueContext& ctx) {
  std::string start_at;
  if (month >= 1 && month <= 12) start_at = "MONTH(DT_LC) = " + std::to_string(month);
  run_list(ed, 38, ctx, kind, start_at);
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
    if (!detail.refused.empty()) {
      editor->screen().AVISOSN(detail.refused, 0);
      return CellAction::Stay;
    }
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
    if (s.before_cash_book) s.before_cash_book(m);
    open_rural_cash_book(*editor, row, col == 1 ? 'C' : 'D', s.context);
    if (s.after_cash_book) s.after_cash_book(m);
    return CellAction::Stay;
  };
  return d;
}

}  // namespace tx::items
