// ganhosDeCapital (real estate, movable goods, shareholdings and the
// declarant) and the fixed moedaEstrangeira.
#include <algorithm>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// The type names written as the tipoItens attribute of the collections that gains() opens.
// kImoveis, kMoveis and kSocietarias are paired with their element name and writer in kKinds, and
// kDeclarantes with the declarantes collection.
constexpr std::string_view kImoveis = "serpro.ppgd.irpf.ganhosdecapital.bensimoveis.ItemDadosBemImovel";
constexpr std::string_view kMoveis = "serpro.ppgd.irpf.ganhosdecapital.bensmoveis.ItemDadosBemMovel";
constexpr std::string_view kSocietarias = "serpro.ppgd.irpf.ganhosdecapital.psocietarias.ItemDadosPSocietarias";
constexpr std::string_view kDeclarantes = "serpro.ppgd.irpf.ganhosdecapital.IdentificacaoDeclaranteGCAP";

// The amount rounded at four decimals and cut at two.
Decimal cut2(Decimal v) { return DESPREZA(v, 20, 2); }

// Everything an item needs beyond the record's own fields, as "@" values.
struct Sale {
  // The record the sale was derived from. Each writer keeps its Sale local and uses it before
  // returning, so the reference never outlives the row it names.
  const Row& r;
  // this_year is true unless VENDAANT is "S". instalments is true only when VEN_PRAZO is "S". Both
  // are read once in derive and steer every later choice between the current-year and earlier-year
  // formulas.
  bool this_year, instalments;
  // received, gain and paid are sums of the twelve monthly columns. due is always replaced
  // afterwards by a whole-sale field. withheld keeps its monthly sum only for a sale in
  // instalments.
  Decimal received, gain, due, paid, withheld;
  std::vector<const Row*> details;  // table 28 rows of the property, in BEM_NRO/RVAR_NRO order
};

// Each entry gives the attribute name, its encoding and its source. A source starting with "@" is
// a value that derive or real_estate put in the item's scope. Other names are columns of the
// record, and Literal entries are written as they stand.
constexpr Field kImovel[] = {
    {"aliquota", Enc::Literal, "15,00"},
    {"cpf", Enc::Raw, "CPFALIEN"},
    {"custoAquisicao", Enc::Money, "@custo"},
    {"custoCorretagem", Enc::Money, "VAL_CORR"},
    {"dataFimPermanencia", Enc::Date, "@fim"},
    {"dataInicioPermanencia", Enc::Date, "@inicio"},
    {"dataRecebimentoUltimaParcela", Enc::Kept, "@ultimaData"},
    {"descricao", Enc::Text, "ESPC_BEM"},
    {"enderecoBairro", Enc::Text, "BAIRIMO"},
    {"enderecoCEP", Enc::Raw, "CEPIMO"},
    {"enderecoComplemento", Enc::Text, "COMPIMO"},
    {"enderecoLogradouro", Enc::Text, "ENDEIMO"},
    {"enderecoMunicipio", Enc::Text, "@municipio"},
    {"enderecoNomeMunicipio", Enc::Text, "MUNICIMO"},
    {"enderecoNomeUF", Enc::Raw, "UFIMO"},
    {"enderecoNumero", Enc::Text, "NUMIMO"},
    {"enderecoUF", Enc::Raw, "UFIMO"},
    {"impostoDevido", Enc::Money, "@due"},
    {"impostoPago", Enc::Money, "@paid"},
    {"indAlienacaoPrazo", Enc::Raw, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Enc::Kept, "@acimaLimite"},
    {"indMP252", Enc::Kept, "@mp252"},
    {"indOutraAlienacao", Enc::Kept, "@outra"},
    {"indPropriedadeOutroImov", Enc::Kept, "@outra"},
    {"indRecebimentoUltimaParcela", Enc::Raw, "@ultima"},
    {"indReforma", Enc::Raw, "@reforma"},
    {"naturezaOperacao", Enc::Literal, "1"},
    {"nomeNaturezaOperacao", Enc::Text, "NATUOPER"},
    {"nomePaisDeclarante", Enc::Literal, "105 - Brasil"},
    {"numeroItem", Enc::Count, "@numero"},
    {"paisDeclarante", Enc::Literal, "105"},
    {"percentualAplicado", Enc::Raw, "@percAplicado"},
    {"percentualReducao7713", Enc::Whole, "@perc7713"},
    {"percentualReducaoFR1", Enc::Ratio, "@percFR1"},
    {"percentualReducaoFR2", Enc::Ratio, "@percFR2"},
    {"resultado1", Enc::Money, "@bruto"},
    {"resultado2", Enc::Money, "@r2"},
    {"resultado3", Enc::Money, "@r3"},
    {"resultado4", Enc::Money, "@r4"},
    {"resultado5", Enc::Money, "@r5"},
    {"tipoLogradouro", Enc::Text, "RUAIMO"},
    {"valorAplicado", Enc::Money, "@aplicado"},
    {"valorLiquidoAlienacao", Enc::Money, "@liquido"},
    {"valorRecebidoAnosAnteriores", Enc::Money, "@anteriores"},
    {"valorReducao7713", Enc::Money, "REDUCAO"},
    {"valorReducaoFR1", Enc::Money, "FATOR1"},
    {"valorReducaoFR2", Enc::Money, "FATOR2"},
    {"valorReducaoValorAlienacao", Enc::Money, "@reducaoAlienacao"},
};

