// atividadeRural: the rural activity in Brazil and abroad, each place from
// its own main record, properties and debts, and the rural assets of both.
#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

constexpr std::string_view kBrazilProperties = "serpro.ppgd.irpf.atividaderural.brasil.ImovelARBrasil";
constexpr std::string_view kAbroadProperties = "serpro.ppgd.irpf.atividaderural.ImovelAR";
constexpr std::string_view kAbroadReceipts = "serpro.ppgd.irpf.atividaderural.exterior.ReceitaDespesa";
constexpr std::string_view kDebts = "serpro.ppgd.irpf.atividaderural.DividaAR";

// The nirf entry's fourth part names @brasil, which part sets to "S" only for the Brazil side.
constexpr Field kProperty[] = {
    {"area", Enc::Decimal1, "I2R_02"},
    {"codigo", Enc::Count, "I2R_07"},
    {"condicaoExploracao", Enc::Count, "I2R_05"},
    {"indice", Enc::Count, "@indice"},
    {"localizacao", Enc::Text, "I2R_06"},
    {"nirf", Enc::Raw, "I2R_03", "?@brasil"},
    {"nome", Enc::Text, "I2R_01"},
    {"participacao", Enc::Money, "I2R_04"},
};

// @od and @or are the month's I3_ fields built by month_field with suffix OD or OR.
constexpr Field kBrazilMonth[] = {
    {"despesaCusteioInvestimento", Enc::Money, "@od"},
    {"receitaBrutaMensal", Enc::Money, "@or"},
};

// @opcao and @tributavel are set on the main scope by part. Every source of kAbroadResult also
// appears here, so empty_part zeroes both tables by walking this one.
constexpr Field kBrazilResult[] = {
    {"compensacaoPrejuizoExerciciosAnteriores", Enc::Money, "I4R_05"},
    {"despesaCusteio", Enc::Money, "I4R_02"},
    {"limiteVintePorCentoReceitaBruta", Enc::Money, "I4R_06"},
    {"opcaoFormaApuracao", Enc::Raw, "@opcao"},
    {"prejuizoCompensar", Enc::Money, "I5_08"},
    {"prejuizoExercicioAnterior", Enc::Money, "I4R_04"},
    {"receitaBrutaTotal", Enc::Money, "I4R_01"},
    {"receitaRecebidaContaVenda", Enc::Money, "I5_09"},
    {"resultadoI", Enc::Money, "I4R_03"},
    {"resultadoNaoTributavel", Enc::Money, "I6_10"},
    {"resultadoTributavel", Enc::Money, "@tributavel"},
    {"valorAdiantamento", Enc::Money, "I5_10"},
};

// The original-currency result is computed as RECEXT minus DESEXT of the same row.
constexpr Field kAbroadReceipt[] = {
    {"descricaoPais", Enc::Text, "@pais"},
    {"despesaCusteio", Enc::Money, "DESEXT"},
    {"pais", Enc::Raw, "CODPAIS"},
    {"receitaBruta", Enc::Money, "RECEXT"},
    {"resultadoIMoedaOriginal", Enc::Money, "RECEXT-DESEXT"},
    {"resultadoI_EmDolar", Enc::Money, "RESUS"},
};

// Abroad reuses I4R_02 as the dollar result and I4R_03 as the result in reais.
constexpr Field kAbroadResult[] = {
    {"compensacaoPrejuizoExerciciosAnteriores", Enc::Money, "I4R_05"},
    {"limiteVintePorCentoReceitaBruta", Enc::Money, "I4R_06"},
    {"opcaoFormaApuracao", Enc::Raw, "@opcao"},
    {"prejuizoCompensar", Enc::Money, "I5_08"},
    {"prejuizoExercicioAnterior", Enc::Money, "I4R_04"},
    {"receitaRecebidaContaVenda", Enc::Money, "I5_09"},
    {"resultadoI_EmDolar", Enc::Money, "I4R_02"},
    {"resultadoI_EmReais", Enc::Money, "I4R_03"},
    {"resultadoNaoTributavel", Enc::Money, "I6_10"},
    {"resultadoTributavel", Enc::Money, "@tributavel"},
    {"valorAdiantamento", Enc::Money, "I5_10"},
};

// The herd of one species: "@s" is the suffix of its fields.
constexpr Field kHerd[] = {
    {"aquisicoesAno", Enc::Money, "@2"},
    {"consumo", Enc::Money, "@4"},
    {"estoqueFinal", Enc::Money, "@1+@2+@3-@4-@5"},
    {"estoqueInicial", Enc::Money, "@1"},
    {"nascidosAno", Enc::Money, "@3"},
    {"vendas", Enc::Money, "@5"},
};

