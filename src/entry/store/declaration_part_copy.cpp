/*
 * Copies one part of a taxpayer's declaration into another taxpayer of the same folder, as one
 * journal of the destination CPF that is replayed at the end like any interrupted save. A PartRule
 * names the tables of a part, for table 02 the I1_1 kinds that belong to it, whether the origin
 * must have rural activity, and the message given when nothing is copied. In each table the
 * destination keeps its rows outside the part (all of them with keep_existing), and the origin's
 * rows of the part are added under the destination's CPF and place. When rural tables are
 * involved, the destination's register row also goes into the journal with TEMRURAL set.
 */
#include "entry/store/declaration_part_copy.hpp"

#include <algorithm>

#include "entry/store/housekeeping_work.hpp"

namespace tx::entry {

using namespace detail;

namespace {

struct PartRule {
  int part;
  std::vector<int> tables;
  std::string_view kinds;  // table 02: the I1_1 kinds of the part ("" all)
  bool rural;
  std::string_view nothing;
};

// Built once on first use; each part number appears in one rule only.
const std::vector<PartRule>& part_rules() {
  static const std::vector<PartRule> rules = {
      {1, {2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20}, "", false, ""},
      {2, {4}, "", false, "Sem Bens para copiar!"},
      {3, {2}, "LF", false, "Sem Livro caixa para copiar!"},
      {4, {2}, "J", false, "Sem rendimentos para copiar!"},
      {5, {6}, "", false, "Sem pagamentos para copiar!"},
      {6, {7, 8}, "", false, "Sem ganho de capital para copiar!"},
      {7, {15, 16, 17, 18, 19}, "", true, ""},
      {8, {17, 18}, "", true, ""},
      {9, {19}, "", true, "Esse contribuinte não tem Livro Caixa Rural!"},
      {10, {16}, "", true, "Esse contribuinte não tem imoveis rurais!"},
  };
  return rules;
}

// Tables 15 to 19 hold rural activity, and their rows carry ATV_BRASIL.
bool rural_table(int n) { return n >= 15 && n <= 19; }

bool of_part(const PartRule& rule, int n, const std::vector<storage::FieldDef>& fields, const std::string& row) {
  // Only table 02 is filtered by kind. For part 3 ("LF"), I1_1 "L" or "F" belongs to the part,
  // while a blank or longer value never does.
  if (n != 2 || rule.kinds.empty()) return true;
  const std::string kind = TRIM(field_of(fields, row, "I1_1"));
  return kind.size() == 1 && rule.kinds.find(kind[0]) != std::string_view::npos;
}

}  // namespace

StoreResult copy_part(DeclarationStore& store, const std::string& from_cpf, const std::string& to_cpf, int part,
                      bool keep_existing, PartCopyOutcome& outcome) {
  outcome = {};
  const PartRule* rule = nullptr;
  for (const auto& r : part_rules())
    if (r.part == part) rule = &r;
  // An unknown part is refused before any replay or lock.
  if (!rule) return {StoreCode::Error, "Parte da declaração desconhecida"_cp};
  HousekeepingWork w(store, {});
  const std::string from = cpf_key(from_cpf), to = cpf_key(to_cpf);
  StoreResult r = w.replay(from);
  if (r) r = w.replay(to);
  if (!r) return r;
  {
    TaxpayerLock first(w.folder(), std::min(from, to)), second(w.folder(), std::max(from, to));
    r = w.lock(first);
    // When both CPFs are the same, only one lock is taken.
    if (r && from != to) r = w.lock(second);
    if (!r) return r;
    WorkArea m(kRegister);
    std::vector<std::uint32_t> rows;
    r = w.open_register(m, to, false, rows);
    if (!r) return r;
    if (rows.empty()) return {StoreCode::Error, "CPF Destino não existe nessa pasta.\nCadastre-o antes para fazer a cópia"_cp};
    if (DbfStatus st = m.go(rows.front()); !st) return HousekeepingWork::fail(st);
    if (r = w.free_of_others(m); !r) return r;
    // The destination's register row is captured here, before the work area moves on to the
    // origin's row.
    JournalTable reg{kRegister, false, m.table().header().fields, {row_bytes(m.table())}};
    std::string place = field_of(reg.fields, reg.rows.front(), "ATV_BRASIL");
    r = w.register_rows(m, from, false, rows);
    if (!r) return r;
    if (rows.empty()) return {StoreCode::Error, "CPF original não encontrado.\nConfira o número digitado"_cp};
    if (DbfStatus st = m.go(rows.front()); !st) return HousekeepingWork::fail(st);
    const std::string origin_place = std::string(m.get_text("ATV_BRASIL"));
    const bool origin_rural = TRIM(m.get_text("TEMRURAL")) == "S";
    m.close();
    if (rule->rural && !origin_rural)
      return {StoreCode::Error, "O CPF original não tem Atividade Rural para ser copiado"_cp};
    // A destination with no place of activity takes the origin's.
    if (TRIM(place).empty()) place = origin_place;

    // Part 1 takes the rural tables only with the origin's rural main record.
    std::vector<int> tables = rule->tables;
    if (part == 1) {
      JournalTable main;
      r = w.rows_of(15, from, false, main);
      if (!r) return r;
      // Part 1 drops tables 15 to 19 altogether when the origin has no row in table 15.
      if (main.rows.empty()) std::erase_if(tables, rural_table);
    }

    Journal j;
    j.cpf = to;
    // A blank place is stored as a single space, the same as Journal's default.
    j.atv = place.empty() ? " " : place;
    for (int n : tables) {
      JournalTable src, dst;
      r = w.rows_of(n, from, false, src);
      if (r) r = w.rows_of(n, to, false, dst);
      if (!r) return r;
      JournalTable out{n, false, dst.fields, {}};
      for (const std::string& row : dst.rows)
        if (keep_existing || !of_part(*rule, n, dst.fields, row)) out.rows.push_back(row);
      const bool single = n == 15;
      // Table 15 holds a single main row per taxpayer, so when the destination already keeps one,
      // the origin's rows are not added.
      if (single && !out.rows.empty()) {
        j.tables.push_back(std::move(out));
        continue;
      }
      for (std::string row : src.rows) {
        // Rural rows of another place than the origin's are not its activity.
        if (rural_table(n) && field_of(src.fields, row, "ATV_BRASIL") != origin_place) continue;
        if (!of_part(*rule, n, src.fields, row)) continue;
        set_field(src.fields, row, "CPF", to);
        // Rural rows take the destination's place, so they match the ATV_BRASIL written into its
        // register row below.
        if (rural_table(n)) set_field(src.fields, row, "ATV_BRASIL", place);
        out.rows.push_back(std::move(row));
        outcome.copied = true;
      }
      j.tables.push_back(std::move(out));
    }
    // When nothing was copied no journal is written, and outcome.nothing carries the rule's
    // message, which may be empty.
    if (!outcome.copied) {
      outcome.nothing = std::string(rule->nothing);
      return StoreResult::ok();
    }
    // The register row goes first in the journal, with TEMRURAL "S", the chosen place and NUSUAT
    // cleared.
    if (rule->rural || std::any_of(tables.begin(), tables.end(), rural_table)) {
      set_field(reg, "TEMRURAL", "S");
      set_field(reg, "ATV_BRASIL", place);
      set_field(reg, "NUSUAT", "");
      j.tables.insert(j.tables.begin(), std::move(reg));
    }
    r = w.write(j);
    if (!r) return r;
  }
  // The replay applies the journal after the locks are gone.
  return w.replay(to);
}

}  // namespace tx::entry
