// pagamentos and doacoes, and the two collections that also come from the
// payments table: the Child and Adolescent funds and the electoral
// donations.
#include "base/xbase.hpp"
#include "base/codepage.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

constexpr Field kPagamentos[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.pagamentos.Pagamento"},
    {"totalContribEmpregadoDomestico", Enc::Money, "@domestic"},
    {"totalContribuicaoFAPI", Enc::Money, "@fapi"},
    {"totalContribuicaoFunpresp", Enc::Money, "@funpresp"},
    {"totalDeducoesInstrucao", Enc::Money, "@education"},
    {"totalDespesasMedicas", Enc::Money, "I13_14"},
    {"totalPensao", Enc::Money, "I13_15"},
    {"totalPensaoCartoral", Enc::Money, "@deed"},
    {"ultimoIndiceGerado", Enc::Whole, "@counter"},
};

// One pagamentos item. The two CPF fields both read @cpf and differ only in their fourth entry,
// @alimentando or @dependente. Payments sets at most one of those to "S" for a row.
constexpr Field kPagamento[] = {
    {"codigo", Enc::Raw, "@codigo"},
    {"cpfAlimentando", Enc::Cpf, "@cpf", "@alimentando", ""},
    {"cpfDependente", Enc::Cpf, "@cpf", "@dependente", ""},
    {"dependenteOuAlimentando", Enc::Text, "@name"},
    {"indice", Enc::Whole, "@indice"},
    {"niBeneficiario", Enc::Raw, "@ni"},
    {"nitEmpregadoDomestico", Enc::Raw, "@nit"},
    {"nomeBeneficiario", Enc::Text, "@beneficiary"},
    {"parcelaNaoDedutivel", Enc::Money, "@nondeductible"},
    {"tipo", Enc::Raw, "@tipo"},
    {"valorPago", Enc::Money, "I6_4"},
};

constexpr Field kDoacoes[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.doacoes.Doacao"},
    {"totalDeducaoIncentivo", Enc::Money, "@incentive"},
    {"ultimoIndiceGerado", Enc::Whole, "@count"},
};

// Donation items carry an empty indice and a fixed nondeductible part of "0,00". The beneficiary
// NI is taken as text straight from I6_2, not through digits_of as in pagamentos.
constexpr Field kDoacao[] = {
    {"codigo", Enc::Whole, "@codigo"},
    {"indice", Enc::Literal, ""},
    {"niBeneficiario", Enc::Text, "I6_2"},
    {"nomeBeneficiario", Enc::Text, "@beneficiary"},
    {"parcelaNaoDedutivel", Enc::Literal, "0,00"},
    {"valorPago", Enc::Money, "I6_4"},
};

// Its totals come from doc.eca_gross and doc.eca_net, which only the first pass of payments fills,
// so child_funds must run after payments.
constexpr Field kEca[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.eca.EstatutoCriancaAdolescente"},
    {"totalDeducaoIncentivoBruto", Enc::Money, "@gross"},
    {"totalDeducaoIncentivoLiquido", Enc::Money, "@net"},
};

// Both cnpjFundo and municipio read @cnpj.
constexpr Field kEcaItem[] = {
    {"cnpjFundo", Enc::Raw, "@cnpj"},
    {"municipio", Enc::Text, "@cnpj"},
    {"nomeMunicipio", Enc::Text, "@city"},
    {"tipoFundo", Enc::Raw, "@kind"},
    {"uf", Enc::Raw, "@uf"},
    {"valor", Enc::Money, "I6_4"},
};

constexpr Field kEleitorais[] = {
    {"tipoItens", Enc::Literal, "serpro.ppgd.irpf.eleicoes.DoacaoEleitoral"},
    {"totalDoacoes", Enc::Money, "@total"},
};

constexpr Field kEleitoral[] = {
    {"cnpj", Enc::Raw, "I6_2"},
    {"nome", Enc::Text, "@beneficiary"},
    {"valor", Enc::Money, "I6_4"},
};

// The written code of codes 91-97.
constexpr long kMappedCodes[] = {60, 61, 62, 66, 70, 76, 99};

// The federal fund of the national and state councils.
constexpr std::string_view kFederalFund = "05.478.625/0002-68";