// Movable goods take their cost straight from CUS_ATUAL. They have no address, reductions or
// staged results: both result entries read @bruto.
constexpr Field kMovel[] = {
    {"aliquota", Enc::Literal, "15,00"},
    {"cpf", Enc::Raw, "CPFALIEN"},
    {"custoAquisicao", Enc::Money, "CUS_ATUAL"},
    {"custoCorretagem", Enc::Money, "VAL_CORR"},
    {"dataFimPermanencia", Enc::Date, "@fim"},
    {"dataInicioPermanencia", Enc::Date, "@inicio"},
    {"dataRecebimentoUltimaParcela", Enc::Kept, "@ultimaData"},
    {"descricao", Enc::Text, "ESPC_BEM"},
    {"flagSemRegistroPublico", Enc::Raw, "SUJREG"},
    {"impostoDevido", Enc::Money, "@due"},
    {"impostoPago", Enc::Money, "@paid"},
    {"indAlienacaoAnoAnterior", Enc::Raw, "VENDAANT"},
    {"indAlienacaoPrazo", Enc::Raw, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Enc::Kept, "@acimaLimite"},
    {"indRecebimentoUltimaParcela", Enc::Raw, "@ultima"},
    {"naturezaOperacao", Enc::Literal, "1"},
    {"nomeNaturezaOperacao", Enc::Text, "NATUOPER"},
    {"nomePaisDeclarante", Enc::Literal, "105 - Brasil"},
    {"numeroItem", Enc::Count, "@numero"},
    {"paisDeclarante", Enc::Literal, "105"},
    {"resultado1", Enc::Money, "@bruto"},
    {"Resultado2", Enc::Money, "@bruto"},
    {"valorAlienacao", Enc::Money, "@alienacao"},
    {"valorLiquidoAlienacao", Enc::Money, "@liquido"},
    {"valorRecebidoAnosAnteriores", Enc::Money, "@anteriores"},
};

// The rate comes from @aliquota, which shareholding sets from TIPOPART. impostoAposComp is the
// expression "@due-@withheld", and ganhoCapital and resultado1 both read the summed monthly gain.
constexpr Field kSocietaria[] = {
    {"CNPJSociedade", Enc::Raw, "CGC_SOCIE"},
    {"aliquota", Enc::Raw, "@aliquota"},
    {"cpf", Enc::Raw, "CPFALIEN"},
    {"custoAquisicao", Enc::Money, "CUS_ATUAL"},
    {"custoCorretagem", Enc::Money, "VAL_CORR"},
    {"dataAlienacao", Enc::Date, "DATA_ALI"},
    {"dataFimPermanencia", Enc::Date, "@fim"},
    {"dataInicioPermanencia", Enc::Date, "@inicio"},
    {"dataRecebimentoUltimaParcela", Enc::Kept, "@ultimaData"},
    {"descricao", Enc::Text, "ESPC_BEM", "", "", 60},
    {"especie", Enc::Text, "@especie"},
    {"ganhoCapital", Enc::Money, "@gain"},
    {"impostoAposComp", Enc::Money, "@due-@withheld"},
    {"impostoDevido", Enc::Money, "@due"},
    {"impostoPago", Enc::Money, "@paid"},
    {"impostoRendaFonte", Enc::Money, "@withheld"},
    {"indAlienacaoAnoAnterior", Enc::Raw, "VENDAANT"},
    {"indAlienacaoPrazo", Enc::Raw, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Enc::Kept, "@acimaLimite"},
    {"indRecebimentoUltimaParcela", Enc::Raw, "@ultima"},
    {"municipio", Enc::Text, "@municipio"},
    {"nomeEspecie", Enc::Raw, "@nomeEspecie"},
    {"nomeMunicipio", Enc::Text, "CID_SOCIE"},
    {"nomePaisDeclarante", Enc::Literal, "105 - Brasil"},
    {"nomeUF", Enc::Raw, "EST_SOCIE"},
    {"numeroItem", Enc::Count, "@numero"},
    {"paisDeclarante", Enc::Literal, "105"},
    {"resultado1", Enc::Money, "@gain"},
    {"uf", Enc::Raw, "EST_SOCIE"},
    {"valorAlienacao", Enc::Money, "@alienacao"},
    {"valorLiquidoAlienacao", Enc::Money, "@liquido"},
    {"valorRecebidoAnosAnteriores", Enc::Money, "@anteriores"},
};

