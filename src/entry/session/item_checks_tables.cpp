// The lookups of the list and column checks over the declaration's tables
// and its open session.
#include "entry/session/item_checks_tables.hpp"

#include <algorithm>

#include "base/xbase.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/forms/form_screens.hpp"
#include "entry/checks/item_checks.hpp"
#include "entry/forms/item_checks_property.hpp"
#include "items/item_editor.hpp"
#include "items/matrix_sheets.hpp"
#include "screen/picklist.hpp"
#include "tax/rural_parameters.hpp"

namespace tx::entry {

namespace {

// A code table: the name callers pass, the work area number it is opened in, and the field read as
// its description.
struct CodeTable {
  const char* name;
  int number;
  const char* description;
};

// Work area of the people list, read by birth_of.
constexpr int kPeopleCopy = 23;  // working copy of table 3

// Found by exact name comparison. CODBENS and CODABENS share the DESCBENS description field.
constexpr CodeTable kCodeTables[] = {
    {"CODBENS", 46, "DESCBENS"}, {"CODEPEN", 47, "DESCRICAO"}, {"CODDIVI", 48, "DESCDIV"},
    {"DESPESA", 49, "DESCDOA"},  {"CODABENS", 69, "DESCBENS"},
};

// Strips spaces only, at both ends. For example, "  12 " becomes "12", and an empty or all-blank
// text becomes "".
std::string trimmed(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The code is the table's first field; codes compare as numbers.
std::optional<std::string> code_field(storage::Tables& tables, const CodeTable& t, const std::string& code,
                                      const std::string& field) {
  // When the area is not in use, it is opened here and closed again before returning. An area that
  // was already open stays open.
  storage::WorkArea& wa = tables.area(t.number);
  const bool opened = !wa.used();
  // A table that cannot be opened reads as no description.
  if (opened && !tables.ABERTURA(t.number)) return std::nullopt;
  std::optional<std::string> found;
  // Parsed once. When both texts parse, "7" matches a stored "07". A code that does not parse
  // matches only by exact text.
  const auto wanted = Decimal::parse(code);
  // A table with no fields yields nothing.
  if (wa.table().field_count() > 0) {
    for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
      if (wa.deleted()) continue;
      std::string own = trimmed(wa.table().get_text(0));
      if (own == code || (wanted && Decimal::parse(own) == wanted)) {
        // The first live row with the code wins, and its field is trimmed.
        found = trimmed(wa.get_text(field));
        break;
      }
    }
  }
  if (opened) wa.close();
  return found;
}

// The panel a choice box is drawn in while it is open.
constexpr int kChoicePanel = 9;

// Work area of the rural cash book. It is read only when already open.
constexpr int kAreaRuralCashBook = 39;  // working copy of table 19

// The month of the latest 2013 row of the rural cash book; 0 when none.
int latest_cash_book_month(storage::Tables& tables) {
  storage::WorkArea& wa = tables.area(kAreaRuralCashBook);
  // An area that is not open counts as no rows, so the result is 0.
  if (!wa.used()) return 0;
  int month = 0;
  // The record number is kept so the scan leaves the area on the row it was on; 0 means there was
  // none to go back to.
  const std::uint32_t at = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    const Date d = wa.get_date("DT_LC");
    // Keeps the highest month among live rows dated 2013. For example, rows in March and November
    // give 11.
    if (!wa.deleted() && !d.empty() && d.year() == 2013) month = std::max(month, d.month());
  }
  if (at) wa.go(at);
  return month;
}

}  // namespace

// Reads the field the caller names, whereas describe always reads the table's description field.
// An unknown table name gives nullopt.
std::optional<std::string> code_table_text(storage::Tables& tables, const std::string& table,
                                           const std::string& code, const std::string& field) {
  for (const CodeTable& t : kCodeTables)
    if (table == t.name) return code_field(tables, t, code, field);
  return std::nullopt;
}

// Lists every live row with its number, code, name and CPF, with no code filter. The area is not
// opened here, and its position is restored.
std::vector<Person> declaration_people(storage::Tables& tables) {
  std::vector<Person> people;
  storage::WorkArea& wa = tables.area(23);  // working copy of table 3
  if (!wa.used()) return people;
  const std::uint32_t at = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (wa.deleted()) continue;
    people.push_back({static_cast<int>(wa.get_number("NRODEPEN").to_long()),
                      static_cast<int>(wa.get_number("CODIDEPEN").to_long()), trimmed(wa.get_text("NOMEDEPEN")),
                      trimmed(wa.get_text("CPFDEPEN"))});
  }
  if (at) wa.go(at);
  return people;
}

