// rendPFTitular, rendPFDependente and rendAcm: the monthly income from
// individuals and from abroad, and the income received cumulatively.
#include <array>

#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// The monthly table: rows 1-12 the months, row 13 the year; columns 1-9.
using Monthly = std::array<std::array<Decimal, 10>, 14>;

// The value the month's column is written from: "@c5" is column 5 of the
// month's row (or of row 13 for the year's totals).
Scope month_scope(const Scope& parent, const Monthly& t, int row) {
  // Only columns 1 to 9 of the chosen row are copied. Row 0 and column 0 of the table are never
  // read.
  Scope s(parent, nullptr);
  for (int c = 1; c <= 9; ++c) s.set("@c" + std::to_string(c), t[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]);
  return s;
}

// Titular columns follow the attribute names: 2 individuals, 3 abroad, 4 cash book, 5 dependants,
// 6 social security, 7 alimony, 8 DARF. Column 9 appears only per month and is never added to row
// 13.
constexpr Field kTitularTotals[] = {
    {"totalDarfPago", Enc::Money, "@c8"},    {"totalDependentes", Enc::Money, "@c5"},
    {"totalExterior", Enc::Money, "@c3"},    {"totalLivroCaixa", Enc::Money, "@c4"},
    {"totalPensao", Enc::Money, "@c7"},      {"totalPessoaFisica", Enc::Money, "@c2"},
    {"totalPrevidencia", Enc::Money, "@c6"},
};

// Column 9, the monthly carnê-leão value, is written here but has no year total.
constexpr Field kTitularMonth[] = {
    {"carneLeao", Enc::Money, "@c9"},   {"darfPago", Enc::Money, "@c8"},
    {"dependentes", Enc::Money, "@c5"}, {"exterior", Enc::Money, "@c3"},
    {"livroCaixa", Enc::Money, "@c4"},  {"mes", Enc::Count, "@mes"},
    {"pensao", Enc::Money, "@c7"},      {"pessoaFisica", Enc::Money, "@c2"},
    {"previdencia", Enc::Money, "@c6"},
};

// The dependants' columns: 1 individuals, 2 abroad, 3 cash book, 4 social
// security, 5 DARF, 6 carnê-leão due.
constexpr Field kDependantTotals[] = {
    {"totalDarfPago", Enc::Money, "@c5"},           {"totalDependentes", Enc::Literal, "0,00"},
    {"totalExterior", Enc::Money, "@c2"},           {"totalLivroCaixa", Enc::Money, "@c3"},
    {"totalPensao", Enc::Literal, "0,00"},          {"totalPessoaFisica", Enc::Money, "@c1"},
    {"totalPrevidencia", Enc::Money, "@c4"},
};

// dependentes and pensao are always the literal zero for a dependant.
constexpr Field kDependantMonth[] = {
    {"carneLeao", Enc::Money, "@c6"},          {"darfPago", Enc::Money, "@c5"},
    {"dependentes", Enc::Literal, "0,00"},     {"exterior", Enc::Money, "@c2"},
    {"livroCaixa", Enc::Money, "@c3"},         {"mes", Enc::Count, "@mes"},
    {"pensao", Enc::Literal, "0,00"},          {"pessoaFisica", Enc::Money, "@c1"},
    {"previdencia", Enc::Money, "@c4"},
};

constexpr std::string_view kDependantTipo = "serpro.ppgd.irpf.rendpf.ItemRendPFDependente";

void months(Doc& doc, const Monthly& t, std::span<const Field> fields) {
  // Writes one element per month, named from kMonths. @mes is zero-based, so the first month
  // writes 0.
  for (int m = 1; m <= 12; ++m) {
    Scope s = month_scope(doc.top, t, m);
    s.set("@mes", Decimal(m - 1));
    element_ends(doc.x, kMonths[m - 1], s, fields);
  }
}

