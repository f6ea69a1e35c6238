/*
 * Turns the open declaration into the tax engine's snapshot and writes what the engine computes
 * back into the record and the working copies. RECALCULA fixes the order: the parts' totals first
 * (rural, variable income, capital gains), then the people without a number get one, then FOTO,
 * BALANCO and GUARDA_TOTAIS. That order matters because FOTO reads values the parts have just left
 * in the record. Every walk over a working copy except the SELIC one goes through cada_linha, so
 * rows come in keyed order with any filter lifted. FOTO and GUARDA_TOTAIS share the typed
 * foreign-tax credit in I13_32D, which GUARDA_TOTAIS saves before I13_32 takes the computed
 * credit.
 */
#include "entry/tax_bridge/tax_bridge.hpp"

#include <cstdio>

#include "base/xbase.hpp"
#include "entry/store/declaration_people.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"

namespace tx::entry {

namespace {

using detail::cada_linha;
using tax::ItemRendimento;

// Working copies by declaration table: area nn + 20.
constexpr int kItens = 22, kDependentes = 23, kBens = 24, kDividas = 25, kPagamentos = 26,
              kMensal = 32;

// The value columns of an income item.
struct ColunaItem {
  const char* nome;
  Decimal ItemRendimento::*campo;
};
// FOTO copies each numeric column of an area-22 row into the ItemRendimento member it names,
// through the pointer-to-member; the monthly I1_4 columns are read separately by meses.
constexpr ColunaItem kColunasItem[] = {
    {"I1_4", &ItemRendimento::I1_4},   {"I1_5", &ItemRendimento::I1_5},
    {"I1_6", &ItemRendimento::I1_6},   {"I1_7", &ItemRendimento::I1_7},
    {"I1_9", &ItemRendimento::I1_9},   {"I1_10", &ItemRendimento::I1_10},
    {"I1_12", &ItemRendimento::I1_12}, {"I1_13", &ItemRendimento::I1_13},
    {"I1_14", &ItemRendimento::I1_14}, {"I1_15", &ItemRendimento::I1_15},
    {"I1_16", &ItemRendimento::I1_16}, {"I1_17", &ItemRendimento::I1_17},
    {"I1_18", &ItemRendimento::I1_18}, {"I1_19", &ItemRendimento::I1_19},
    {"I1_20", &ItemRendimento::I1_20}, {"I1_23", &ItemRendimento::I1_23},
    {"I1_24", &ItemRendimento::I1_24}, {"I1_25", &ItemRendimento::I1_25},
    {"I1_26", &ItemRendimento::I1_26}, {"I1_27", &ItemRendimento::I1_27},
    {"I1_28", &ItemRendimento::I1_28}, {"I1_29", &ItemRendimento::I1_29},
    {"I1_30", &ItemRendimento::I1_30}, {"I1_31", &ItemRendimento::I1_31},
    {"I1_32", &ItemRendimento::I1_32}, {"I1_33", &ItemRendimento::I1_33},
    {"I1_34", &ItemRendimento::I1_34},
};

// Values the calculation screen or other computations keep in the record and
// the engine reads as they are.
struct ValorLido {
  const char* nome;
  Decimal tax::Declaracao::*campo;
};
// I13_32 is not listed here because FOTO reads it through exterior_digitado instead of as stored.
constexpr ValorLido kValoresLidos[] = {
    {"CARNEINSS", &tax::Declaracao::CARNEINSS}, {"CARNEDEPEN", &tax::Declaracao::CARNEDEPEN},
    {"I13_07", &tax::Declaracao::I13_07},       {"I13_31", &tax::Declaracao::I13_31},
    {"I13_33", &tax::Declaracao::I13_33},
    {"I13_46", &tax::Declaracao::I13_46},       {"I13_47", &tax::Declaracao::I13_47},
    {"I13_48", &tax::Declaracao::I13_48},       {"I9_2", &tax::Declaracao::I9_2},
    {"I4R_03", &tax::Declaracao::I4R_03},       {"I4R_04", &tax::Declaracao::I4R_04},
    {"I4R_07", &tax::Declaracao::I4R_07},       {"I5_08", &tax::Declaracao::I5_08},
};

// A field numbered with two digits: ("I1_4", 1) -> "I1_401", ("I13_", 7) -> "I13_07".
std::string campo(const char* prefixo, int n) {
  char buf[16];
  // Numbers from 1 to 99 get two digits, so ("I3_", 5) gives I3_05. snprintf truncates a name
  // longer than 15 characters rather than overrunning buf.
  std::snprintf(buf, sizeof buf, "%s%02d", prefixo, n);
  return buf;
}

// The credit for tax paid abroad as the operator typed it, kept apart from
// I13_32 (the credit the computation counts) in a field of table 01 of its
// own; a declaration saved before it was kept has only the stored I13_32.
constexpr const char* kExteriorDigitado = "I13_32D";

Decimal exterior_digitado(const DeclarationRecord& rec) {
  const Decimal typed = rec.number(kExteriorDigitado);
  // A typed value of zero cannot be told apart from a field never filled, so both fall back to the
  // stored I13_32. For example, I13_32D 0 and I13_32 150 give 150.
  return typed.is_zero() ? rec.number("I13_32") : typed;
}

// The column is one digit and the month two, so (3, 7) gives I2_307; month 13, the year's total,
// gives I2_313.
std::string linha_leao(int coluna, int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "I2_%d%02d", coluna, m);
  return buf;
}

tax::Meses meses(const storage::WorkArea& wa, const char* prefixo) {
  tax::Meses v{};
  // Month m lands at index m - 1, so prefix "I1_4" reads I1_401 through I1_412 into slots 0 to 11.
  for (int m = 1; m <= 12; ++m) v[static_cast<std::size_t>(m - 1)] = wa.get_number(campo(prefixo, m));
  return v;
}

}  // namespace

