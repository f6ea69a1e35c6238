// rendaVariavel, rendaVariavelDependente, fundosInvestimentos and
// fundosInvestimentosDependente: the monthly variable-income form (records
// of TIPO_BEM 4: line RVAR_NRO, column DAY_TRADE "1" common, "2" day trade,
// "3" real-estate funds; CPF_DEPE the dependant, blank for the titular).
#include <array>

#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// Fund months use these short names, while rendaVariavel uses kMonths.
constexpr const char* kShortMonths[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                          "jul", "ago", "set", "out", "nov", "dez"};

// "@a16_1" is A[16, column 1] of the month.
constexpr Field kMonth[] = {
    {"impostoApagar", Enc::Money, "@a18_1"},
    {"impostoPago", Enc::Money, "@a28_1"},
    {"impostoRetidoFonteLei11033", Enc::Money, "@a24_1"},
    {"impostoRetidoFonteLei11033MesesAnteriores", Enc::Money, "@a25_1"},
    {"impostoRetidoFonteLei11033MesesCompensar", Enc::Money, "@a26_1"},
    {"irFonteDayTradeAcompensar", Enc::Money, "@a23_2"},
    {"irFonteDayTradeMesAtual", Enc::Money, "@a21_2"},
    {"irFonteDayTradeMesesAnteriores", Enc::Money, "@a22_2"},
    {"totalImpostoDevido", Enc::Money, "@a27_1"},
};

// One column c of the month; "@c…" stands for A[…, c].
constexpr Field kOperations[] = {
    {"aliquotaDoImposto", Enc::Raw, "@rate"},
    {"baseCalculoImposto", Enc::Money, "@c16"},
    {"impostoDevido", Enc::Money, "@due"},
    {"mercadoFuturoDolar", Enc::Money, "@c8"},
    {"mercadoFuturoIndices", Enc::Money, "@c9"},
    {"mercadoFuturoJuros", Enc::Money, "@c10"},
    {"mercadoFuturoOutros", Enc::Money, "@c11"},
    {"mercadoOpcoesAcoes", Enc::Money, "@c4"},
    {"mercadoOpcoesForaDeBolsa", Enc::Money, "@c6"},
    {"mercadoOpcoesOuro", Enc::Money, "@c5"},
    {"mercadoOpcoesOutros", Enc::Money, "@c7"},
    {"mercadoTermoAcoes", Enc::Money, "@c12"},
    {"mercadoTermoOutros", Enc::Money, "@c13"},
    {"mercadoVistaAcoes", Enc::Money, "@c1"},
    {"mercadoVistaForaBolsa", Enc::Money, "@c3"},
    {"mercadoVistaOuro", Enc::Money, "@c2"},
    {"prejuizoCompensar", Enc::Money, "@loss17"},
    {"resultadoLiquidoMes", Enc::Money, "@c14"},
    {"resultadoNegativoMesAnterior", Enc::Money, "@loss15"},
};

constexpr Field kFundMonth[] = {
    {"aliquotaImposto", Enc::Literal, "20%"},
    {"baseCalcImposto", Enc::Money, "@f3"},
    {"impostoDevido", Enc::Money, "@f5"},
    {"impostoPago", Enc::Money, "@f6"},
    {"prejuizoCompensar", Enc::Money, "@f4"},
    {"resultLiquidoMes", Enc::Money, "@f1"},
    {"resultNegativoAnterior", Enc::Money, "@f2"},
};

// Every total attribute in this file is written as this fixed zero.
constexpr std::string_view kZero = "0,00";

bool is_rvar(const Row& r) { return r.number("TIPO_BEM").to_long() == 4; }
std::string column(const Row& r) { return r.trimmed("DAY_TRADE"); }
std::string owner(const Row& r) { return r.trimmed("CPF_DEPE"); }

// A[line, column] of one month over the records of one owner.
using Grid = std::array<std::array<Decimal, 3>, 29>;

Grid grid(const Doc& doc, const std::string& cpf, int m) {
  Grid a{};
  for (const Row& r : doc.d.of(kGains)) {
    if (!is_rvar(r) || owner(r) != cpf) continue;
    const std::string c = column(r);
    const long line = r.number("RVAR_NRO").to_long();
    if ((c != "1" && c != "2") || line < 1 || line > 28) continue;
    a[static_cast<std::size_t>(line)][c == "1" ? 1 : 2] = r.number(month_field("REC_MES", m));
  }
  return a;
}