// One item per detail row of a property bought in parts. real_estate sets @ano and @mes from
// DATA_CUST, and sets @fr1 and @fr2 from PER_RED1 and PER_RED2 scaled to percent.
constexpr Field kReforma[] = {
    {"ano", Enc::Raw, "@ano"},
    {"coeficienteCusto", Enc::Ratio, "PER_CUST"},
    {"mes", Enc::Raw, "@mes"},
    {"numeroItem", Enc::Count, "@numero"},
    {"percentualReducao7713", Enc::Whole, "PER_RED"},
    {"percentualReducaoFR1", Enc::Ratio, "@fr1"},
    {"percentualReducaoFR2", Enc::Ratio, "@fr2"},
    {"valorGanhoBrutoParcela", Enc::Money, "CUST_UNI"},
    {"valorParcela", Enc::Money, "VALOR_CUST"},
    {"valorReducao7713", Enc::Money, "VALOR_REDU"},
    {"valorReducaoFR1", Enc::Money, "RESUL_2"},
    {"valorReducaoFR2", Enc::Money, "RESUL_3"},
};

// Written by dados_apuracao, which only real_estate and movable call, so shareholdings have no
// dadosApuracao. valorAplicado is always the literal zero.
constexpr Field kDadosApuracao[] = {
    {"alienacao", Enc::Money, "@alienacao"},
    {"codNatureza", Enc::Raw, "@apuracaoNatureza"},
    {"cpf", Enc::Raw, "@cpfDeclarante"},
    {"custoPermuta", Enc::Money, "@custoPermuta"},
    {"dataAlienacao", Enc::Date, "DATA_ALI"},
    {"dataAquisicao", Enc::Date, "DATA_ADQ"},
    {"impostoPago", Enc::Money, "IMPPAGO"},
    {"numeroItem", Enc::Count, "@numero"},
    {"valorAplicado", Enc::Literal, "0,00"},
};

// The single buyer, read from CPFADQ and NOME_ADQ. adquirentes uses it whenever the record is not
// read as a list.
constexpr Field kAdquirente[] = {
    {"ni", Enc::Raw, "CPFADQ"},
    {"nome", Enc::Text, "NOME_ADQ"},
};

// Totals of the colCPGC collection. @aposComp and @fonte are zero except for shareholdings, as
// col_cpgc sets them.
constexpr Field kColCPGC[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.ganhosdecapital.ItemDadosCPGC"},
    {"percentualDiferimento", Enc::Ratio, "PER_TRI"},
    {"totalGanhoCapital", Enc::Money, "@gain"},
    {"totalImpostoAposComp", Enc::Money, "@aposComp"},
    {"totalImpostoDevido", Enc::Money, "@due"},
    {"totalImpostoPago", Enc::Money, "@paid"},
    {"totalImpostoRendaFonte", Enc::Money, "@fonte"},
    {"totalValorRecebido", Enc::Money, "@received"},
};

// One month of a sale in instalments. Every "@" value here is set by col_cpgc in a child scope.
constexpr Field kCPGCMonth[] = {
    {"codNatureza", Enc::Raw, "@natureza"},
    {"ganhoCapital", Enc::Money, "@ganhoMes"},
    {"impostoAposComp", Enc::Money, "@aposCompMes"},
    {"impostoDevido", Enc::Money, "@devidoMes"},
    {"impostoPago", Enc::Money, "@pagoMes"},
    {"impostoRendaFonte", Enc::Money, "@fonteMes"},
    {"mesRecebimento", Enc::Count, "@mes"},
    {"numeroItem", Enc::Count, "@numero"},
    {"valorRecebido", Enc::Money, "@recebidoMes"},
};

// consolidacao sets @c1 to @c6 by whether the sale is of this year. rendIsentosTotal comes
// straight from VAL_NAOTRI.
constexpr Field kConsolidacao[] = {
    {"impPagarDevidoRefExercicio", Enc::Money, "@c1"},
    {"impPagarDifAnosAnteriores", Enc::Money, "@c2"},
    {"impPagarDifAnosPosteriores", Enc::Money, "@c3"},
    {"impPagarRefExercicio", Enc::Money, "@c4"},
    {"impPagarTotal", Enc::Money, "@c5"},
    {"impPagoTotal", Enc::Money, "@paid"},
    {"rendIsentosTotal", Enc::Money, "VAL_NAOTRI"},
    {"rendTribExclusivaTotal", Enc::Money, "@c6"},
};

// One sale movement (TIPO_OPER 3) of a shareholding. valorCusto is the quantity times the weighted
// cost, computed by shareholding.
constexpr Field kQuota[] = {
    {"codigoEspecie", Enc::Count, "@especie"},
    {"numeroItem", Enc::Count, "@numero"},
    {"quantidadeAlienada", Enc::Whole, "MOV_ACAO"},
    {"valorCusto", Enc::Money, "@custo"},
    {"valorPonderado", Enc::Ratio, "CM_PONDER"},
};

// The single declarant item of a non-empty ganhosDeCapital. It is read through a scope with no
// row, and its period is set by the same period() as the items.
constexpr Field kDeclarante[] = {
    {"cpf", Enc::Raw, "CPF"},
    {"nome", Enc::Text, "NOMECONTR"},
    {"dataFimPermanencia", Enc::Date, "@fim"},
    {"dataInicioPermanencia", Enc::Date, "@inicio"},
    {"valorExclusivo", Enc::Money, "I4_02"},
    {"valorImpostoPago", Enc::Money, "I13_46"},
    {"valorPequeno", Enc::Money, "I3_04GCPVC"},
    {"valorReducao", Enc::Money, "I3_04REDUC"},
    {"valorUnicoImovel", Enc::Money, "I3_04UNICC"},
};

