// Damaged data folders, made here, each run through the table check, the
// recalculation command and a load through the declaration store: every one
// ends in its clear message and a failing status, and nothing is written
// where nothing should change (no table recreated, no taxpayer saved from
// damaged rows, the other taxpayers going on).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "base/codepage.hpp"
#include "entry/store/declaration_store.hpp"
#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

using Outcome = tx::shell::testing::ProgramRun;

constexpr const char* kA = "11144477735";  // the taxpayer whose rows are damaged
constexpr const char* kB = "52998224725";  // a sound one beside it

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Two taxpayers with company income; A's income row also has a date.
struct DataFolder {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_damaged_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  DataFolder() {
    fs::create_directories(dir);
    RecordingHost host;
    Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    for (int n : {9, 1, 2}) EXPECT_TRUE(t.ABERTURA(n)) << t.last_error();
    for (const char* cpf : {kA, kB}) {
      t.SELECT(9);
      EXPECT_TRUE(t.ADD_REC(1));
      t.area(9).replace_text("CPF", cpf);
      t.area(9).replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
      t.area(9).replace_text("USAPADRAO", "N");
      t.SELECT(1);
      EXPECT_TRUE(t.ADD_REC(1));
      t.area(1).replace_text("CPF", cpf);
      t.area(1).replace_number("CAL_AUTO", Decimal(1));
      t.SELECT(2);
      EXPECT_TRUE(t.ADD_REC(1));
      WorkArea& wa = t.area(2);
      wa.replace_text("CPF", cpf);
      wa.replace_text("I1_1", "J");
      wa.replace_text("I1_11", "S");
      wa.replace_number("I1_4", Decimal(60000));
      wa.replace_number("I1_5", Decimal(5000));
      wa.replace_date("DT_LC", Date::ymd(2013, 3, 15));
    }
    t.FECHA_TUDO();
  }
  ~DataFolder() { fs::remove_all(dir); }

  fs::path file(const std::string& name) const { return dir / name; }