std::vector<tax::TaxaSelic> taxas_selic(storage::WorkArea& area) {
  std::vector<tax::TaxaSelic> out;
  if (!area.used()) return out;
  const std::uint32_t recno = area.recno();
  // This walk uses the area's current order and filter, not cada_linha. A failing go_top or skip
  // ends it quietly with the rates read so far.
  for (auto st = area.go_top(); st.is_ok() && !area.eof(); st = area.skip(1)) {
    const std::string anomes = TRIM(area.get_text("ANOMES"));
    if (anomes.size() != 6) continue;
    tax::TaxaSelic s;
    s.ano = static_cast<int>(Decimal::val(anomes.substr(0, 4)).to_long());
    s.mes = static_cast<int>(Decimal::val(anomes.substr(4, 2)).to_long());
    s.taxa = area.get_number("TJM");
    // A row whose ANOMES does not parse to a year above 0 and a month from 1 to 12 is dropped, for
    // example one whose last two characters are 13.
    if (s.ano > 0 && s.mes >= 1 && s.mes <= 12) out.push_back(s);
  }
  // Position is restored only when the saved record still exists; a saved 0 from an empty table
  // leaves the area where the walk ended.
  if (recno >= 1 && recno <= area.reccount()) area.go(recno);
  return out;
}

