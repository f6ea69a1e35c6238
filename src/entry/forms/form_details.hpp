// The detail lists of the balance screen (screen 10): Alt+F1 to Alt+F9 show
// the lines behind the totals numbered (1) to (9) in its labels, each with
// its value, its percent of the income (RECEITA) and, for the taxes paid
// (8) and the declared expenses (9), of the expenses (DESPESA). The lines
// go into this terminal's scratch table DETALH (table 68), shown by the
// item list of the details (list 32); "Nada declarado" when a list would
// have no line.
//
// Interface
//   detail_lines(rec, n)    the lines of list n (1-9) from the record, the
//                           totals last; empty when nothing is declared
//   detail_of_expenses(n)   list n has the "% DESP" column
//   run_detail(ctx, rec, n) fills DETALH and runs the list; nothing without
//                           working tables or item editor
#pragma once

#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"

namespace tx::entry {

struct FormContext;

struct DetailLine {
  std::string text;  // code page 850, at most 40 bytes
  Decimal value;
};

std::vector<DetailLine> detail_lines(const DeclarationRecord& rec, int n);
bool detail_of_expenses(int n);
void run_detail(FormContext& ctx, DeclarationRecord& rec, int n);

}  // namespace tx::entry
