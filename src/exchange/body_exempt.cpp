// rendIsentos, rendTributacaoExclusiva and impostoPago, with the detail
// tables (ENCHEQUADRO) that list each exempt or exclusive income by payer.
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// rendIsentos attributes read straight from the record. The "Transportado" ones read I3_04GCPVC,
// I3_04UNICC, I3_04REDUC and I3_04, the fields that GANHOS_TOTAIS stores. Both outrosBensImoveis
// "Transportado" attributes read I3_04REDUC. totalInformado adds the same four informed fields
// that GANHOS_TOTAIS sums into I3_04D.
constexpr Field kRendIsentos[] = {
    {"bensPequenoValorInformado", Enc::Money, "I3_04GCPV"},
    {"bensPequenoValorTransportado", Enc::Money, "I3_04GCPVC"},
    {"bolsaEstudos", Enc::Money, "I3_01"},
    {"capitalApolices", Enc::Money, "I3_02"},
    {"ganhosCapitalOuro", Enc::Money, "I3_19"},
    {"ganhosLiquidosAcoes", Enc::Money, "I3_18"},
    {"impostoRendasAnterioresCompensadoJudicialmente", Enc::Money, "I3_12"},
    {"incorporacaoReservaCapital", Enc::Money, "I3_14"},
    {"indenizacoes", Enc::Money, "I3_03"},
    {"lucroAlienacao", Enc::Money, "I3_04"},
    {"lucroRecebido", Enc::Money, "I3_05"},
    {"meacaoDissolucao", Enc::Money, "I3_17"},
    {"medicosResidentes", Enc::Money, "I3_15"},
    {"moedaEstrangeiraEspecieInformado", Enc::Money, "I3_04EXTR"},
    {"outros", Enc::Money, "I3_24"},
    {"outrosBensImoveisGCAPTransportado", Enc::Money, "I3_04REDUC"},
    {"outrosBensImoveisInformado", Enc::Money, "I3_04REDU"},
    {"outrosBensImoveisMETransportado", Enc::Literal, "0,00"},
    {"outrosBensImoveisTransportado", Enc::Money, "I3_04REDUC"},
    {"parcIsentaAposentadoria", Enc::Money, "I3_06"},
    {"parcIsentaAtivRural", Enc::Money, "I3_11"},
    {"pensao", Enc::Money, "I3_07"},
    {"poupanca", Enc::Money, "I3_08"},
    {"recuperacaoPrejuizosBolsaValores", Enc::Money, "I3_20"},
    {"rendAssalariadosMoedaEstrangeira", Enc::Money, "I3_13"},
    {"rendSocio", Enc::Money, "I3_09"},
    {"restituicaoImpostoRendaAnosAnteriores", Enc::Money, "I3_23"},
    {"total", Enc::Money, "I13_44"},
    {"totalInformado", Enc::Money, "I3_04GCPV+I3_04UNIC+I3_04REDU+I3_04EXTR"},
    {"totalTransportado", Enc::Money, "I3_04"},
    {"transferencias", Enc::Money, "I3_10"},
    {"transportadorCargas", Enc::Money, "I3_21"},
    {"transportadorPassageiros", Enc::Money, "I3_22"},
    {"unicoImovelInformado", Enc::Money, "I3_04UNIC"},
    {"unicoImovelTransportado", Enc::Money, "I3_04UNICC"},
    {"voluntariosCopa", Enc::Money, "I3_16"},
};

// The two thirteenth-salary attributes come from @thirteenthJ and @thirteenthD, which
// exempt_and_exclusive sets from doc.J and doc.D, not from record fields. Three attributes are the
// fixed literal "0,00".
constexpr Field kRendTributacaoExclusiva[] = {
    {"decimoTerceiro", Enc::Money, "@thirteenthJ"},
    {"decimoTerceiroDependentes", Enc::Money, "@thirteenthD"},
    {"ganhosCapital", Enc::Money, "I4_02"},
    {"ganhosCapitalEmEspecie", Enc::Literal, "0,00"},
    {"ganhosCapitalEstrangeira", Enc::Literal, "0,00"},
    {"ganhosRendaVariavel", Enc::Money, "I4_03"},
    {"jurosCapitalProprio", Enc::Money, "I4_08"},
    {"outros", Enc::Money, "I4_10"},
    {"participacaoLucrosResultados", Enc::Money, "I4_09"},
    {"rendAplicacoes", Enc::Money, "I4_04"},
    {"rraDependentes", Enc::Money, "I4_07"},
    {"rraTitular", Enc::Money, "I4_05"},
    {"total", Enc::Money, "I13_45"},
};

