// The worked declarations: the exported file of each, byte for byte against
// an expected file written by hand from the format (tests/exchange/expected,
// one tag a line: the file itself has no line break after its first line,
// so the expected file's later line breaks are left out when compared), and
// every file accepted by xmllint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "exchange/declaration_file.hpp"
#include "export_fixture.hpp"
#include "worked_data.hpp"
#include "xml_check.hpp"

namespace tx::exchange {
namespace {

using namespace testing;

const ExportReferences& refs() {
  static const ExportReferences r = [] {
    ExportReferences x;
    x.countries = {{"105", "Brasil"}, {"249", "Estados Unidos"}};
    x.municipalities = {{"SAO SEBASTIAO" "SP", "7139"}, {"CAMPINAS" "SP", "6291"}};
    return x;
  }();
  return r;
}

// The employee: one company, savings, a medical payment, a refund.
ExportData employee() {
  ExportData d = blank_declaration("11144477735", Date::ymd(2014, 4, 15));
  d.refs = &refs();
  set(d.rec, {{"NOMECONTR", "JOSÉ DA CONCEIÇÃO"}, {"TIPOEND", "Rua"}, {"ENDERECO", "DAS FLORES"},
              {"NUMERO", "123"}, {"COMPLEM", "APTO 4"}, {"BAIRRO", "JARDIM SÃO JOÃO DA BOA"}, {"CEP", "01234567"},
              {"CODMUNI", "7107"}, {"MUNICIPIO", "SÃO PAULO"}, {"UF", "SP"}, {"DDDTEL", "11"},
              {"TELEFO", "55551234"}, {"NASCIMENTO", "10/05/1970"}, {"TITULO", "123456789012"}, {"CDPRO", "215"},
              {"CODAT", "11"}, {"USAPADRAO", "N"}, {"RETIFICA", "N"}, {"NOVOEND", "N"}, {"I9_6", "N"},
              {"BANCO", "001"}, {"AGENCIA", "012345"}, {"CONTACO", "0001234567   8"}, {"DEBITAUT", "N"},
              {"SALDO", "1500"}, {"I3_08", "120.50"}, {"I13_01", "50000"}, {"I13_08", "50000"},
              {"I13_09", "5000"}, {"I13_14", "700"}, {"I13_19", "5700"}, {"I13_20", "44300"},
              {"I13_21", "3000"}, {"I13_23", "3000"}, {"I13_27", "3500"}, {"I13_35", "3500"},
              {"I13_38", "500"}, {"I13_44", "120.50"}, {"I13_45", "4000"}});
  d.rows[kIncome] = {row(2, {{"I1_1", "J"}, {"I1_2", "ACME INDÚSTRIA & COMÉRCIO LTDA"},
                             {"I1_3", "12.345.678/0001-95"}, {"I1_4", "50000"}, {"I1_5", "3500"},
                             {"I1_6", "5000"}, {"I1_7", "4000"}, {"I1_11", "S"}})};
  d.rows[kSavings] = {row(14, {{"DESCRICAO", "Poupança & Cia"}, {"POUPANCA", "120.50"}})};
  d.rows[kPayments] = {row(6, {{"I6_1", "Dr. João (Clínica)"}, {"I6_2", "123.456.789-09"}, {"I6_3", "10"},
                               {"I6_4", "1000"}, {"I6_5", "300"}})};
  return d;
}

std::string expected(const std::string& name) {
  std::string text = slurp(fs::path(TX_SOURCE_DIR) / "tests/exchange/expected" / (name + ".xml"));
  const std::size_t first = text.find('\n');
  std::string out = text.substr(0, first) + "\r\n";
  for (std::size_t i = first + 1; i < text.size(); ++i)
    if (text[i] != '\n') out += text[i];
  return out;
}

void check(const std::string& name, const ExportData& d) {
  DeclarationFile f = declaration_file(d);
  std::string why;
  EXPECT_TRUE(xmllint_accepts(f.xml, &why)) << why;
  if (const char* dump = std::getenv("TX_EXPORT_DUMP")) spit(fs::path(dump) / (name + ".xml"), f.xml);
  const std::string want = expected(name);
  if (f.xml == want) return;
  std::size_t at = 0;
  while (at < want.size() && at < f.xml.size() && want[at] == f.xml[at]) ++at;
  ADD_FAILURE() << name << ": differs at byte " << at << "\n  expected: ..."
                << want.substr(at < 120 ? 0 : at - 120, 240) << "\n  written:  ..."
                << f.xml.substr(at < 120 ? 0 : at - 120, 240);
}

TEST(WorkedDeclarations, Employee) { check("employee", employee()); }

}  // namespace
}  // namespace tx::exchange
