// Page 7: the variable-income statement of the loaded taxpayer - for the
// titular and then each dependant (codes below 98 with a CPF, in list
// order) the common and day-trade months (when the person has records of
// columns "1" or "2") and the real-estate funds (records of column "3").
//
// The values are the monthly sheets as kept (table 07 working copy, area
// 27, records of TIPO_BEM 4: the row RVAR_NRO, the column DAY_TRADE, the
// person CPF_DEPE, blank for the titular); a row without a record prints
// blank. Each statement begins a new sheet; in the common and day-trade
// statement a month with any value begins a new sheet too, and a month
// without values prints "Sem informacoes" (on a new sheet with the header
// when the three lines would not fit).
//
// Interface
//   RvarStatement(sink, rec, tables)
//     print()   everything; false when nobody has variable income
#pragma once

#include <array>
#include <string>

#include "entry/store/declaration_record.hpp"
#include "print/declaration_print.hpp"
#include "print/page_writer.hpp"
#include "print/report_rows.hpp"

namespace tx::print {

class RvarStatement {
 public:
  RvarStatement(PrintSink& sink, entry::DeclarationRecord& rec, storage::Tables& tables);
  bool print();

 private:
  // month (0-11) x row (1-28) x column (0 common, 1 day trade, 2 funds)
  using Values = std::array<std::array<std::array<Decimal, 3>, 29>, 12>;
  struct Person {
    std::string caption;
    Values values{};
    bool common = false, funds = false;
  };
  Person person(const std::string& cpf, std::string caption) const;
  void common_statement(const Person& p);
  void funds_statement(const Person& p);
  void header();

  PrintSink& sink_;
  PageWriter w_;
  DeclarationReport report_;  // the common page header
  Rows records_, dependants_;
};

}  // namespace tx::print
