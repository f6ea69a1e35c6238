// Pages 14 and 15: the rural activity of the loaded taxpayer, each printed
// for the activity in Brazil ("S") and then abroad ("N") when the taxpayer
// has a rural main record for the place.
//
// Page 14 (FAZ_RURAL1): the properties, the revenues and expenses (month by
// month in Brazil, by country abroad), the computation of the result and
// what passes to the next year. Page 15 (FAZ_RURAL2): the herd, the rural
// assets and the rural debts. The main values of the place the declaration
// was loaded with (its ATV_BRASIL) are the record's, as the tax left them;
// the properties, assets and debts are the working copies of tables 16 to
// 18 (areas 36 to 38; a row without a place belongs to the loaded one); a
// main record of the other place is taken from the working copy of table
// 15 (area 35) when the load brought one.
//
// Sheets: the rural header CABECPAG(kind) (0: at the top of a sheet; other
// kinds end the sheet first and add the continuation heading of the
// properties (1), the assets (3) or the debts (4)); a block that does not
// fit starts a new sheet with the header. The debts' page break starts
// exactly one new sheet.
//
// Interface
//   RuralPages(sink, rec, tables)
//     has(place)           the taxpayer has a rural main record there
//     FAZ_RURAL1(place)    page 14 for "S" or "N"; false when nothing printed
//     FAZ_RURAL2(place)    page 15
//     CABECPAG(kind, place)
//     IMPRECDEC(place)     the monthly revenue table (also the cash book's
//                          summary)
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "entry/store/declaration_record.hpp"
#include "print/page_writer.hpp"
#include "print/report_rows.hpp"
#include "print/rural_layout.hpp"

namespace tx::print {

class RuralPages {
 public:
  RuralPages(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables);

  bool has(const std::string& place) const { return main(place).has_value(); }
  bool FAZ_RURAL1(const std::string& place);
  bool FAZ_RURAL2(const std::string& place);
  void CABECPAG(int kind, const std::string& place);
  void IMPRECDEC(const std::string& place);

  std::function<std::string(const std::string& code)> country_name;

 private:
  // The main values of a place, read by name.
  struct Main {
    std::function<Decimal(const std::string&)> number;
    std::function<std::string(const std::string&)> text;
  };
  std::optional<Main> main(const std::string& place) const;
  bool of_place(const Row& r, const std::string& place) const;
  std::string loaded_place() const;
  std::vector<const Row*> of(const Rows& rows, const std::string& place) const;
  void new_sheet(const std::string& place);
  void result_line(std::string_view label, Decimal v);
  void holding_heading(const rural_layout::HoldingLayout& l);
  void holdings(const std::string& place, const rural_layout::HoldingLayout& l);

  PrintSink& sink_;
  PageWriter w_;
  const entry::DeclarationRecord& rec_;
  storage::Tables& tables_;
  Rows main_, properties_, assets_, debts_;
};

}  // namespace tx::print
