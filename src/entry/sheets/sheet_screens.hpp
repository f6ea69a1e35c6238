// The monthly sheets of the open declaration on the screen: the carnê-leão
// sheet of screen 2 (items 21 titular, 22 a dependant). The sheet is the
// matrix editor over REC_MENSAL with the keys of list 16
// (items/matrix_sheets.hpp); what it shows is the person's monthly row.
//
//   SheetScreen           what a sheet screen works on: the screen, the
//                         tables (working copies in areas 21-40), the item
//                         editor, the declaration record and the
//                         declaration's recomputation (RECALCULA, which runs
//                         the carnê-leão month by month and writes every
//                         sheet back into the record and area 32)
//   carne_leao_screen(s, item)  screen 2: item 22 first asks which dependant
//                         (dependants with a CPF, codes below 98; Esc or no
//                         dependant goes back with Esc). The person's row is
//                         read (the titular's from the record, a dependant's
//                         from area 32, created when missing) into the
//                         sheet; after every edit the sheet is written into
//                         the row (record and area 32), the inverse
//                         computation runs on the month in mode 4, the
//                         declaration is recomputed and the sheet read back,
//                         so the stored row always holds what is shown.
//                         Alt-A moves the fill mode CAL_AUTO 1 -> 2 -> 3 ->
//                         4 -> 1 with its explanation, Alt-N switches SO_REC
//                         with its warning; both recompute. Below the sheet,
//                         redrawn after every edit: "Totais: INSS ...
//                         Pensão ... Dependentes" with the person's social
//                         security (CARNEINSS, a dependant's CARNEDEPEN), the
//                         titular's PENSAOM and NTOTDEP in modes 1 and 3 and
//                         the payment date DF_PAGTO; under it "Ultima Selic
//                         mm/yyyy" of the register's latest month. Alt-P
//                         edits that line's fields: the social security
//                         total in modes 2 and 4 and DF_PAGTO; accepted, the
//                         declaration is recomputed (I13_09, the
//                         corrections), Esc keeps both. Alt-U on a typed
//                         column (2 to 6) opens the monthly window over the
//                         column's twelve months (reais and dollars, Alt-B
//                         the cell's value); the months it gives back are
//                         computed as typed ones. Enter opens the detail
//                         list of the fill mode (items/matrix_sheets.hpp).
//                         Returns the key that left the sheet.
//   rvar_screen(s, item)  screen 9: items 91/92/93 the titular's common,
//                         day-trade and funds sheet, 94/95/96 a chosen
//                         dependant's. The sheet is loaded from the
//                         variable-income rows of area 27 (TIPO_BEM 4) and
//                         recomputed; a typed month goes through the cell
//                         rules (computed rows refused with their message),
//                         the sheet is recomputed, saved back into area 27
//                         (the person's rows of that kind replaced in place:
//                         overwritten, the extra appended, the surplus
//                         deleted, deleted rows of that sheet taken again, so
//                         the working copy does not grow with the edits) and
//                         the declaration recomputed. A value that does not fit
//                         is refused with the message, nothing stored.
//   rural_months_screen(s)  screen 13 (item 102): the rural receipts and
//                         expenses of the twelve months (I3_mmOR, I3_mmOD of
//                         the record) in the matrix of list 37. Alt-A
//                         switches SO_TOTAL: typed totals, or the months
//                         summed from the rural cash book, which Enter opens
//                         at the month of the row for the column's kind
//                         (receipts, expenses), the months summed again
//                         before and after. Beside each month whose expenses
//                         exceed its receipts a "*", and the note "* indica
//                         despesa maior que receita" above the sheet while
//                         any is marked. A typed month is refused when the
//                         year's total would not fit its cell; otherwise it is
//                         kept and the activity recomputed (I4R_01, I4R_02
//                         and the result shown under the months).
//   rural_herd_screen(s)  screen 15 (item 104): the herd counts I7_<movement>
//                         <species> of the record, a row per species and the
//                         final stock computed; a consumption or sale that
//                         leaves a final stock negative is refused with the
//                         message and not kept
//   choose_dependant(s)   the dependants with a CPF (codes below 98) to pick
//                         one by CPF; blank on Esc or when there is none
//   read_leao / write_leao  one person's monthly row (CPFdepen blank: the
//                         titular) from and into the record and area 32;
//                         write_leao's message is empty when it was stored
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_run.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"
#include "tax/snapshot.hpp"

namespace tx::items {
class ItemEditor;
}

namespace tx::entry {

struct SheetScreen {
  screen::Screen& screen;
  storage::Tables& tables;
  items::ItemEditor& items;
  DeclarationRecord& rec;
  std::function<void()> recompute;
  std::function<void(const std::vector<std::string>&)> box;  // empty: the screen's box
  FormContext* form = nullptr;  // the declaration's form context (the sale form)
  const std::vector<tax::TaxaSelic>* selic = nullptr;  // the SELIC register (none: not shown)
};

int carne_leao_screen(SheetScreen& s, int item);
int rvar_screen(SheetScreen& s, int item);
int rural_months_screen(SheetScreen& s);
int rural_herd_screen(SheetScreen& s);
std::string choose_dependant(SheetScreen& s);

tax::LinhaMensal read_leao(const DeclarationRecord& rec, storage::Tables& tables, const std::string& cpf_depen);
std::string write_leao(const tax::LinhaMensal& row, DeclarationRecord& rec, storage::Tables& tables);

}  // namespace tx::entry