  // Overwrites field `field` of record `recno` of a table ("" : the deletion
  // flag) with `bytes`, in place, as a bad disk would.
  void poke(const std::string& table, std::uint32_t recno, const std::string& field, const std::string& bytes) {
    std::size_t header = 0, record = 0, offset = 0;
    {
      DbfTable t;
      ASSERT_TRUE(t.open(file(table).string(), DbfTable::Mode::Shared));
      header = t.header().header_len;
      record = t.header().record_len;
      if (!field.empty()) {
        int i = t.field_index(field);
        ASSERT_GE(i, 0) << field;
        offset = static_cast<std::size_t>(t.header().offsets[static_cast<std::size_t>(i)]);
      }
    }
    std::fstream f(file(table), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(header + (recno - 1) * record + offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The data of the folder: every table's bytes (indexes are derived and
  // may be built again).
  std::map<std::string, std::string> tables() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().extension() == ".DBF") out[e.path().filename()] = slurp(e.path());
    return out;
  }

  // The folder's register opened (alone when `exclusive`) for `fn`.
  void with_register(bool exclusive, const std::function<void(WorkArea&)>& fn) const {
    RecordingHost host;
    Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    ASSERT_TRUE(t.ABERTURA(9, exclusive)) << t.last_error();
    fn(t.area(9));
    t.FECHA_TUDO();
  }

  Outcome check() const { return tx::shell::testing::run_program("", "--verifica-tabelas '" + dir.string() + "' 2>&1"); }
  Outcome recalcula(const std::string& cpfs = "") const {
    return tx::shell::testing::run_program("TX2014_HOJE=15/04/2014 DVE2014='" + dir.string() + "' ",
                                           "--recalcula --pasta '" + dir.string() + "' " + cpfs + " 2>&1");
  }
  // A load through the store, as the screens and every command do it.
  entry::StoreResult load(const char* cpf) const {
    RecordingHost host;
    Tables t(host);
    fs::path work = dir / "TRAB";
    fs::create_directories(work);
    t.places.ARQDEF = t.places.LOCARQ = dir.string() + "/";
    t.places.LOCTRAB = work.string() + "/";
    t.places.NUSU = "02";
    platform::Clock clock;
    entry::StoreSettings settings;
    settings.wait_seconds = 2;
    entry::DeclarationStore store(t, clock, settings);
    entry::OpenDeclaration d;
    d.cpf = cpf;
    entry::StoreResult r = store.INIC_VAR(d, entry::Source::Existing, false);
    store.close_working();
    t.FECHA_TUDO();
    fs::remove_all(work);
    return r;
  }
};

struct Damage {
  const char* name;
  std::function<void(DataFolder&)> make;
  const char* check_line;  // what --verifica-tabelas says (UTF-8)
  const char* message;     // what the command and the store say (UTF-8)
};

const Damage kDamages[] = {
    {"a table removed", [](DataFolder& f) { fs::remove(f.file("IMP0614.DBF")); },
     "IMP0614.DBF: DANIFICADO (a tabela não existe na pasta)", "A tabela IMP0614 não existe na pasta"},
    {"a table that is a folder",
     [](DataFolder& f) {
       fs::remove(f.file("IMP0614.DBF"));
       fs::create_directory(f.file("IMP0614.DBF"));
     },
     "IMP0614.DBF: DANIFICADO (é uma pasta, não uma tabela)", "é uma pasta"},
    {"a number", [](DataFolder& f) { f.poke("IMP0214.DBF", 1, "I1_4", "   6X"); },
     "registro 1 campo I1_4: número inválido",
     "Dados danificados na tabela IMP0214 registro 1 (campo I1_4): use a reorganização ou restaure a cópia"},
    {"a date", [](DataFolder& f) { f.poke("IMP0214.DBF", 1, "DT_LC", "2013O3"); },
     "registro 1 campo DT_LC: data inválida",
     "Dados danificados na tabela IMP0214 registro 1 (campo DT_LC): use a reorganização ou restaure a cópia"},
    {"a CPF key", [](DataFolder& f) { f.poke("IMP0214.DBF", 1, "CPF", "1114447773#"); },
     "registro 1 campo CPF: CPF inválido",
     "Dados danificados na tabela IMP0214 registro 1 (campo CPF): use a reorganização ou restaure a cópia"},
    {"a deletion flag", [](DataFolder& f) { f.poke("IMP0214.DBF", 1, "", "#"); },
     "registro 1: marca de exclusão inválida",
     "Dados danificados na tabela IMP0214 registro 1: use a reorganização ou restaure a cópia"},
    {"a header count larger than the file",
     [](DataFolder& f) {
       std::fstream t(f.file("IMP0214.DBF"), std::ios::in | std::ios::out | std::ios::binary);
       t.seekp(4);
       t.write("\x10\x27\0\0", 4);
     },
     "IMP0214.DBF: DANIFICADO (Arquivo danificado", "danificado"},
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(DamagedFolder, EveryDamageEndsInItsMessageWithNothingWritten) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    DataFolder f;
    d.make(f);
    const auto before = f.tables();

    Outcome check = f.check();
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_TRUE(has(check.out, d.check_line)) << check.out;

    // The damaged taxpayer alone: refused, nothing saved.
    Outcome one = f.recalcula(kA);
    EXPECT_EQ(one.status, 1) << one.out;
    EXPECT_TRUE(has(one.out, d.message)) << one.out;
    EXPECT_FALSE(has(one.out, "111.444.777-35  modelo")) << one.out;
    EXPECT_EQ(f.tables(), before);

    entry::StoreResult r = f.load(kA);
    EXPECT_FALSE(r);
    std::string told = to_utf8(r.message);
    std::replace(told.begin(), told.end(), '\n', ' ');  // two lines in a box
    EXPECT_TRUE(has(told, d.message)) << told;
    EXPECT_EQ(f.tables(), before);
    EXPECT_FALSE(fs::is_regular_file(f.file("IMP0614.DBF")) && !before.count("IMP0614.DBF"))
        << "a missing table is never made anew";
  }
}

TEST(DamagedFolder, TheOtherTaxpayersGoOn) {
  DataFolder f;
  f.poke("IMP0214.DBF", 1, "I1_4", "   6X");
  Outcome all = f.recalcula();
  EXPECT_EQ(all.status, 1) << all.out;
  EXPECT_TRUE(has(all.out, "111.444.777-35  erro: Dados danificados na tabela IMP0214 registro 1 (campo I1_4)"))
      << all.out;
  EXPECT_TRUE(has(all.out, "529.982.247-25  modelo completo")) << all.out;
  EXPECT_TRUE(has(all.out, "1 contribuinte(s) recalculado(s), 0 não recalculado(s), 1 com erro")) << all.out;
  EXPECT_TRUE(f.load(kB));
}