tax::Declaracao FOTO(const DeclarationRecord& rec, storage::Tables& tables,
                     const std::vector<tax::TaxaSelic>& selic) {
  tax::Declaracao d;
  d.USAPADRAO = rec.text("USAPADRAO");
  d.NASCIMENTO = rec.date("NASCIMENTO");
  d.CODAT = rec.trimmed("CODAT");
  d.TEMRURAL = rec.text("TEMRURAL");
  d.DECFINAL = rec.text("DECFINAL");
  d.DECJUDI = rec.text("DECJUDI");
  d.DECSAIDA = rec.text("DECSAIDA");
  d.DATAPARTI = rec.date("DATAPARTI");
  d.DATALAVRA = rec.date("DATALAVRA");
  d.DATADECIS = rec.date("DATADECIS");
  d.DATASAIDA = rec.date("DATASAIDA");
  d.CAL_AUTO = rec.integer("CAL_AUTO");
  d.SO_REC = rec.logical("SO_REC");
  d.DF_PAGTO = rec.date("DF_PAGTO");
  d.selic = selic;
  // Index n holds field n for n from 1, so index 0 of I3 and I4 is not filled here.
  for (int n = 1; n <= 24; ++n) d.I3[static_cast<std::size_t>(n)] = rec.number(campo("I3_", n));
  for (int n = 1; n <= 10; ++n) d.I4[static_cast<std::size_t>(n)] = rec.number(campo("I4_", n));
  for (const auto& v : kValoresLidos) d.*v.campo = rec.number(v.nome);
  // The engine gets the operator's credit rather than the credit last computed, so switching
  // models starts again from what was typed.
  d.I13_32 = exterior_digitado(rec);
  d.QTD_QUOTA = rec.integer("QTD_QUOTA");
  d.DEBITAUT = rec.text("DEBITAUT");

  cada_linha(tables, kItens, [&](storage::WorkArea& wa) {
    ItemRendimento it;
    it.I1_1 = TRIM(wa.get_text("I1_1"));
    it.I1_3 = TRIM(wa.get_text("I1_3"));
    it.I1_8 = TRIM(wa.get_text("I1_8"));
    it.I1_11 = TRIM(wa.get_text("I1_11"));
    it.TIPOCR = TRIM(wa.get_text("TIPOCR"));
    it.DT_LC = wa.get_date("DT_LC");
    for (const auto& c : kColunasItem) it.*c.campo = wa.get_number(c.nome);
    it.I1_4mm = meses(wa, "I1_4");
    d.rendimentos.push_back(std::move(it));
    return storage::DbfStatus{};
  });
  cada_linha(tables, kDependentes, [&](storage::WorkArea& wa) {
    tax::Dependente dep;
    dep.NOMEDEPEN = TRIM(wa.get_text("NOMEDEPEN"));
    // Numeric columns holding codes and numbers are truncated to int through to_long.
    dep.CODIDEPEN = static_cast<int>(wa.get_number("CODIDEPEN").to_long());
    dep.DATADEPEN = wa.get_date("DATADEPEN");
    dep.CPFDEPEN = TRIM(wa.get_text("CPFDEPEN"));
    dep.NRODEPEN = static_cast<int>(wa.get_number("NRODEPEN").to_long());
    d.dependentes.push_back(std::move(dep));
    return storage::DbfStatus{};
  });
  cada_linha(tables, kBens, [&](storage::WorkArea& wa) {
    // Each asset and each debt becomes a pair in column order: (I7_3, I7_4) and (I8_3, I8_4).
    d.bens.push_back({wa.get_number("I7_3"), wa.get_number("I7_4")});
    return storage::DbfStatus{};
  });
  cada_linha(tables, kDividas, [&](storage::WorkArea& wa) {
    d.dividas.push_back({wa.get_number("I8_3"), wa.get_number("I8_4")});
    return storage::DbfStatus{};
  });
  cada_linha(tables, kPagamentos, [&](storage::WorkArea& wa) {
    tax::Pagamento p;
    p.I6_3 = static_cast<int>(wa.get_number("I6_3").to_long());
    p.I6_4 = wa.get_number("I6_4");
    p.I6_5 = wa.get_number("I6_5");
    p.I6_6 = static_cast<int>(wa.get_number("I6_6").to_long());
    p.I6_7 = TRIM(wa.get_text("I6_7"));
    p.I6_4mm = meses(wa, "I6_4");
    d.pagamentos.push_back(std::move(p));
    return storage::DbfStatus{};
  });

  // Carnê-leão rows: the titular's from the record, the dependants' from
  // their working copy.
  tax::LinhaMensal tit;
  // The titular's sheet is always the first entry of d.mensal, and the only one with an empty
  // CPFdepen.
  for (int x = 1; x <= 7; ++x)
    for (int m = 1; m <= 12; ++m)
      tit.I2[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(m - 1)] =
          rec.number(linha_leao(x, m));
  d.mensal.push_back(tit);
  cada_linha(tables, kMensal, [&](storage::WorkArea& wa) {
    tax::LinhaMensal row;
    row.CPFdepen = TRIM(wa.get_text("CPFdepen"));
    // Rows with a blank CPFdepen are skipped so that the titular's sheet, already taken from the
    // record, is not counted twice.
    if (row.CPFdepen.empty()) return storage::DbfStatus{};
    for (int x = 1; x <= 7; ++x)
      for (int m = 1; m <= 12; ++m)
        row.I2[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(m - 1)] =
            wa.get_number(linha_leao(x, m));
    d.mensal.push_back(std::move(row));
    return storage::DbfStatus{};
  });
  return d;
}