// impostoPagoExterior and limiteImpPagoExterior both read I13_32. impostoDevidoSemRendExterior is
// always "0,00".
constexpr Field kImpostoPago[] = {
    {"carneLeaoDependentes", Enc::Money, "I13_30"},
    {"carneLeaoTitular", Enc::Money, "I13_29"},
    {"impostoComplementar", Enc::Money, "I13_31"},
    {"impostoDevidoComRendExterior", Enc::Money, "I13_26"},
    {"impostoDevidoSemRendExterior", Enc::Literal, "0,00"},
    {"impostoPagoExterior", Enc::Money, "I13_32"},
    {"impostoRetidoFonte", Enc::Money, "I13_33"},
    {"impostoRetidoFonteDependentes", Enc::Money, "I13_28"},
    {"impostoRetidoFonteTitular", Enc::Money, "I13_27"},
    {"limiteImpPagoExterior", Enc::Money, "I13_32"},
};

// The item of a detail table by its kind (1-5): the attributes before
// `tipo`, then `tipo` and `valor`. @who is the beneficiary's CPF, @field the
// source field of the value.
constexpr Field kItemKind1[] = {
    {"cnpjEmpresa", Enc::Raw, "I1_3"}, {"cpfBeneficiario", Enc::Cpf, "@who"},
    {"nomeFonte", Enc::Text, "I1_2"},  {"tipo", Enc::Raw, "@tipo"},
    {"valor", Enc::Money, "@valor"},
};
// Kind 2 writes I1_3 and I1_2 as the donor's or estate's number and name rather than as a company.
constexpr Field kItemKind2[] = {
    {"cpfBeneficiario", Enc::Cpf, "@who"},        {"niDoadorEspolio", Enc::Raw, "I1_3"},
    {"nomeDoadorEspolio", Enc::Text, "I1_2"},     {"tipo", Enc::Raw, "@tipo"},
    {"valor", Enc::Money, "@valor"},
};
constexpr Field kItemKind3[] = {
    {"cpfBeneficiario", Enc::Cpf, "@who"}, {"niEmpresa", Enc::Raw, "I1_3"},
    {"nomeFonte", Enc::Text, "I1_2"},      {"tipo", Enc::Raw, "@tipo"},
    {"valor", Enc::Money, "@valor"},
};
// Kind 4 writes only the beneficiary, tipo and valor, with nothing about the source.
constexpr Field kItemKind4[] = {
    {"cpfBeneficiario", Enc::Cpf, "@who"}, {"tipo", Enc::Raw, "@tipo"}, {"valor", Enc::Money, "@valor"},
};
// Kind 5 adds the income description from I1_35 to the company attributes of kind 1.
constexpr Field kItemKind5[] = {
    {"cnpjEmpresa", Enc::Raw, "I1_3"},         {"cpfBeneficiario", Enc::Cpf, "@who"},
    {"descricaoRendimento", Enc::Text, "I1_35"}, {"nomeFonte", Enc::Text, "I1_2"},
    {"tipo", Enc::Raw, "@tipo"},               {"valor", Enc::Money, "@valor"},
};
// Indexed by kind - 1, so kinds 1 to 5 pick entries 0 to 4. Kind 0 takes the savings path and
// never reaches this array.
const std::span<const Field> kItemKinds[] = {kItemKind1, kItemKind2, kItemKind3, kItemKind4, kItemKind5};

// A savings item: the row's description and the amount from the table's column.
constexpr Field kSavingsItem[] = {
    {"especificacao", Enc::Text, "DESCRICAO"},
    {"valor", Enc::Money, "@valor"},
};

// A detail table: its element, the end of its tipoItens, the total, and
// where its items come from - the income records of kind 1-5 with their
// field, or (kind 0) the savings table's field.
struct DetailTable {
  std::string_view element;
  // The end of the tipoItens value, appended to "serpro.ppgd.irpf.".
  std::string_view tipo;
  // The record field that holds the table's total. It is empty for kind 0, whose total is computed
  // instead.
  std::string_view total;
  int kind;
  std::string_view field;
};

// Written inside rendIsentos in this order. Only poupanca (kind 0) totals the savings table's
// POUPANCA column, and every other table takes its total from the record.
constexpr DetailTable kExemptTables[] = {
    {"bolsaEstudosQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_01", 1, "I1_29"},
    {"indenizacoesQuadroAuxiliar", "ItemQuadroRendimentosNI", "I3_03", 1, "I1_30"},
    {"lucroRecebidoQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_05", 1, "I1_15"},
    {"parcIsentaAposentadoriaQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_06", 1, "I1_17"},
    {"pensaoQuadroAuxiliar", "ItemQuadroPensaoMolestiaGrave", "I3_07", 3, "I1_18"},
    {"poupancaQuadroAuxiliar", "ItemQuadroAuxiliar", "", 0, "POUPANCA"},
    {"rendSocioQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_09", 1, "I1_16"},
    {"transferenciasQuadroAuxiliar", "ItemQuadroTransferenciaPatrimonial", "I3_10", 2, "I1_23"},
    {"impostoRendasAnterioresCompensadoJudicialmenteQuadroAuxiliar", "ItemQuadroRendimentosNI", "I3_12", 1,
     "I1_31"},
    {"rendAssalariadoMoedaEstrangeiraQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_13", 1, "I1_13"},
    {"incorporacaoReservaCapitalQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_14", 1, "I1_14"},
    {"medicosResidentesQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_15", 1, "I1_24"},
    {"voluntariosCopaQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I3_16", 1, "I1_25"},
    {"meacaoDissolucaoQuadroAuxiliar", "ItemQuadroMeacaoDissolucao", "I3_17", 4, "I1_26"},
    {"ganhosLiquidosAcoesQuadroAuxiliar", "ItemQuadroGanhosAcoesOuro", "I3_18", 4, "I1_27"},
    {"ganhosCapitalOuroQuadroAuxiliar", "ItemQuadroGanhosAcoesOuro", "I3_19", 4, "I1_28"},
    {"outrosQuadroAuxiliar", "ItemQuadroOutrosRendimentos", "I3_24", 5, "I1_9"},
};