// The "S"/"N" form used for every yes/no answer the items write.
std::string yes(bool b) { return b ? "S" : "N"; }

// Declared ahead because derive calls it before its definition further down.
void period(const Doc& doc, Scope& s);

// The values every kind of property shares (steps 1-4 of the derivation),
// with the period and the item's running number.
Sale derive(const Doc& doc, const Row& r, Scope& s, long numero) {
  // Puts @inicio and @fim in the item's scope. @numero is the 1-based position of the row among
  // rows of the same TIPO_BEM, as counted in gains().
  period(doc, s);
  s.set("@numero", Decimal(numero));
  // The six Decimal members start at zero and are summed by the loop below.
  Sale sale{r, r.trimmed("VENDAANT") != "S", r.trimmed("VEN_PRAZO") == "S", {}, {}, {}, {}, {}, {}};
  for (int m = 1; m <= 12; ++m) {
    sale.received += r.number(month_field("REC_MES", m));
    sale.gain += r.number(month_field("VAL_TRI", m));
    sale.due += r.number(month_field("IMP_DEV", m));
    sale.paid += r.number(month_field("IMP_PAG", m));
    sale.withheld += r.number(month_field("IMP_LEI", m));
  }
  // The summed IMP_DEV values are discarded. due comes from VAL_IMPOSV for a sale paid at once and
  // from VAL_IMPOSP for one in instalments. Only the at-once case also takes withheld from
  // VAL_PARTE.
  if (!sale.instalments) {
    sale.due = r.number("VAL_IMPOSV");
    sale.withheld = r.number("VAL_PARTE");
  } else {
    sale.due = r.number("VAL_IMPOSP");
  }
  // Details are matched to the record on BEM_NRO. stable_sort keeps the table order of rows that
  // share an RVAR_NRO.
  for (const Row& d : doc.d.of(kGainDetails))
    if (d.number("BEM_NRO") == r.number("BEM_NRO")) sale.details.push_back(&d);
  std::stable_sort(sale.details.begin(), sale.details.end(),
                   [](const Row* a, const Row* b) { return a->number("RVAR_NRO") < b->number("RVAR_NRO"); });

  // The last instalment: received at once or in full, on the last day
  // given (28/12 by default).
  const bool all_received = !sale.instalments || !(r.number("VAL_ALI") - r.number("VAL_RECOL") > Decimal());
  // Unless everything was received, the date stays this blank placeholder and @ultima is "N".
  std::string date = " / / ";
  if (all_received) {
    int day = 28, month = 12;
    // Scanning from month 12 down, the latest month with a nonzero DIA_REC wins. Days 5 in month 3
    // and 20 in month 7 give day 20 and month "07". The day is written unpadded, the month padded
    // to two digits.
    for (int m = 12; m >= 1; --m)
      if (!r.number(month_field("DIA_REC", m)).is_zero()) {
        day = static_cast<int>(r.number(month_field("DIA_REC", m)).to_long());
        month = m;
        break;
      }
    date = std::to_string(day) + "/" + STRZERO(Decimal(month), 2) + "/2013";
  }
  s.set("@ultima", yes(all_received));
  s.set("@ultimaData", date);
  s.set("@due", sale.due);
  s.set("@paid", sale.paid);
  s.set("@gain", sale.gain);
  s.set("@withheld", sale.withheld);
  s.set("@received", sale.received);
  // The gross gain, floored at zero; real_estate overwrites it for exchanges. VAL_ALI 500,
  // CUS_ATUAL 300 and VAL_CORR 20 give 180; a cost of 600 gives 0.
  s.set("@bruto", max(r.number("VAL_ALI") - r.number("CUS_ATUAL") - r.number("VAL_CORR"), Decimal()));
  // A sale of an earlier year takes its sale and net values from VAL_ANTE, and its past receipts
  // from VAL_ANTE minus VAL_DIFE. For example, 1000 and 400 give 600 received before.
  s.set("@alienacao", sale.this_year ? r.number("VAL_ALI") : r.number("VAL_ANTE"));
  s.set("@liquido", sale.this_year ? r.number("VAL_ALI") - r.number("VAL_CORR") : r.number("VAL_ANTE"));
  s.set("@anteriores", sale.this_year ? Decimal() : r.number("VAL_ANTE") - r.number("VAL_DIFE"));
  // The default answer is the inverse of PEQ_VALOR. real_estate replaces it with a rule bounded by
  // the sale value.
  s.set("@acimaLimite", std::string(r.trimmed("PEQ_VALOR") == "S" ? "N" : "S"));
  // Zero unless real_estate sets the exchange cost after derive returns. dados_apuracao reads it
  // later in either case.
  s.set("@custoPermuta", Decimal());
  s.set("@cpfDeclarante", doc.d.rec.text("CPF"));
  return sale;
}

// Reuses the item's scope, so @numero, @alienacao and @custoPermuta are the values already set for
// the item. The caller passes the nature code: "0" for real estate, "2" for movable goods.
void dados_apuracao(Doc& doc, Scope& s, const char* natureza) {
  s.set("@apuracaoNatureza", std::string(natureza));
  element_ends(doc.x, "dadosApuracao", s, kDadosApuracao);
}

