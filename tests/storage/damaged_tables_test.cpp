// Damaged and missing tables: what a bad disk, a half-copied backup or
// another program leaves behind is found and named, never read as data; an
// index is never taken as current when it was not kept so; a missing
// declaration table is never made up; the upgrade converts changed fields.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "dbf_test_util.hpp"
#include "storage/dbf_format.hpp"
#include "storage/layout.hpp"
#include "storage/record_check.hpp"
#include "storage/tables.hpp"

using namespace tx;
using namespace tx::storage;
namespace fs = std::filesystem;

namespace {

const std::vector<FieldDef> kFields = {{"CPF", 'C', 11, 0}, {"NOME", 'C', 20, 0}, {"V", 'N', 8, 2},
                                       {"DT", 'D', 8, 0},   {"OK", 'L', 1, 0},    {"SEQ", 'N', 3, 0}};

DbfHeader header_of(const std::vector<FieldDef>& fields) {
  DbfHeader h;
  EXPECT_TRUE(parse_dbf_header(build_dbf_header(fields, 0, Date::ymd(2014, 4, 1)), h));
  return h;
}

// One record of kFields: flag, CPF, NOME, V, DT, OK, SEQ.
std::string record(const std::string& flag, const std::string& cpf, const std::string& v, const std::string& dt,
                   const std::string& ok) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return flag + pad(cpf, 11) + pad("NOME", 20) + pad(v, 8) + pad(dt, 8) + pad(ok, 1) + "  1";
}

