// Page 10: the cash books of the loaded taxpayer - the rural one
// ("Livro caixa Rural", kind 4: the rural cash-book entries, each receipt or
// expense weighed by the participation of its property) and the normal one
// ("Livro caixa Normal", kind 10: the dated income items of kinds "F" and
// "L" of a carnê-leão kept as a cash book, CAL_AUTO 3).
//
// The book lists the dated entries of the chosen months in date order
// (entries without a date are left out), from the month of the first one,
// with each month's totals and the
// monthly and accumulated balances, from the previous balance when asked
// for (the carnê-leão sheet's income from individuals less its cash-book
// expenses of the months before the first). With a new sheet per month each
// month ends with the rest of its sheet struck through; otherwise the months
// run on and a sheet ends past line 49. For the whole year the opening and
// closing terms follow, page 1 and the last page of the book, their count of
// sheets taking the terms in. A book without entries prints nothing; the
// rural book is not printed when the activity was entered as totals only,
// the normal one unless the carnê-leão is a cash book. After the rural book
// the summary of every month follows when asked for.
//
// Interface
//   CashBook(sink, rec, tables, kind, months)
//     LIVRO_CAIXA()   the book; false when nothing was printed
//     pages()         the number of the last page printed (the closing
//                     term with the whole year)
#pragma once

#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "print/month_choice.hpp"
#include "print/page_writer.hpp"
#include "print/report_rows.hpp"

namespace tx::print {

inline constexpr int kNormalCashBook = 10;

class CashBook {
 public:
  CashBook(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables, int kind,
           MonthChoice months);
  bool LIVRO_CAIXA();
  int pages() const { return page_; }

 private:
  struct Entry {
    Date date;
    std::string description;
    Decimal amount;
    bool expense = false;
  };
  std::vector<Entry> entries() const;
  bool whole_year() const { return months_.first == 1 && months_.last == 12; }
  void LIVRO_CX(const std::vector<Entry>& list);
  void CABECLCX();
  void SALDOS(int mode);
  void TRAC_SEP();
  void ENCERRAMENTO(int last_page);
  void term(bool opening, int last_page);
  void NOME_IDEN();
  void balance_at(int line_col_receipt, int col_expense, Decimal v);
  void new_sheet();

  PrintSink& sink_;
  PageWriter w_;
  const entry::DeclarationRecord& rec_;
  storage::Tables& tables_;
  int kind_;
  MonthChoice months_;
  int page_ = 0;
  int month_ = 1;
  Decimal accumulated_, month_balance_, month_receipts_, month_expenses_;
};

}  // namespace tx::print