// The buyers: one, or with MAISDE1 "S" (real estate) the list "cpf,name,...".
void adquirentes(Doc& doc, const Scope& s, const Row& r, bool several_allowed) {
  // The collection's start tag carries only its item type. The buyers follow, and end_tag closes
  // it at the end.
  doc.x.open("adquirentes").attr("tipoItens", "serpro.ppgd.irpf.ganhosdecapital.ItemAdquirente").close();
  // Movable goods and shareholdings pass false, so only real estate ever reads CPFNOME.
  if (!several_allowed || r.trimmed("MAISDE1") != "S") {
    element_ends(doc.x, "item", s, kAdquirente);
  } else {
    // A piece with a digit opens a buyer, a piece without one names it and
    // ends it; a buyer left open, or a name with no number before it, is
    // still written whole.
    bool open = false;
    std::string list = r.text("CPFNOME");
    std::size_t start = 0;
    // The "<=" lets the piece after the last comma, or a list with no comma at all, be read. start
    // passes the size only after that piece. For "111,A,222": "111" opens a buyer, "A" names and
    // ends it, and "222" is left open and ended after the loop without a name.
    while (start <= list.size()) {
      std::size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      const std::string piece = trim(list.substr(start, comma - start));
      start = comma + 1;
      // Empty pieces, such as those from ",," or an empty list, are skipped.
      if (piece.empty()) continue;
      // A piece opens a buyer whenever digits_of returns anything for it. An already open buyer is
      // ended first, without a name.
      if (!digits_of(piece).empty()) {
        if (open) doc.x.end();
        doc.x.open("item").attr("ni", piece);
        open = true;
      } else {
        // A name with no number before it gets an item with an empty ni.
        if (!open) doc.x.open("item").attr("ni", "");
        doc.x.attr("nome", CONVCAR(piece)).end();
        open = false;
      }
    }
    if (open) doc.x.end();
  }
  doc.x.end_tag("adquirentes");
}

// colCPGC: for a sale in instalments, one item per month.
void col_cpgc(Doc& doc, Scope& s, const Sale& sale, const char* natureza, bool shares) {
  // Only shareholdings (shares true) report the tax after compensation and the withheld tax; the
  // other kinds write zero for both.
  s.set("@aposComp", shares ? sale.due - sale.withheld : Decimal());
  s.set("@fonte", shares ? sale.withheld : Decimal());
  element_closes(doc.x, "colCPGC", s, kColCPGC);
  // A sale paid at once writes only the totals. A sale in instalments writes all twelve months,
  // including months with nothing received.
  if (sale.instalments)
    for (int m = 1; m <= 12; ++m) {
      // Month values go in a child scope, so they do not remain in s, which consolidacao uses
      // next.
      Scope ms(s, nullptr);
      const Decimal rec = sale.r.number(month_field("REC_MES", m));
      const Decimal devido = sale.r.number(month_field("IMP_DEV", m));
      const Decimal retido = sale.r.number(month_field("IMP_LEI", m));
      ms.set("@natureza", std::string(natureza));
      // The month's gain is the amount received times PER_TRI percent, rounded at four decimals
      // and cut at two. 1234.57 at 12.34 gives 152.345938, then 152.3459, then 152.34.
      ms.set("@ganhoMes", cut2(rec * sale.r.number("PER_TRI") / Decimal(100)));
      ms.set("@aposCompMes", shares ? devido - retido : Decimal());
      ms.set("@devidoMes", devido);
      ms.set("@pagoMes", sale.r.number(month_field("IMP_PAG", m)));
      ms.set("@fonteMes", shares ? retido : Decimal());
      ms.set("@mes", Decimal(m));
      ms.set("@recebidoMes", rec);
      element_ends(doc.x, "item", ms, kCPGCMonth);
    }
  doc.x.end_tag("colCPGC");
}

void consolidacao(Doc& doc, Scope& s, const Sale& sale) {
  const Row& r = sale.r;
  // The tax on the deferred amount: VAL_DIFE times PER_TRI percent times 0.15, cut at two
  // decimals. 20000 at 40 gives a gain of 8000 and a tax of 1200.00.
  const Decimal deferred = cut2(r.number("VAL_DIFE") * r.number("PER_TRI") / Decimal(100) * Decimal::val("0.15"));
  // For an earlier-year sale, c1 is VAL_IMPOSP, c3 is the deferred tax minus VAL_IMPOSP, and c4
  // and c6 are zero.
  if (!sale.this_year) {
    s.set("@c1", r.number("VAL_IMPOSP"));
    s.set("@c2", deferred);
    s.set("@c3", deferred - r.number("VAL_IMPOSP"));
    s.set("@c4", Decimal());
    s.set("@c5", deferred);
    s.set("@c6", Decimal());
  } else {
    // For a sale of this year, c3 is VAL_IMPOSV minus the tax due, and c6 is GAN_TRIV minus the
    // tax paid.
    const Decimal before = Decimal();  // the deferred tax of earlier years: none for a sale of this year
    s.set("@c1", sale.due);
    s.set("@c2", before);
    s.set("@c3", before + r.number("VAL_IMPOSV") - sale.due);
    s.set("@c4", r.number("VAL_IMPOSV"));
    s.set("@c5", before + r.number("VAL_IMPOSV"));
    s.set("@c6", r.number("GAN_TRIV") - sale.paid);
  }
  element_ends(doc.x, "consolidacao", s, kConsolidacao);
}

