// Fields of a work area as editor values (GetValue): read by the field's
// type, written back with the type checked, and blank values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/get_field.hpp"
#include "storage/workarea.hpp"

namespace tx::items {

using screen::GetValue;

// The field's descriptor, or nullopt when the area has no such field.
std::optional<storage::FieldDef> field_def(const storage::WorkArea& area, std::string_view field);
// The current record's value (text keeps its trailing blanks).
GetValue read_field(const storage::WorkArea& area, std::string_view field);
// False when the field is missing, the value's kind is not the field's, or
// the write was refused.
bool write_field(storage::WorkArea& area, std::string_view field, const GetValue& v);
// The empty value of a field of type C N D L ("" 0 blank-date false).
GetValue blank_of(char type);
// Whether a value's kind suits a field type.
bool kind_fits(const GetValue& v, char type);
// The current record's fields by name as the checks read a row (a missing
// field reads as "").
std::function<GetValue(std::string_view)> row_reader(const storage::WorkArea& area);
// A numeric field of the current record as a whole number.
inline int whole(const storage::WorkArea& wa, const char* field) {
  return static_cast<int>(wa.get_number(field).to_long());
}
// Calls f on every row of the area that is not deleted, in the area's order,
// and puts the area back on the row it stood on.
template <class F>
void each_row(storage::WorkArea& wa, F f) {
  const std::uint32_t at = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (!wa.deleted()) f();
  if (at) wa.go(at);
}
// A value as text (a number as its whole part) and as a number (a text
// parsed without its blanks; blank or not a number: 0).
std::string value_text(const GetValue& v);
Decimal value_number(const GetValue& v);

}  // namespace tx::items
