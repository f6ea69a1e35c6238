// Carrying one field's stored bytes into a field of another layout: the same
// field in a newer structure (the upgrade of a data folder) or a row kept in
// one layout written into a table of another (the declaration journal).
//
// Interface
//   carry_field(dst, to, from, raw)   writes into the current record of `dst`,
//                                     field `to` (by name), the value that
//                                     `raw` holds as field `from`:
//     same type, width and decimals   the bytes as they are
//     N -> N                          the number, rounded to the new decimals
//     C -> C                          cut or blank padded
//     N -> C                          the number's digits, left aligned
//     C -> N                          text that is a number (blanks, sign,
//                                     digits, one point) becomes it
//     D -> C / C -> D                 "dd/mm/yyyy" (a field narrower than 10:
//                                     yyyymmdd); both forms are read
//     L -> C / C -> L                 true is "S", false "N"; S T Y read true,
//                                     N F false
//   Anything else, and a value that is not one of its kind (a text that is
//   no number, no date), leaves the field blank. A number too wide for the
//   new field is refused with the field's message, nothing is cut. Memo
//   fields are the caller's (their bytes point into another file).
#pragma once

#include <string_view>

#include "storage/dbf_status.hpp"
#include "storage/field.hpp"
#include "storage/workarea.hpp"

namespace tx::storage {

DbfStatus carry_field(WorkArea& dst, const FieldDef& to, const FieldDef& from, std::string_view raw);

}  // namespace tx::storage
