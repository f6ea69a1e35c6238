// The identification's checks and the carnê-leão correction over the lists
// a new office gets at its first start.
#include "base/xbase.hpp"
#include "entry/checks/validators.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "shell/reference_data.hpp"
#include "startup_fixture.hpp"
#include "tax/carne_leao.hpp"

namespace tx::shell::testing {
namespace {

using entry::CheckResult;
using entry::LookupBy;

class ReferenceLookupsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ASSERT_EQ(install_reference_tables(folder + "\\", reference_folder()), kReferenceTables);
  }
  static std::string set(const CheckResult& r, const char* field) {
    for (const auto& a : r.sets)
      if (a.field == field) return to_utf8(std::get<std::string>(a.value));
    return "?";
  }
};

TEST_F(ReferenceLookupsTest, MunicipalitiesByStateAndName) {
  struct Case {
    const char* uf;
    const char* typed;
    const char* name;  // "" = not found: the state's list is offered
    const char* code;
  } cases[] = {
      {"SP", "SÃO PAULO", "SÃO PAULO", "7107"},
      {"SP", "são paulo", "SÃO PAULO", "7107"},            // typed in small letters
      {"SP", "SAO PAULO", "SÃO PAULO", "7107"},            // typed without the accents
      {"SP", "sao jose dos c", "SÃO JOSÉ DOS CAMPOS", "7099"},
      {"PI", "SAO FRANCISCO DE ASSIS", "S. FRANCISCO DE ASSIS DO PIAUÍ", "0380"},
      {"SP", "SÃO JOSÉ DOS C", "SÃO JOSÉ DOS CAMPOS", "7099"},
      {"PR", "FOZ", "FOZ DO IGUAÇU", "7563"},
      {"MG", "SEM-PEIXE", "SEM-PEIXE", "0734"},
      {"RS", "NÃO-ME-TOQUE", "NÃO-ME-TOQUE", "8755"},
      {"MT", "VILA BELA DA SANTÍSSIMA", "VILA BELA DA STMA. TRINDADE", "9109"},  // the register's 30
      {"PI", "S. FRANCISCO DE ASSIS DO PIAUÍ", "S. FRANCISCO DE ASSIS DO PIAUÍ", "0380"},
      {"RJ", "SÃO PAULO", "", ""},                          // another state's
      {"SP", "SP - SÃO PAULO", "", ""},                     // the state line
  };
  with_tables("00", [&](storage::Tables& t) {
    entry::TableReferences refs(t);
    for (const Case& c : cases) {
      CheckResult r = entry::VEESTADO(refs, c.uf, from_utf8(c.typed), false);
      if (!*c.name) {
        EXPECT_FALSE(r.ok) << c.typed;
        EXPECT_EQ(r.choose, "TABMUNI") << c.typed;
        EXPECT_EQ(r.choose_scope, c.uf) << c.typed;
        continue;
      }
      ASSERT_TRUE(r.ok) << c.uf << " " << c.typed;
      EXPECT_EQ(set(r, "MUNICIPIO"), c.name) << c.typed;
      EXPECT_EQ(set(r, "CODMUNI"), c.code) << c.typed;
    }
    // Abroad: the municipalities of no state.
    CheckResult abroad = entry::VEESTADO(refs, "EX", "EXT", false);
    ASSERT_TRUE(abroad.ok);
    EXPECT_EQ(set(abroad, "CODMUNI"), "9707");
    EXPECT_FALSE(t.area(64).used());
  });
}