// Only as many choices as there are both keys and lines. The width is the longest line, capped at
// the screen width minus 2.
std::optional<char> pick_choice(screen::Screen& s, const ChoiceBox& box) {
  const int choices = static_cast<int>(std::min(box.keys.size(), box.lines.size()));
  if (choices == 0) return std::nullopt;
  int width = 0;
  for (const auto& l : box.lines) width = std::max(width, static_cast<int>(l.size()));
  width = std::min(width, screen::kScreenCols - 2);
  const int rows = static_cast<int>(box.lines.size());
  // The box stays on the screen (rows 1-23) whatever the cursor's place.
  const int top = std::clamp(box.row, 1, std::max(1, screen::kScreenRows - 2 - rows - 1));
  // width is at most kScreenCols - 2, so the upper bound of the clamp is never below 0. The right
  // border ends at column kScreenCols - 1 at most.
  const int left = std::clamp(box.col, 0, screen::kScreenCols - width - 2);
  const int bottom = top + rows + 1, right = left + width + 1;
  auto d = s.LDLGSHOW(top, left, bottom, right, "", s.colours.COR_ENCH_C);
  s.REDEFJAN(kChoicePanel, s.colours.COR_TEL1, s.colours.COR_TEL2, s.colours.COR_TEL3, top, left, bottom, right, 2);
  s.ABREJAN(kChoicePanel);
  std::string text;
  // The lines are joined into one text, each padded to the box width.
  for (const auto& l : box.lines) text += PADR(l, width);
  s.ESCRJAN(kChoicePanel, text);
  // The typed digit chooses its line at once; arrows and Enter also do.
  s.choice.OPCOES = box.keys.substr(0, static_cast<std::size_t>(choices));
  s.choice.POSVER = 1;
  const int chosen = s.ESC_OPCAO(kChoicePanel, choices, 2, width, 1, 0, 0);
  s.FECHAJAN(kChoicePanel);
  if (d) d->close();
  // ESC_OPCAO's result is 1-based. Anything outside 1..choices gives no choice; for example, 2
  // returns the second key.
  if (chosen < 1 || chosen > choices) return std::nullopt;
  return box.keys[static_cast<std::size_t>(chosen - 1)];
}

// The lambdas hold tables and screen by reference, so the result must not outlive them. refs,
// record and form are held as pointers and may be null.
ListLookups list_lookups(storage::Tables& tables, screen::Screen& screen, const References* refs,
                         const DeclarationRecord* record, FormContext* form) {
  ListLookups l;
  l.dollar_rate = [record] {
    // No record, or a rate of zero or below, gives the default rate.
    Decimal rate = record ? record->number("NVALDOLAR") : Decimal(0);
    return rate > Decimal(0) ? rate : tax::rural::kDolarAnoPadrao;
  };
  l.write = [&screen](int row, int col, const std::string& text) {
    // Positions outside rows 0-24 or the console columns are dropped. The text is cut at the right
    // edge and shifted down by kScreenTop.
    if (row < 0 || row > 24 || col < 0 || col >= platform::kCols) return;
    screen.console().put_text(row + platform::kScreenTop, col,
                              std::string_view(text).substr(0, static_cast<std::size_t>(platform::kCols - col)),
                              static_cast<unsigned char>(screen.colours.COR_TEL1));
  };
  l.describe = [&tables, refs](const std::string& table, const std::string& code) -> std::optional<std::string> {
    // Countries come from refs, not from a table. Without refs, or for an unknown code, there is
    // no description.
    if (table == "TABPAIS") {
      if (!refs) return std::nullopt;
      auto row = refs->country(code);
      if (!row) return std::nullopt;
      return row->name;
    }
    for (const CodeTable& t : kCodeTables)
      if (table == t.name) return code_field(tables, t, code, t.description);
    return std::nullopt;
  };
  l.choose = [&tables, &screen](const std::string& table, const std::string& typed) {
    return choose_reference(screen, tables, table, typed, {});
  };
  l.pick = [&screen](const ChoiceBox& box) { return pick_choice(screen, box); };
  l.people = [&tables] { return declaration_people(tables); };
  // With a form, its own question is used. Otherwise the screen box is used, and only an "S"
  // answer counts as yes.
  l.ask = [&screen, form](const std::vector<std::string>& lines) {
    if (form) return form->ask_yes(lines);
    return screen.AVISOSN(lines, 2) == screen::AvisoResult(std::string("S"));
  };
  l.totals_only = [record] { return record && record->logical("SO_TOTAL"); };
  l.cash_book_month = [&tables] { return latest_cash_book_month(tables); };
  // Without a form or its item editor, the property, heir and cash book lookups stay unset.
  if (!form || !form->items) return l;
  items::ItemEditor* items = form->items;
  l.property_form = [form](storage::WorkArea& assets, int code) { property_form(*form, assets, code); };
  l.add_heir_shares = [&tables, items](int property) { return add_heir_shares(tables, items->CPF, property); };
  l.heir_shares = [&tables, items](int property) { open_heir_shares(*items, tables, property); };
  l.cash_book = [items](int month, char kind) { items::open_rural_cash_book(*items, month, kind); };
  return l;
}

