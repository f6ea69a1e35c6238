// The declaration record: while a declaration is open, every single value of
// the taxpayer is one named value under exactly the field's name - every
// field of the register (table 09), the main values (table 01), the
// titular's carnê-leão row (table 12) and the rural main record (table 15) -
// together with the computed values that have no field of their own
// (DESPADRAO, RECEITA, SALDO, TELA, PVEZ ...).
//
// A name holds one kind of value for its whole life: the kind of the field
// (C text, N number, D date, L logical), or for a computed name the kind of
// the first value set. A name shared by two tables (CPF, ATV_BRASIL,
// ESTATUS ...) is one value: loading copies each table's fields over it in
// turn, saving writes it into every table that has the field.
//
// Interface
//   DeclarationRecord()        every field of the four tables, blank or zero
//   text/number/date/logical(name)   the value; an unknown name (or a name of
//                              another kind) reads as the blank of the kind
//   set_text/set_number/set_date/set_logical(name, v)  a field keeps its
//                              kind (a value of another kind is converted);
//                              an unknown name becomes a computed value
//   value(name) set(name, GetValue)  the same through the screen's value type
//   binding(name)              a form field's getter/setter over the value
//   is_field(name) has(name)   one of the four tables' fields / any value
//   DEFAULTS(today)            the start of every declaration: all blank,
//                              then the fixed defaults (I1_11 "S", EBRASIL
//                              "S", CAL_AUTO 1, DF_PAGTO the last business
//                              day of today's month ...)
//   LIMPVAR()                  the values of a new declaration (identification,
//                              totals, spouse values blank; ESTATUS 2 ...)
//   load_from(area, keep)      the current row's fields into the record,
//                              except the names in `keep`
//   store_into(area, skip)     the record into every field of the current
//                              row that the record has, except `skip`
//
// Names are matched without regard to case (fields are upper case).
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "screen/get_field.hpp"
#include "storage/dbf_status.hpp"

namespace tx::storage {
class WorkArea;
}

namespace tx::entry {

using screen::GetValue;

class DeclarationRecord {
 public:
  DeclarationRecord();

  bool has(std::string_view name) const;
  bool is_field(std::string_view name) const;

  std::string text(std::string_view name) const;
  Decimal number(std::string_view name) const;
  int integer(std::string_view name) const { return static_cast<int>(number(name).to_long()); }
  Date date(std::string_view name) const;
  bool logical(std::string_view name) const;
  // The text with trailing blanks removed.
  std::string trimmed(std::string_view name) const;
  // A flag field is "S".
  bool yes(std::string_view name) const;

  void set_text(std::string_view name, std::string_view v);
  void set_number(std::string_view name, Decimal v);
  void set_date(std::string_view name, Date v);
  void set_logical(std::string_view name, bool v);

  GetValue value(std::string_view name) const;
  void set(std::string_view name, const GetValue& v);
  screen::GetBinding binding(std::string_view name);

  void DEFAULTS(Date today);
  void LIMPVAR();

  void load_from(const storage::WorkArea& area, std::initializer_list<std::string_view> keep = {});
  storage::DbfStatus store_into(storage::WorkArea& area,
                                std::initializer_list<std::string_view> skip = {}) const;

 private:
  struct Slot {
    GetValue v;
    bool field = false;
  };
  const Slot* find(std::string_view name) const;
  Slot& slot(std::string_view name, const GetValue& kind_if_new);
  std::map<std::string, Slot, std::less<>> values_;
};

// The last business day (Monday to Friday) of the month of `d`.
Date last_business_day(Date d);

}  // namespace tx::entry
