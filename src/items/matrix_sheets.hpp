// The monthly sheets the declaration edits with the matrix editor, as
// matrix descriptors: the carnê-leão sheet of a person (list 16) and the
// rural receipts and expenses by month (list 37). What the sheets compute
// belongs to their screens (given as functions); here is what Enter, Alt-U
// and the moving keys do on them.
//
// Carnê-leão sheet: column 1 the month, 2 to 8 "Pes.Física", "Exterior",
// "Livro Caixa", "Dep+Pre+Pen", "Leão Pago", "L. Devido", "Corrigido";
// rows 1-12 the months, 13 the totals.
//   carne_leao_detail(mode, row, col)  what Enter does on a month, by the
//                fill mode CAL_AUTO: mode 1 (items per payer) opens the
//                person's items of the column's kind (F, E, L, P, I for
//                columns 2 to 6) in list 17; mode 3 (cash book) opens the
//                dated cash book (list 18) from the income and expenses
//                columns, the totals with their months (list 24) from the
//                social security and carnê-leão paid columns, and refuses
//                the abroad column with the message abroad_in_mode_1();
//                code 0 (and no message) where Enter edits - modes 2 and 4
//                and the totals row. The lists show and create only the
//                sheet's person's items.
//   carne_leao_sheet(ed, s)  the descriptor: one frozen column, columns
//                beyond 6 and the totals row refused, Enter after an edit
//                of column 6 wrapping to the next month, End ignored beyond
//                column 5, the calculator, Enter opening the detail list
//                of the cell (the sheet recomputed afterwards), Alt-U the
//                screen's monthly window of a row
//
// Rural months: column 1 receipts, 2 expenses (3 and 4, when the screen
// shows them, are derived); rows 1-12 the months.
//   rural_sheet(ed, s)  the descriptor: columns 3 and 4 refused, Right
//                ignored from the expenses column on and Ctrl-End always
//                (the cursor stays on the two typed columns), the
//                calculator; Enter opens the rural cash book at the month
//                of the row for the column's kind ("C" receipts, "D"
//                expenses), the months recomputed before and after, unless
//                the sheet is in totals-only mode, where Enter edits the cell
//   open_rural_cash_book(ed, month, kind, ctx)  the rural cash book (list
//                38) of a kind ("C" receipts, "D" expenses) opened on the
//                first entry dated in that month (month 0, or none dated
//                in it: the top)
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "items/catalogue_lists.hpp"
#include "items/matrix.hpp"

namespace tx::items {

class ItemEditor;

struct DetailList {
  int code = 0;   // 0: Enter edits the cell
  char kind = 0;  // the catalogue's column kind
  std::vector<std::string> refused;  // not empty: shown instead of a list
};
DetailList carne_leao_detail(int mode, int row, int col);
std::vector<std::string> abroad_in_mode_1();

struct CarneLeaoSheet {
  int mode = 1;                      // CAL_AUTO
  CatalogueContext person;           // dependants / dependant_cpf of the sheet's person
  std::function<void(Matrix&, int row, int col)> recompute;  // after an edit (the month)
  std::function<void(Matrix&)> after_details;                // after a detail list (the sheet)
  std::function<void(Matrix&, int row, int col)> monthly_row; // Alt-U
  std::vector<int> leave_keys;
};
MatrixDescriptor carne_leao_sheet(ItemEditor& ed, const CarneLeaoSheet& s);

struct RuralSheet {
  std::function<bool()> totals_only;                          // SO_TOTAL
  CatalogueContext context;                                   // the rural activity shown
  std::function<void(Matrix&)> before_cash_book;              // before the cash book opens
  std::function<void(Matrix&, int row, int col)> recompute;   // after an edit
  std::function<void(Matrix&)> after_cash_book;               // after the cash book
  std::map<int, std::function<void(Matrix&, int row, int col)>> key_actions;  // Alt-A ...
  std::vector<int> leave_keys;
};
MatrixDescriptor rural_sheet(ItemEditor& ed, const RuralSheet& s);
void open_rural_cash_book(ItemEditor& ed, int month, char kind, const CatalogueContext& ctx = {});

}  // namespace tx::items