// The DARF paid of a month: the larger of paid and due, or only the paid
// one when the declaration says so.
Decimal darf(const Doc& doc, const Row& r, int m) {
  // Paid 100 and due 150 give 150, unless SO_REC is set, in which case 100 is kept.
  Decimal paid = r.number(month_field("I2_5", m));
  if (doc.d.rec.logical("SO_REC")) return paid;
  return max(paid, r.number(month_field("I2_6", m)));
}

// A row with CPFDEPEN belongs to a dependant. titular uses the first row without one, and ignores
// any later such rows.
bool is_dependant_row(const Row& r) { return !r.trimmed("CPFDEPEN").empty(); }

// One dependant's monthly record into the table (rows 1-12 replaced, row 13
// added to).
void fill_dependant(const Doc& doc, Monthly& t, const Row& r) {
  // Because rows 1 to 12 are replaced and row 13 is added to, filling one table with several
  // dependants leaves the last dependant's months with the totals of all. dependants writes only
  // row 13 of such a table.
  for (int m = 1; m <= 12; ++m) {
    auto& row = t[static_cast<std::size_t>(m)];
    row[1] = r.number(month_field("I2_1", m));
    row[2] = r.number(month_field("I2_2", m));
    row[3] = r.number(month_field("I2_3", m));
    row[4] = r.number(month_field("I2_4", m));
    row[5] = darf(doc, r, m);
    row[6] = r.number(month_field("I2_6", m));
    for (int c = 1; c <= 6; ++c) t[13][static_cast<std::size_t>(c)] += row[static_cast<std::size_t>(c)];
  }
}

// True when any month has a positive value in columns 1 to 6. Row 13 is not checked.
bool positive(const Monthly& t) {
  for (int m = 1; m <= 12; ++m)
    for (int c = 1; c <= 6; ++c)
      if (t[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)] > Decimal()) return true;
  return false;
}

void titular(Doc& doc) {
  Monthly t{};
  const Row* own = nullptr;
  for (const Row& r : doc.d.of(kMonthly))
    if (!is_dependant_row(r)) {
      own = &r;
      break;
    }
  // The monthly deduction is the number of dependants times a fixed amount. It applies only in
  // months with income from individuals or from abroad.
  const Decimal deduction = Decimal(doc.dependants) * Decimal::val("171.97");
  for (int m = 1; m <= 12; ++m) {
    auto& row = t[static_cast<std::size_t>(m)];
    if (own) {
      row[2] = own->number(month_field("I2_1", m));
      row[3] = own->number(month_field("I2_2", m));
      row[4] = own->number(month_field("I2_3", m));
      row[8] = darf(doc, *own, m);
      row[9] = own->number(month_field("I2_6", m));
    }
    row[5] = row[2] > Decimal() || row[3] > Decimal() ? deduction : Decimal();
    // Columns 6 and 7 come from other tables even when the titular has no monthly row. Column 6
    // takes income rows with I1_1 "P" and I1_11 other than "N"; column 7 takes payments with codes
    // 30 to 34.
    for (const Row& r : doc.d.of(kIncome))
      if (r.trimmed("I1_1") == "P" && r.trimmed("I1_11") != "N") row[6] += r.number(month_field("I1_4", m));
    for (const Row& r : doc.d.of(kPayments)) {
      long code = r.number("I6_3").to_long();
      if (code >= 30 && code <= 34) row[7] += r.number(month_field("I6_4", m));
    }
    for (int c = 2; c <= 8; ++c) t[13][static_cast<std::size_t>(c)] += row[static_cast<std::size_t>(c)];
  }
  element_closes(doc.x, "rendPFTitular", month_scope(doc.top, t, 13), kTitularTotals);
  months(doc, t, kTitularMonth);
  doc.x.end_tag("rendPFTitular");
}