// The suffix is appended to I7_<n> to form a species' field names.
struct Species {
  const char* element;
  const char* suffix;
};
// For bovinos, n = 2 reads I7_2B; for outros, n = 1 reads I7_1V1.
constexpr Species kSpecies[] = {
    {"bovinos", "B"}, {"suinos", "S"}, {"caprinos", "C"}, {"asininos", "A"}, {"outros", "V1"}};

constexpr Field kDebt[] = {
    {"contraidasAteExercicioAnterior", Enc::Money, "I9R_2"},
    {"contraidasAteExercicioAtual", Enc::Money, "I9R_3"},
    {"discriminacao", Enc::Text, "I9R_1"},
};

constexpr Field kAsset[] = {
    {"codigo", Enc::Text, "@codigo"},
    {"discriminacao", Enc::Text, "I8R_1"},
    {"indice", Enc::Count, "ITEM"},
    {"nomePais", Enc::Text, "@nomePais"},
    {"pais", Enc::Raw, "@pais"},
    {"valor", Enc::Money, "I8R_2"},
};

// The final stock is computed as 1+2+3-4-5: for instance 10 + 2 + 3 - 1 - 4 gives 10. With zero
// set, nothing is read from side and every value is zero.
void herd(Doc& doc, const Scope& side, bool zero) {
  doc.x.open("movimentacaoRebanho").close();
  for (const Species& sp : kSpecies) {
    Scope s(side, nullptr);
    for (int n = 1; n <= 5; ++n)
      s.set("@" + std::to_string(n), zero ? Decimal() : side.number("I7_" + std::to_string(n) + sp.suffix));
    element_ends(doc.x, sp.element, s, kHerd);
  }
  doc.x.end_tag("movimentacaoRebanho");
}

// AARVAZIO: the part of one place with every value zero.
void empty_part(Doc& doc, bool brasil) {
  // Written with end rather than close and with an empty ultimoIndiceGerado, so no property items
  // follow.
  doc.x.open("identificacaoImovel")
      .attr("tipoItens", brasil ? kBrazilProperties : kAbroadProperties)
      .attr("ultimoIndiceGerado", "")
      .end();
  Scope zero(doc.top, nullptr);
  // Sets each result source to zero, then resets @opcao to an empty string, since it is a code
  // rather than an amount.
  for (const Field& f : kBrazilResult) zero.set(f.src, Decimal());
  zero.set("@opcao", std::string());
  if (brasil) {
    doc.x.open("receitasDespesas").attr("totalDespesas", "0,00").attr("totalReceita", "0,00").close();
    // The twelve month elements carry literal zeros without going through kBrazilMonth.
    for (const char* m : kMonths) doc.x.open(m).attr("despesaCusteioInvestimento", "0,00").attr("receitaBrutaMensal", "0,00").end();
    doc.x.end_tag("receitasDespesas");
    element_ends(doc.x, "apuracaoResultado", zero, kBrazilResult);
  } else {
    doc.x.open("receitasDespesas").attr("tipoItens", kAbroadReceipts).attr("totais", "0,00").end();
    element_ends(doc.x, "apuracaoResultado", zero, kAbroadResult);
  }
  herd(doc, zero, true);
  doc.x.open("dividas").attr("tipoItens", kDebts).end();
}

