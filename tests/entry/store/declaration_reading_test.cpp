// The read-only load: it gives its readers exactly what the load into the
// working copies gives, in every table, and it leaves the data folder and
// the working folder as they were, beside a terminal keying a declaration.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/codepage.hpp"
#include "declaration_fixture.hpp"
#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"
#include "storage/layout.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

// A row in copy `table` with every field given a value of its own (the
// k-th row of its kind), so that any field lost or moved shows.
void full_row(storage::Tables& t, int table, int k) {
  storage::WorkArea& wa = t.area(table + 20);
  ASSERT_TRUE(wa.append_blank());
  for (const auto& f : *storage::table_layout(table)) {
    if (f.name == "CPF" || f.name == "ATV_BRASIL" || f.name == "CPFALIEN") continue;
    storage::DbfStatus st;
    switch (f.type) {
      case 'N': st = wa.replace_number(f.name, Decimal((k * 7 + f.len) % (f.len > 1 ? 9 : 10))); break;
      case 'D': st = wa.replace_date(f.name, Date::ymd(2013, 1 + k % 12, 1 + (k + f.len) % 28)); break;
      case 'L': st = wa.replace_logical(f.name, k % 2 == 1); break;
      case 'M': st = wa.replace_memo(f.name, "NOTA " + std::to_string(k)); break;
      default: st = wa.replace_text(f.name, f.name.substr(0, 3) + std::to_string(k)); break;
    }
    ASSERT_TRUE(st) << table << " " << f.name << ": " << st.message;
  }
  ASSERT_TRUE(wa.commit());
}

// A taxpayer with `rows` rows in every table that a save writes (rural ones
// in Brazil, and with `abroad` some abroad too, whose place is then the one
// kept), saved finally.
void create_full(Terminal& term, const std::string& cpf, int rows, bool abroad) {
  OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, false));
  d.rec.set_text("NOMECONTR", "CONTRIBUINTE " + cpf);
  d.rec.set_text("TEMRURAL", "S");
  d.rec.set_text("ATV_BRASIL", "S");
  for (int n : DeclarationStore::saved_tables(true))
    if (n != 15)
      for (int k = 1; k <= rows; ++k) full_row(term.t, n, k + n);
  StoreResult saved = term.store.SALVATUDO(d, false);
  ASSERT_TRUE(saved) << cpf << " " << static_cast<int>(saved.code) << ": " << to_utf8(saved.message);
  if (abroad) {
    ASSERT_TRUE(term.store.switch_rural(d, "S", "N"));
    d.rec.set_text("ATV_BRASIL", "N");
    for (int n = 16; n <= 19; ++n)
      for (int k = 1; k <= rows + 1; ++k) full_row(term.t, n, k + 40);
  }
  StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << cpf << ": " << to_utf8(r.message);
}

// Every file of a folder: name, size, modification time and contents.
std::map<std::string, std::string> folder_state(const fs::path& dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    if (e.is_regular_file()) bytes << in.rdbuf();
    out[e.path().lexically_relative(dir).string()] = std::to_string(st.st_size) + "@" +
                                                      std::to_string(st.st_mtim.tv_sec) + "." +
                                                      std::to_string(st.st_mtim.tv_nsec) + ":" + bytes.str();
  }
  return out;
}

std::string cpf_of(int i) { return std::to_string(20000000000LL + i * 7919); }

}  // namespace

