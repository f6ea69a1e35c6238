// A new office keys a new taxpayer's identification in the real program:
// the street type, the municipality, the bank, the nature and the
// occupation picked from the lists its first start delivered.
#include "base/xbase.hpp"
#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

TEST_F(StartupTest, NewTaxpayerIdentificationKeyedFromTheDeliveredLists) {
  no_update_check();
  // Between a box or a list and the next key, a tick (a box drops the keys
  // typed ahead of it).
  const std::string keys =
      // The bar with no menu pulled down: Enter pulls "Identif." down,
      // Enter opens the identification.
      answer("{Alt-I}") + "52998224725{Enter}{Tick*2}S{Tick*3}{Enter}{Tick}{Enter}{Tick*3}" +
      "{Enter}MARIA DE SOUZA{Enter}22081965{Enter}N{Enter}{Enter}" +
      // A bank that is not there: the box, then the list of banks by name.
      "0{Enter}{Tick*2}{Enter}{Tick}{Ctrl-PgUp}{Enter}{Tick*2}" + "{Enter*5}" +
      // The street type's list, opened at what was typed, then the
      // municipalities of the state (ten rows a page inside the frame).
      "Aveni{Enter}{Tick}{Enter}{Tick*2}" +
      "PAULISTA{Enter}{Enter}1000{Enter}AP 12{Enter}BELA VISTA{Enter}01310100SP{Enter}" +
      "{Tick}S{PgDn*6}{Down*2}{Enter}{Tick*2}" + "11{Enter}32851000{Enter}{Enter}" +
      // The nature's list and the occupation's, jumped to by a typed digit.
      "7{Enter}{Tick}{Enter}{Tick*2}" + "2{Enter}{Tick}2{Down}{Enter}{Tick*2}" + "{Alt-T}{Tick*3}";
  Result r = run(keys);
  std::string first_bank;
  std::map<std::string, std::string> got;
  with_tables("00", [&](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(55));
    t.area(55).set_order(2);
    t.area(55).go_top();
    first_bank = t.area(55).trimmed("NUMBAN");
    ASSERT_TRUE(t.ABERTURA(9));
    auto& wa = t.area(9);
    ASSERT_TRUE(wa.seek("52998224725")) << r.where;
    for (const char* f : {"NOMECONTR", "BANCO", "TIPOEND", "MUNICIPIO", "CODMUNI", "UF", "CODAT", "DESCRAT", "CDPRO",
                          "OCUPACAO"})
      got[f] = to_utf8(wa.trimmed(f));
  });
  EXPECT_EQ(got["NOMECONTR"], "MARIA DE SOUZA") << r.where;
  EXPECT_EQ(got["BANCO"], first_bank) << r.where;
  EXPECT_EQ(got["TIPOEND"], "Avenida") << r.where;
  EXPECT_EQ(got["UF"], "SP");
  EXPECT_EQ(got["MUNICIPIO"], "SÃO CARLOS") << r.where;
  EXPECT_EQ(got["CODMUNI"], "7079");
  EXPECT_EQ(got["CODAT"], "01");
  EXPECT_EQ(got["DESCRAT"], "Empregado de empresa privada, exceto de inst. financeira");
  EXPECT_EQ(got["CDPRO"], "212");
  EXPECT_EQ(got["OCUPACAO"], "Analista de sistemas e outros especialistas em informática");
}

}  // namespace
}  // namespace tx::shell::testing