// Written inside rendTributacaoExclusiva. outrosQuadroAuxiliar has the same element name as the
// exempt table, and only the parent element tells them apart.
constexpr DetailTable kExclusiveTables[] = {
    {"rendAplicacoesQuadroAuxiliar", "ItemQuadroAuxiliar", "", 0, "APLICACAO"},
    {"outrosQuadroAuxiliar", "ItemQuadroOutrosRendimentos", "I4_10", 5, "I1_34"},
    {"jurosCapitalProprioQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I4_08", 1, "I1_32"},
    {"participacaoLucrosResultadosQuadroAuxiliar", "ItemQuadroTransporteDetalhado", "I4_09", 1, "I1_33"},
};

// ENCHEQUADRO.
void detail_table(Doc& doc, const DetailTable& t) {
  // The total decides whether any item is written and is also written as "totais".
  Decimal total;
  // Kind 0 adds up the savings column. Other kinds take the record's stored total, which is not
  // checked against the sum of the items written.
  if (t.kind == 0)
    for (const Row& r : doc.d.of(kSavings)) total += r.number(t.field);
  else
    total = doc.top.number(t.total);
  // Closes the header with its totals before the items are written.
  doc.x.open(t.element)
      .attr("tipoItens", "serpro.ppgd.irpf." + std::string(t.tipo))
      .attr("totais", money(total))
      .close();
  // A total of zero or less leaves the table empty, even when some rows carry a positive amount.
  if (total > Decimal()) {
    if (t.kind == 0) {
      for (const Row& r : doc.d.of(kSavings))
        if (r.number(t.field) > Decimal()) {
          Scope s(doc.top, &r);
          s.set("@valor", r.number(t.field));
          element_ends(doc.x, "item", s, kSavingsItem);
        }
    } else {
      for (const Row& r : doc.d.of(kIncome)) {
        const std::string type = r.trimmed("I1_1");
        // Only titular ("J") and dependant ("D") income rows with a positive amount in this
        // table's column are written.
        if ((type != "J" && type != "D") || !(r.number(t.field) > Decimal())) continue;
        Scope s(doc.top, &r);
        // The titular's CPF comes from the declaration record, and a dependant's from the row's
        // I1_8.
        s.set("@who", type == "J" ? doc.d.rec.text("CPF") : r.text("I1_8"));
        s.set("@tipo", std::string(type == "J" ? "Titular" : "Dependente"));
        s.set("@valor", r.number(t.field));
        // Chooses the attribute table of this kind, for example kind 3 gives kItemKind3.
        element_ends(doc.x, "item", s, kItemKinds[t.kind - 1]);
      }
    }
  }
  doc.x.end_tag(t.element);
}

}  // namespace

// Writes three elements in order: rendIsentos with its detail tables, rendTributacaoExclusiva with
// its own, then impostoPago. The thirteenth-salary values are taken from doc.J and doc.D as they
// stand at this call.
void exempt_and_exclusive(Doc& doc) {
  // element_closes leaves rendIsentos open, so the detail tables nest inside it until the end_tag
  // below.
  element_closes(doc.x, "rendIsentos", doc.top, kRendIsentos);
  for (const DetailTable& t : kExemptTables) detail_table(doc, t);
  doc.x.end_tag("rendIsentos");

  // A scope with no row, so values come from the record plus the two thirteenth-salary values set
  // here.
  Scope s(doc.top, nullptr);
  s.set("@thirteenthJ", doc.J.thirteenth);
  s.set("@thirteenthD", doc.D.thirteenth);
  element_closes(doc.x, "rendTributacaoExclusiva", s, kRendTributacaoExclusiva);
  for (const DetailTable& t : kExclusiveTables) detail_table(doc, t);
  doc.x.end_tag("rendTributacaoExclusiva");

  // impostoPago has no children and is closed at once by element_ends.
  element_ends(doc.x, "impostoPago", doc.top, kImpostoPago);
}

}  // namespace tx::exchange::body