// Builds on the declaration's context, record and form. The people lookup is borrowed from
// list_lookups with no refs and no form.
ColumnLookups declaration_column_lookups(DeclaraSession& s) {
  ColumnLookups l;
  DeclaraContext& c = s.ctx;
  storage::Tables& t = c.tables;
  l.cpf = c.cpf;
  l.cpf_cnpj = c.cpf_cnpj;
  l.nit = c.nit;
  l.punctuate = c.punctuate;
  l.people = list_lookups(t, c.screen, nullptr, &s.decl.rec).people;
  l.birth_of = [&t](const std::string& cpf) {
    // Returns the first live row with a code below 98 whose CPF digits equal cpf. No such row, or
    // an unopened area, gives an empty Date.
    storage::WorkArea& wa = t.area(kPeopleCopy);
    Date birth;
    if (!wa.used()) return birth;
    const std::uint32_t at = wa.recno();
    for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
      if (!wa.deleted() && wa.get_number("CODIDEPEN") < Decimal(98) && digits_of(wa.get_text("CPFDEPEN")) == cpf) {
        birth = wa.get_date("DATADEPEN");
        break;
      }
    if (at) wa.go(at);
    return birth;
  };
  l.choose_person = [&c](int kind) -> std::optional<std::string> {
    // Kind 2 uses the alimony pick list and any other kind uses the dependants' list. No such list
    // gives no choice.
    const char* field = kind == 2 ? "M->CPFALIEN" : "M->CPFDEPEN";
    const screen::PickDef* def = screen::find_pick_list(field);
    if (!def) return std::nullopt;
    screen::PickList pick(c.screen, c.tables);
    pick.QUALHLP = field;
    pick.TEMHLP = true;
    screen::PickResult r = pick.show(*def);
    if (!r.chosen) return std::nullopt;
    // Of the picked row's values, only the one whose target, uppercased, is the field's name and
    // which holds text gives the CPF.
    for (const auto& [target, value] : r.values)
      if (UPPER(target) == field)
        if (const auto* cpf = std::get_if<std::string>(&value)) return ALLTRIM(*cpf);
    return std::nullopt;
  };
  l.holder_birth = [&s] { return s.decl.rec.date("NASCIMENTO"); };
  l.occupation = [&s] { return s.decl.rec.trimmed("CODAT"); };
  l.number = [&s](const std::string& field) { return s.decl.rec.number(field); };
  // Without a form, every question is answered no.
  l.ask = [&s](const std::vector<std::string>& q) { return s.form ? s.form->ask_yes(q) : false; };
  l.recompute = [&s] {
    if (s.form && s.form->recompute) s.form->recompute(s.decl.rec);
  };
  l.form = s.form.get();
  // After the list's own totals, each property entry for this list also draws the sum of its
  // previous-year column, together with the record's RETIFICA flag.
  l.show_totals = [&s](int list, Decimal first, Decimal second) {
    draw_list_totals(s.ctx.screen, list, first, second);
    for (const PropertyTotals& p : property_totals())
      if (p.list == list)
        draw_property_totals(s.ctx.screen, list, column_sum(s.ctx.tables.area(p.area), p.previous_field), first,
                             second, s.decl.rec.yes("RETIFICA"));
  };
  // The company-income lists (1, 2, accumulated 20) sit over screen 1's
  // totals block, which follows each changed cell.
  l.redraw_totals = [&s](int list) {
    if (s.form && (list == 1 || list == 2 || list == 20) && s.nav.screen == 1) pj_totals(*s.form, s.decl.rec);
  };
  return l;
}

}  // namespace tx::entry