void dependants(Doc& doc) {
  // With no people, the collection carries zero totals and no items.
  if (doc.people.empty()) {
    doc.x.open("rendPFDependente").attr("tipoItens", kDependantTipo);
    write_fields(doc.x, month_scope(doc.top, Monthly{}, 13), kDependantTotals);
    doc.x.end();
    return;
  }
  Monthly all{};
  bool any = false;
  // Each dependant row is filled twice: into one to test whether it has values, and into all to
  // build the totals.
  for (const Row& r : doc.d.of(kMonthly))
    if (is_dependant_row(r)) {
      Monthly one{};
      fill_dependant(doc, one, r);
      // The totals include every dependant, but items are written only for dependants with some
      // positive value. When none has any, the collection has no items.
      any = any || positive(one);
      fill_dependant(doc, all, r);
    }
  doc.x.open("rendPFDependente").attr("tipoItens", kDependantTipo);
  write_fields(doc.x, month_scope(doc.top, all, 13), kDependantTotals);
  doc.x.close();
  if (any)
    for (const Row& r : doc.d.of(kMonthly)) {
      if (!is_dependant_row(r)) continue;
      Monthly one{};
      fill_dependant(doc, one, r);
      if (!positive(one)) continue;
      // fooValoresPreenchidos is always written as "0,00".
      doc.x.open("item").attr("cpf", cpf_mask(trim(r.text("CPFDEPEN")))).attr("fooValoresPreenchidos", "0,00").close();
      element_closes(doc.x, "rendimentos", month_scope(doc.top, one, 13), kDependantTotals);
      months(doc, one, kDependantMonth);
      doc.x.end_tag("rendimentos").end_tag("item");
    }
  doc.x.end_tag("rendPFDependente");
}

// ---- rendAcm -----------------------------------------------------------------

constexpr Field kAcmTotals[] = {
    {"tipoItens", Enc::Raw, "@tipoItens"},
    {"totaisContribuicaoPrevOficial", Enc::Money, "@socialA+@socialE"},
    {"totaisContribuicaoPrevOficialAjuste", Enc::Money, "@socialA"},
    {"totaisContribuicaoPrevOficialExclusiva", Enc::Money, "@socialE"},
    {"totaisImpostoDevidoRRA", Enc::Money, "@rra"},
    {"totaisImpostoRetidoFonte", Enc::Money, "@taxA+@taxE"},
    {"totaisImpostoRetidoFonteAjuste", Enc::Money, "@taxA"},
    {"totaisImpostoRetidoFonteExclusiva", Enc::Money, "@taxE"},
    {"totaisPensaoAlimenticia", Enc::Money, "@alimonyA+@alimonyE"},
    {"totaisPensaoAlimenticiaAjuste", Enc::Money, "@alimonyA"},
    {"totaisPensaoAlimenticiaExclusiva", Enc::Money, "@alimonyE"},
    {"totaisRendRecebidos", Enc::Money, "@incomeA+@incomeE"},
    {"totaisRendRecebidosAjuste", Enc::Money, "@incomeA"},
    {"totaisRendRecebidosExclusiva", Enc::Money, "@incomeE"},
};

// The item reads its columns from the income row. opcaoTributacao comes from @option, which
// accumulated sets per row.
constexpr Field kAcmItem[] = {
    {"contribuicaoPrevOficial", Enc::Money, "I1_6"},
    {"cpfDependente", Enc::Cpf, "I1_8", "?@dependants"},  // only in the dependants' collection
    {"impostoDevidoRRA", Enc::Money, "I1_20"},
    {"impostoRetidoFonte", Enc::Money, "I1_5"},
    {"mesRecebimento", Enc::Month2, "I1_36"},
    {"niFontePagadora", Enc::Raw, "I1_3"},
    {"nomeFontePagadora", Enc::Text, "I1_2"},
    {"numMeses", Enc::Decimal1, "I1_21"},
    {"opcaoTributacao", Enc::Raw, "@option"},
    {"pensaoAlimenticia", Enc::Money, "I1_12"},
    {"rendRecebidos", Enc::Money, "I1_4"},
};

