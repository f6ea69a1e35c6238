// What the export reads, held apart from the tables: the declaration record
// (a copy, with its totals computed) and the rows of the working copies the
// declaration file draws from, each row a set of named values. The writer of
// the file (declaration_file.hpp) reads only this, so the open declaration is
// never touched and a test can build a declaration by hand.
//
//   Row            one table row: field name (upper case) -> text, number,
//                  date or logical; an unknown name reads blank / zero
//   read_row(wa)   the current row of a work area
//   RuralSide      one place of the rural activity (Brazil "S", abroad "N"):
//                  whether its main record exists, the main record, the
//                  properties (16), assets (17) and debts (18)
//   ExportData     rec; rows by working area (22 income, 23 dependants,
//                  24 assets, 25 debts, 26 payments, 27 capital gains and
//                  variable income, 28 their details, 32 monthly income,
//                  34 savings, 40 heirs' shares); the two rural sides; the
//                  reference tables, looked up as the declaration's screens
//                  look them up (ExportReferences); the moment of the export
//                  (today, "hh:mm:ss")
//   ExportData::of(n)   the rows of area n (none when absent)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "entry/checks/validators.hpp"
#include "entry/store/declaration_record.hpp"

namespace tx::storage {
class WorkArea;
}

namespace tx::exchange {

using Value = std::variant<std::monostate, std::string, Decimal, Date, bool>;

class Row {
 public:
  void set(std::string_view name, Value v);
  const Value* find(std::string_view name) const;
  std::string text(std::string_view name) const;     // as stored (blanks kept)
  std::string trimmed(std::string_view name) const;  // trailing blanks removed
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  bool logical(std::string_view name) const;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

Row read_row(const storage::WorkArea& wa);

struct RuralSide {
  bool has_main = false;
  Row main;
  std::vector<Row> properties, assets, debts;
};

// The reference tables the file looks names up in: the lookups the
// declaration's screens use (over the program folder's tables: the
// countries read once, each municipality sought through the table's index),
// built once for a run.
struct ExportReferences {
  std::shared_ptr<const entry::References> lookups;  // none: no name is found
};

struct ExportData {
  entry::DeclarationRecord rec;
  std::map<int, std::vector<Row>> rows;
  RuralSide brasil, exterior;
  const ExportReferences* refs = nullptr;  // none: no name is found
  Date today;
  std::string time = "00:00:00";

  const std::vector<Row>& of(int area) const;
  std::string country_name(std::string_view code) const;
  std::string municipality_code(std::string_view name, std::string_view uf) const;
};

// Area numbers of the working copies the export reads.
inline constexpr int kIncome = 22, kDependants = 23, kAssets = 24, kDebts = 25, kPayments = 26,
                     kGains = 27, kGainDetails = 28, kMonthly = 32, kSavings = 34, kHeirShares = 40;

}  // namespace tx::exchange
