// Worked declarations given by hand - the record's values (totals
// included) and the rows - for the files compared byte for byte with the
// expected files of tests/exchange/expected.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "exchange/export_data.hpp"
#include "storage/layout.hpp"

namespace tx::exchange::testing {

using Values = std::initializer_list<std::pair<std::string, std::string>>;

// A row of declaration table `table` (1-20): every field blank or zero,
// then the values given (texts in UTF-8, stored padded as the table would).
inline Row row(int table, Values values) {
  Row r;
  const auto* layout = storage::table_layout(table);
  auto put = [&](const storage::FieldDef& f, const std::string& v) {
    switch (f.type) {
      case 'N': r.set(f.name, Decimal::val(v)); break;
      case 'D': r.set(f.name, CTOD(v)); break;
      case 'L': r.set(f.name, v == "T"); break;
      default: r.set(f.name, PADR(from_utf8(v), f.len)); break;
    }
  };
  for (const auto& f : *layout) put(f, "");
  for (const auto& [name, v] : values)
    for (const auto& f : *layout)
      if (f.name == UPPER(name)) put(f, v);
  return r;
}

// The record's values: texts in UTF-8, numbers and dates by their field.
inline void set(entry::DeclarationRecord& rec, Values values) {
  for (const auto& [name, v] : values) {
    screen::GetValue now = rec.value(name);
    if (std::holds_alternative<Decimal>(now)) rec.set_number(name, Decimal::val(v));
    else if (std::holds_alternative<Date>(now)) rec.set_date(name, CTOD(v));
    else if (std::holds_alternative<bool>(now)) rec.set_logical(name, v == "T");
    else rec.set_text(name, from_utf8(v));
  }
}

inline ExportData blank_declaration(const std::string& cpf, Date today) {
  ExportData d;
  d.rec.DEFAULTS(today);
  d.rec.LIMPVAR();
  d.rec.set_text("CPF", cpf);
  d.today = today;
  d.time = "10:30:00";
  return d;
}

}  // namespace tx::exchange::testing
