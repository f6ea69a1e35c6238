// contribuinte, conjuge, rendPJ and rendPJComExigibilidade.
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// "Abroad" is the register's EXTERIOR "S".
constexpr Field kContribuinte[] = {
    {"anoObito", Enc::Whole, "ANOOBITO", "DECFINAL", ""},
    {"bairro", Enc::Text, "BAIRRO", "!EXTERIOR", "", 19},
    {"bairroExt", Enc::Text, "BAIRRO", "EXTERIOR", "", 19},
    {"cep", Enc::Raw, "CEP", "!EXTERIOR", ""},
    {"cepExt", Enc::Raw, "CEP", "EXTERIOR", ""},
    {"cidade", Enc::Text, "MUNICIPIO"},
    {"codigoExterior", Enc::Raw, "CODEMB", "EXTERIOR", ""},
    {"complemento", Enc::Text, "COMPLEM", "!EXTERIOR", ""},
    {"complementoExt", Enc::Text, "COMPLEM", "EXTERIOR", ""},
    {"cpfMeeiro", Enc::Cpf, "CPFCONJU", "DECFINAL", ""},
    {"cpfProcurador", Enc::Raw, "PROCBRASIL", "EXTERIOR", ""},
    {"dataNascimento", Enc::Date, "NASCIMENTO"},
    {"ddd", Enc::Raw, "DDDTEL", "!EXTERIOR", ""},
    {"ddi", Enc::Raw, "DDDTEL", "EXTERIOR", ""},
    {"deficiente", Enc::Raw, "@deficiente"},
    {"exterior", Enc::Raw, "@exterior"},
    {"logradouro", Enc::Text, "ENDERECO", "!EXTERIOR", ""},
    {"logradouroExt", Enc::Text, "ENDERECO", "EXTERIOR", ""},
    {"municipio", Enc::Raw, "CODMUNI", "!EXTERIOR", ""},
    {"naturezaOcupacao", Enc::Text, "CODAT"},
    {"nomePais", Enc::Raw, "CODPAIS", "EXTERIOR", ""},
    {"numero", Enc::Text, "NUMERO", "!EXTERIOR", ""},
    {"numeroExt", Enc::Text, "NUMERO", "EXTERIOR", ""},
    {"ocupacaoPrincipal", Enc::Text, "CDPRO"},
    {"pais", Enc::Raw, "CODPAIS", "EXTERIOR", "105"},
    {"telefone", Enc::Raw, "TELEFO", "!EXTERIOR", ""},
    {"telefoneExt", Enc::Raw, "TELEFO", "EXTERIOR", ""},
    {"tipoLogradouro", Enc::Text, "@tipoend", "!EXTERIOR", ""},
    {"tituloEleitor", Enc::Raw, "TITULO"},
    {"uf", Enc::Raw, "UF", "!EXTERIOR", ""},
};

// For a final estate declaration every value is empty or zero.
constexpr Field kConjuge[] = {
    {"baseCalculoImposto", Enc::Money, "I13_1C", "!DECFINAL", "0,00"},
    {"carneComImpComplementar", Enc::Literal, "0,00"},
    {"cpfConjuge", Enc::Raw, "CPFCONJU", "!DECFINAL", ""},
    {"decEntregou", Enc::Raw, "I9_6", "!DECFINAL", ""},
    {"impRetidoFonte", Enc::Money, "I13_4C", "!DECFINAL", "0,00"},
    {"rendIsentoNaoTributaveis", Enc::Money, "I13_2C", "!DECFINAL", "0,00"},
    {"rendPJExigibilidadeSuspensa", Enc::Money, "I13_5C", "!DECFINAL", "0,00"},
    {"rendSujeitosTribExcl", Enc::Money, "I13_3C", "!DECFINAL", "0,00"},
    {"resultado", Enc::Money, "@resultado", "!DECFINAL", "0,00"},
};

// The single total covers both the titular's and the dependants' company income gathered before
// the body.
constexpr Field kRendPJ[] = {{"totalRendRecebPessoaJuridica", Enc::Money, "@total"}};