// Every item gets this box, with the row's I1_12 as its total even when that is zero.
constexpr Field kAcmAlimony[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.rendpf.ItemQuadroPensaoAlimenticia"},
    {"totais", Enc::Money, "I1_12"},
};

constexpr Field kAcmAlimonyItem[] = {
    {"alimentando", Enc::Text, "@name"},
    {"valor", Enc::Money, "I1_12"},
};

// FAZ_ACUMULADO: the income received cumulatively of the titular (I1_11 not
// "N") or of the dependants ("N").
void accumulated(Doc& doc, std::string_view element, bool dependants, std::string_view tipo) {
  // Selected rows are kept in table order so that the items follow it.
  std::vector<const Row*> mine;
  Scope s(doc.top, nullptr);
  Decimal social[2], tax[2], alimony[2], income[2], rra;
  for (const Row& r : doc.d.of(kIncome)) {
    if (r.trimmed("I1_1") != "A" || (r.trimmed("I1_11") == "N") != dependants) continue;
    mine.push_back(&r);
    // k is 0 for TIPOCR "S" (the "A" totals and option) and 1 otherwise ("E"). The tax due on
    // cumulative income is summed only for k 1.
    int k = r.trimmed("TIPOCR") == "S" ? 0 : 1;
    social[k] += r.number("I1_6");
    tax[k] += r.number("I1_5");
    alimony[k] += r.number("I1_12");
    income[k] += r.number("I1_4");
    if (k == 1) rra += r.number("I1_20");
  }
  s.set("@tipoItens", std::string(tipo));
  s.set("@socialA", social[0]);
  s.set("@socialE", social[1]);
  s.set("@taxA", tax[0]);
  s.set("@taxE", tax[1]);
  s.set("@alimonyA", alimony[0]);
  s.set("@alimonyE", alimony[1]);
  s.set("@incomeA", income[0]);
  s.set("@incomeE", income[1]);
  s.set("@rra", rra);
  element_closes(doc.x, element, s, kAcmTotals);
  // Items are written only when the total income is positive; once it is, rows with zero income
  // are written too.
  if (income[0] + income[1] > Decimal())
    for (const Row* r : mine) {
      Scope item(doc.top, r);
      item.set("@dependants", std::string(dependants ? "S" : "N"));
      item.set("@option", std::string(r->trimmed("TIPOCR") == "S" ? "A" : "E"));
      element_closes(doc.x, "item", item, kAcmItem);
      element_closes(doc.x, "pensaoAlimenticiaQuadroAuxiliar", item, kAcmAlimony);
      if (r->number("I1_12") > Decimal()) {
        std::string name;
        const std::string who = r->trimmed("I1_22");
        // The alimony recipient's name is taken from the first dependant whose CPFDEPEN equals
        // I1_22. It stays empty when I1_22 is blank or nothing matches.
        for (const Row& p : doc.d.of(kDependants))
          if (!who.empty() && p.trimmed("CPFDEPEN") == who) {
            name = p.text("NOMEDEPEN");
            break;
          }
        item.set("@name", name);
        element_ends(doc.x, "item", item, kAcmAlimonyItem);
      }
      doc.x.end_tag("pensaoAlimenticiaQuadroAuxiliar").end_tag("item");
    }
  doc.x.end_tag(element);
}

}  // namespace

void monthly_income(Doc& doc) {
  // The order is titular, then dependants, then rendAcm with its titular and dependants
  // collections. The rendAcm total is fixed at zero.
  titular(doc);
  dependants(doc);
  doc.x.open("rendAcm").attr("totalRendRecebAcumuladamente", "0,00").close();
  accumulated(doc, "colecaoRendAcmTitular", false, "serpro.ppgd.irpf.rendacm.RendAcmTitular");
  accumulated(doc, "colecaoRendAcmDependente", true, "serpro.ppgd.irpf.rendacm.RendAcmDependente");
  doc.x.end_tag("rendAcm");
}

}  // namespace tx::exchange::body
