// The folder list as the operator reaches it from the main menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "startup_fixture.hpp"

namespace tx::shell::testing {

class FolderCommandTest : public StartupTest {
 protected:
  // The terminal's folder list as stored: (mark, folder) in list order.
  std::vector<std::pair<std::string, std::string>> folder_list() {
    std::vector<std::pair<std::string, std::string>> out;
    with_tables("00", [&](storage::Tables& tables) {
      ASSERT_TRUE(tables.ABERTURA(50, true));
      auto& wa = tables.area(50);
      for (wa.go_top(); !wa.eof(); wa.skip()) out.emplace_back(wa.trimmed("SELEC"), wa.trimmed("DIRETOR"));
    });
    return out;
  }
};

TEST_F(FolderCommandTest, AddingAFolderAndTypingSSwitchesToIt) {
  no_update_check();
  std::string other = folder + "/Dados2";  // mixed case, kept as typed
  std::filesystem::create_directories(other);
  // Declaração > Pastas; a new line with the folder; "S" on it (the last
  // line, Ctrl-PgDn; one letter fills the cell); Esc leaves the list; Esc
  // and "S" leave the program.
  auto r = run("{Tick*2}{Alt-D}{Tick}p{Tick*2}{Down}{Right}{Enter}" + other +
               "{Enter}{Tick*2}{Ctrl-PgDn}{Left}{Enter}S{Tick*3}{Esc}" + answer("{Esc}") + answer("S"));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(r.g.LOCARQ, other + "\\");
  auto list = folder_list();
  ASSERT_EQ(list.size(), 2u);
  // In name order the program folder comes first.
  EXPECT_EQ(list[0], (std::pair<std::string, std::string>{"N", folder}));
  EXPECT_EQ(list[1], (std::pair<std::string, std::string>{"S", other}));
  EXPECT_TRUE(std::filesystem::exists(other + "/IMP0914.DBF"));
}

TEST_F(FolderCommandTest, OtherLettersThanSOrNAreRefused) {
  no_update_check();
  // "X" fills "Sel" and is refused at once with the yes/no letter box; Esc
  // abandons the cell, Esc leaves the list, Esc and "S" leave the program.
  auto r = run("{Tick*2}{Alt-D}{Tick}p{Tick*2}{Enter}X" + answer("{Enter}") + "{Tick*2}{Esc}{Tick*2}{Esc}" +
               answer("{Esc}") + answer("S"));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  auto list = folder_list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (std::pair<std::string, std::string>{"S", folder}));
}

TEST_F(FolderCommandTest, SOnTheAppendRowMarksOnlyTheNewEntry) {
  no_update_check();
  std::string other = folder + "/Dados2";
  std::filesystem::create_directories(other);
  // First the other folder becomes current; then "S" on the append row: the
  // new entry without a folder is the program folder, and it alone is marked.
  auto r = run("{Tick*2}{Alt-D}{Tick}p{Tick*2}{Down}{Right}{Enter}" + other +
               "{Enter}{Tick*2}{Ctrl-PgDn}{Left}{Enter}S{Tick*3}{Ctrl-PgDn}{Down}{Left}S{Tick*3}{Esc}" + answer("{Esc}") +
               answer("S"));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  EXPECT_EQ(r.g.LOCARQ, folder + "\\");
  int marked = 0;
  for (const auto& [mark, dir] : folder_list()) marked += mark == "S";
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(folder_list().size(), 3u);
}

TEST_F(FolderCommandTest, StatusRegisterTakesANewStatus) {
  no_update_check();
  // Opções > status da Declaração > " Cadastrar status "; the last status,
  // Down to the append row, code and description; Esc leaves the list;
  // Esc and "S" leave the program.
  auto r = run("{Tick*2}{Alt-O}{Tick}d{Tick}{Down}{Enter}{Tick*2}{Ctrl-PgDn}{Down}77{Enter}EM TESTE{Enter}{Tick*2}{Esc}" +
               answer("{Esc}") + answer("S"));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  std::vector<std::pair<long long, std::string>> statuses;
  with_tables("00", [&](storage::Tables& tables) {
    ASSERT_TRUE(tables.ABERTURA(66));
    auto& wa = tables.area(66);
    for (wa.go_top(); !wa.eof(); wa.skip()) statuses.emplace_back(wa.get_number("COD").to_long(), wa.trimmed("DESCRICAO"));
  });
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), (std::pair<long long, std::string>{77, "EM TESTE"}));
}

}  // namespace tx::shell::testing