void period(const Doc& doc, Scope& s) {
  // Without DECSAIDA, the period is the whole year fixed in the code. With it, the period runs
  // from DATADECIS to DATASAIDA of the top record.
  const bool departure = doc.top.flag("DECSAIDA");
  s.set("@inicio", departure ? doc.top.date("DATADECIS") : Date::ymd(2013, 1, 1));
  s.set("@fim", departure ? doc.top.date("DATASAIDA") : Date::ymd(2013, 12, 31));
}

void real_estate(Doc& doc, const Row& r, long numero) {
  // The item is written first, then colCustoAquisicao, dadosApuracao, adquirentes, colCPGC and
  // consolidacao, all before the item's end tag. Every override below must come after derive and
  // before element_closes.
  Scope s(doc.top, &r);
  Sale sale = derive(doc, r, s, numero);
  const Decimal ali = r.number("VAL_ALI"), cost = r.number("CUS_ATUAL"), corr = r.number("VAL_CORR");
  // An exchange with a cash balance ("Permuta com recebimento torna") takes
  // as cost only the share of the property the money paid for.
  Decimal exch, result1;
  // An exchange is any NATUOPER that starts with "PERMUTA" after trimming and upper-casing.
  if (UPPER(trim(r.text("NATUOPER"))).rfind("PERMUTA", 0) == 0) {
    // The share is truncated at four decimals. Sale 200 and cost 300 give 200/500 = 0.4, so exch
    // is 120, result1 is 80, and @bruto is 80 minus brokerage, floored at zero.
    const Decimal share = (ali / (cost + ali)).trunc(4);
    exch = cost * share;
    s.set("@bruto", max(ali - exch - corr, Decimal()));
    result1 = ali - exch;
  } else {
    // For an ordinary sale, result1 subtracts brokerage and is not floored, unlike @bruto.
    result1 = ali - cost - corr;
  }
  s.set("@custoPermuta", exch);
  Decimal reduction, fr1, fr2;
  // The reductions are summed over every detail row, but r2 to r4 subtract them only for a sale of
  // this year.
  for (const Row* d : sale.details) {
    reduction += d->number("VALOR_REDU");
    fr1 += d->number("RESUL_2");
    fr2 += d->number("RESUL_3");
  }
  // Each result removes one more reduction. result1 1000 with reductions 100, 50 and 20 gives r2
  // 900, r3 850 and r4 830. For an earlier-year sale, all three are VAL_ANTE.
  const Decimal r2 = sale.this_year ? result1 - reduction : r.number("VAL_ANTE");
  const Decimal r3 = sale.this_year ? result1 - reduction - fr1 : r2;
  const Decimal r4 = sale.this_year ? r3 - fr2 : r2;
  // The proportional part is PERART31 percent of r4, cut at two decimals: 830 at 50 gives 415.00.
  const Decimal proportional = cut2(r4 * r.number("PERART31") / Decimal(100));
  const std::string peq = r.trimmed("PEQ_VALOR");
  // Exempt when PEQ_VALOR is "S", or when it is "N" and VAL_TRIBU is zero; any other value is not
  // exempt. An exempt sale writes r5 as zero and its whole r4 as the reduction.
  const bool exempt = peq == "S" || (peq == "N" && r.number("VAL_TRIBU").is_zero());
  s.set("@custo", sale.this_year ? cost : Decimal());
  s.set("@r2", r2);
  s.set("@r3", r3);
  s.set("@r4", r4);
  s.set("@r5", exempt ? Decimal() : r4 - proportional);
  s.set("@reducaoAlienacao", exempt ? r4 : proportional);
  // Each percentage relates a reduction to the result it came from: a reduction of 100 on a
  // result1 of 1000 gives 10.
  s.set("@perc7713", reduction / result1 * Decimal(100));
  s.set("@percFR1", r.number("FATOR1") / r2 * Decimal(100));
  s.set("@percFR2", r.number("FATOR2") / r3 * Decimal(100));
  s.set("@municipio", doc.d.municipality_code(r.text("MUNICIMO"), r.text("UFIMO")));
  // The limits of the exemption: outside them each question is answered
  // with a single space, as the official program writes it.
  const std::string unanswered = " ";
  // Sales below 35000.01 answer the limit question from PEQ_VALOR. @outra is answered only
  // strictly between the two bounds, with "S" when VAL_TRIBU is positive. A sale of exactly
  // 35000.01 gets a space for both questions.
  s.set("@acimaLimite", ali < Decimal::val("35000.01") ? std::string(peq == "S" ? "N" : "S") : unanswered);
  const Decimal perart = r.number("PERART31");
  // PERART31 of zero gives a space, exactly 100 gives "I", and any other value gives "P".
  s.set("@mp252", perart.is_zero() ? unanswered : perart == Decimal(100) ? std::string("I") : std::string("P"));
  s.set("@outra", ali > Decimal::val("35000.01") && ali < Decimal::val("440000.01")
                      ? yes(r.number("VAL_TRIBU") > Decimal())
                      : unanswered);
  // A sale of an earlier year writes an empty @reforma, not "N".
  s.set("@reforma", sale.this_year ? yes(r.trimmed("PARCOMPRA") == "S") : std::string());
  // With USU_440 "S", PERART31 is written through ratio(). Otherwise the value is "100" when
  // exempt and empty when not.
  if (r.trimmed("USU_440") == "S") s.set("@percAplicado", ratio(perart));
  else s.set("@percAplicado", std::string(exempt ? "100" : ""));
  s.set("@aplicado", r.trimmed("USA_ART31") == "S" ? r.number("VAL_PARTE") : Decimal());
  // element_closes leaves the item open for the child collections written below.
  element_closes(doc.x, "item", s, kImovel);

  doc.x.open("colCustoAquisicao").attr("tipoItens", "serpro.ppgd.irpf.ganhosdecapital.ItemDadosReforma").close();
  // Reform items are written only for a sale of this year bought in parts; otherwise the
  // collection is written empty.
  if (sale.this_year && r.trimmed("PARCOMPRA") == "S") {
    for (const Row* d : sale.details) {
      Scope ds(s, d);
      const Date when = d->date("DATA_CUST");
      // An empty DATA_CUST gives an empty year and month instead of numbers.
      ds.set("@ano", when.empty() ? std::string() : std::to_string(when.year()));
      ds.set("@mes", when.empty() ? std::string() : STRZERO(Decimal(when.month()), 2));
      // PER_RED1 and PER_RED2 hold fractions, scaled here to percent: 0.25 gives 25.
      ds.set("@fr1", d->number("PER_RED1") * Decimal(100));
      ds.set("@fr2", d->number("PER_RED2") * Decimal(100));
      element_ends(doc.x, "item", ds, kReforma);
    }
  }
  doc.x.end_tag("colCustoAquisicao");
  // Real estate uses nature "0" in dadosApuracao but "1" in colCPGC.
  dados_apuracao(doc, s, "0");
  adquirentes(doc, s, r, true);
  col_cpgc(doc, s, sale, "1", false);
  consolidacao(doc, s, sale);
  doc.x.end_tag("item");
}