// Taxpayers of every shape in one folder, each loaded both ways by stores
// that have loaded others before (the copies emptied in between).
TEST(DeclarationReading, ReadOnlyLoadGivesWhatTheWorkingCopyLoadGives) {
  Office o;
  struct Case {
    const char* what;
    std::string cpf;
    int rows;
    bool abroad;
  };
  const Case cases[] = {
      {"rows in every table, rural in Brazil", cpf_of(1), 2, false},
      {"rural rows in both places, abroad kept", cpf_of(2), 3, true},
      {"one row each", cpf_of(3), 1, false},
      {"many rows", cpf_of(4), 6, true},
      {"the register row only", cpf_of(5), 0, false},
  };
  {
    Terminal t(o, "01");
    for (const Case& c : cases) create_full(t, c.cpf, c.rows, c.abroad);
    // A row of the first taxpayer deleted in the folder's table stays out.
    OpenDeclaration d;
    d.cpf = cases[0].cpf;
    ASSERT_TRUE(t.store.INIC_VAR(d, Source::Existing, false));
    t.t.area(24).go_top();
    ASSERT_TRUE(t.t.area(24).delete_record());
    ASSERT_TRUE(t.store.SALVATUDO(d, true));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_read_equals_load(o, c.cpf);
  }
  // One reading store over the whole folder, in and out of order, against
  // the working-copy loads of each taxpayer taken before.
  std::map<std::string, std::vector<std::string>> want;
  {
    Terminal working(o, "07");
    for (const Case& c : cases) {
      OpenDeclaration a;
      a.cpf = c.cpf;
      ASSERT_TRUE(working.store.INIC_VAR(a, Source::Existing, false));
      want[c.cpf] = loaded_image(working.t, a.rec);
      working.store.discard(a);
    }
  }
  {
  Terminal reading(o, "08");
  reading.store.settings().NOMEAG = "OPERADOR 07";
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[round == 0 ? i : std::size(cases) - 1 - i];
      SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
      OpenDeclaration b;
      b.cpf = c.cpf;
      ASSERT_TRUE(reading.store.read(b));
      const auto got = loaded_image(reading.t, b.rec);
      EXPECT_TRUE(got == want[c.cpf]) << image_difference(got, want[c.cpf]);
      // A reader may leave a filter or an order behind: the next load is not
      // disturbed by it.
      reading.t.area(24).set_filter("I7_0 > 9999");
      reading.t.area(22).set_order(0);
      reading.store.discard(b);
    }
  }
  // A taxpayer not in the register reads as an empty declaration, as it loads.
  expect_read_equals_load(o, "11111111111");
}

// A generated folder: many taxpayers of a few rows written one after the
// other, interleaved in the tables as an office's are.
TEST(DeclarationReading, GeneratedFolderReadsAsItLoads) {
  Office o;
  std::vector<std::string> cpfs;
  {
    Terminal t(o, "01");
    for (int i = 0; i < 24; ++i) {
      cpfs.push_back(cpf_of(100 + i));
      create_full(t, cpfs.back(), 1 + i % 3, i % 4 == 3);
    }
  }
  std::map<std::string, std::vector<std::string>> want;
  {
    Terminal working(o, "07");
    for (const std::string& cpf : cpfs) {
      OpenDeclaration a;
      a.cpf = cpf;
      ASSERT_TRUE(working.store.INIC_VAR(a, Source::Existing, false));
      want[cpf] = loaded_image(working.t, a.rec);
      working.store.discard(a);
    }
  }
  Terminal reading(o, "08");
  reading.store.settings().NOMEAG = "OPERADOR 07";
  for (const std::string& cpf : cpfs) {
    SCOPED_TRACE(cpf);
    OpenDeclaration b;
    b.cpf = cpf;
    ASSERT_TRUE(reading.store.read(b));
    const auto got = loaded_image(reading.t, b.rec);
    EXPECT_TRUE(got == want[cpf]) << image_difference(got, want[cpf]);
    reading.store.discard(b);
  }
}

