// Archives that try to write outside the staging folder, through a link,
// a huge entry or a file that is not a table: the folder stays as it was,
// nothing appears anywhere else, and only tables are ever extracted.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <set>

#include "backup/backup_run.hpp"
#include "backup/restore_swap.hpp"
#include "backup_rig.hpp"

using namespace tx;
using namespace tx::backup;
using namespace tx::backup::testing;

namespace {

struct Entry {
  Entry(std::string n, std::string b, unsigned t = AE_IFREG, std::string l = "")
      : name(std::move(n)), bytes(std::move(b)), type(t), link(std::move(l)) {}
  std::string name;
  std::string bytes;
  unsigned type;
  std::string link;  // symlink target (type AE_IFLNK)
};

// A zip written with libarchive, entries exactly as given.
void write_zip(const fs::path& path, const std::vector<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* x = archive_entry_new();
    archive_entry_set_pathname(x, e.name.c_str());
    archive_entry_set_filetype(x, e.type);
    archive_entry_set_perm(x, 0644);
    if (e.type == AE_IFLNK) archive_entry_set_symlink(x, e.link.c_str());
    archive_entry_set_size(x, e.type == AE_IFREG ? static_cast<la_int64_t>(e.bytes.size()) : 0);
    ASSERT_EQ(archive_write_header(a, x), ARCHIVE_OK) << e.name;
    if (e.type == AE_IFREG && !e.bytes.empty()) archive_write_data(a, e.bytes.data(), e.bytes.size());
    archive_entry_free(x);
  }
  archive_write_close(a);
  archive_write_free(a);
}

std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

}  // namespace

TEST(Restore, HostileArchivesChangeNothing) {
  SavedOffice o;
  const auto tables = tables_of(o.data_dir());
  const std::string reg = tables.at("IMP0914.DBF");
  std::vector<Entry> good;
  for (const auto& [name, bytes] : tables) good.push_back({name, bytes});
  const fs::path target = o.root / "ALVO";
  fs::create_directories(target);
  ASSERT_TRUE(restore_folder(o.data_dir().string(), target.string(), Options{}).ok);  // a folder to protect
  const auto before = snapshot(target);

  struct Case {
    const char* what;
    Entry bad;
  };
  const Case cases[] = {
      {"parent path", {"../IMP0114.DBF", reg}},
      {"deeper parent path", {"../../../tmp/IMP0114.DBF", reg}},
      {"absolute path", {(o.root / "FORA" / "IMP0114.DBF").string(), reg}},
      {"sub-folder", {"sub/IMP0114.DBF", reg}},
      {"backslash path", {"..\\IMP0114.DBF", reg}},
      {"drive", {"C:IMP0114.DBF", reg}},
      {"symlink", {"IMP0114.DBF", "", AE_IFLNK, "/etc/passwd"}},
      {"folder", {"IMP0114.DBF/", "", AE_IFDIR}},
      {"repeated in another case", {"imp0914.dbf", reg}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Entry> entries = good;
    entries.insert(entries.begin() + 3, c.bad);
    const fs::path zip = o.root / "hostil.zip";
    write_zip(zip, entries);
    const auto outside = tree(o.root);
    Outcome r = restore_folder(zip.string(), target.string(), Options{});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(snapshot(target), before);
    EXPECT_EQ(tree(o.root), outside);  // nothing new anywhere (staging removed)
  }

  // A huge entry: refused by its size, whatever the header claims.
  {
    std::vector<Entry> entries = good;
    entries.push_back({"IMP2014.FPT", std::string(1 << 20, '\0')});
    const fs::path zip = o.root / "grande.zip";
    write_zip(zip, entries);
    Options small;
    small.max_entry = 512 * 1024;
    const auto outside = tree(o.root);
    Outcome r = restore_folder(zip.string(), target.string(), small);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("grande demais"), std::string::npos) << r.message;
    EXPECT_EQ(snapshot(target), before);
    EXPECT_EQ(tree(o.root), outside);
  }

  // A file that is not a table is left out; the tables are restored.
  {
    std::vector<Entry> entries = good;
    entries.push_back({"LEIAME.TXT", "texto"});
    entries.push_back({"IMP0914.CDX", "não é índice"});
    const fs::path zip = o.root / "extra.zip";
    write_zip(zip, entries);
    Outcome r = restore_folder(zip.string(), target.string(), Options{});
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.notes.size(), 2u);
    EXPECT_FALSE(fs::exists(target / "LEIAME.TXT"));
    EXPECT_FALSE(fs::exists(target / "IMP0914.CDX"));
    EXPECT_EQ(tables_of(target), tables);
  }
}
