// The operator's postings (main-menu command 12) on the headless console:
// a posting keyed in the form is kept, transferred into the declaration on
// "Transferir" (adding to the value the screens had keyed, as asked), and
// marked transferred.
#include <gtest/gtest.h>

#include "../print/worked_declaration.hpp"
#include "startup_fixture.hpp"
#include "storage/dbf_table.hpp"

using namespace tx;
using namespace tx::shell;
using namespace tx::shell::testing;

namespace {

class PostingsMenu : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    no_update_check();
    tx::print::testing::PrintOffice o;
    o.worked();  // savings of 350.25 keyed on the screens
    o.tables.FECHA_TUDO();
    for (auto& e : std::filesystem::directory_iterator(o.root / "DADOS"))
      std::filesystem::copy(e.path(), std::filesystem::path(folder) / e.path().filename(),
                            std::filesystem::copy_options::overwrite_existing);
  }
  // A field of the taxpayer's row of a folder table.
  std::string field(const char* table, const char* name) {
    storage::DbfTable t;
    EXPECT_TRUE(t.open(folder + "/" + table, storage::DbfTable::Mode::Shared));
    for (std::uint32_t n = 1; n <= t.record_count(); ++n)
      if (t.go(n) && !t.deleted() && std::string(t.get_text("CPF")) == "12345678909")
        return ALLTRIM(std::string(t.get_text(name)));
    return "";
  }
};

}  // namespace

TEST_F(PostingsMenu, APostingKeyedAndTransferredIntoTheDeclaration) {
  const std::string keys = answer("{F10}{Down}{Enter}") + "12345678909{Tick*100}" +  // 12, the CPF
                           answer("{Enter}") + "{Tick*20}" +   // "Lancar"
                           "3008{Tick*20}350,25{Tick*5}{Enter}{Tick*20}" +  // savings, 350.25
                           answer("{Enter}") +                 // " Confirma ? " Sim
                           answer("{Esc}") +                   // the form left
                           answer("{Right}{Enter}") +          // "Transferir"
                           answer("{Enter}") +                 // "Soma ao valor existente ?" Sim
                           answer("{Enter}") +                 // "Transferidos: 1"
                           answer("{Left}{Enter}") +           // "Sair"
                           answer("{Esc}") + answer("S");
  Result r = run(keys, Date::ymd(2014, 4, 15));
  EXPECT_FALSE(r.ran_out) << r.where;
  ASSERT_FALSE(r.commands.empty()) << r.screen;
  EXPECT_EQ(r.commands[0].first, 12) << r.screen;
  EXPECT_EQ(field("IMP0114.DBF", "I3_08"), "700.50");  // 350.25 keyed + 350.25 posted
  EXPECT_EQ(field("IMP1314.DBF", "CDCONTA"), "3008");
  EXPECT_EQ(field("IMP1314.DBF", "LANCADO"), "T");
}
