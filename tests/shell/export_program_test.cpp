// The export in the real program on the headless console: leaving a
// declaration exports it when the terminal says so, command 61 exports the
// taxpayer chosen, and without the official program's folder nothing is
// written.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

namespace fs = std::filesystem;

class ExportProgram : public StartupTest {
 protected:
  std::string official() const { return folder + "/RECEITA"; }
  fs::path file() const { return fs::path(official()) / "11144477735" / "11144477735.xml"; }
  std::string index() const {
    std::ifstream f(fs::path(official()) / "iddeclaracoes.xml", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // A taxpayer in the folder and the terminal's export settings.
  void prepare(int opttran, bool with_folder) {
    no_update_check();
    fs::create_directories(official());
    with_tables("00", [](storage::Tables& t) {
      ASSERT_TRUE(t.ABERTURA(9));
      auto& wa = t.area(9);
      ASSERT_TRUE(wa.append_blank());
      wa.replace_text("CPF", "11144477735");
      wa.replace_text("NOMECONTR", "JOSE DA SILVA");
      wa.commit();
    });
    config("00", Date::ymd(2014, 4, 10), [&](storage::WorkArea& wa) {
      wa.replace_number("OPTTRAN", Decimal(opttran));
      wa.replace_text("ROTAJAVA", with_folder ? official() : "");
    });
  }
};

TEST_F(ExportProgram, LeavingTheDeclarationExportsIt) {
  prepare(1, true);
  // The CPF fills its field and is taken; from its first screen Esc goes to
  // the menu bar and Alt-T leaves saving; the warning box is acknowledged.
  Result r = run(answer("{Alt-I}") + answer("11144477735") + "{Tick*6}{Esc}{Tick*2}{Alt-T}" + answer("{Enter}") + "{Tick*2}");
  EXPECT_NE(r.where.find("A declaração foi transferida para o programa da receita!"), std::string::npos) << r.where;
  EXPECT_TRUE(fs::exists(file()));
  EXPECT_NE(index().find("<item cpf=\"111.444.777-35\""), std::string::npos);
}

TEST_F(ExportProgram, LeavingWithoutTheSettingExportsNothing) {
  prepare(0, true);
  Result r = run(answer("{Alt-I}") + answer("11144477735") + "{Tick*6}{Esc}{Tick*2}{Alt-T}" + "{Tick*2}");
  EXPECT_NE(r.where.find("Envia p/ Receita"), std::string::npos) << "left, back at the main menu: " << r.where;
  EXPECT_FALSE(fs::exists(file())) << r.where;
}

TEST_F(ExportProgram, CommandSixtyOneExportsTheTaxpayerChosen) {
  prepare(0, true);
  Result r = run("{Tick*2}{Alt-E}{Tick}{Enter}" + answer("{Enter}") + answer("11144477735") + "{Tick*2}");
  EXPECT_NE(r.where.find("A declaração foi transferida para o programa da receita!"), std::string::npos) << r.where;
  EXPECT_TRUE(fs::exists(file()));
}

// No path is shown with a backslash on Linux: the chooser's data folder has
// no final "\\".
TEST_F(ExportProgram, ChooserShowsTheDataFolderWithoutABackslash) {
  prepare(0, true);
  Result r = run(answer("{Alt-I}") + "{Tick*2}");
  EXPECT_NE(r.where.find(": " + folder + "\n"), std::string::npos) << r.where;
  EXPECT_EQ(r.where.find('\\'), std::string::npos) << r.where;
}

TEST_F(ExportProgram, NoOfficialFolderIsToldAndNothingWritten) {
  prepare(1, false);
  Result r = run("{Tick*2}{Alt-E}{Tick}{Enter}{Tick*2}");
  EXPECT_NE(r.where.find("Preencha abaixo em Pasta do IRPF a pasta do programa da receita"), std::string::npos)
      << r.where;
  EXPECT_TRUE(fs::is_empty(official()));
}

}  // namespace
}  // namespace tx::shell::testing
