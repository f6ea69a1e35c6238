// The rows of a working copy as a report reads them: every live row (deleted
// ones left out) copied in the area's current order, each field read by name
// - so a report can look ahead, go back and count without moving the area.
//
// Interface
//   Rows rows(tables, area)    the live rows of work area `area` (none when
//                              the area is not open)
//   Row::text(name)            the field's bytes as stored (code page 850)
//   Row::trimmed(name)         without trailing blanks
//   Row::number(name)          a number field (0 when blank or unknown)
//   Row::date(name)            a date field (empty when blank)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "storage/tables.hpp"

namespace tx::print {

struct RowLayout {
  std::map<std::string, int, std::less<>> index;  // upper-case name -> field
  std::vector<storage::FieldDef> fields;
};

class Row {
 public:
  Row(std::shared_ptr<const RowLayout> layout, std::vector<std::string> raw)
      : layout_(std::move(layout)), raw_(std::move(raw)) {}
  std::string text(std::string_view name) const;
  std::string trimmed(std::string_view name) const;
  Decimal number(std::string_view name) const;
  int integer(std::string_view name) const { return static_cast<int>(number(name).to_long()); }
  Date date(std::string_view name) const;

 private:
  const std::string* find(std::string_view name) const;
  std::shared_ptr<const RowLayout> layout_;
  std::vector<std::string> raw_;
};

using Rows = std::vector<Row>;

Rows rows(storage::Tables& tables, int area);

}  // namespace tx::print