// Changes bytes of record `recno` of a table file in place, at `offset`
// within the record (0: the deletion flag).
void poke(const std::string& path, std::uint32_t recno, std::size_t offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  char prefix[12];
  f.read(prefix, sizeof prefix);
  auto u16 = [&](int at) { return static_cast<unsigned char>(prefix[at]) | static_cast<unsigned char>(prefix[at + 1]) << 8; };
  f.seekp(u16(8) + std::streamoff(recno - 1) * u16(10) + static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of this program: PROG (program folder) and DADOS (data folder).
struct Office {
  dbf_testing::DbfScratchDir tmp;
  RecordingHost host;
  Tables t{host};
  std::string data = tmp.file("DADOS");
  Office() {
    fs::create_directories(tmp.file("PROG"));
    fs::create_directories(data);
    t.places.ARQDEF = tmp.file("PROG") + "\\";
    t.places.LOCARQ = data + "\\";
    t.places.LOCTRAB = data + "\\";
    t.places.NUSU = "05";
  }
  std::string in_data(const std::string& name) const { return data + "/" + name; }
};

}  // namespace

TEST(RecordDamage, EachFaultIsNamedWithItsField) {
  const DbfHeader h = header_of(kFields);
  struct Case {
    std::string rec;
    const char* field;  // nullptr: sound; "" the deletion flag
  } cases[] = {
      {record(" ", "11144477735", "  123.45", "20140430", "T"), nullptr},
      {record(" ", "", "", "", ""), nullptr},  // a blank record
      {record(" ", "11144477735", "    -0.5", "        ", "?"), nullptr},
      {record(" ", "11144477735", "  123X45", "20140430", "T"), "V"},
      {record(" ", "11144477735", "   12 45", "20140430", "T"), "V"},
      {record(" ", "11144477735", "********", "20140430", "T"), "V"},
      {record(" ", "11144477735", "  123.45", "20140231", "T"), "DT"},
      {record(" ", "11144477735", "  123.45", "2014043A", "T"), "DT"},
      {record(" ", "11144477735", "  123.45", "20140430", "X"), "OK"},
      {record(" ", "111444777X5", "  123.45", "20140430", "T"), "CPF"},
      {record(" ", "1114447773", "  123.45", "20140430", "T"), "CPF"},
      {record("#", "11144477735", "  123.45", "20140430", "T"), ""},
      {record(std::string(1, '\0'), "11144477735", "  123.45", "20140430", "T"), ""},
      // A deleted record is judged by its flag alone.
      {record("*", "111444777X5", "  123X45", "2014AB30", "X"), nullptr},
  };
  for (const Case& c : cases) {
    auto d = record_damage(h, c.rec, true);
    if (!c.field) {
      EXPECT_FALSE(d) << c.rec << ": " << (d ? d->field : "");
      continue;
    }
    ASSERT_TRUE(d) << c.rec;
    EXPECT_EQ(d->field, c.field) << c.rec;
  }
  // Outside the declaration tables a CPF field is plain text.
  EXPECT_FALSE(record_damage(h, record(" ", "111444777X5", "1", "", ""), false));
  EXPECT_EQ(damage_message("IMP0214", 7, {"I1_4", "número inválido"_cp.str()}),
            "Dados danificados na tabela IMP0214 registro 7 (campo I1_4):\nuse a reorganização ou restaure a cópia"_cp.str());
}

TEST(RecordDamage, ADamagedCpfIsTakenForTheTaxpayerItCanOnlyBe) {
  EXPECT_TRUE(cpf_may_be("111444777X5", "11144477735"));
  EXPECT_TRUE(cpf_may_be("1114#4777?5", "11144477735"));
  EXPECT_FALSE(cpf_may_be("111444777X5", "52998224725"));
  EXPECT_FALSE(cpf_may_be("111444777X6", "11144477735"));  // a digit disagrees
  EXPECT_FALSE(cpf_may_be("1#1#4#777X5", "11144477735"));  // too little of it is left
  EXPECT_FALSE(cpf_may_be("           ", "11144477735"));
}

// An index built over a damaged record never carries a stamp, so every
// opening alone builds it again and finds the damage again; once the record
// is repaired the index is stamped and used as it is.
TEST(DamagedTables, IndexesOverDamagedRecordsAreRebuiltUntilTheRecordIsRepaired) {
  dbf_testing::DbfScratchDir tmp;
  const std::string dbf = tmp.file("T.DBF"), cdx = tmp.file("T.CDX");
  const std::vector<OrderSpec> orders = {{cdx, "CPF"}};
  OpenOptions cpf;
  cpf.cpf_key = true;
  ASSERT_TRUE(DbfTable::create(dbf, kFields));
  {
    WorkArea wa(1);
    ASSERT_TRUE(wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders, cpf));
    for (const char* c : {"11144477735", "52998224725", "39053344705"}) {
      ASSERT_TRUE(wa.append_blank());
      ASSERT_TRUE(wa.replace_text("CPF", c));
      ASSERT_TRUE(wa.replace_number("V", Decimal(10)));
    }
    ASSERT_TRUE(wa.close());
  }
  poke(dbf, 2, 1 + 9, "X");       // CPF 529982247X5
  poke(dbf, 3, 1 + 11 + 20, "1"); // V "1    10.00"
  int builds = 0;
  cpf.building = [&](bool starting, const std::string&) { builds += starting; };
  for (int round = 0; round < 2; ++round) {
    WorkArea wa(1);
    ASSERT_TRUE(wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders, cpf));
    ASSERT_EQ(wa.damaged_count(), 2u);
    EXPECT_EQ(wa.damaged()[0].recno, 2u);
    EXPECT_EQ(wa.damaged()[0].damage.field, "CPF");
    EXPECT_EQ(wa.damaged()[1].recno, 3u);
    EXPECT_EQ(wa.damaged()[1].damage.field, "V");
    ASSERT_TRUE(wa.go(3));
    EXPECT_EQ(wa.get_number("V"), Decimal());  // never the 1 of "1    10.00"
    ASSERT_TRUE(wa.close());
    EXPECT_EQ(builds, round + 1);
  }
  poke(dbf, 2, 1 + 9, "2");
  poke(dbf, 3, 1 + 11 + 20, " ");
  for (int round = 0; round < 2; ++round) {
    WorkArea wa(1);
    ASSERT_TRUE(wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders, cpf));
    EXPECT_EQ(wa.damaged_count(), 0u);
    ASSERT_TRUE(wa.close());
  }
  EXPECT_EQ(builds, 3) << "the repaired table's index is built once, then used";
}