void renda_variavel(Doc& doc, const std::string& cpf) {
  doc.x.open("rendaVariavel");
  for (const char* t : {"totalBaseCalculo", "totalIRFonteDayTrade", "totalImpostoAPagar", "totalImpostoPago",
                        "totalImpostoRetidoFonteLei11033"})
    doc.x.attr(t, kZero);
  doc.x.close();
  for (int m = 1; m <= 12; ++m) {
    const Grid a = grid(doc, cpf, m);
    Scope s(doc.top, nullptr);
    for (int line = 1; line <= 28; ++line)
      for (int c = 1; c <= 2; ++c)
        s.set("@a" + std::to_string(line) + "_" + std::to_string(c),
              a[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)]);
    // The month element stays open for the two operation children, then closes after the column
    // loop.
    element_closes(doc.x, kMonths[m - 1], s, kMonth);
    for (int c = 1; c <= 2; ++c) {
      Scope o(doc.top, nullptr);
      for (int line = 1; line <= 16; ++line)
        o.set("@c" + std::to_string(line), a[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)]);
      // Common operations are at 15% and day trade at 20%. The tax due comes from A[18,1] or
      // A[19,2] respectively.
      o.set("@rate", std::string(c == 1 ? "15%" : "20%"));
      o.set("@due", c == 1 ? a[18][1] : a[19][2]);
      // Losses are kept negative and written positive.
      o.set("@loss17", -a[17][static_cast<std::size_t>(c)]);
      o.set("@loss15", -a[15][static_cast<std::size_t>(c)]);
      element_ends(doc.x, c == 1 ? "operacoesComuns" : "operacoesDayTrade", o, kOperations);
    }
    doc.x.end_tag(kMonths[m - 1]);
  }
  doc.x.end_tag("rendaVariavel");
}

void fundos(Doc& doc, const std::string& cpf) {
  doc.x.open("fundosInvestimentos");
  for (const char* t : {"totalBaseCalcImposto", "totalImpostoDevido", "totalImpostoPago"}) doc.x.attr(t, kZero);
  doc.x.close();
  for (int m = 1; m <= 12; ++m) {
    std::array<Decimal, 7> f{};
    for (const Row& r : doc.d.of(kGains)) {
      const long line = r.number("RVAR_NRO").to_long();
      if (!is_rvar(r) || owner(r) != cpf || column(r) != "3" || line < 1 || line > 6) continue;
      Decimal v = r.number(month_field("REC_MES", m));
      if (line == 2 && v < Decimal()) v = -v;
      f[static_cast<std::size_t>(line)] = v;
    }
    Scope s(doc.top, nullptr);
    for (int k = 1; k <= 6; ++k) s.set("@f" + std::to_string(k), f[static_cast<std::size_t>(k)]);
    element_ends(doc.x, kShortMonths[m - 1], s, kFundMonth);
  }
  doc.x.end_tag("fundosInvestimentos");
}

// The dependants (codes below 98 with a CPF) in the table's order that own
// records passing `mine`; none unless some record of a dependant passes.
template <class Mine>
std::vector<std::string> owners(const Doc& doc, Mine mine) {
  std::vector<std::string> out;
  bool any = false;
  // The quick scan skips the dependants table entirely when no dependant record matches.
  for (const Row& r : doc.d.of(kGains))
    if (is_rvar(r) && !owner(r).empty() && mine(r)) any = true;
  if (!any) return out;
  for (const Row& p : doc.d.of(kDependants)) {
    const std::string cpf = p.trimmed("CPFDEPEN");
    // Codes 98 and above and blank CPFs are never owners. The match is an exact string comparison
    // of trimmed CPFDEPEN with trimmed CPF_DEPE, so both must be written in the same form. A CPF
    // listed twice in the table is returned twice.
    if (p.number("CODIDEPEN").to_long() >= 98 || cpf.empty()) continue;
    for (const Row& r : doc.d.of(kGains))
      if (is_rvar(r) && owner(r) == cpf && mine(r)) {
        out.push_back(cpf);
        break;
      }
  }
  return out;
}

}  // namespace

void variable_income(Doc& doc) {
  // The titular's records are the ones with a blank CPF_DEPE, hence the empty cpf.
  renda_variavel(doc, "");

  doc.x.open("rendaVariavelDependente")
      .attr("tipoItens", "serpro.ppgd.irpf.rendavariavel.ItemRendaVariavelDependente");
  for (const char* t : {"totalBaseCalculo", "totalIRFonteDayTrade", "totalImpostoAPagar", "totalImpostoPago",
                        "totalImpostoRetidoFonteLei11033"})
    doc.x.attr(t, kZero);
  doc.x.close();
  // A dependant appears here only if owning some non-fund record, and in the funds collection only
  // if owning a column "3" record.
  for (const std::string& cpf : owners(doc, [](const Row& r) { return column(r) != "3"; })) {
    doc.x.open("item").attr("cpf", cpf_mask(cpf)).close();
    renda_variavel(doc, cpf);
    doc.x.end_tag("item");
  }
  doc.x.end_tag("rendaVariavelDependente");

  fundos(doc, "");

  doc.x.open("fundosInvestimentosDependente")
      .attr("tipoItens", "serpro.ppgd.irpf.rendavariavel.ItemFundosInvestimentosDependente");
  for (const char* t : {"totalBaseCalcImposto", "totalImpostoDevido", "totalImpostoPago"}) doc.x.attr(t, kZero);
  doc.x.close();
  for (const std::string& cpf : owners(doc, [](const Row& r) { return column(r) == "3"; })) {
    doc.x.open("item").attr("cpf", cpf_mask(cpf)).close();
    fundos(doc, cpf);
    doc.x.end_tag("item");
  }
  doc.x.end_tag("fundosInvestimentosDependente");
}

}  // namespace tx::exchange::body