TEST_F(ReferenceLookupsTest, BanksCountriesNaturesAndOccupations) {
  with_tables("00", [&](storage::Tables& t) {
    entry::TableReferences refs(t);
    // Banks: any bank for the refund; only those taking automatic debit
    // when the quotas are debited.
    EXPECT_TRUE(entry::QUALBAN(refs, "001", false, true, "S").ok);
    EXPECT_TRUE(entry::QUALBAN(refs, "014", false, false, "S").ok);
    CheckResult no_debit = entry::QUALBAN(refs, "014", false, true, "S");
    EXPECT_FALSE(no_debit.ok);
    EXPECT_EQ(no_debit.choose, "BANCOS");
    EXPECT_FALSE(entry::QUALBAN(refs, "998", false, false, "N").ok);
    // A street type, and one kept in the register's shorter form.
    EXPECT_EQ(set(entry::VELOGRA(refs, "rua", false), "TIPOEND"), "Rua");
    EXPECT_EQ(set(entry::VELOGRA(refs, "Estrada Municipal", false), "TIPOEND"), "Estr.Munic.");
    EXPECT_EQ(set(entry::VELOGRA(refs, "ESTR.MUNIC.", false), "TIPOEND"), "Estr.Munic.");
    // A country, then the list of its embassies.
    CheckResult usa = entry::VE_PAIS(refs, "249", "");
    EXPECT_EQ(TRIM(to_utf8(usa.shown["pais"])), "Estados Unidos");
    EXPECT_EQ(usa.choose, "TABEMBA");
    EXPECT_EQ(usa.choose_scope, "249");
    auto embassy = refs.embassy("035");
    ASSERT_TRUE(embassy);
    CheckResult both = entry::VE_PAIS(refs, "249", "035");
    EXPECT_TRUE(both.choose.empty());
    EXPECT_EQ(TRIM(to_utf8(both.shown["embaixada"])), "Washington, Estados Unidos, Embaixada do Brasil em Washington");
    EXPECT_EQ(entry::VE_PAIS(refs, "999", "").choose, "TABPAIS");
    // Nature 81 has no principal occupation.
    CheckResult estate = entry::NAT_OCU(refs, LookupBy::Code, "81");
    EXPECT_EQ(set(estate, "DESCRAT"), "Espólio");
    ASSERT_EQ(estate.message.size(), 1u);
    EXPECT_EQ(to_utf8(estate.message[0]), "O código 81 não tem a ocupação principal");
    EXPECT_EQ(set(entry::NAT_OCU(refs, LookupBy::Code, "1"), "CODAT"), "01");
    // An occupation by its name and by its code.
    CheckResult lawyer = entry::VERPROF(refs, LookupBy::Name, "advogado");
    EXPECT_EQ(set(lawyer, "CDPRO"), "241");
    EXPECT_EQ(set(entry::VERPROF(refs, LookupBy::Code, "225"), "OCUPACAO"), "Médico");
    EXPECT_EQ(entry::VERPROF(refs, LookupBy::Name, "astronauta").choose, "OCUPACAO");
    EXPECT_EQ(refs.status_name(7), from_utf8("Transmitida"));
  });
}

// A carnê-leão month paid short is corrected with the SELIC months of the
// delivered register: January's tax (due at the end of February 2013) paid
// on 15/04/2014 takes 20 % fine and 1 % plus March 2013 to March 2014.
TEST_F(ReferenceLookupsTest, LateCarneLeaoTakesTheSelicMonths) {
  with_tables("00", [&](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(51));
    auto selic = entry::taxas_selic(t.area(51));
    EXPECT_EQ(selic.size(), 24u);
    tax::LinhaMensal row;
    row.I2[tax::LEAO_DEVIDO][0] = Decimal(1000);
    row.I2[tax::LEAO_DEVIDO][11] = Decimal(100);  // December: due at the end of January 2014
    auto corrected = tax::CORR_DARF(row, Date::ymd(2014, 4, 15), selic);
    // 0.55+0.61+0.60+0.61+0.72+0.71+0.71+0.81+0.72+0.79 + 0.85+0.79+0.77 = 9.24, plus 1.
    EXPECT_EQ(corrected[0], Decimal::val("1302.40"));
    // 1 % plus February and March 2014 (0.79 + 0.77).
    EXPECT_EQ(corrected[11], Decimal::val("122.56"));
  });
}

}  // namespace
}  // namespace tx::shell::testing