// A full disk (here: the file size limit) while an index grows leaves it
// without a stamp, so it is rebuilt - never trusted half written.
TEST(DamagedTables, AnIndexThatCouldNotBeWrittenIsRebuiltAtTheNextOpening) {
  dbf_testing::DbfScratchDir tmp;
  const std::string dbf = tmp.file("T.DBF"), cdx = tmp.file("T.CDX");
  const std::vector<FieldDef> wide = {{"K", 'C', 200, 0}};
  const std::vector<OrderSpec> orders = {{cdx, "K"}};
  ASSERT_TRUE(DbfTable::create(dbf, wide));
  {
    WorkArea wa(1);
    ASSERT_TRUE(wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders));
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(wa.append_blank());
      ASSERT_TRUE(wa.replace_text("K", std::string(200, static_cast<char>('a' + i))));
    }
    ASSERT_TRUE(wa.close());
  }
  const auto limit = std::max(fs::file_size(dbf), fs::file_size(cdx));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // New keys need new index nodes, which the limit refuses; the table's
    // own bytes are rewritten in place.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl {limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    WorkArea wa(1);
    if (!wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders)) _exit(3);
    wa.set_order(0);
    for (std::uint32_t r = 1; r <= 8; ++r) {
      wa.go(r);
      std::string key;
      for (int k = 0; k < 200; ++k) key += static_cast<char>('A' + (r * 7 + k * 13) % 26);
      wa.replace_text("K", key);
    }
    DbfStatus st = wa.close();
    _exit(st ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the failed index write is told";
  int builds = 0;
  OpenOptions count;
  count.building = [&](bool starting, const std::string&) { builds += starting; };
  WorkArea wa(1);
  ASSERT_TRUE(wa.open_indexed(dbf, DbfTable::Mode::Exclusive, "T", orders, count));
  EXPECT_EQ(builds, 1);
  std::vector<std::string> keys;
  for (wa.go_top(); !wa.eof(); wa.skip()) keys.push_back(std::string(wa.get_text("K")));
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (const auto& k : keys) {
    ASSERT_TRUE(wa.seek(k));
    EXPECT_EQ(wa.get_text("K"), k);
  }
}

// Deleting the first index packs the table; the second and third indexes
// then point at the new record numbers too.
TEST(DamagedTables, APackRebuildsEveryIndexOfTheTable) {
  Office o;
  ASSERT_TRUE(o.t.ABERTURA(9)) << o.t.last_error();
  WorkArea& wa = o.t.area(9);
  struct Row { const char* cpf; const char* name; int status; } rows[] = {
      {"11111111111", "ZULMIRA", 1}, {"22222222222", "ANTONIO", 2}, {"33333333333", "BEATRIZ", 3},
      {"44444444444", "CARLOS", 4},  {"55555555555", "DANIELA", 5}};
  for (const Row& r : rows) {
    ASSERT_TRUE(o.t.ADD_REC(1));
    ASSERT_TRUE(wa.replace_text("CPF", r.cpf));
    ASSERT_TRUE(wa.replace_text("NOMECONTR", r.name));
    ASSERT_TRUE(wa.replace_number("ESTATUS", Decimal(r.status)));
  }
  for (const char* gone : {"11111111111", "33333333333"}) {
    ASSERT_TRUE(wa.seek(gone));
    ASSERT_TRUE(wa.lock_record());
    ASSERT_TRUE(wa.delete_record());
  }
  o.t.FECHA_TUDO();
  fs::remove(o.in_data("IMP0914.CDX"));
  ASSERT_TRUE(o.t.ABERTURA(9)) << o.t.last_error();
  EXPECT_EQ(wa.reccount(), 3u);
  // Each order walks the kept records, by its own key.
  for (int order : {1, 2, 3}) {
    ASSERT_TRUE(wa.set_order(order));
    std::vector<std::string> seen;
    for (wa.go_top(); !wa.eof(); wa.skip()) seen.push_back(std::string(wa.get_text("CPF")));
    EXPECT_EQ(seen, (std::vector<std::string>{"22222222222", "44444444444", "55555555555"})) << order;
  }
  ASSERT_TRUE(wa.set_order(2));
  ASSERT_TRUE(wa.seek("DANIELA"));
  EXPECT_EQ(wa.get_text("CPF"), "55555555555");
}

