#include "exchange/import_write.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

constexpr int kWorkingOffset = 20;  // working copy of table nn in area nn + 20
constexpr int kNotesTable = 11;
constexpr int kMonthlyTable = 12;
constexpr int kRuralMainTable = 15;

std::string put(entry::DeclarationRecord& rec, const std::string& field, const ImportValue& v) {
  if (!rec.is_field(field)) return "campo desconhecido: " + field;
  if (const auto* s = std::get_if<std::string>(&v)) rec.set_text(field, *s);
  else if (const auto* n = std::get_if<Decimal>(&v)) rec.set_number(field, *n);
  else rec.set_date(field, std::get<Date>(v));
  return {};
}

std::string put(storage::WorkArea& wa, const std::string& field, const ImportValue& v) {
  if (wa.table().field_index(field) < 0) return "campo desconhecido: " + field;
  storage::DbfStatus st;
  if (const auto* s = std::get_if<std::string>(&v)) st = wa.replace_text(field, *s);
  else if (const auto* n = std::get_if<Decimal>(&v)) st = wa.replace_number(field, *n);
  else st = wa.replace_date(field, std::get<Date>(v));
  return st ? std::string() : st.message;
}

// The name of a code in a reference table of the program folder (its first
// order is by the code `key`), as the screens' pick lists show it; "" when the table
// or the code is not there.
std::string reference_name(storage::Tables& t, int table, std::string_view key, const std::string& code,
                           std::string_view field) {
  if (code.empty()) return {};
  storage::WorkArea& wa = t.area(table);
  const int selected = t.selected();
  const bool opened = !wa.used();
  if (opened && (!platform::resolve(t.table_path(table) + ".DBF") || !t.ABERTURA(table))) {
    t.SELECT(selected);
    return {};
  }
  std::string name;
  if (wa.order_count() >= 1 && wa.set_order(1) && wa.seek(code) && !wa.eof() &&
      TRIM(std::string(wa.get_text(key))) == code)
    name = TRIM(std::string(wa.get_text(field)));
  if (opened) wa.close();
  t.SELECT(selected);
  return name;
}

constexpr int kOccupations = 58;
constexpr int kNatures = 59;

}  // namespace

ImportOutcome import_declaration(entry::DeclarationStore& store, storage::Tables& tables,
                                 const ImportedDeclaration& decl, bool replace) {
  if (!decl.ok) return {ImportCode::Failed, decl.error};
  const entry::MasterInfo info = store.find(decl.cpf);
  if (!info.error.empty()) return {ImportCode::Failed, info.error};
  if (info.found && !info.NUSUAT.empty())
    return {ImportCode::Open, "declaração aberta no terminal "_cp.str() + info.NUSUAT};
  if (info.found && decl.year == 2013)
    return {ImportCode::Exists, "já existe na pasta; a declaração de 2013 não substitui a deste ano"_cp.str()};
  if (info.found && !replace)
    return {ImportCode::Exists, "já existe na pasta (use --substitui para substituir)"_cp.str()};

  entry::OpenDeclaration d;
  d.cpf = decl.cpf;
  entry::StoreResult r = store.INIC_VAR(d, info.found ? entry::Source::Existing : entry::Source::New, false);
  auto give_up = [&](std::string why) {
    store.discard(d);
    return ImportOutcome{ImportCode::Failed, std::move(why)};
  };
  if (!r) return give_up(r.message);
  // The file is the whole declaration: nothing of an earlier one stays in
  // its tables but the office's notes and the rows the record itself is
  // saved into (the titular's monthly row, the rural main record).
  for (int table : entry::DeclarationStore::saved_tables(true)) {
    storage::WorkArea& wa = tables.area(table + kWorkingOffset);
    if (table == kNotesTable || table == kMonthlyTable || table == kRuralMainTable || !wa.used()) continue;
    if (storage::DbfStatus st = wa.zap(); !st) return give_up(st.message);
  }
  for (const auto& [field, v] : decl.record)
    if (std::string why = put(d.rec, field, v); !why.empty()) return give_up(why);
  if (d.rec.integer("ESTATUS") == 0) d.rec.set_number("ESTATUS", Decimal(1));
  d.rec.set_text("OCUPACAO", reference_name(tables, kOccupations, "CDPRO", d.rec.trimmed("CDPRO"), "OCUPACAO"));
  d.rec.set_text("DESCRAT", reference_name(tables, kNatures, "CODAT", d.rec.trimmed("CODAT"), "DESCRAT"));
  for (const auto& [table, rows] : decl.rows) {
    storage::WorkArea& wa = tables.area(table + kWorkingOffset);
    for (const ImportRow& row : rows) {
      storage::DbfStatus st = wa.append_blank();
      if (st) st = wa.replace_text("CPF", decl.cpf);
      if (!st) return give_up(st.message);
      for (const auto& [field, v] : row)
        if (std::string why = put(wa, field, v); !why.empty()) return give_up(why);
      if (st = wa.commit(); !st) return give_up(st.message);
    }
  }
  // Still nobody's: the declaration may have been opened meanwhile.
  const entry::MasterInfo again = store.find(decl.cpf);
  if (again.found && !again.NUSUAT.empty())
    return give_up("declaração aberta no terminal "_cp.str() + again.NUSUAT);
  r = store.SALVATUDO(d, true);
  if (!r) return give_up(r.message);
  return {info.found ? ImportCode::Replaced : ImportCode::Imported, {}};
}

}  // namespace tx::exchange