// A damaged register row is named, never taken for a taxpayer that is not
// there; a register that cannot be read is told as damaged.
TEST(DamagedFolder, ADamagedRegisterIsToldAsDamaged) {
  {
    DataFolder f;
    f.poke("IMP0914.DBF", 1, "CPF", "1114447773#");
    Outcome all = f.recalcula();
    EXPECT_EQ(all.status, 1) << all.out;
    EXPECT_TRUE(has(all.out, "Dados danificados na tabela IMP0914 registro 1 (campo CPF)")) << all.out;
    EXPECT_TRUE(has(all.out, "529.982.247-25  modelo")) << all.out;
    Outcome one = f.recalcula(kA);
    EXPECT_EQ(one.status, 1) << one.out;
    EXPECT_TRUE(has(one.out, "Dados danificados na tabela IMP0914 registro 1 (campo CPF)")) << one.out;
  }
  {
    DataFolder f;
    std::fstream t(f.file("IMP0914.DBF"), std::ios::in | std::ios::out | std::ios::binary);
    t.seekp(4);
    t.write("\x10\x27\0\0", 4);
    t.close();
    const auto before = f.tables();
    Outcome all = f.recalcula();
    EXPECT_EQ(all.status, 1) << all.out;
    EXPECT_TRUE(has(all.out, "O cadastro de contribuintes (IMP0914)")) << all.out;
    EXPECT_TRUE(has(all.out, "danificado")) << all.out;
    EXPECT_FALSE(has(all.out, "não tem o cadastro")) << all.out;
    EXPECT_EQ(f.tables(), before);
  }
}

// A register with deleted rows whose first index was lost: the next opening
// packs it and rebuilds all three indexes, and every order finds its rows.
TEST(DamagedFolder, APackWithThreeIndexesKeepsEveryOrderRight) {
  DataFolder f;
  f.with_register(true, [](WorkArea& wa) {
    for (const char* cpf : {"39053344705", "12345678909"}) {
      ASSERT_TRUE(wa.append_blank());
      wa.replace_text("CPF", cpf);
      wa.replace_text("NOMECONTR", std::string("AAA ") + cpf);
      wa.replace_number("ESTATUS", Decimal(3));
    }
    for (const char* gone : {kA, "39053344705"}) {
      ASSERT_TRUE(wa.seek(gone));
      ASSERT_TRUE(wa.delete_record());
    }
  });
  fs::remove(f.file("IMP0914.CDX"));
  Outcome all = f.recalcula();
  EXPECT_TRUE(has(all.out, "529.982.247-25  modelo")) << all.out;
  EXPECT_TRUE(has(all.out, "123.456.789-09  modelo")) << all.out;
  EXPECT_FALSE(has(all.out, "111.444.777-35")) << all.out;
  Outcome check = f.check();
  EXPECT_EQ(check.status, 0) << check.out;
  f.with_register(false, [](WorkArea& wa) {
    EXPECT_EQ(wa.reccount(), 2u);
    ASSERT_TRUE(wa.set_order(1));
    ASSERT_TRUE(wa.seek("12345678909"));
    ASSERT_TRUE(wa.set_order(2));
    ASSERT_TRUE(wa.seek("AAA 12345678909"));
    EXPECT_EQ(wa.get_text("CPF"), "12345678909");
    ASSERT_TRUE(wa.seek("CONTRIBUINTE 52998224725"));
    EXPECT_EQ(wa.get_text("CPF"), "52998224725");
    ASSERT_TRUE(wa.set_order(3));
    std::vector<std::string> by_status;
    for (wa.go_top(); !wa.eof(); wa.skip()) by_status.push_back(std::string(wa.get_text("CPF")));
    EXPECT_EQ(by_status, (std::vector<std::string>{"52998224725", "12345678909"}));
  });
}

