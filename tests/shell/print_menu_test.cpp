// The print commands of the main menu on the headless console: command 51
// prints one taxpayer through the preview into a PDF file, command 52
// reprints the last NAO DOS file, and without that file says so.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "../print/worked_declaration.hpp"
#include "print/print_route.hpp"
#include "shell/print_commands.hpp"
#include "startup_fixture.hpp"

using namespace tx;
using namespace tx::shell;
using namespace tx::shell::testing;

namespace {

class PrintMenu : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // no print service: the PDF file is the choice
    cupsSetServer("127.0.0.1:1");
    no_update_check();
  }
  void TearDown() override {
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    StartupTest::TearDown();
  }
  // The worked taxpayer's tables in the program folder (its data folder).
  void worked_taxpayer() {
    tx::print::testing::PrintOffice o;
    o.worked();
    o.tables.FECHA_TUDO();
    for (auto& e : std::filesystem::directory_iterator(o.root / "DADOS"))
      std::filesystem::copy(e.path(), std::filesystem::path(folder) / e.path().filename(),
                            std::filesystem::copy_options::overwrite_existing);
  }
};

const std::string kImpressao = "{F10}{Left*4}";

}  // namespace

TEST_F(PrintMenu, OneTaxpayerThroughThePreviewIntoAPdfThenTheReprint) {
  worked_taxpayer();
  const std::string keys = answer(kImpressao + "{Enter}") + "12345678909{Enter}{Tick*300}" +  // 51, the CPF
                           "{PgDn}{End}p" +                       // the preview: pages, then print
                           answer("{Enter}") +                    // "... (CUPS) não está disponível"
                           answer("{Enter}") +                    // "Arquivo PDF"
                           answer("{Enter}") +                    // its name, as offered
                           answer("{Enter}") +                    // "Arquivo PDF gravado: ..."
                           answer(kImpressao + "{Down}{Down}{Enter}") + "{Tick*2}{Esc}" +  // 52, leave the preview
                           answer("{Esc}") + answer("S");
  Result r = run(keys, Date::ymd(2014, 4, 15));
  EXPECT_FALSE(r.ran_out) << r.where;
  ASSERT_GE(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].first, 51);
  EXPECT_EQ(r.commands[1].first, 52);
  EXPECT_TRUE(has_file("NAO-DOS.TXT"));
  EXPECT_TRUE(has_file("12345678909.PDF")) << "the PDF offered for one taxpayer is named by the CPF";
  EXPECT_EQ(config_text("00", "ult_cpf"), "12345678909");
}

TEST_F(PrintMenu, ReprintWithoutAFileSaysSo) {
  const std::string keys = answer(kImpressao + "{Down}{Down}{Enter}") + answer("{Enter}") + answer("{Esc}") + answer("S");
  Result r = run(keys, Date::ymd(2014, 4, 15));
  EXPECT_FALSE(r.ran_out) << r.where;
  ASSERT_FALSE(r.commands.empty());
  EXPECT_EQ(r.commands[0].first, 52);
  EXPECT_FALSE(has_file("NAO-DOS.TXT"));
}

TEST(PrintGroups, AGroupFileIsItsCpfsAndAGroupNameMustBePlain) {
  EXPECT_EQ(group_cpfs("12345678909\r\n987.654.321-00\n\nlixo\n12345678909\n1234\n"),
            (std::vector<std::string>{"12345678909", "98765432100"}));
  for (const char* ok : {"CLIENTES 2014", "grupo_a", "A-1"}) EXPECT_TRUE(print::plain_name(ok, true)) << ok;
  for (const char* bad : {"../etc/x", "a/b", "a\\b", "", "c:grupo", "nome.grp"})
    EXPECT_FALSE(print::plain_name(bad, true)) << bad;
}