// Collection attributes come from one side's sums and largest payer, gathered before the body.
// `tipoItens` is the class name the caller passes.
constexpr Field kPjCollection[] = {
    {"niMaiorFontePagadora", Enc::Raw, "@payer"},
    {"tipoItens", Enc::Raw, "@tipoItens"},
    {"totaisContribuicaoPrevOficial", Enc::Money, "@social"},
    {"totaisDecimoTerceiro", Enc::Money, "@thirteenth"},
    {"totaisImpostoRetidoFonte", Enc::Money, "@tax"},
    {"totaisRendRecebidoPJ", Enc::Money, "@income"},
};

// Item attributes are read from the income row itself. The titular's items carry
// `dataComunicacaoSaida`, and the dependants' carry `cpfDependente` in its place.
constexpr Field kPjTitularItem[] = {
    {"NIFontePagadora", Enc::Raw, "I1_3"},
    {"contribuicaoPrevOficial", Enc::Money, "I1_6"},
    {"dataComunicacaoSaida", Enc::Date, "DT_LC"},
    {"decimoTerceiro", Enc::Money, "I1_7"},
    {"impostoRetidoFonte", Enc::Money, "I1_5"},
    {"nomeFontePagadora", Enc::Text, "I1_2"},
    {"rendRecebidoPJ", Enc::Money, "I1_4"},
};

constexpr Field kPjDependenteItem[] = {
    {"NIFontePagadora", Enc::Raw, "I1_3"},
    {"contribuicaoPrevOficial", Enc::Money, "I1_6"},
    {"cpfDependente", Enc::Cpf, "I1_8"},
    {"decimoTerceiro", Enc::Money, "I1_7"},
    {"impostoRetidoFonte", Enc::Money, "I1_5"},
    {"nomeFontePagadora", Enc::Text, "I1_2"},
    {"rendRecebidoPJ", Enc::Money, "I1_4"},
};

// Unlike the company collections, these totals are summed in `exig_collection` itself rather than
// taken from the gathered sums.
constexpr Field kExigCollection[] = {
    {"tipoItens", Enc::Raw, "@tipoItens"},
    {"totaisDepositoJudicial", Enc::Money, "@deposits"},
    {"totaisRendPJExigSuspensa", Enc::Money, "@suspended"},
};

constexpr Field kExigTitularItem[] = {
    {"NIFontePagadora", Enc::Raw, "I1_3"},
    {"depositoJudicial", Enc::Money, "I1_20"},
    {"nomeFontePagadora", Enc::Text, "I1_2"},
    {"rendExigSuspensa", Enc::Money, "I1_19"},
};

constexpr Field kExigDependenteItem[] = {
    {"NIFontePagadora", Enc::Raw, "I1_3"},
    {"cpfDependente", Enc::Cpf, "I1_8"},
    {"depositoJudicial", Enc::Money, "I1_20"},
    {"nomeFontePagadora", Enc::Text, "I1_2"},
    {"rendExigSuspensa", Enc::Money, "I1_19"},
};

// "J" marks the titular's rows and "D" the dependants'. Surrounding spaces in the stored type are
// ignored.
bool of_type(const Row& r, std::string_view type) { return r.trimmed("I1_1") == type; }

// Writes the open collection element with its totals, then one self-closing item per row of the
// given type, then the end tag. An item needs a payer name or number and at least one non-zero
// amount among I1_4 to I1_7.
void pj_collection(Doc& doc, std::string_view element, std::string_view type, const PjSide& side,
                   std::string_view tipo, std::span<const Field> item) {
  Scope s(doc.top, nullptr);
  s.set("@payer", side.payer);
  s.set("@tipoItens", std::string(tipo));
  s.set("@social", side.social);
  s.set("@thirteenth", side.thirteenth);
  s.set("@tax", side.tax);
  s.set("@income", side.income);
  element_closes(doc.x, element, s, kPjCollection);
  for (const Row& r : doc.d.of(kIncome)) {
    if (!of_type(r, type)) continue;
    if (r.trimmed("I1_2").empty() && r.trimmed("I1_3").empty()) continue;
    // Only the four company-income amounts are tested; the suspended amounts I1_19 and I1_20
    // belong to the other collection.
    if (r.number("I1_4").is_zero() && r.number("I1_5").is_zero() && r.number("I1_6").is_zero() &&
        r.number("I1_7").is_zero())
      continue;
    element_ends(doc.x, "item", Scope(doc.top, &r), item);
  }
  doc.x.end_tag(element);
}

