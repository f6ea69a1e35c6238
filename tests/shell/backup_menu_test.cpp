// The backup menu on the screen: "Compacta uma Pasta" makes the zip of the
// data folder and moves the reminder to today; "Descompacta uma Pasta"
// brings it back into the folder this terminal has open.
#include <cstdlib>

#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

const std::string kLeave = answer("{Esc}") + answer("S");

TEST_F(StartupTest, BackupMenuZipsTheDataFolderAndRestoresIt) {
  no_update_check();
  const Date d = Date::ymd(2014, 4, 10);
  config("00", d - 10, [&](storage::WorkArea& wa) { wa.replace_date("ULTBACK", d - 3); });
  const std::string copies = folder + "/COPIAS";
  auto r = run(answer("{Alt-B}") + "{Down}{Down}{Enter}" + answer("{Enter}") + answer(copies + "{Enter}") +
                   answer("S") + answer("{Enter}") + kLeave,
               d);
  ASSERT_EQ(r.status, 0) << r.where;
  ASSERT_TRUE(std::filesystem::exists(copies + "/IMPZIP14.zip")) << r.screen;
  EXPECT_EQ(std::system(("unzip -tq '" + copies + "/IMPZIP14.zip' >/dev/null").c_str()), 0);
  EXPECT_EQ(config_date("00", "ULTBACK"), d);
  EXPECT_EQ(config_text("00", "ROTABACK"), copies);

  // The register changed after the backup, then the copy brought back.
  with_tables("00", [](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(9));
    t.SELECT(9);
    ASSERT_TRUE(t.ADD_REC(1));
    t.area(9).replace_text("CPF", "52998224725");
    t.area(9).commit();
    EXPECT_EQ(t.area(9).reccount(), 1u);
  });
  r = run(answer("{Alt-B}") + "{Down}{Down}{Down}{Down}{Down}{Enter}" + answer("{Enter}") + answer("{Enter}") +
              answer("S") + answer("{Enter}") + kLeave,
          d);
  ASSERT_EQ(r.status, 0) << r.where;
  ASSERT_FALSE(r.commands.empty());
  EXPECT_EQ(r.commands.front().first, 76);
  with_tables("00", [](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(9));
    EXPECT_EQ(t.area(9).reccount(), 0u);
  });
}

}  // namespace
}  // namespace tx::shell::testing