TEST(DamagedTables, AMissingDeclarationTableIsNeverMadeUp) {
  Office o;
  // A new folder: the register comes with every declaration table.
  ASSERT_TRUE(o.t.ABERTURA(9)) << o.t.last_error();
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(fs::exists(o.in_data(base_name(o.t.table_path(n)) + ".DBF"))) << n;
  ASSERT_TRUE(o.t.ABERTURA(2));
  ASSERT_TRUE(o.t.ADD_REC(1));
  ASSERT_TRUE(o.t.area(2).replace_text("CPF", "11144477735"));
  o.t.FECHA_TUDO();

  // A data folder that lost a table: the opening fails, says why, and
  // creates nothing.
  fs::remove(o.in_data("IMP0414.DBF"));
  EXPECT_FALSE(o.t.ABERTURA(4));
  EXPECT_EQ(o.t.last_error(), "A tabela IMP0414 não existe na pasta "_cp + o.data);
  ASSERT_FALSE(o.host.alerts.empty());
  EXPECT_EQ(o.host.alerts.back(), o.t.last_error());
  EXPECT_FALSE(fs::exists(o.in_data("IMP0414.DBF")));

  // A lost register beside taxpayers' rows is not made anew either.
  fs::remove(o.in_data("IMP0914.DBF"));
  EXPECT_FALSE(o.t.ABERTURA(9));
  EXPECT_EQ(o.t.last_error(), "A tabela IMP0914 não existe na pasta "_cp + o.data);
  EXPECT_FALSE(fs::exists(o.in_data("IMP0914.DBF")));

  // A folder where a table should be is named as such.
  fs::create_directory(o.in_data("IMP0914.DBF"));
  EXPECT_FALSE(o.t.ABERTURA(9));
  EXPECT_NE(o.t.last_error().find("é uma pasta"_cp.str()), std::string::npos) << o.t.last_error();
}