void exig_collection(Doc& doc, std::string_view element, std::string_view type, std::string_view tipo,
                     std::span<const Field> item) {
  // Both sums start at zero and cover every row of the type, whether or not it gets an item.
  Decimal deposits, suspended;
  for (const Row& r : doc.d.of(kIncome))
    if (of_type(r, type)) {
      deposits += r.number("I1_20");
      suspended += r.number("I1_19");
    }
  if (type == "D") doc.D.deposits = deposits;
  Scope s(doc.top, nullptr);
  s.set("@tipoItens", std::string(tipo));
  s.set("@deposits", deposits);
  s.set("@suspended", suspended);
  element_closes(doc.x, element, s, kExigCollection);
  // With both totals zero or less, the collection has only its start and end tags. Otherwise each
  // row with a positive suspended income or deposit gets an item.
  if (deposits > Decimal() || suspended > Decimal())
    for (const Row& r : doc.d.of(kIncome))
      if (of_type(r, type) && (r.number("I1_19") > Decimal() || r.number("I1_20") > Decimal()))
        element_ends(doc.x, "item", Scope(doc.top, &r), item);
  doc.x.end_tag(element);
}

}  // namespace

// Writes four sections in order: `contribuinte`, `conjuge`, `rendPJ` with its two collections, and
// `rendPJComExigibilidade` with its two. It relies on the sums gathered before the body and leaves
// the dependants' deposits on `doc.D` for the summary.
void taxpayer_and_income(Doc& doc) {
  const entry::DeclarationRecord& rec = doc.d.rec;
  {
    Scope s(doc.top, nullptr);
    // An empty handicap flag is written "N" (the open declaration keeps its own).
    std::string deficiente = trim(rec.text("E_INVALIDO"));
    s.set("@deficiente", deficiente.empty() ? std::string("N") : deficiente);
    // The `exterior` attribute comes from EBRASIL "N", while the paired address attributes switch
    // on the EXTERIOR flag.
    s.set("@exterior", std::string(trim(rec.text("EBRASIL")) == "N" ? "1" : "0"));
    s.set("@tipoend", UPPER(rec.text("TIPOEND")));
    element_ends(doc.x, "contribuinte", s, kContribuinte);
  }
  {
    Scope s(doc.top, nullptr);
    Decimal result;
    // The result stays zero unless CPFCONJU parses to a positive number. For example, 1C 1,000, 2C
    // 200, 3C 0, 5C 0 and 4C 50 give 1,150.
    if (Decimal::val(trim(rec.text("CPFCONJU"))) > Decimal())
      result = rec.number("I13_1C") + rec.number("I13_2C") + rec.number("I13_3C") + rec.number("I13_5C") -
               rec.number("I13_4C");
    s.set("@resultado", result);
    element_ends(doc.x, "conjuge", s, kConjuge);
  }
  {
    Scope s(doc.top, nullptr);
    s.set("@total", doc.J.income + doc.D.income);
    element_closes(doc.x, "rendPJ", s, kRendPJ);
    // Both collections are nested in `rendPJ`, which `element_closes` left open until the end tag
    // below.
    pj_collection(doc, "colecaoRendPJTitular", "J", doc.J, "serpro.ppgd.irpf.rendpj.RendPJTitular",
                  kPjTitularItem);
    pj_collection(doc, "colecaoRendPJDependente", "D", doc.D, "serpro.ppgd.irpf.rendpj.RendPJDependente",
                  kPjDependenteItem);
    doc.x.end_tag("rendPJ");
  }
  // `rendPJComExigibilidade` carries no attributes; its two collections follow and the end tag
  // closes it.
  doc.x.open("rendPJComExigibilidade").close();
  exig_collection(doc, "colecaoRendPJComExigibilidadeTitular", "J",
                  "serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeTitular", kExigTitularItem);
  exig_collection(doc, "colecaoRendPJComExigibilidadeDependente", "D",
                  "serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeDependente",
                  kExigDependenteItem);
  doc.x.end_tag("rendPJComExigibilidade");
}

}  // namespace tx::exchange::body