namespace {

// A sheet's twelve months and the year's total (month 13) into a setter.
template <class Set>
void sheet_into(const tax::LinhaMensal& row, Set&& set) {
  for (int x = 1; x <= 7; ++x) {
    Decimal year;
    // The year's total is summed before rounding. For example, twelve months of 0.004 are each
    // written as 0.00, but the year is 0.048 and is written as 0.05.
    for (int m = 1; m <= 12; ++m) {
      const Decimal v = row.I2[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(m - 1)];
      year += v;
      set(linha_leao(x, m), ROUND(v, 2));
    }
    set(linha_leao(x, 13), ROUND(year, 2));
  }
}

bool vazia(const tax::LinhaMensal& row) {
  for (const auto& coluna : row.I2)
    for (Decimal v : coluna)
      if (!v.is_zero()) return false;
  // True only when all seven columns are zero for all twelve months.
  return true;
}

}  // namespace

bool GUARDA_TOTAIS(const tax::Calculo& calc, DeclarationRecord& rec, storage::Tables& tables,
                   std::string& erro) {
  const tax::Totais& t = calc.totais;
  auto money = [&](const std::string& name, Decimal v) { rec.set_number(name, ROUND(v, 2)); };
  // This must run before the loop below overwrites I13_32 with t.I13(32). Otherwise a declaration
  // with I13_32D still 0 would save the computed credit as the typed one.
  rec.set_number(kExteriorDigitado, exterior_digitado(rec));  // before I13_32 takes the computed credit
  for (int n = 1; n <= 50; ++n) money(campo("I13_", n), t.I13(n));
  for (int n = 1; n <= 24; ++n) money(campo("I3_", n), t.I3[static_cast<std::size_t>(n)]);
  for (int n = 1; n <= 10; ++n) money(campo("I4_", n), t.I4[static_cast<std::size_t>(n)]);
  const struct { const char* nome; Decimal valor; } valores[] = {
      {"IMPPGRE", t.IMPPGRE},     {"DESPADRAO", t.DESPADRAO}, {"EXGSUSP", t.EXGSUSP},
      {"CARNEINSS", t.CARNEINSS}, {"CARNEDEPEN", t.CARNEDEPEN}, {"DESPDECLA", t.DESPDECLA},
  };
  for (const auto& v : valores) money(v.nome, v.valor);
  // Values without a field of their own, as computed.
  const struct { const char* nome; Decimal valor; } calculados[] = {
      {"DESCON", t.DESCON},       {"LIMMAX", t.LIMMAX},       {"I13_10A", t.I13_10A},
      {"I13_10B", t.I13_10B},     {"I13_25A", t.I13_25A},     {"I13_25B", t.I13_25B},
      {"I13_34A", t.I13_34A},     {"I13_34B", t.I13_34B},     {"I13_11T", t.I13_11T},
      {"I13_13T", t.I13_13T},     {"I13_14D", t.I13_14D},     {"I13_22T", t.I13_22T},
      {"I13_22C", t.I13_22C},     {"I13_22P", t.I13_22P},     {"I13_24T", t.I13_24T},
      {"NPREVTIT", t.NPREVTIT},   {"NPREVDEP", t.NPREVDEP},   {"NFUNPRESP", t.NFUNPRESP},
      {"PENSAOM", t.PENSAOM},     {"NTOTDEP", t.NTOTDEP},     {"DESPSIMP", t.DESPSIMP},
      {"DOACAO_DIRETA", t.DOACAO_DIRETA}, {"N_DEPEN", Decimal(t.N_DEPEN)},
  };
  // These values are written unrounded.
  for (const auto& v : calculados) rec.set_number(v.nome, v.valor);
  rec.set_number("DESPALIM", Decimal(t.DESPALIM));
  rec.set_text("DESPINST", t.DESPINST);
  rec.set_text("CGCPAGADOR", t.CGCPAGADOR);
  rec.set_text("USAPADRAO", t.USAPADRAO);
  rec.set_number("QTD_QUOTA", Decimal(t.QTD_QUOTA));
  rec.set_text("DEBITAUT", t.DEBITAUT);

  // The non-deducted part of each payment, in the order of the snapshot.
  std::size_t i = 0;
  // Payments are matched by position: the i-th row in keyed order gets t.I6_5[i], the same order
  // FOTO read them in. Rows beyond the computed list are left alone, and a row whose value already
  // matches is not rewritten.
  storage::DbfStatus st = cada_linha(tables, kPagamentos, [&](storage::WorkArea& wa) {
    if (i >= t.I6_5.size()) return storage::DbfStatus{};
    const Decimal v = ROUND(t.I6_5[i++], 2);
    return wa.get_number("I6_5") == v ? storage::DbfStatus{} : wa.replace_number("I6_5", v);
  });

  // The carnê-leão sheets: each person's in its row of the working copy (a
  // sheet with values gets a row when it has none), the titular's also in
  // the record.
  for (const auto& row : calc.mensal) {
    // After a refused write, the remaining sheets are skipped and st keeps the message for erro.
    if (!st.is_ok()) break;
    // The titular's sheet also goes into the record. It is then matched like any other sheet,
    // against a row whose CPFdepen is blank.
    if (row.CPFdepen.empty())
      sheet_into(row, [&](const std::string& name, Decimal v) { rec.set_number(name, v); });
    storage::WorkArea& wa = tables.area(kMensal);
    // With area 32 not open, only the titular's sheet in the record is stored.
    if (!wa.used()) continue;
    bool found = false;
    st = cada_linha(tables, kMensal, [&](storage::WorkArea& w) {
      // Only the first row with this CPFdepen is written; later rows with the same CPFdepen are
      // passed over.
      if (found || TRIM(w.get_text("CPFdepen")) != row.CPFdepen) return storage::DbfStatus{};
      found = true;
      storage::DbfStatus s;
      sheet_into(row, [&](const std::string& name, Decimal v) {
        if (s.is_ok()) s = w.replace_number(name, v);
      });
      return s;
    });
    // A row is appended only when the search succeeded, found no row, and the sheet has a non-zero
    // cell.
    if (!st.is_ok() || found || vazia(row)) continue;
    st = wa.append_blank();
    // The new row carries the declaration's CPF from the record alongside the person's CPFdepen.
    if (st.is_ok()) st = wa.replace_text("CPF", rec.text("CPF"));
    if (st.is_ok()) st = wa.replace_text("CPFdepen", row.CPFdepen);
    sheet_into(row, [&](const std::string& name, Decimal v) {
      if (st.is_ok()) st = wa.replace_number(name, v);
    });
    if (st.is_ok()) st = wa.commit();
  }
  if (!st.is_ok()) erro = st.message;
  return st.is_ok();
}

