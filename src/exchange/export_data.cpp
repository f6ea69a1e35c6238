/*
 * Holds the export's copy of the table records. Each `Row` maps field names to a variant of text,
 * number, date or logical. `read_row` fills it from the current record of a work area, and the
 * accessors convert between text and numbers on the way out. `ExportData` keeps the rows grouped
 * by area number and resolves country and municipality codes through the shared references when
 * they are present.
 */
#include "exchange/export_data.hpp"

#include "base/xbase.hpp"
#include "storage/workarea.hpp"

namespace tx::exchange {

// Keys are always stored upper-cased. `find` tries the name as given and then its upper-case form,
// so lookups ignore case.
void Row::set(std::string_view name, Value v) { values_[UPPER(name)] = std::move(v); }

const Value* Row::find(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) it = values_.find(UPPER(name));
  return it == values_.end() ? nullptr : &it->second;
}

// A stored number comes back as its trimmed whole-number text, since `STR` is given no decimals.
// Dates, logicals and missing fields give empty text.
std::string Row::text(std::string_view name) const {
  const Value* v = find(name);
  if (!v) return {};
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* d = std::get_if<Decimal>(v)) return ALLTRIM(STR(*d, 20, 0));
  return {};
}

std::string Row::trimmed(std::string_view name) const { return TRIM(text(name)); }

// Text is parsed with `Decimal::val`. Missing fields, dates and logicals give zero.
Decimal Row::number(std::string_view name) const {
  const Value* v = find(name);
  if (!v) return {};
  if (auto* d = std::get_if<Decimal>(v)) return *d;
  if (auto* s = std::get_if<std::string>(v)) return Decimal::val(*s);
  return {};
}

// Only a stored date is returned; any other kind or a missing field gives the default date.
// `logical` likewise gives false unless a boolean is stored.
Date Row::date(std::string_view name) const {
  const Value* v = find(name);
  if (auto* t = v ? std::get_if<Date>(v) : nullptr) return *t;
  return {};
}

bool Row::logical(std::string_view name) const {
  const Value* v = find(name);
  if (auto* b = v ? std::get_if<bool>(v) : nullptr) return *b;
  return false;
}

Row read_row(const storage::WorkArea& wa) {
  Row r;
  const auto& fields = wa.table().header().fields;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const storage::FieldDef& f = fields[static_cast<std::size_t>(i)];
    switch (f.type) {
      case 'N': r.set(f.name, wa.table().get_number(f.name)); break;
      case 'D': r.set(f.name, wa.table().get_date(f.name)); break;
      case 'L': r.set(f.name, wa.table().get_logical(f.name)); break;
      // Memo fields are left out, so reading them through the row gives empty or zero.
      case 'M': break;
      default: r.set(f.name, std::string(wa.table().get_text(f.name))); break;
    }
  }
  return r;
}

const std::vector<Row>& ExportData::of(int area) const {
  // A missing area yields this shared empty list, so callers can always loop over the result and
  // hold the reference safely.
  static const std::vector<Row> none;
  auto it = rows.find(area);
  return it == rows.end() ? none : it->second;
}

std::string ExportData::country_name(std::string_view code) const {
  // Empty when there are no references, no lookups or the code is blank, and also when the country
  // is not found.
  if (!refs || !refs->lookups || ALLTRIM(code).empty()) return {};
  std::optional<entry::RefRow> c = refs->lookups->country(code);
  return c ? ALLTRIM(c->name) : std::string();
}

// The state's municipality of that name, as the identification form finds
// it: by name, by the shorter form a register keeps of a long name, or by
// the name without its accents.
std::string ExportData::municipality_code(std::string_view name, std::string_view uf) const {
  // Both the state and the name are trimmed and upper-cased before the lookup. The result is empty
  // on any miss.
  if (!refs || !refs->lookups || ALLTRIM(name).empty()) return {};
  std::optional<entry::MunicipalityRow> m = refs->lookups->municipality(UPPER(ALLTRIM(uf)), UPPER(ALLTRIM(name)));
  return m ? ALLTRIM(m->code) : std::string();
}

}  // namespace tx::exchange
