/*
 * Copies the live records of a work area into Row objects that share one layout mapping field
 * names to positions, then answers reads of a field by its upper-cased name. rows builds the
 * layout once from the table's field list. It then walks the area from the top, skipping deleted
 * records, and puts the area back on the record it stood on. Each accessor goes through find, so
 * an unknown name gives an empty string, a zero Decimal or an empty Date rather than failing.
 */
#include "print/report_rows.hpp"

#include "base/xbase.hpp"

namespace tx::print {

const std::string* Row::find(std::string_view name) const {
  auto it = layout_->index.find(UPPER(name));
  if (it == layout_->index.end()) return nullptr;
  return &raw_[static_cast<std::size_t>(it->second)];
}

std::string Row::text(std::string_view name) const {
  const std::string* r = find(name);
  return r ? *r : std::string();
}

std::string Row::trimmed(std::string_view name) const { return TRIM(text(name)); }

Decimal Row::number(std::string_view name) const {
  const std::string* r = find(name);
  if (!r) return Decimal();
  // A blank or unparsable value falls back to zero as well.
  return Decimal::parse(ALLTRIM(*r)).value_or(Decimal());
}

Date Row::date(std::string_view name) const {
  const std::string* r = find(name);
  return r ? STOD(*r) : Date();
}

Rows rows(storage::Tables& tables, int area) {
  Rows out;
  storage::WorkArea& wa = tables.area(area);
  if (!wa.used()) return out;
  auto layout = std::make_shared<RowLayout>();
  const storage::DbfTable& t = wa.table();
  const int n = t.field_count();
  for (int i = 0; i < n; ++i) {
    layout->fields.push_back(t.field(i));
    layout->index.emplace(UPPER(t.field(i).name), i);
  }
  // Taken before go_top so the caller's position survives the walk; a record number of zero is not
  // restored.
  const std::uint32_t keep = wa.recno();
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (wa.deleted()) continue;
    std::vector<std::string> raw;
    raw.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) raw.emplace_back(wa.table().raw(i));
    out.emplace_back(layout, std::move(raw));
  }
  if (keep > 0) wa.go(keep);
  return out;
}

}  // namespace tx::print