// The payment code is the whole number in I6_3. A row counts as named when I6_1 is non-blank after
// trimming.
long code_of(const Row& r) { return r.number("I6_3").to_long(); }
bool named(const Row& r) { return !r.trimmed("I6_1").empty(); }

}  // namespace

// Writes pagamentos and doacoes. It also accumulates into doc the ECA totals, the donation total
// and count, and the electoral sum that child_funds and electoral_donations write later. These use
// +=, so a second call on the same doc doubles them.
void payments(Doc& doc) {
  // First pass: the totals and the counter.
  Decimal education, medical, alimony, deed, fapi, funpresp, domestic;
  // Starting at -1 makes the counter the zero-based index of the last counted row: 3 counted rows
  // give 2. With none it stays -1 and is raised to 0 below.
  long counter = -1;
  for (const Row& r : doc.d.of(kPayments)) {
    const long code = code_of(r);
    // Code 98 rows are left to the electoral sum below, which does not require a name.
    if (!named(r) || code == 90 || code == 98) continue;
    ++counter;
    const Decimal v = r.number("I6_4");
    // Medical sums subtract I6_5: a payment of 1000,00 with I6_5 of 200,00 adds 800,00.
    if (code == 1 || code == 2) education += v;
    else if (code >= 8 && code <= 26) medical += v - r.number("I6_5");
    else if (code == 30 || code == 31) alimony += v;
    else if (code == 33 || code == 34) deed += v;
    else if (code == 36 || code == 38) fapi += v;
    else if (code == 37) funpresp += v;
    else if (code == 39) {
      // Net ECA subtracts I6_5 the same way. The count only gates the item loop in child_funds.
      doc.eca_gross += v;
      doc.eca_net += v - r.number("I6_5");
      ++doc.eca_count;
    } else if (code >= 40 && code <= 48) {
      // Only codes 40-48 enter the donation total and count, while the doacoes items below also
      // take 49, 80 and 81.
      doc.incentive += v;
      ++doc.incentive_count;
    } else if (code == 50) domestic += v;
  }
  // Every code 98 row is summed, named or not, matching the unfiltered item loop in
  // electoral_donations.
  for (const Row& r : doc.d.of(kPayments))
    if (code_of(r) == 98) doc.electoral += r.number("I6_4");
  if (counter < 0) counter = 0;
  // The medical and alimony sums stand for I13_14 and I13_15 from here on.
  doc.top.set("I13_14", medical);
  doc.top.set("I13_15", alimony);

  Scope head(doc.top, nullptr);
  head.set("@domestic", domestic);
  head.set("@fapi", fapi);
  head.set("@funpresp", funpresp);
  head.set("@education", education);
  head.set("@deed", deed);
  head.set("@counter", Decimal(counter));
  // The element is left open so the items below nest in it until the end_tag after the loop.
  element_closes(doc.x, "pagamentos", head, kPagamentos);

  // Second pass: the items.
  long indice = 0;
  for (const Row& r : doc.d.of(kPayments)) {
    const long code = code_of(r);
    // ECA and donation codes (39-49, 80, 81) go to their own collections, and 90 and 98 are never
    // items.
    if (!named(r) || code == 90 || code == 98 || (code >= 39 && code <= 49) || code == 80 || code == 81)
      continue;
    // A blank code gives a warning and no item, though the first pass still counted it.
    if (code == 0) {
      doc.warnings.push_back({"ATENÇÃO! Código em branco (0) nos Pagamentos Efetuados!"_cp.str()});
      continue;
    }
    // Codes 91-97 index kMappedCodes from 91: code 93 is written as kMappedCodes[2], 62.
    const long written = code >= 91 && code <= 97 ? kMappedCodes[code - 91] : code;
    const long who = r.number("I6_6").to_long();
    const Person* p = doc.person(who);
    // Whoever I6_6 names: 0 gives 'T', a person with code 98 or 99 gives 'A', and anything else
    // gives 'D', even when doc.person finds nobody.
    const char tipo = who == 0 ? 'T' : p && (p->code == 98 || p->code == 99) ? 'A' : 'D';
    Scope s(doc.top, &r);
    s.set("@codigo", STRZERO(Decimal(written), 2));
    s.set("@cpf", p ? p->cpf : std::string());
    // An 'A' person is flagged as alimentando except on codes 30-34.
    s.set("@alimentando", std::string(tipo == 'A' && !(code >= 30 && code <= 34) ? "S" : ""));
    s.set("@dependente", std::string(tipo == 'D' ? "S" : ""));
    s.set("@name", tipo == 'T' || !p ? std::string() : p->name);
    s.set("@indice", Decimal(++indice));
    // For code 50, the NI comes from I6_7 and I6_2 becomes the NIT. Every other code takes its NI
    // from I6_2 and leaves the NIT empty.
    s.set("@ni", digits_of(r.text(code == 50 ? "I6_7" : "I6_2")));
    s.set("@nit", code == 50 ? digits_of(r.text("I6_2")) : std::string());
    s.set("@beneficiary", SEMPONTO(r.text("I6_1")));
    // I6_5 is carried as the nondeductible part only below code 30 and for 50; otherwise it is
    // zero.
    s.set("@nondeductible", code < 30 || code == 50 ? r.number("I6_5") : Decimal());
    s.set("@tipo", std::string(1, tipo));
    element_ends(doc.x, "item", s, kPagamento);
  }
  doc.x.end_tag("pagamentos");

  Scope don(doc.top, nullptr);
  don.set("@incentive", doc.incentive);
  don.set("@count", Decimal(doc.incentive_count));
  element_closes(doc.x, "doacoes", don, kDoacoes);
  // Donation items are written even for unnamed rows, with code 49 written as 99.
  for (const Row& r : doc.d.of(kPayments)) {
    const long code = code_of(r);
    if (!((code >= 40 && code <= 49) || code == 80 || code == 81)) continue;
    Scope s(doc.top, &r);
    s.set("@codigo", Decimal(code == 49 ? 99 : code));
    s.set("@beneficiary", SEMPONTO(r.text("I6_1")));
    element_ends(doc.x, "item", s, kDoacao);
  }
  doc.x.end_tag("doacoes");
}

