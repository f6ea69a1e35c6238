// resumo (with the tax calculation), colecaoEstatutoCriancaAdolescente,
// comparativo, doacoesEleitorais and saida.
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// Attributes of `outrasInformacoes`, in name order. '@' sources are the values `summary` sets on
// its scope, and Literal entries write their text unchanged. The three GCAP tax attributes all
// read I13_46, and both variable-income ones read I13_47.
constexpr Field kOutrasInformacoes[] = {
    {"bensDireitosExercicioAnterior", Enc::Money, "I13_39"},
    {"bensDireitosExercicioAtual", Enc::Money, "I13_40"},
    {"depositosJudiciais", Enc::Money, "@deposits"},
    {"dividasOnusReaisExercicioAnterior", Enc::Money, "I13_41"},
    {"dividasOnusReaisExercicioAtual", Enc::Money, "I13_42"},
    {"impostoDevidoGCAP", Enc::Money, "I13_46"},
    {"impostoDevidoGCME", Enc::Literal, "0,00"},
    {"impostoDevidoRendaVariavel", Enc::Money, "I13_47"},
    {"impostoDiferidoGCAP", Enc::Money, "I13_46"},
    {"impostoPagoGCAP", Enc::Money, "I13_46"},
    {"impostoPagoME", Enc::Literal, "0,00"},
    {"impostoPagoSobreRendaVariavel", Enc::Money, "I13_47"},
    {"informacoesConjuge", Enc::Money, "I13_43"},
    {"rendIsentosNaoTributaveis", Enc::Money, "I13_44"},
    {"rendIsentosTributacaoExclusiva", Enc::Money, "I13_45"},
    {"rendIsentosTributaveisExigibilidadeSuspensa", Enc::Money, "I13_44"},
    {"totalDoacoesCampanhasEleitorais", Enc::Money, "@electoral"},
    {"totalImpostoRetidoNaFonte", Enc::Money, "I13_27+I13_28"},
};

// Attributes of `calculoImposto`, which stays open so `summary` can place the identification
// inside it. The bank attributes come from the '@' values `bank_data` sets, and `numQuotas` is
// written as a count. `impostoDevidoI` and `impostoDevidoII` share one source.
constexpr Field kCalculoImposto[] = {
    {"agencia", Enc::Raw, "@agencia"},
    {"banco", Enc::Raw, "@banco"},
    {"baseCalculo", Enc::Money, "I13_20"},
    {"carneLeaoDependentes", Enc::Money, "I13_30"},
    {"carneLeaoTitular", Enc::Money, "I13_29"},
    {"contaCredito", Enc::Raw, "@conta"},
    {"debitoAutomatico", Enc::Raw, "@debito"},
    {"deducaoIncentivo", Enc::Money, "I13_22"},
    {"descontoSimplificado", Enc::Money, "@desconto"},
    {"dvAgencia", Enc::Raw, "@dvAgencia"},
    {"dvContaCredito", Enc::Raw, "@dvConta"},
    {"imposto", Enc::Money, "I13_21"},
    {"impostoComplementar", Enc::Money, "I13_31"},
    {"impostoDevido", Enc::Money, "I13_23"},
    {"impostoDevidoI", Enc::Money, "I13_23-I13_24"},
    {"impostoDevidoII", Enc::Money, "I13_23-I13_24"},
    {"impostoDevidoRRA", Enc::Money, "I13_25"},
    {"impostoEspecie", Enc::Literal, "0,00"},
    {"impostoPagoExterior", Enc::Money, "I13_32"},
    {"impostoRestituir", Enc::Money, "I13_38"},
    {"impostoRetidoFonteDependentes", Enc::Money, "I13_28"},
    {"impostoRetidoFonteLei11033", Enc::Money, "I13_33"},
    {"impostoRetidoFonteTitular", Enc::Money, "I13_27"},
    {"impostoRetidoRRA", Enc::Money, "I13_34"},
    {"indicadorPrimeiraQuota", Enc::Raw, "@primeira"},
    {"numQuotas", Enc::Count, "QTD_QUOTA"},
    {"rendAcmDependentes", Enc::Money, "I13_06"},
    {"rendAcmTitular", Enc::Money, "I13_05"},
    {"rendPFEXTRecebidoDependentes", Enc::Money, "I13_04+I13_50"},
    {"rendPFEXTRecebidoTitular", Enc::Money, "I13_03+I13_49"},
    {"rendPJRecebidoDependentes", Enc::Money, "I13_02"},
    {"rendPJRecebidoTitular", Enc::Money, "I13_01"},
    {"rendTributavelAR", Enc::Money, "I13_07"},
    {"saldoImpostoPagar", Enc::Money, "I13_36"},
    {"totalContribEmpregadoDomestico", Enc::Money, "I13_24"},
    {"totalImpostoPago", Enc::Money, "I13_35"},
    {"totalResultadosTributaveis", Enc::Money, "I13_08"},
    {"valorQuota", Enc::Money, "I13_37"},
};

