// Totals the item lists feed back into the declaration's screens.
//
//   FCALPOUPA   the savings and investments list (table 14) summed into the
//               six screen values it replaces, and the descriptions of the
//               "other" rows joined into their texts; mode 0 first confirms
//               each screen value the list would zero
//   BUSCA_DESP  the maintenance expenses (table 10) rebuilt from the assets
//               list: one row per asset whose code has an expense
//               description, a tenth of its year-end value a month / 12
//   MARCA_NEG   the months of the rural matrix whose expenses exceed their
//               receipts, and the header note when any does
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "entry/store/declaration_record.hpp"
#include "storage/workarea.hpp"

namespace tx::entry {

struct InvestmentRow {
  Decimal POUPANCA, APLICACAO, PREJU, OUTNT, OUTTR, OUTDP;
  std::string description;
};

struct SavingsValues {
  Decimal I3_08, I4_04, PREJVEN1, I3_24, I4_05, I4_09;
  std::string I3_OUTI, I4_05D, I4_09D;  // padded to 60
};

// False, with `values` untouched, when the operator refused to zero one.
bool FCALPOUPA(const std::vector<InvestmentRow>& rows, SavingsValues& values, int mode,
               const std::function<bool(const std::string& question)>& confirm);
// The same over the investments list's working copy and the record's six
// values and three texts; false, with the record untouched, when the copy
// is not open or the operator refused.
bool FCALPOUPA(storage::WorkArea& investments, DeclarationRecord& rec, int mode,
               const std::function<bool(const std::string& question)>& confirm);

struct AssetLine {
  int item = 0;          // I7_1, 0 on continuation rows
  int code = 0;          // I7_5
  std::string description;
  Decimal current;       // value at the end of the year
};

struct ExpenseRow {
  int CODDESP = 0;
  std::string DESCRITEM, DESCDESP;
  Decimal VALODESP;
};

std::vector<ExpenseRow> BUSCA_DESP(const std::vector<AssetLine>& assets,
                                   const std::function<std::string(int code)>& expense_description);

struct NegativeMonths {
  std::vector<bool> marked;  // "*" beside the month
  std::string header;        // empty when no month is marked
};

NegativeMonths MARCA_NEG(const std::vector<Decimal>& receipts, const std::vector<Decimal>& expenses);

}  // namespace tx::entry
