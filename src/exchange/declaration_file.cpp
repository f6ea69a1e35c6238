/*
 * Builds the XML text of one declaration in a fixed order: the prolog, the `classe` start tag,
 * each body section, a copy of the identification and the closing tag. `gather` runs first because
 * the income sections read the `doc.J` and `doc.D` sums and the people list it fills. `IDENTIF` is
 * shared by the summary section, the end of the file and `identification`, so all three produce
 * the same attributes from the same record. Warnings raised by the sections are collected on the
 * `Doc` and moved into the result.
 */
#include "exchange/declaration_file.hpp"

#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange {

namespace body {

const char* const kMonths[12] = {"janeiro", "fevereiro", "marco",    "abril",   "maio",     "junho",
                                 "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// Pads only below ten, so month 3 with prefix "rend" and suffix "X" gives "rend03X" and month 11
// gives "rend11X". The range is not checked.
std::string month_field(std::string_view prefix, int month, std::string_view suffix) {
  std::string s(prefix);
  if (month < 10) s += '0';
  s += std::to_string(month);
  s += suffix;
  return s;
}

std::string Doc::moment() const { return moment_text(d.today, d.time); }

// Linear search over the list `gather` builds. It returns the first person with that number, or
// null when there is none.
const Person* Doc::person(long nro) const {
  for (const Person& p : people)
    if (p.nro == nro) return &p;
  return nullptr;
}

namespace {

// Attributes of every identification element, in name order. The three '@' sources are set by
// `IDENTIF` just before writing.
constexpr Field kIdentif[] = {
    {"cpf", Enc::Cpf, "CPF"},
    {"dataUltimoAcesso", Enc::Raw, "@moment"},
    {"declaracaoRetificadora", Enc::Flag10, "RETIFICA"},
    {"enderecoDiferente", Enc::Flag10, "NOVOEND"},
    {"exercicio", Enc::Literal, "2014"},
    {"nome", Enc::Text, "NOMECONTR"},
    {"numReciboDecRetif", Enc::Raw, "NRORECIBO"},
    {"numeroReciboDecAnterior", Enc::Raw, "RECIBOANT"},
    {"resultadoDeclaracao", Enc::Raw, "@resultado"},
    {"tipoDeclaracao", Enc::Flag10, "USAPADRAO"},
    {"tipoDeclaracaoAES", Enc::Raw, "@aes"},
    {"transmitida", Enc::Literal, "0"},
    {"versaoBeta", Enc::Literal, "S"},
};

}  // namespace

// The result code depends only on whether the two totals are zero. With no refund (I13_38) and
// nothing due (I13_36) it is "SSI". When something is due but there is no refund it is "IAP". A
// non-zero refund gives "IAR" whatever the balance due. DECFINAL is checked before DECSAIDA, so a
// record with both flags gets "E".
void IDENTIF(XmlOut& x, std::string_view element, const Scope& parent, const std::string& moment) {
  Scope s(parent, nullptr);
  s.set("@moment", moment);
  const bool refund = !parent.number("I13_38").is_zero();
  const bool due = !parent.number("I13_36").is_zero();
  s.set("@resultado", std::string(!refund && !due ? "SSI" : !refund ? "IAP" : "IAR"));
  s.set("@aes", std::string(parent.flag("DECFINAL") ? "E" : parent.flag("DECSAIDA") ? "S" : "A"));
  element_ends(x, element, s, kIdentif);
}

namespace {

// GERAR steps 3 and 4: the persons and the company income.
void gather(Doc& doc) {
  // Codes below 97 count as dependants. Every code except 100 becomes a person, so codes 97 to 99
  // are listed without being counted.
  for (const Row& r : doc.d.of(kDependants)) {
    const long code = r.number("CODIDEPEN").to_long();
    if (code < 97) ++doc.dependants;
    if (code != 100)
      doc.people.push_back({r.number("NRODEPEN").to_long(), r.text("NOMEDEPEN"), code, r.trimmed("CPFDEPEN")});
  }
  // Index 0 tracks the titular's largest single income and index 1 the dependants'. Both start at
  // zero, so a payer is recorded only for a positive income, and the strict comparison keeps the
  // first of equal amounts.
  Decimal largest[2];
  for (const Row& r : doc.d.of(kIncome)) {
    const std::string type = r.trimmed("I1_1");
    // Rows of any other type add nothing to the sums.
    if (type != "J" && type != "D") continue;
    PjSide& side = type == "J" ? doc.J : doc.D;
    Decimal& top = largest[type == "J" ? 0 : 1];
    const Decimal income = r.number("I1_4");
    side.income += income;
    side.tax += r.number("I1_5");
    side.social += r.number("I1_6");
    side.thirteenth += r.number("I1_7");
    if (income > top) {
      top = income;
      side.payer = r.text("I1_3");
    }
  }
}

}  // namespace

}  // namespace body

std::string moment_text(Date today, const std::string& time) { return DTOC(today) + " " + time; }

DeclarationFile declaration_file(const ExportData& data) {
  DeclarationFile f;
  f.xml.reserve(64 * 1024);
  f.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // The writer appends to `f.xml` after the prolog, so everything the sections write lands in the
  // returned text.
  body::Doc doc(data, f.xml);
  // Must precede the sections: `taxpayer_and_income` writes the `doc.J` and `doc.D` totals and
  // payers gathered here.
  body::gather(doc);
  doc.x.open("classe")
      .attr("xmlns", kNamespace)
      .attr("classeJava", "serpro.ppgd.irpf.DeclaracaoIRPF")
      .attr("dataHoraSalvamento", doc.moment())
      .close();
  body::taxpayer_and_income(doc);
  body::monthly_income(doc);
  body::exempt_and_exclusive(doc);
  body::people(doc);
  body::payments(doc);
  body::assets(doc);
  // Runs after `taxpayer_and_income`, whose suspended-income collections store the
  // `doc.D.deposits` value that the summary writes.
  body::summary(doc);
  body::variable_income(doc);
  body::rural(doc);
  body::gains(doc);
  body::IDENTIF(doc.x, "copiaIdentificador", doc.top, doc.moment());
  doc.x.end_tag("classe");
  f.warnings = std::move(doc.warnings);
  return f;
}

std::string identification(std::string_view element, const entry::DeclarationRecord& rec,
                           const std::string& moment) {
  std::string out;
  XmlOut x(out);
  // Writes into a local buffer over the record alone, with no export data, for use outside a full
  // file.
  body::IDENTIF(x, element, Scope(rec), moment);
  return out;
}

}  // namespace tx::exchange