void movable(Doc& doc, const Row& r, long numero) {
  // The same sequence as real estate, without reform costs or exchange handling, and always with a
  // single buyer.
  Scope s(doc.top, &r);
  Sale sale = derive(doc, r, s, numero);
  element_closes(doc.x, "item", s, kMovel);
  dados_apuracao(doc, s, "2");
  adquirentes(doc, s, r, false);
  col_cpgc(doc, s, sale, "2", false);
  consolidacao(doc, s, sale);
  doc.x.end_tag("item");
}

void shareholding(Doc& doc, const Row& r, long numero) {
  // Writes no dadosApuracao, and passes shares as true to col_cpgc so that withheld tax is
  // reported.
  Scope s(doc.top, &r);
  Sale sale = derive(doc, r, s, numero);
  const long kind = r.number("TIPOPART").to_long();
  static const char* const kLetters[] = {"A", "Q", "F"};
  static const char* const kNames[] = {"Acoes", "Quotas/Outras", "F.I.I."};
  // TIPOPART 1 to 3 selects the letter and name. Any other value leaves both empty and queues a
  // warning, but the item is still written.
  if (kind >= 1 && kind <= 3) {
    s.set("@especie", std::string(kLetters[kind - 1]));
    s.set("@nomeEspecie", std::string(kNames[kind - 1]));
  } else {
    s.set("@especie", std::string());
    s.set("@nomeEspecie", std::string());
    doc.warnings.push_back({"Atenção! Não foi prenchido o tipo de participação ou "_cp.str(),
                            "existe um Ganho de capital de Participação societária"_cp.str(),
                            "apenas começada e ainda não terminada. Corrija isso."_cp.str()});
  }
  // Kind 3 is taxed at "20,00". Every other kind, including an out-of-range one, is taxed at
  // "15,00".
  s.set("@aliquota", std::string(kind == 3 ? "20,00" : "15,00"));
  s.set("@municipio", doc.d.municipality_code(r.text("CID_SOCIE"), r.text("EST_SOCIE")));
  element_closes(doc.x, "item", s, kSocietaria);

  doc.x.open("colGCapQuota").attr("tipoItens", "serpro.ppgd.irpf.ganhosdecapital.ItemDadosGCapQuota").close();
  const Date sold = r.date("DATA_ALI");
  // Quota items are written only for a filled sale date whose year is at least the one in this
  // test.
  if (!sold.empty() && sold.year() >= 2013) {
    long n = 0;
    for (const Row* d : sale.details) {
      // Only TIPO_OPER 3 rows become items. n counts them for the warning below.
      if (d->number("TIPO_OPER").to_long() != 3) continue;
      Scope ds(s, d);
      long species = d->number("TIPO_ACAO").to_long();
      // TIPO_ACAO of zero or above 4 is written as 3.
      if (species == 0 || species > 4) species = 3;
      ds.set("@especie", Decimal(species));
      ++n;
      // 100 shares at a weighted cost of 12.5 give 1250.
      ds.set("@custo", d->number("MOV_ACAO") * d->number("CM_PONDER"));
      element_ends(doc.x, "item", ds, kQuota);
    }
    // The warning fires only when detail rows exist but none is a sale. A record with no details
    // gets no warning.
    if (n == 0 && !sale.details.empty())
      doc.warnings.push_back({"Atenção! O ganho de capital de participação Societária foi  "_cp.str(),
                              " preenchido incorretamente. Falta a Venda das ações confira!"_cp.str(),
                              "É preciso terem ao menos duas linhas com o saldo e a venda.  "_cp.str(),
                              "O saldo usa no movimento código 1 a venda código 3 !"_cp.str()});
  }
  doc.x.end_tag("colGCapQuota");
  adquirentes(doc, s, r, false);
  col_cpgc(doc, s, sale, "3", true);
  consolidacao(doc, s, sale);
  doc.x.end_tag("item");
}