// Needs the totals and count left in doc by payments.
void child_funds(Doc& doc) {
  Scope head(doc.top, nullptr);
  head.set("@gross", doc.eca_gross);
  head.set("@net", doc.eca_net);
  element_closes(doc.x, "colecaoEstatutoCriancaAdolescente", head, kEca);
  if (doc.eca_count > 0)
    for (const Row& r : doc.d.of(kPayments)) {
      if (code_of(r) != 39) continue;
      // The fund by its name: "Nacional...", "Estadual..." (the state at
      // characters 12-13), or a municipal one "City - UF".
      const std::string name = trim(r.text("I6_1"));
      const std::string upper = UPPER(name);
      Scope s(doc.top, &r);
      if (upper.rfind("NACIONAL", 0) == 0) {
        s.set("@kind", std::string("N"));
        s.set("@uf", std::string());
        s.set("@city", std::string());
        s.set("@cnpj", std::string(kFederalFund));
      } else if (upper.rfind("ESTADUAL", 0) == 0) {
        s.set("@kind", std::string("E"));
        s.set("@uf", SUBSTR(name, 12, 2));
        s.set("@city", std::string());
        s.set("@cnpj", std::string(kFederalFund));
      } else {
        const std::size_t dash = name.find(" - ");
        s.set("@kind", std::string("M"));
        // Without " - ", the whole name becomes the city and uf stays empty.
        s.set("@uf", dash == std::string::npos ? std::string() : name.substr(dash + 3, 2));
        s.set("@city", dash == std::string::npos ? name : name.substr(0, dash));
        // Only municipal funds take their CNPJ from the row's I6_2.
        s.set("@cnpj", r.text("I6_2"));
      }
      element_ends(doc.x, "item", s, kEcaItem);
    }
  doc.x.end_tag("colecaoEstatutoCriancaAdolescente");
}

// The total is doc.electoral from payments, so this must run after it.
void electoral_donations(Doc& doc) {
  Scope head(doc.top, nullptr);
  head.set("@total", doc.electoral);
  element_closes(doc.x, "doacoesEleitorais", head, kEleitorais);
  for (const Row& r : doc.d.of(kPayments)) {
    if (code_of(r) != 98) continue;
    Scope s(doc.top, &r);
    s.set("@beneficiary", SEMPONTO(r.text("I6_1")));
    element_ends(doc.x, "item", s, kEleitoral);
  }
  doc.x.end_tag("doacoesEleitorais");
}

}  // namespace tx::exchange::body
