/*
 * Builds an ExportData copy of one declaration from the store's working copies and writes nothing
 * back. load_export reads the CPF's declaration, calls snapshot only when the read succeeded, and
 * always ends with release. snapshot copies and recomputes the record, copies the rows of each
 * exported area in table order, and, for a declaration with rural activity, fills the loaded place
 * from the record and the other place through store.switch_rural on a copy of the OpenDeclaration.
 * Area 35 holds the rural main record and areas 36, 37 and 38 its properties, assets and debts.
 */
#include "exchange/export_load.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"
#include "storage/workarea.hpp"

namespace tx::exchange {

namespace {

using storage::DbfStatus;
using storage::WorkArea;

// Each row of the area is visited through cada_linha and copied with read_row; returning an empty
// DbfStatus lets the walk go on. An area without rows gives an empty vector.
std::vector<Row> rows_of(storage::Tables& t, int area) {
  std::vector<Row> out;
  entry::detail::cada_linha(t, area, [&](WorkArea& wa) {
    out.push_back(read_row(wa));
    return DbfStatus{};
  });
  return out;
}

// The rural main record of the place loaded, as the record holds it (with
// the values the recomputation gave).
Row main_from_record(const entry::DeclarationRecord& rec, const WorkArea& layout) {
  Row r;
  // One value per field of the area's header, taken from the record by that field's name, so the
  // row has the same names as a row read from the table.
  for (const storage::FieldDef& f : layout.table().header().fields) {
    screen::GetValue v = rec.value(f.name);
    r.set(f.name, std::visit([](auto&& x) -> Value { return x; }, v));
  }
  return r;
}

void rural_side(storage::Tables& t, RuralSide& side, const Row* main) {
  WorkArea& m = t.area(35);
  // has_main is true only when the area is in use and a first row exists; otherwise main keeps its
  // default, but the three lists below are read in every case.
  side.has_main = m.used() && m.go_top() && !m.eof();
  // When main is given, it replaces the table row, so the exported main record carries the values
  // of the recomputation.
  if (side.has_main) side.main = main ? *main : read_row(m);
  side.properties = rows_of(t, 36);
  side.assets = rows_of(t, 37);
  side.debts = rows_of(t, 38);
}

}  // namespace

ExportReferences export_references(storage::Tables& tables) {
  return ExportReferences{std::make_shared<entry::TableReferences>(tables)};
}

entry::StoreResult snapshot(entry::DeclarationStore& store, entry::OpenDeclaration& d, const LoadOptions& o,
                            ExportData& out) {
  storage::Tables& t = store.tables();
  // Resetting out first means a failure further down never leaves rows from an earlier declaration
  // in it.
  out = ExportData{};
  out.rec = d.rec;
  // Only a positive rate replaces NVALDOLAR; zero or a negative value keeps the record's own.
  if (o.dollar > Decimal()) out.rec.set_number("NVALDOLAR", o.dollar);
  std::string erro;
  // On failure out holds the copied record and no rows; an empty message from RECALCULA is
  // replaced by the generic one.
  if (!entry::RECALCULA(out.rec, t, o.today, o.selic, erro))
    return {entry::StoreCode::Error, erro.empty() ? "Não foi possível calcular a declaração."_cp.str() : erro};
  for (int area : {kIncome, kDependants, kAssets, kDebts, kPayments, kGains, kGainDetails, kMonthly, kSavings,
                   kHeirShares})
    out.rows[area] = rows_of(t, area);
  // stable_sort keeps table order among equal numbers: BEM_NRO values 3, 1, 3 come out as 1, 3, 3,
  // the two 3s in the order they were read.
  std::stable_sort(out.rows[kGainDetails].begin(), out.rows[kGainDetails].end(), [](const Row& a, const Row& b) {
    return a.number("BEM_NRO") < b.number("BEM_NRO");
  });
  if (out.rec.yes("TEMRURAL")) {
    // Only "N" means the loaded place is abroad; any other value, blank included, counts as
    // Brazil.
    const bool abroad = out.rec.trimmed("ATV_BRASIL") == "N";
    RuralSide& here = abroad ? out.exterior : out.brasil;
    RuralSide& there = abroad ? out.brasil : out.exterior;
    Row main = main_from_record(out.rec, t.area(35));
    rural_side(t, here, &main);
    // The other place, read through the store (nothing of it is saved); the
    // switch works on a copy, so the declaration's record stays as it was.
    entry::OpenDeclaration other = d;
    // The copy is switched to the place not loaded: "S" when the loaded one was abroad, "N"
    // otherwise. A failure returns at once, with one side filled and the other left empty.
    entry::StoreResult r = store.switch_rural(other, "", abroad ? "S" : "N");
    if (!r) return r;
    // With no main given, the other place's main record is read from area 35 as the switch left
    // it.
    rural_side(t, there, nullptr);
  }
  // These are set last, so any earlier return leaves refs null, today default and time "00:00:00".
  out.refs = o.refs;
  out.today = o.today;
  out.time = o.time;
  return entry::StoreResult::ok();
}

entry::StoreResult load_export(entry::DeclarationStore& store, const std::string& cpf, const LoadOptions& o,
                               ExportData& out) {
  entry::OpenDeclaration d;
  d.cpf = cpf;
  entry::StoreResult r = store.read(d);
  // r keeps the read's failure or snapshot's result; release runs in both cases.
  if (r) r = snapshot(store, d, o, out);
  release(store, d);
  return r;
}

void release(entry::DeclarationStore& store, entry::OpenDeclaration& d) { store.discard(d); }

}  // namespace tx::exchange