// A folder that is not a data folder is refused before anything is written
// in it.
TEST(DamagedFolder, AFolderWithoutRegisterIsRefusedAndLeftAlone) {
  fs::path dir = fs::temp_directory_path() / ("tx_noreg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "LEIAME.TXT") << "not a data folder";
  Outcome r = tx::shell::testing::run_program("DVE2014='" + dir.string() + "' ",
                                          "--recalcula --pasta '" + dir.string() + "' 11144477735 2>&1");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(has(r.out, "não é uma pasta de dados")) << r.out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"LEIAME.TXT"});
  fs::remove_all(dir);
}

// Two whole-folder runs started together on a folder whose indexes are
// still to be built: one builds them while it holds the register alone, the
// other waits, and both recalculate every taxpayer.
TEST(DamagedFolder, TwoRunsOnAFolderWithoutIndexesBothSucceed) {
  DataFolder f;
  // A register long enough for its index build to take a while: many rows
  // of taxpayers no longer there (deleted), packed by the build.
  f.with_register(true, [](WorkArea& wa) {
    for (int i = 0; i < 30000; ++i) {
      ASSERT_TRUE(wa.append_blank());
      char cpf[16];
      std::snprintf(cpf, sizeof cpf, "9%010d", i);
      wa.replace_text("CPF", cpf);
      wa.replace_text("NOMECONTR", std::string("ANTIGO ") + cpf);
      wa.delete_record();
    }
  });
  for (const auto& e : fs::directory_iterator(f.dir))
    if (e.path().extension() == ".CDX") fs::remove(e.path());
  auto a = std::async(std::launch::async, [&] { return f.recalcula(); });
  auto b = std::async(std::launch::async, [&] { return f.recalcula(); });
  for (Outcome r : {a.get(), b.get()}) {
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "2 contribuinte(s) recalculado(s), 0 não recalculado(s), 0 com erro")) << r.out;
  }
}

namespace {

// Runs a shell script as root of a private user and mount namespace, where
// it may mount a small or read-only file system; none when the system
// allows no such namespace.
std::optional<Outcome> in_own_mounts(const std::string& script) {
  if (std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") != 0) return std::nullopt;
  const char* bin = std::getenv("TX2014_BIN");
  std::string program = bin ? bin : TX_BINARY_DIR "/tx2014";
  std::string path = fs::temp_directory_path() / ("tx_mounts_" + std::to_string(::getpid()) + ".sh");
  std::ofstream(path) << "set -u\nBIN='" << program << "'\n" << script;
  FILE* p = popen(("unshare --user --map-root-user --mount sh " + path + " 2>&1").c_str(), "r");
  Outcome r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  fs::remove(path);
  return r;
}

}  // namespace

// A read-only folder says it is read-only; a full disk says the disk is full
// and which file could not be written; once there is room again the same
// run succeeds and the folder is sound.
TEST(DamagedFolder, ReadOnlyFolderAndFullDiskAreToldAsSuch) {
  DataFolder f;
  auto r = in_own_mounts(
      "M=$(mktemp -d)\n"
      "mount -t tmpfs -o size=4m none \"$M\" && cp -a '" + f.dir.string() + "'/. \"$M\"/ || exit 99\n"
      "mount -o remount,ro \"$M\"\n"
      "TX2014_HOJE=15/04/2014 DVE2014=\"$M\" \"$BIN\" --recalcula --pasta \"$M\" 11144477735; echo \"==ro $?\"\n"
      "mount -o remount,rw \"$M\"\n"
      "R() { TX2014_HOJE=15/04/2014 DVE2014=\"$M\" \"$BIN\" --recalcula --pasta \"$M\" 11144477735; }\n"
      "dd if=/dev/zero of=\"$M/ENCHE\" bs=4k 2>/dev/null; R; echo \"==index $?\"\n"
      "rm \"$M/ENCHE\"; R; echo \"==room $?\"\n"
      "dd if=/dev/zero of=\"$M/ENCHE\" bs=4k 2>/dev/null; R; echo \"==save $?\"\n"
      "rm \"$M/ENCHE\"; R; echo \"==again $?\"\n"
      "\"$BIN\" --verifica-tabelas \"$M\" >/dev/null; echo \"==check $?\"\n"
      "ls -a \"$M\" | grep -c '~tx'; echo ==litter\n");
  if (!r) GTEST_SKIP() << "no private mount namespace here";
  // What each run printed, under the marker line that ends it.
  const std::string& out = r->out;
  std::map<std::string, std::string> runs;
  std::istringstream lines(out);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("==", 0) == 0) {
      runs[line] = text;
      text.clear();
    } else {
      text += line + "\n";
    }
  }
  auto section = [&](const std::string& marker) { return runs.count(marker) ? runs[marker] : "<none>"; };
  EXPECT_TRUE(has(section("==ro 1"), "somente para leitura")) << out;
  // The disk full while an index is built, then while the save's journal
  // is written: each names the file it could not write.
  EXPECT_TRUE(has(section("==index 1"), "disco cheio")) << out;
  EXPECT_TRUE(has(section("==index 1"), ".CDX")) << out;
  EXPECT_TRUE(has(section("==room 0"), "111.444.777-35  modelo")) << out;
  EXPECT_TRUE(has(section("==save 1"), "disco cheio")) << out;
  EXPECT_TRUE(has(section("==save 1"), "IMPJ11144477735")) << out;
  EXPECT_TRUE(has(section("==again 0"), "111.444.777-35  modelo")) << out;
  EXPECT_TRUE(runs.count("==check 0")) << out;
  EXPECT_EQ(section("==litter"), "0\n") << out;
  EXPECT_FALSE(has(out, "em uso")) << out;
}