// Binds a TIPO_BEM code to its collection element, its item type and the writer that emits one row
// of it.
struct Kind {
  long tipo_bem;
  std::string_view element, tipo;
  void (*write)(Doc&, const Row&, long);
};
// The order of this table sets the order of the collections in the output. Rows with any other
// TIPO_BEM are written by none of the writers.
constexpr Kind kKinds[] = {
    {1, "bensImoveis", kImoveis, real_estate},
    {2, "bensMoveis", kMoveis, movable},
    {3, "participacoesSocietarias", kSocietarias, shareholding},
};

void moeda_estrangeira(Doc& doc) {
  // The block is always written empty: zero totals and five collections that carry only their item
  // type, whatever the data holds.
  static constexpr std::pair<std::string_view, std::string_view> kCollections[] = {
      {"rendAuferidosReais", "serpro.ppgd.irpf.moedaestrangeira.rendreais.ItemDadosRendReais"},
      {"rendAuferidosMoedaEstrangeira", "serpro.ppgd.irpf.moedaestrangeira.rendme.ItemDadosRendME"},
      {"rendAuferidosReaisMoedaEstrangeira", "serpro.ppgd.irpf.moedaestrangeira.rendreaisme.ItemDadosRendReaisME"},
      {"especie", "serpro.ppgd.irpf.moedaestrangeira.especie.ItemDadosEspecie"},
      {"colecaoDadoConsolidadoGeral", "serpro.ppgd.irpf.moedaestrangeira.DadoConsolidadoGeral"},
  };
  doc.x.open("moedaEstrangeira")
      .attr("totalImpostoDevidoSobreGanhosCapital", "0,00")
      .attr("totalImpostoPagoSobreGanhosCapital", "0,00")
      .close();
  for (auto [element, tipo] : kCollections) doc.x.open(element).attr("tipoItens", tipo).end();
  doc.x.end_tag("moedaEstrangeira");
}

}  // namespace

void gains(Doc& doc) {
  const std::vector<Row>& rows = doc.d.of(kGains);
  // With no gain rows, ganhosDeCapital carries two zero totals, and every collection, including
  // declarantes, is written without items.
  if (rows.empty()) {
    doc.x.open("ganhosDeCapital")
        .attr("totalImpostoPagoSobreGanhosCapital", "0,00")
        .attr("totalImpostoRetidoFonteSobreGanhosCapital", "0,00")
        .close();
    for (const Kind& k : kKinds) doc.x.open(k.element).attr("tipoItens", k.tipo).end();
    doc.x.open("declarantes").attr("tipoItens", kDeclarantes).end();
  } else {
    // Of the four totals, only the tax paid comes from data (I13_46 of the top record); the others
    // are fixed at zero.
    doc.x.open("ganhosDeCapital")
        .attr("totalImpostoDevidoSobreGanhosCapital", "0,00")
        .attr("totalImpostoDiferidoAnosPosteriores", "0,00")
        .attr("totalImpostoPagoSobreGanhosCapital", money(doc.top.number("I13_46")))
        .attr("totalImpostoRetidoFonteSobreGanhosCapital", "0,00")
        .close();
    for (const Kind& k : kKinds) {
      doc.x.open(k.element).attr("tipoItens", k.tipo).close();
      // n restarts for each kind, so item numbers begin at 1 in every collection. Rows keep their
      // table order.
      long n = 0;
      for (const Row& r : rows)
        if (r.number("TIPO_BEM").to_long() == k.tipo_bem) k.write(doc, r, ++n);
      doc.x.end_tag(k.element);
    }
    doc.x.open("declarantes").attr("tipoItens", kDeclarantes).close();
    // The scope has no row of its own and doc.top as its parent; its period is set as for the
    // items.
    Scope s(doc.top, nullptr);
    period(doc, s);
    element_ends(doc.x, "item", s, kDeclarante);
    doc.x.end_tag("declarantes");
  }
  doc.x.end_tag("ganhosDeCapital");
  // moedaEstrangeira follows the closed ganhosDeCapital in both branches.
  moeda_estrangeira(doc);
}

}  // namespace tx::exchange::body