// The upgrade carries a field whose type changed by converting it where a
// conversion is defined; what cannot be converted stays blank, and a
// damaged record keeps the old table as it is.
TEST(DamagedTables, TheUpgradeConvertsFieldsWhoseTypeChanged) {
  Office o;
  std::vector<FieldDef> old;
  for (auto f : *table_layout(9)) {
    if (f.name == "I9_6") continue;  // the upgrade's marker
    if (f.name == "NASCIMENTO") f = {f.name, 'C', 10, 0};
    if (f.name == "CODACESSO") f = {f.name, 'C', 12, 0};
    if (f.name == "ESTATUS") f = {f.name, 'C', 2, 0};
    if (f.name == "TEMRURAL") f = {f.name, 'L', 1, 0};
    if (f.name == "NUMERO") f = {f.name, 'N', 6, 0};
    if (f.name == "SALDO") f = {f.name, 'N', 10, 3};
    old.push_back(f);
  }
  const std::string path = o.in_data("IMP0914.DBF");
  ASSERT_TRUE(DbfTable::create(path, old));
  auto fill = [&](const char* cpf, const char* birth, const char* code, const char* status, bool rural,
                  int number, const char* saldo) {
    DbfTable t;
    ASSERT_TRUE(t.open(path, DbfTable::Mode::Exclusive));
    ASSERT_TRUE(t.go_eof());
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.set_text("CPF", cpf));
    ASSERT_TRUE(t.set_text("NASCIMENTO", birth));
    ASSERT_TRUE(t.set_text("CODACESSO", code));
    ASSERT_TRUE(t.set_text("ESTATUS", status));
    ASSERT_TRUE(t.set_logical("TEMRURAL", rural));
    ASSERT_TRUE(t.set_number("NUMERO", Decimal(number)));
    ASSERT_TRUE(t.set_number("SALDO", *Decimal::parse(saldo)));
    ASSERT_TRUE(t.close());
  };
  fill("11144477735", "15/03/1960", "123456789012", "7", true, 120, "-1234.567");
  fill("52998224725", "19601231", "ABC", "X", false, 0, "0");
  ASSERT_TRUE(o.t.CORRIGE("09")) << o.t.last_error();
  DbfTable t;
  ASSERT_TRUE(t.open(path, DbfTable::Mode::Shared));
  ASSERT_EQ(t.record_count(), 2u);
  ASSERT_TRUE(t.go(1));
  EXPECT_EQ(t.get_date("NASCIMENTO"), Date::ymd(1960, 3, 15));
  EXPECT_EQ(t.get_number("CODACESSO"), Decimal::val("123456789012"));
  EXPECT_EQ(t.get_number("ESTATUS"), Decimal(7));
  EXPECT_EQ(t.get_text("TEMRURAL"), "S");
  EXPECT_EQ(ALLTRIM(t.get_text("NUMERO")), "120");
  EXPECT_EQ(t.get_number("SALDO"), *Decimal::parse("-1234.57"));
  ASSERT_TRUE(t.go(2));
  EXPECT_EQ(t.get_date("NASCIMENTO"), Date::ymd(1960, 12, 31));
  EXPECT_EQ(t.get_text("CODACESSO"), std::string(12, ' '));  // "ABC" is no number
  EXPECT_EQ(t.get_text("ESTATUS"), "  ");
  EXPECT_EQ(t.get_text("TEMRURAL"), "N");
  t.close();

  // An old table with a damaged record stays as it was, and says why.
  std::vector<FieldDef> older = old;
  ASSERT_TRUE(DbfTable::create(path, older));
  fill("11144477735", "15/03/1960", "1", "7", true, 1, "1");
  poke(path, 1, 0, "#");  // neither blank nor "*"
  const std::string before = dbf_testing::read_all(path);
  EXPECT_FALSE(o.t.CORRIGE("09"));
  EXPECT_NE(o.t.last_error().find("Dados danificados na tabela IMP0914 registro 1"), std::string::npos)
      << o.t.last_error();
  EXPECT_EQ(dbf_testing::read_all(path), before);
}

// Two terminals opening a register whose indexes are still to be built both
// get it: the build is done by one while it holds the table alone, and the
// other waits for it.
TEST(DamagedTables, TwoOpeningsOfATableWithoutIndexesBothSucceed) {
  Office o;
  ASSERT_TRUE(o.t.ABERTURA(9, true));
  WorkArea& wa = o.t.area(9);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(wa.append_blank());
    char cpf[16];
    std::snprintf(cpf, sizeof cpf, "%011d", (i * 7919) % 100000);
    ASSERT_TRUE(wa.replace_text("CPF", cpf));
    ASSERT_TRUE(wa.replace_text("NOMECONTR", std::string("NOME ") + cpf));
  }
  o.t.FECHA_TUDO();
  for (const char* idx : {"IMP0914.CDX", "IMP0914B.CDX", "IMP0914C.CDX"}) fs::remove(o.in_data(idx));
  auto opener = [&]() -> pid_t {
    pid_t pid = fork();
    if (pid != 0) return pid;
    RecordingHost host;
    host.real_pauses = true;
    Tables t(host);
    t.places = o.t.places;
    bool ok = t.ABERTURA(9);
    if (ok) {
      WorkArea& r = t.area(9);
      r.set_order(2);
      ok = r.seek("NOME 00000007919") && r.get_text("CPF") == std::string_view("00000007919");
    }
    _exit(ok ? 0 : 1);
  };
  pid_t a = opener(), b = opener();
  int sa = 0, sb = 0;
  waitpid(a, &sa, 0);
  waitpid(b, &sb, 0);
  EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
  EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
}
