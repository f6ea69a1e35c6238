// Which names a backup carries and a restore lets into a folder.
#include <gtest/gtest.h>

#include "backup/backup_run.hpp"
#include "backup/table_names.hpp"

using namespace tx::backup;

// Each pair is a name and the name expected back, or nullptr when it is refused. Case is folded to
// upper, the two digits after IMP must lie in 01..20 and end in 14 (IMP0014, IMP2114 and IMP0113
// fail), and a journal needs eleven digits after IMPJ. Any path part, drive, trailing blank or
// newline refuses the name.
TEST(FolderFileName, OnlyPlainTableMemoAndJournalNamesPass) {
  const std::pair<const char*, const char*> cases[] = {
      {"IMP0114.DBF", "IMP0114.DBF"},   {"imp2014.dbf", "IMP2014.DBF"},    {"Imp0914.Fpt", "IMP0914.FPT"},
      {"IMPJ12345678909.JNL", "IMPJ12345678909.JNL"},
      {"IMP0014.DBF", nullptr},         {"IMP2114.DBF", nullptr},          {"IMP0113.DBF", nullptr},
      {"IMP0914.CDX", nullptr},         {"../IMP0114.DBF", nullptr},       {"/IMP0114.DBF", nullptr},
      {"C:IMP0114.DBF", nullptr},       {"sub/IMP0114.DBF", nullptr},      {"sub\\IMP0114.DBF", nullptr},
      {"IMP0114.DBF ", nullptr},        {"IMP0114.DBF\n", nullptr},        {"IMPZIP14.zip", nullptr},
      {"IMPJ1234567890.JNL", nullptr},  {"LEIAME.TXT", nullptr},           {"", nullptr},
      {"IMPxx14.DBF", nullptr},
  };
  for (const auto& [name, want] : cases) {
    auto got = folder_file_name(name);
    if (want) {
      ASSERT_TRUE(got.has_value()) << name;
      EXPECT_EQ(*got, want) << name;
    } else {
      EXPECT_FALSE(got.has_value()) << name;
    }
  }
}

TEST(Mirrored, AFolderKeepsItsPathUnderTheBackupRoot) {
  // The source's drive is replaced by the backup root, with or without its trailing backslash; a
  // POSIX path is appended whole under the root.
  EXPECT_EQ(mirrored("C:\\IR\\2014", "E:"), "E:\\IR\\2014");
  EXPECT_EQ(mirrored("C:\\IR\\2014", "E:\\"), "E:\\IR\\2014");
  EXPECT_EQ(mirrored("/srv/ir", "/mnt/copia"), "/mnt/copia/srv/ir");
}
