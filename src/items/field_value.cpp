// Work-area fields as editor values.
#include "items/field_value.hpp"

#include "base/xbase.hpp"

namespace tx::items {

// nullopt both when the area is not in use and when field_index finds no such field.
std::optional<storage::FieldDef> field_def(const storage::WorkArea& area, std::string_view field) {
  if (!area.used()) return std::nullopt;
  int i = area.table().field_index(field);
  if (i < 0) return std::nullopt;
  return area.table().field(i);
}

// The default branch covers 'C' and any type letter not listed.
GetValue blank_of(char type) {
  switch (type) {
    case 'N': return Decimal(0);
    case 'D': return Date{};
    case 'L': return false;
    default: return std::string();
  }
}

// Uses the same type letters as blank_of, so blank_of(t) always fits t.
bool kind_fits(const GetValue& v, char type) {
  switch (type) {
    case 'N': return std::holds_alternative<Decimal>(v);
    case 'D': return std::holds_alternative<Date>(v);
    case 'L': return std::holds_alternative<bool>(v);
    default: return std::holds_alternative<std::string>(v);
  }
}

// A missing field reads as an empty text whatever kind was expected.
GetValue read_field(const storage::WorkArea& area, std::string_view field) {
  auto def = field_def(area, field);
  if (!def) return std::string();
  switch (def->type) {
    case 'N': return area.get_number(field);
    case 'D': return area.get_date(field);
    case 'L': return area.get_logical(field);
    default: return std::string(area.get_text(field));
  }
}

bool write_field(storage::WorkArea& area, std::string_view field, const GetValue& v) {
  auto def = field_def(area, field);
  // A value of the wrong kind is refused before anything is written.
  if (!def || !kind_fits(v, def->type)) return false;
  switch (def->type) {
    case 'N': return area.replace_number(field, std::get<Decimal>(v)).is_ok();
    case 'D': return area.replace_date(field, std::get<Date>(v)).is_ok();
    case 'L': return area.replace_logical(field, std::get<bool>(v)).is_ok();
    default: {
      std::string t = std::get<std::string>(v);
      // Text longer than the field is cut. For example, with len 10, "ABCDEFGHIJKL" is stored as
      // "ABCDEFGHIJ".
      if (static_cast<int>(t.size()) > def->len) t.resize(static_cast<std::size_t>(def->len));
      return area.replace_text(field, t).is_ok();
    }
  }
}

std::function<GetValue(std::string_view)> row_reader(const storage::WorkArea& area) {
  // Captures the area by reference, so the reader must not be called after the area is gone.
  return [&area](std::string_view f) { return read_field(area, f); };
}

std::string value_text(const GetValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  // A Decimal gives only its whole part through to_long; a Date or bool gives "".
  if (const auto* d = std::get_if<Decimal>(&v)) return std::to_string(d->to_long());
  return {};
}

Decimal value_number(const GetValue& v) {
  if (const auto* d = std::get_if<Decimal>(&v)) return *d;
  // Blanks are trimmed before parsing; text that does not parse counts as 0.
  if (const auto* s = std::get_if<std::string>(&v)) return Decimal::parse(ALLTRIM(*s)).value_or(Decimal(0));
  return Decimal(0);
}

}  // namespace tx::items