// Attributes of `rendimentosTributaveisDeducoes`. Its income entries read the same sources that
// `kCalculoImposto` writes under other names, so the two elements always agree.
constexpr Field kRendimentosTributaveisDeducoes[] = {
    {"dependentes", Enc::Money, "I13_12"},
    {"despesasInstrucao", Enc::Money, "I13_13"},
    {"despesasMedicas", Enc::Money, "I13_14"},
    {"livroCaixa", Enc::Money, "I13_18"},
    {"pensaoAlimenticia", Enc::Money, "I13_15"},
    {"pensaoAlimenticiaRRA", Enc::Money, "I13_17"},
    {"pensaoCartoral", Enc::Money, "I13_16"},
    {"previdenciaFAPI", Enc::Money, "I13_11"},
    {"previdenciaOficial", Enc::Money, "I13_09"},
    {"previdenciaOficialRRA", Enc::Money, "I13_10"},
    {"rendRecebidoAcmDependentes", Enc::Money, "I13_06"},
    {"rendRecebidoAcmTitular", Enc::Money, "I13_05"},
    {"rendRecebidoPFEXTDependentes", Enc::Money, "I13_04+I13_50"},
    {"rendRecebidoPFEXTTitular", Enc::Money, "I13_03+I13_49"},
    {"rendRecebidoPJDependentes", Enc::Money, "I13_02"},
    {"rendRecebidoPJTitular", Enc::Money, "I13_01"},
    {"rendTributavelAR", Enc::Money, "I13_07"},
    {"totalDeducoes", Enc::Money, "I13_19"},
    {"totalRendimentos", Enc::Money, "I13_08"},
};

// The simplified base is the taxable total less the discount `summary` computes. The simplified
// refund and balance both read I13_31, and both totals read I13_08.
constexpr Field kComparativo[] = {
    {"baseCalcCompleta", Enc::Money, "I13_20"},
    {"baseCalcSimplificada", Enc::Money, "I13_08-@desconto"},
    {"impRestituirCompleta", Enc::Money, "I13_38"},
    {"impRestituirSimplificada", Enc::Money, "I13_31"},
    {"saldoPagarCompleta", Enc::Money, "I13_36"},
    {"saldoPagarSimplificada", Enc::Money, "I13_31"},
    {"totalRendTribCompleta", Enc::Money, "I13_08"},
    {"totalRendTribSimplificada", Enc::Money, "I13_08"},
};

// Read straight from the record scope, since none of these sources is a '@' value.
constexpr Field kSaida[] = {
    {"cpfProcurador", Enc::Raw, "CPFINVENT"},
    {"dtCondicaoNaoResidente", Enc::Date, "DATASAIDA"},
    {"dtCondicaoResidente", Enc::Date, "DATADECIS"},
    {"endProcurador", Enc::Text, "ENDINVENT", "", "", 70},
    {"nomeProcurador", Enc::Text, "NOMINVENT"},
};