// While another process keys a declaration (its working copies open, the
// register marking it open on terminal 01), a reader loads every taxpayer,
// that one too: no file of the data folder or of the working folder is
// made, changed or removed, and the keying terminal can still take its
// tables alone once the reader is done - and save while a reader waits.
TEST(DeclarationReading, ReaderTouchesNothingBesideAKeyingTerminal) {
  Office o;
  const std::vector<std::string> cpfs = {cpf_of(1), cpf_of(2), cpf_of(3)};
  {
    Terminal t(o, "01");
    for (std::size_t i = 0; i < cpfs.size(); ++i) create_full(t, cpfs[i], 2, i == 1);
  }
  int to_child[2], to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The keying terminal: opens the taxpayer, says so, waits, then saves.
    Terminal k(o, "01");
    OpenDeclaration d;
    d.cpf = cpfs[0];
    char c = 'x';
    if (!k.store.INIC_VAR(d, Source::Existing, true)) ::_exit(2);
    add_row(k.t, 4, {{"I7_0", "99"}, {"I7_2", "BEM DIGITADO"}});
    if (::write(to_parent[1], "o", 1) != 1 || ::read(to_child[0], &c, 1) != 1) ::_exit(3);
    ::_exit(k.store.SALVATUDO(d, true) ? 0 : 4);
  }
  char c = 0;
  ASSERT_EQ(::read(to_parent[0], &c, 1), 1);
  const auto data_before = folder_state(o.root / "DADOS");
  const auto work_before = folder_state(o.root / "TRAB");
  ASSERT_FALSE(work_before.empty()) << "the keying terminal's working copies";
  {
    Terminal reader(o, "08");
    reader.store.settings().wait_seconds = 2;
    for (const std::string& cpf : cpfs) {
      MasterInfo info = reader.store.find(cpf);
      ASSERT_TRUE(info.found) << cpf;
      if (cpf == cpfs[0]) EXPECT_EQ(info.NUSUAT, "01");
      OpenDeclaration d;
      d.cpf = cpf;
      StoreResult r = reader.store.read(d);
      ASSERT_TRUE(r) << cpf << ": " << r.message;
      EXPECT_GT(live_rows(reader.t.area(24)), 0u) << cpf;
      EXPECT_EQ(reader.store.SALVATUDO(d, true).code, StoreCode::Error) << "a read declaration is never saved";
      reader.store.discard(d);
    }
    EXPECT_EQ(folder_state(o.root / "DADOS"), data_before);
    EXPECT_EQ(folder_state(o.root / "TRAB"), work_before);
    // The reader holds the folder's tables shared, never alone: another
    // terminal opens them shared meanwhile.
    Terminal other(o, "09");
    storage::WorkArea wa(4);
    EXPECT_TRUE(detail::open_folder_table(other.t, wa, 4, false));
    wa.close();
  }
  // The reader gone, the keying terminal saves.
  ASSERT_EQ(::write(to_child[1], "s", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder_rows(o, 4, cpfs[0], {"I7_2"}).size(), 3u);
}

// An interrupted save is completed before a reader reads, as before any load.
TEST(DeclarationReading, InterruptedSaveIsCompletedFirst) {
  Office o;
  const std::string cpf = cpf_of(1);
  {
    Terminal t(o, "01");
    create_full(t, cpf, 2, false);
  }
  // Stopped right after its journal was written.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Terminal t(o, "01");
    OpenDeclaration d;
    d.cpf = cpf;
    if (!t.store.INIC_VAR(d, Source::Existing, false)) ::_exit(2);
    d.rec.set_text("NOMECONTR", "NOME NOVO");
    t.store.on_write = [](int k) {
      if (k == 2) ::kill(::getpid(), SIGKILL);
    };
    t.store.SALVATUDO(d, true);
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(o.root / "DADOS" / ("IMPJ" + cpf + ".JNL")));
  Terminal reader(o, "08");
  OpenDeclaration d;
  d.cpf = cpf;
  // The reader already holds the folder's tables from another taxpayer.
  OpenDeclaration first;
  first.cpf = "11111111111";
  ASSERT_TRUE(reader.store.read(first));
  StoreResult r = reader.store.read(d);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(d.rec.trimmed("NOMECONTR"), "NOME NOVO");
  EXPECT_FALSE(fs::exists(o.root / "DADOS" / ("IMPJ" + cpf + ".JNL")));
}
