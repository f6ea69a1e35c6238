// The soundness of one record's bytes: what a damaged disk, a half-copied
// backup or another program may leave in a table, found before any value is
// read from it.
//
// Interface
//   record_damage(header, bytes, cpf_key) -> the first fault of the record
//                        (bytes: deletion flag first, record_len long), or
//                        none. A record is damaged when
//                          - its deletion flag is neither blank nor "*";
//                          - (live records) a numeric field is not blanks
//                            around an optional sign and digits with at most
//                            one point;
//                          - a date is neither blank nor a real yyyymmdd date;
//                          - a logical is not T F Y N ? (either case) or blank;
//                          - a memo block number is not blanks and digits;
//                          - with `cpf_key` (the declaration tables): the CPF
//                            field is neither blank nor 11 digits.
//                        A deleted record is judged by its flag alone: nobody
//                        reads its values.
//   damage_message(table, recno, damage) -> the operator's text (CP850), in
//                        two lines: "Dados danificados na tabela IMP0214
//                        registro 7 (campo I1_4):" and "use a reorganização
//                        ou restaure a cópia"
//   numeric_bytes_sound / date_bytes_sound / logical_byte_sound
//                        the single rules, for readers of one field
//   cpf_key_sound(bytes) blank or 11 digits
//   cpf_may_be(bytes, cpf)  a damaged CPF key that can be this taxpayer's:
//                        every digit in it agrees with `cpf` in its place and
//                        at most two places are not digits
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/dbf_format.hpp"

namespace tx::storage {

struct RecordDamage {
  std::string field;  // the field's name; "" for the deletion flag
  std::string what;   // CP850: what is wrong
};

bool numeric_bytes_sound(std::string_view bytes);
bool date_bytes_sound(std::string_view bytes);
bool logical_byte_sound(std::string_view bytes);
bool cpf_key_sound(std::string_view bytes);
bool cpf_may_be(std::string_view bytes, std::string_view cpf);

std::optional<RecordDamage> record_damage(const DbfHeader& h, std::string_view record, bool cpf_key);

std::string damage_message(std::string_view table, std::uint32_t recno, const RecordDamage& d);

}  // namespace tx::storage