// What a killed run leaves behind - its working folder, a journal's
// temporary file - is removed by the next run; what belongs to a run still
// going is left alone.
TEST(DamagedFolder, LitterOfKilledRunsIsCleared) {
  DataFolder f;
  pid_t gone = ::fork();
  if (gone == 0) _exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path tmp = fs::temp_directory_path();
  const fs::path dead = tmp / ("tx2014-recalcula-" + std::to_string(gone) + "-AbC123");
  const fs::path live = tmp / ("tx2014-recalcula-" + std::to_string(::getpid()) + "-XyZ789");
  for (const auto& d : {dead, live}) {
    fs::create_directories(d);
    std::ofstream(d / "TMP_0100.DBF") << "left";
  }
  const fs::path journal_temp = f.file(std::string("IMPJ") + kA + ".JNL.~tx" + std::to_string(gone) + "-0");
  std::ofstream(journal_temp) << "half a journal";
  Outcome r = f.recalcula(kA);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(journal_temp));
  fs::remove_all(live);
}

namespace {

// Damage that looks valid: every file of the folder, indexes included (not
// the store's lock file: empty, made at the store's first use, no data).
std::map<std::string, std::string> every_file(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != "IMPCPF14.LCK") out[e.path().filename()] = slurp(e.path());
  return out;
}

// The names of the files that differ between two takes of a folder.
std::string changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += " " + name;
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += " +" + name;
  return out;
}

void set_count(const fs::path& table, std::uint32_t count) {
  const auto when = fs::last_write_time(table);
  std::fstream t(table, std::ios::in | std::ios::out | std::ios::binary);
  t.seekp(4);
  const char c[4] = {static_cast<char>(count), static_cast<char>(count >> 8), static_cast<char>(count >> 16),
                     static_cast<char>(count >> 24)};
  t.write(c, 4);
  t.close();
  fs::last_write_time(table, when);  // a disk's damage leaves the time alone
}

std::uint32_t rows_of(const fs::path& table) {
  DbfTable t;
  EXPECT_TRUE(t.open(table.string(), DbfTable::Mode::Shared));
  return t.record_count();
}

struct ValidLooking {
  const char* name;
  std::function<void(DataFolder&)> make;
  const char* table;      // the table named
  const char* cpfs;       // the taxpayers the run is asked for
  const char* says;       // what the run says (UTF-8)
  std::uint32_t rows;     // the table's rows once repaired
};

const ValidLooking kValidLooking[] = {
    {"a table's count lowered by five", [](DataFolder& f) { set_count(f.file("IMP0214.DBF"), 2); }, "IMP0214", "",
     "há registros além do número que o cabeçalho indica", 7},
    {"the register's count lowered by one", [](DataFolder& f) { set_count(f.file("IMP0914.DBF"), 1); }, "IMP0914",
     "", "há registros além do número que o cabeçalho indica", 2},
    {"a digit of a row's CPF changed",
     [](DataFolder& f) {
       const auto when = fs::last_write_time(f.file("IMP0214.DBF"));
       f.poke("IMP0214.DBF", 1, "CPF", "11144477736");
       fs::last_write_time(f.file("IMP0214.DBF"), when);
     },
     "IMP0214", kA, "o índice não confere com o registro", 7},
};

}  // namespace

