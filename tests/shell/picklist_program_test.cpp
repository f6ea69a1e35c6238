// A pick list in the real program: Alt-I opens the taxpayer choice, F1 the
// list of the folder's taxpayers by name; a typed letter jumps and Enter
// takes the CPF into the field.
#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

TEST_F(StartupTest, TaxpayerListOfTheDeclarationChoiceTakesTheChosenCpf) {
  no_update_check();
  with_tables("00", [](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(9));
    auto& wa = t.area(9);
    const std::pair<const char*, const char*> people[] = {
        {"52998224725", "MARIA SOUZA"}, {"11144477735", "JOSE DA SILVA"}, {"98765432100", "ANTONIO LIMA"}};
    for (const auto& [cpf, name] : people) {
      ASSERT_TRUE(wa.append_blank());
      wa.replace_text("CPF", cpf);
      wa.replace_text("NOMECONTR", name);
      wa.commit();
    }
  });
  // The list opens in name order, on the register's current taxpayer.
  Result shown = run(answer("{Alt-I}") + answer("{F1}") + "{Tick*2}{Ctrl-PgUp}");
  EXPECT_NE(shown.where.find("Nome do Contribuinte"), std::string::npos) << shown.where;
  EXPECT_NE(shown.where.find("3 Declara"), std::string::npos) << shown.where;
  const auto antonio = shown.where.find("ANTONIO LIMA"), jose = shown.where.find("JOSE DA SILVA"),
             maria = shown.where.find("MARIA SOUZA");
  ASSERT_NE(antonio, std::string::npos) << shown.where;
  EXPECT_LT(antonio, jose);
  EXPECT_LT(jose, maria);
  // "M" jumps to MARIA; Enter takes her CPF into the choice and her
  // declaration opens; leaving it (Alt-T) keeps her as the terminal's last CPF.
  Result chosen = run(answer("{Alt-I}") + answer("{F1}") + "{Tick*2}{Ctrl-PgUp}M{Enter}" + answer("{Alt-T}"));
  EXPECT_EQ(chosen.g.ULT_CPF, "52998224725") << chosen.where;
  EXPECT_EQ(config_text("00", "ULT_CPF"), "52998224725");
}

}  // namespace
}  // namespace tx::shell::testing