// The simplified discount: 20 % of the taxable total, at most 15,197.02.
Decimal simplified_discount(const Scope& s) {
  // For example, a taxable total of 50,000.00 gives 10,000.00, while 100,000.00 gives 20,000.00,
  // which the cap lowers.
  return min(s.number("I13_08") * Decimal::val("0.2"), Decimal::val("15197.02"));
}

// The bank data of the refund or the automatic debit.
void bank_data(const Doc& doc, Scope& s) {
  const entry::DeclarationRecord& rec = doc.d.rec;
  // Only an exact "S" after trimming authorises the debit; anything else, blank included, is "N".
  const bool debit = trim(rec.text("DEBITAUT")) == "S";
  const bool quotas = rec.number("QTD_QUOTA") > Decimal();
  std::string agency = trim(LEFT(rec.text("AGENCIA"), 5));
  // A five-digit agency with a leading zero loses it, so "01234" becomes "1234". "12345", a
  // four-character "0123" and a code with non-digits stay as they are.
  if (agency.size() == 5 && agency[0] == '0' && digits_of(agency) == agency) agency = agency.substr(1);
  std::string account = rec.text("CONTACO");
  s.set("@agencia", agency);
  s.set("@banco", rec.text("BANCO"));
  // The agency's check character is the one after the five `LEFT` keeps, and the account's two
  // check characters follow its first 13.
  s.set("@dvAgencia", SUBSTR(rec.text("AGENCIA"), 6, 1));
  s.set("@conta", trim(SEMPONTO(LEFT(account, 13))));
  s.set("@dvConta", SUBSTR(account, 14, 2));
  // Paying in quotas without the debit blanks every bank value. A refund, or quotas with the
  // debit, keeps them.
  if (!debit && quotas)
    for (const char* k : {"@agencia", "@banco", "@dvAgencia", "@conta", "@dvConta"}) s.set(k, std::string());
  s.set("@debito", std::string(debit ? "autorizado" : "N"));
  // "1" only with the debit, with quotas and before a fixed cut-off date; in every other case "0".
  s.set("@primeira",
        std::string(debit && quotas && doc.d.today < Date::ymd(2014, 4, 1) ? "1" : "0"));
}

}  // namespace

void summary(Doc& doc) {
  // A scope on the record with no row, carrying the '@' values the summary tables refer to.
  Scope s(doc.top, nullptr);
  // `exig_collection` stores this value while `taxpayer_and_income` runs, so `summary` must come
  // after it.
  s.set("@deposits", doc.D.deposits);
  s.set("@electoral", doc.electoral);
  s.set("@desconto", simplified_discount(doc.top));
  bank_data(doc, s);

  // `resumo` gets no attributes; its start tag is written and the element is left open for the
  // three children below.
  doc.x.open("resumo").close();
  element_ends(doc.x, "outrasInformacoes", s, kOutrasInformacoes);
  element_closes(doc.x, "calculoImposto", s, kCalculoImposto);
  // Placed inside the still-open `calculoImposto`, which is closed right after. Its result code
  // comes from the record's refund and balance totals.
  IDENTIF(doc.x, "identificadorDec", doc.top, doc.moment());
  doc.x.end_tag("calculoImposto");
  element_ends(doc.x, "rendimentosTributaveisDeducoes", s, kRendimentosTributaveisDeducoes);
  doc.x.raw(" ");
  IDENTIF(doc.x, "identificadorDeclaracao", doc.top, doc.moment());
  doc.x.end_tag("resumo");

  // From here on the elements are siblings of `resumo`, written after it closes.
  child_funds(doc);
  element_ends(doc.x, "comparativo", s, kComparativo);
  electoral_donations(doc);
  element_ends(doc.x, "saida", doc.top, kSaida);
}

}  // namespace tx::exchange::body