// Each is refused by name with every file as it was, still reported by the
// check, then mended by the reorganisation with every row back.
TEST(DamagedFolder, DamageThatLooksValidIsRefusedUntilTheReorganisation) {
  int tries = 0, failures = 0;
  for (const ValidLooking& d : kValidLooking) {
    SCOPED_TRACE(d.name);
    DataFolder f;
    {  // five more income rows of A: seven in all
      RecordingHost host;
      Tables t(host);
      t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = f.dir.string() + "/";
      ASSERT_TRUE(t.ABERTURA(2));
      for (int i = 0; i < 5; ++i) {
        t.SELECT(2);
        ASSERT_TRUE(t.ADD_REC(1));
        t.area(2).replace_text("CPF", kA);
        t.area(2).replace_text("I1_1", "J");
        t.area(2).replace_number("I1_4", Decimal(1000 * (i + 1)));
      }
      t.FECHA_TUDO();
    }
    ASSERT_EQ(f.check().status, 0) << f.check().out;
    d.make(f);
    const auto before = every_file(f.dir);
    const std::string table_line = std::string(d.table);
    bool ok = true;
    auto expect = [&](bool what, const std::string& why) {
      EXPECT_TRUE(what) << why;
      ok = ok && what;
    };

    Outcome check = f.check();
    expect(check.status == 1 && has(check.out, table_line), check.out);
    Outcome run = f.recalcula(d.cpfs);
    expect(run.status == 1, run.out);
    expect(has(run.out, table_line) && has(run.out, d.says), run.out);
    expect(has(run.out, "use a reorganização ou restaure a cópia"), run.out);
    expect(!has(run.out, "modelo completo"), run.out);
    expect(every_file(f.dir) == before, "the run changed" + changed(before, every_file(f.dir)));
    entry::StoreResult load = f.load(kA);
    expect(!load, "a load through the store went on");
    expect(every_file(f.dir) == before, "the load changed" + changed(before, every_file(f.dir)));
    check = f.check();
    expect(check.status == 1 && has(check.out, table_line), "still reported: " + check.out);

    Outcome repair = tx::shell::testing::run_program("", "--reorganiza '" + f.dir.string() + "' 2>&1");
    expect(repair.status == 0, repair.out);
    expect(rows_of(f.file(std::string(d.table) + ".DBF")) == d.rows, repair.out);
    check = f.check();
    expect(check.status == 0, check.out);
    run = f.recalcula();
    expect(run.status == 0 && has(run.out, "2 contribuinte(s) recalculado(s)"), run.out);
    ++tries;
    if (!ok) ++failures;
  }
  std::printf("damage cases: %d tries, %d failures\n", tries, failures);
}

// A blank record past the count - one another terminal was appending when
// it stopped - is no damage, and the reorganisation leaves it out.
TEST(DamagedFolder, ABlankRecordPastTheCountIsNoDamage) {
  DataFolder f;
  const fs::path table = f.file("IMP0214.DBF");
  std::uint32_t header = 0, record = 0, count = 0;
  {
    DbfTable t;
    ASSERT_TRUE(t.open(table.string(), DbfTable::Mode::Shared));
    header = t.header().header_len;
    record = t.header().record_len;
    count = t.record_count();
  }
  fs::resize_file(table, header + std::uint64_t(count) * record);
  {
    std::ofstream out(table, std::ios::binary | std::ios::app);
    out << std::string(record, ' ') << '\x1a';
  }
  Outcome check = f.check();
  EXPECT_EQ(check.status, 0) << check.out;
  Outcome repair = tx::shell::testing::run_program("", "--reorganiza '" + f.dir.string() + "' 2>&1");
  EXPECT_EQ(repair.status, 0) << repair.out;
  EXPECT_EQ(rows_of(table), count);
  EXPECT_EQ(fs::file_size(table), header + std::uint64_t(count) * record + 1);
  Outcome run = f.recalcula(kA);
  EXPECT_EQ(run.status, 0) << run.out;
}