// DADO_ATIV: the part of one place.
void part(Doc& doc, const RuralSide& side, bool brasil) {
  // A place with no main record, or with no properties, is written as the all-zero part. A warning
  // is raised only when Brazil lacks properties.
  if (!side.has_main) {
    empty_part(doc, brasil);
    return;
  }
  if (side.properties.empty()) {
    if (brasil) doc.warnings.push_back({"Sem um imovel rural não é possível transmitir a Atividade Rural"_cp.str()});
    empty_part(doc, brasil);
    return;
  }
  Scope main(doc.top, &side.main);
  main.set("@brasil", std::string(brasil ? "S" : ""));
  // Option "1" when OPT_20 (OPT_20E abroad) trims to "S", else "2".
  main.set("@opcao", std::string(trim(side.main.text(brasil ? "OPT_20" : "OPT_20E")) == "S" ? "1" : "2"));
  // A negative I4R_07 is written as a zero taxable result.
  main.set("@tributavel", max(side.main.number("I4R_07"), Decimal()));

  // The index attribute stays "0" whatever number of items n reaches.
  doc.x.open("identificacaoImovel")
      .attr("tipoItens", brasil ? kBrazilProperties : kAbroadProperties)
      .attr("ultimoIndiceGerado", "0")
      .close();
  long n = 0;
  for (const Row& p : side.properties) {
    // Properties without a name are skipped and do not advance the index.
    if (p.trimmed("I2R_01").empty()) continue;
    Scope s(main, &p);
    s.set("@indice", Decimal(++n));
    element_ends(doc.x, "item", s, kProperty);
  }
  doc.x.end_tag("identificacaoImovel");

  if (brasil) {
    doc.x.open("receitasDespesas")
        .attr("totalDespesas", money(side.main.number("I4R_02")))
        .attr("totalReceita", money(side.main.number("I4R_01")))
        .close();
    for (int m = 1; m <= 12; ++m) {
      Scope s(main, nullptr);
      s.set("@od", side.main.number(month_field("I3_", m, "OD")));
      s.set("@or", side.main.number(month_field("I3_", m, "OR")));
      element_ends(doc.x, kMonths[m - 1], s, kBrazilMonth);
    }
    doc.x.end_tag("receitasDespesas");
    element_ends(doc.x, "apuracaoResultado", main, kBrazilResult);
  } else {
    // Abroad, the property rows double as receipt records. The total is the first row's RECEXT,
    // and that row exists because empty properties returned earlier.
    doc.x.open("receitasDespesas")
        .attr("tipoItens", kAbroadReceipts)
        .attr("totais", money(side.properties.front().number("RECEXT")))
        .close();
    for (const Row& p : side.properties) {
      Scope s(main, &p);
      s.set("@pais", doc.d.country_name(p.text("CODPAIS")));
      element_ends(doc.x, "item", s, kAbroadReceipt);
    }
    doc.x.end_tag("receitasDespesas");
    element_ends(doc.x, "apuracaoResultado", main, kAbroadResult);
  }
  herd(doc, main, false);
  doc.x.open("dividas").attr("tipoItens", kDebts).close();
  // Debts without a description are skipped.
  for (const Row& r : side.debts)
    if (!r.trimmed("I9R_1").empty()) element_ends(doc.x, "item", Scope(main, &r), kDebt);
  doc.x.end_tag("dividas");
}

void assets_of(Doc& doc, const RuralSide& side, bool brasil) {
  for (const Row& r : side.assets) {
    if (r.trimmed("I8R_1").empty()) continue;
    Scope s(doc.top, &r);
    const long code = r.number("CODIGO").to_long();
    // Code 0 becomes "99"; others are zero-padded to two digits, so 7 gives "07".
    s.set("@codigo", code == 0 ? std::string("99") : STRZERO(Decimal(code), 2));
    if (brasil) {
      // Brazil assets carry the fixed country 105 instead of reading I8R_3.
      s.set("@pais", std::string("105"));
      s.set("@nomePais", std::string("105 - Brasil"));
    } else {
      const std::string c = trim(r.text("I8R_3"));
      s.set("@pais", c);
      s.set("@nomePais", c + " - " + doc.d.country_name(c));
    }
    element_ends(doc.x, "item", s, kAsset);
  }
}

}  // namespace

void rural(Doc& doc) {
  // TEMRURAL decides whether both places come from their records or are written as zero parts.
  const bool active = doc.top.flag("TEMRURAL");
  doc.x.open("atividadeRural").close();
  doc.x.open("brasil").close();
  if (active) part(doc, doc.d.brasil, true);
  else empty_part(doc, true);
  doc.x.end_tag("brasil");
  doc.x.open("exterior").close();
  if (active) part(doc, doc.d.exterior, false);
  else empty_part(doc, false);
  doc.x.end_tag("exterior");
  // The item number of the last record of the Brazil assets.
  const Decimal last = active && !doc.d.brasil.assets.empty() ? doc.d.brasil.assets.back().number("ITEM") : Decimal();
  doc.x.open("bens")
      .attr("tipoItens", "serpro.ppgd.irpf.atividaderural.BemAR")
      .attr("ultimoIndiceGerado", whole(last))
      .close();
  if (active) {
    assets_of(doc, doc.d.brasil, true);
    assets_of(doc, doc.d.exterior, false);
  }
  doc.x.end_tag("bens");
  doc.x.end_tag("atividadeRural");
}

}  // namespace tx::exchange::body