std::optional<tax::Calculo> RECALCULA(DeclarationRecord& rec, storage::Tables& tables, Date hoje,
                                      const std::vector<tax::TaxaSelic>& selic, std::string& erro) {
  // A refused rural write or a value that does not fit its cell stops the computation before the
  // snapshot is taken.
  if (!TOTAIS_PARTES(rec, tables, erro)) return std::nullopt;
  // NRODP: the people without a number get one before they are counted.
  number_people(tables.area(kPeopleArea));
  // The snapshot is built only after the parts and the numbering, so it sees their results.
  tax::Calculo c = tax::BALANCO(FOTO(rec, tables, selic), hoje);
  if (!GUARDA_TOTAIS(c, rec, tables, erro)) return std::nullopt;
  return c;
}

bool TOTAIS_PARTES(DeclarationRecord& rec, storage::Tables& tables, std::string& erro) {
  // Rural comes first and its failure stops the rest. Variable income must run before the gains,
  // because it returns the row-24 withholding that GANHOS_TOTAIS adds to I13_48.
  if (!RURAL_TOTAIS(rec, tables, erro)) return false;
  GANHOS_TOTAIS(rec, tables, RENDA_VARIAVEL_TOTAIS(rec, tables));
  return true;
}

// Copying I13_32 into I13_32D keeps a value just typed on the calculation screen through the next
// GUARDA_TOTAIS, which overwrites I13_32.
void EXTERIOR_DIGITADO(DeclarationRecord& rec) { rec.set_number(kExteriorDigitado, rec.number("I13_32")); }

ImpostoModelos imposto_modelos(const tax::Totais& t) {
  // The same I13(25) is added to both models, so their difference is that of the two computed
  // taxes.
  return {t.IMPOSTO_COMPLETO + t.I13(25), t.IMPOSTO_SIMPLIFICADO + t.I13(25)};
}

}  // namespace tx::entry
