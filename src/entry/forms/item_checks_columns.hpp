// The column checks of the declaration's item lists that store a value and
// recompute the totals, check an identifier, apply a legal limit to a typed
// amount or refuse a computed cell.
//
//   TOTAIS         store, the declaration's totals recomputed
//   TOT_BENS       store, recomputed, and the totals of the list's two value
//   TOT_DIVIDAS    columns shown on the screen's totals line (assets: A and
//   TOT_DIV_RURAL  B, debts: C and D; rural debts: the "Totais" line of
//                  their screen)
//   CPF            CPF check digits (a blank CPF passes)
//   CPF_CNPJ       the punctuation added, then CPF or CNPJ check digits;
//   CPF_CNPJ_DEP   the same on a dependant's income line
//   CPF_NIT        a payee's number by the payment code: code 50 punctuated
//                  and checked as a NIT, the others punctuated by the code's
//                  kind of payee and checked as a CPF or CNPJ
//   CPF_DEPEN      CPF check digits, then one of the dependants (CODIDEPEN
//                  below 98): the registered CPF replaces the typed one; a
//                  blank or unknown CPF opens the list of the dependants and
//                  nothing chosen keeps the cursor in the cell
//   CPF_ALIMENT    the same among the alimony receivers (98, 99); blank passes
//   LIM_65         the exempt part of retirement income after 65, limited to
//   LIM_65_DEP     the holder's or the dependant's own limit of the year; the
//                  excess goes into the line's taxable income when the
//                  operator agrees, otherwise it stays in the cell (never
//                  dropped); then store and totals
//   MOLESTIA       serious-illness retirement: outside the nature of
//                  occupation 62 kept only after a confirmation (else 0)
//   LIM_PAGTO      a payment's amount: the education and domestic-employee
//                  excesses into I6_5, the private-pension notice; store, totals
//   NAO_DEDUT      a payment's non-deductible part (medical codes only, never
//                  above the amount); store, totals
//   MES_RAA        the month of receipt of accumulated income, 1 to 12
//   IR_CALCULADO   the computed tax cannot be changed (the stored value passes)
//   CALCULADO      the computed results of a rural property cannot be edited
//   TEM_ALIMENT    (before the input) an alimony payment (codes 30 to 34)
//                  needs a registered alimony receiver
//   DESC_POPUP     a long description: stored as typed
//
// install_column_checks puts them into an item editor's registry (and, given
// the declaration's forms, the income lines' full forms); the checks read
// outside the row only through ColumnLookups (the session builds them over
// an open declaration: session/item_checks_tables.hpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.hpp"
#include "entry/checks/item_checks.hpp"
#include "entry/forms/form_run.hpp"

namespace tx::entry {

struct ColumnLookups {
  // Identifier checks (none: any identifier passes) and the punctuation
  // of a payee's number by payment code (0: as a CPF or CNPJ; none: as typed).
  CpfCheck cpf;
  CpfCheck cpf_cnpj;
  CpfCheck nit;
  std::function<std::string(std::string_view text, int payment_code)> punctuate;
  // The declaration's people and a dependant's birth date by CPF.
  std::function<std::vector<Person>()> people;
  std::function<Date(const std::string& cpf)> birth_of;
  // The list of the dependants (kind 1) or the alimony receivers (kind 2):
  // the CPF chosen, none on Esc.
  std::function<std::optional<std::string>(int kind)> choose_person;
  std::function<Date()> holder_birth;      // NASCIMENTO
  std::function<std::string()> occupation;  // CODAT
  std::function<Decimal(const std::string& field)> number;  // the declaration's values (I13_09)
  std::function<bool(const std::vector<std::string>&)> ask;  // yes / no
  std::function<void()> recompute;         // the declaration's totals
  // The totals of a list's two value columns, shown on its screen.
  std::function<void(int list, Decimal first, Decimal second)> show_totals;
  // The totals a screen shows beside the list, drawn again after a cell
  // that changes them (the company-income screen's block).
  std::function<void(int list)> redraw_totals;
  // The declaration's forms: with them the income lists' Alt-+ opens the
  // full form of the line (form_fields_income_line.hpp).
  FormContext* form = nullptr;
};

// The check's input: the row as ListCheckIn gives it, and the sum of a field
// over the list's other rows whose `key` field holds `key_value` (every other
// row when `key` is empty).
struct ColumnCheckIn : ListCheckIn {
  std::function<Decimal(std::string_view field, std::string_view key, const std::string& key_value)> others;
};

using ColumnCheck = std::function<ListCheckOut(const ColumnCheckIn&, const ColumnLookups&)>;

// The column checks by name; null when there is none.
const ColumnCheck* column_check(const std::string& name);
std::vector<std::string> column_check_names();

// The sum of `field` over the rows of `area` other than the one it stands
// on; only those whose `key` field has the digits `key_value` when a key is
// given.
Decimal other_rows_total(storage::WorkArea& area, std::string_view field, std::string_view key,
                         const std::string& key_value);

void install_column_checks(items::Registry& registry, const ItemCheckSetup& setup, ColumnLookups lookups);

// The totals line of the full assets and debts lists (row 22: cells A and B
// for the assets, C and D for the debts) and the "Totais" line of the rural
// debts (row 21); the zoomed lists run down to the last rows and show none;
// screen 5's lists have their own (draw_property_totals).
void draw_list_totals(screen::Screen& screen, int list, Decimal first, Decimal second);

// Screen 5's totals lines, under the assets (list 5) and under the debts
// (list 6): "Declarado em 2012" over the total the previous year's
// declaration gave (`previous`), then " Totais  " with it and the totals at
// 31/12/2012 (A, C) and 31/12/2013 (B, D). Unless the declaration is a
// rectification, the previous total is shown in the attention colour when it
// differs from A (C), and a zero as 0,00. Nothing for another list.
struct PropertyTotals {
  int list;
  int caption_row, totals_row;
  const char* first_label;
  const char* second_label;
  int area;                   // the working copy whose previous values are summed
  const char* previous_field; // I7_9, I8_6
  const char* first_field;    // the record's totals: I13_39 / I13_41
  const char* second_field;   //                      I13_40 / I13_42
};
const std::vector<PropertyTotals>& property_totals();
void draw_property_totals(screen::Screen& screen, int list, Decimal previous, Decimal first, Decimal second,
                          bool rectification);
// The sum of a column over the rows not deleted (0 for a closed area or a
// missing field); the area keeps its position.
Decimal column_sum(storage::WorkArea& area, std::string_view field);


}  // namespace tx::entry
