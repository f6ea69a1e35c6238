// DbfTable on real files: values of every field type survive a close and a
// reopen, numbers are rounded or refused, memo texts, pack/zap/copy, the
// shared-mode rules, and damaged files refused with a clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbf_test_util.hpp"
#include "storage/dbf_table.hpp"
#include "storage/record_check.hpp"

using namespace tx;
using namespace tx::storage;
using tx::storage::dbf_testing::read_all;
using tx::storage::dbf_testing::DbfScratchDir;
using tx::storage::dbf_testing::write_all;

namespace {

// Parses a decimal literal and dereferences the result without a check, so every literal handed to
// it in these tests must be one that Decimal::parse accepts.
Decimal dec(const char* s) { return *Decimal::parse(s); }

// One field of each type C, N, D, L and M, including a text field 512 wide and two numbers with
// decimals; the order matters because tests reach TEXTO as index 1 and NOTA as index 7.
std::vector<FieldDef> every_type() {
  return {{"CPF", 'C', 11, 0},   {"TEXTO", 'C', 512, 0}, {"VALOR", 'N', 12, 2}, {"TAXA", 'N', 18, 8},
          {"QTD", 'N', 4, 0},    {"DT", 'D', 8, 0},      {"OK", 'L', 1, 0},     {"NOTA", 'M', 10, 0}};
}

// Each test gets its own scratch folder and one table path inside it; make always stamps the
// creation date 2014-03-01, which a later test reads back from the header.
class DbfTableTest : public ::testing::Test {
 protected:
  void make(const std::vector<FieldDef>& fields) {
    // A fatal assertion inside a helper only leaves the helper, so the test body goes on after a
    // failed create or open.
    ASSERT_TRUE(DbfTable::create(path, fields, Date::ymd(2014, 3, 1)));
  }
  void open(DbfTable& t, DbfTable::Mode m = DbfTable::Mode::Exclusive) {
    DbfStatus s = t.open(path, m);
    ASSERT_TRUE(s) << s.message;
  }
  DbfScratchDir dir;
  // Initialised from dir, which is declared first and so is already constructed when this line
  // runs.
  std::string path = dir.file("IMP0114.DBF");
};

// Numbers are kept as text so dec turns them into exact Decimals; texto and nota are std::string
// because some rows hold long or non-ASCII bytes.
struct Row {
  const char* cpf;
  std::string texto;
  const char* valor;
  const char* taxa;
  const char* qtd;
  Date dt;
  bool ok;
  std::string nota;
};

// The rows cover the edges: a TEXTO exactly 512 long, empty text, the empty Date{}, the largest
// and most negative values each width allows, and a 3000-byte memo that spans many blocks.
TEST_F(DbfTableTest, EveryFieldTypeSurvivesReopen) {
  make(every_type());
  const std::vector<Row> rows = {
      {"12345678901", std::string(511, 'x') + "y", "1234.56", "0.12345678", "12", Date::ymd(2014, 4, 30), true,
       "primeira nota"},
      {"00000000000", "\x80\x87\xc6o", "-0.01", "-12345678.12345678", "-999", Date{}, false, ""},
      {"", "", "0", "0", "0", Date::ymd(1900, 1, 1), false, std::string(3000, 'm')},
      {"9", "curto", "999999999.99", "1", "9999", Date::ymd(2099, 12, 31), true, "x"},
  };
  {
    DbfTable t;
    open(t);
    for (const Row& r : rows) {
      ASSERT_TRUE(t.append_blank());
      ASSERT_TRUE(t.set_text("CPF", r.cpf));
      // The lower-case name still finds TEXTO, because field lookup ignores case.
      ASSERT_TRUE(t.set_text("texto", r.texto));
      ASSERT_TRUE(t.set_number("VALOR", dec(r.valor)));
      ASSERT_TRUE(t.set_number("TAXA", dec(r.taxa)));
      ASSERT_TRUE(t.set_number("QTD", dec(r.qtd)));
      ASSERT_TRUE(t.set_date("DT", r.dt));
      ASSERT_TRUE(t.set_logical("OK", r.ok));
      DbfStatus m = t.set_memo("NOTA", r.nota);
      ASSERT_TRUE(m) << m.message;
    }
    // Closing before the second open makes sure every value was read back from the file and not
    // from memory.
    ASSERT_TRUE(t.close());
  }
  DbfTable t;
  // The second open is shared, so reading needs no exclusive access.
  open(t, DbfTable::Mode::Shared);
  ASSERT_EQ(t.record_count(), rows.size());
  for (std::uint32_t n = 1; n <= rows.size(); ++n) {
    const Row& r = rows[n - 1];
    ASSERT_TRUE(t.go(n));
    std::string cpf = r.cpf;
    // Text comes back right-padded with spaces to the field width: "9" returns as "9" followed by
    // 10 spaces.
    cpf.resize(11, ' ');
    EXPECT_EQ(t.get_text("CPF"), cpf);
    std::string texto = r.texto;
    texto.resize(512, ' ');
    // Reaching TEXTO by its position, 1, must give the same bytes as reaching it by name.
    EXPECT_EQ(t.get_text(1), texto);
    EXPECT_EQ(t.get_number("VALOR"), dec(r.valor)) << n;
    EXPECT_EQ(t.get_number("TAXA"), dec(r.taxa)) << n;
    EXPECT_EQ(t.get_number("QTD"), dec(r.qtd)) << n;
    EXPECT_EQ(t.get_date("DT"), r.dt) << n;
    EXPECT_EQ(t.get_logical("OK"), r.ok) << n;
    std::string memo;
    ASSERT_TRUE(t.get_memo("NOTA", memo));
    EXPECT_EQ(memo, r.nota) << n;
    EXPECT_FALSE(t.deleted());
  }
  ASSERT_TRUE(t.go(2));
  // Row 2 holds Date{}, which is written as 8 blanks and not as a digit string.
  EXPECT_EQ(t.get_text("DT"), "        ") << "the empty date is stored blank";
  // VALOR is 12 wide with 2 decimals, so "-0.01" is right-aligned behind 7 spaces.
  EXPECT_EQ(t.get_text("VALOR"), "       -0.01");
  // Row 2 has an empty memo, so its 10-wide block number stays all blanks.
  EXPECT_EQ(t.get_text("NOTA"), "          ") << "no memo, no block";
  ASSERT_TRUE(t.go(1));
  EXPECT_EQ(t.get_text("OK"), "T");
  // QTD is 4 wide, so 12 is stored as two spaces followed by "12".
  EXPECT_EQ(t.get_text("QTD"), "  12");
}

// Rounding goes half away from zero: 1.005 gives 1.01 and -1.005 gives -1.01, while -0.004 gives "
// 0.00" with no minus sign. A value is refused when its rounded form needs more bytes than the
// width: for V (5 wide, 2 decimals), 99.995 rounds to 100.00, which is 6 bytes, and -10 would be
// "-10.00". The 18-wide T leaves 9 integer digits, so a negative with 9 integer digits needs 19
// bytes.
TEST_F(DbfTableTest, NumbersRoundHalfAwayOrAreRefused) {
  make({{"V", 'N', 5, 2}, {"I", 'N', 4, 0}, {"M", 'N', 12, 2}, {"T", 'N', 18, 8}});
  DbfTable t;
  open(t);
  ASSERT_TRUE(t.append_blank());
  struct Case {
    const char* field;
    const char* value;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"V", "1.005", " 1.01"},        {"V", "-1.005", "-1.01"},      {"V", "0.5", " 0.50"},
      {"V", "-0.004", " 0.00"},       {"V", "99.99", "99.99"},       {"V", "99.995", nullptr},
      {"V", "100", nullptr},          {"V", "-9.99", "-9.99"},       {"V", "-10", nullptr},
      {"I", "2.5", "   3"},           {"I", "-2.5", "  -3"},         {"I", "9999", "9999"},
      {"I", "10000", nullptr},        {"I", "-999", "-999"},         {"I", "-1000", nullptr},
      {"M", "999999999.99", "999999999.99"}, {"M", "1000000000", nullptr},
      {"T", "123456789.12345678", "123456789.12345678"}, {"T", "0.000000005", "        0.00000001"}, {"T", "-123456789.12345678", nullptr},
      {"T", "1234567890.1", nullptr},
  };
  for (const Case& c : cases) {
    // Every case starts from the same known value of 7, so the before snapshot shows whether a
    // refused write changed anything.
    ASSERT_TRUE(t.set_number(c.field, 7));
    std::string before(t.get_text(c.field));
    DbfStatus s = t.set_number(c.field, dec(c.value));
    if (c.stored) {
      EXPECT_TRUE(s) << c.field << " " << c.value << ": " << s.message;
      EXPECT_EQ(t.get_text(c.field), c.stored) << c.field << " " << c.value;
    } else {
      EXPECT_EQ(s.code, DbfCode::Invalid) << c.field << " " << c.value;
      // A refusal carries a message as well as the Invalid code.
      EXPECT_NE(s.message.find("cabe"), std::string::npos) << s.message;
      EXPECT_EQ(t.get_text(c.field), before) << "a refused value leaves the field as it was";
      // An overflow must not fall back to filling the field with asterisks.
      EXPECT_EQ(std::string(t.get_text(c.field)).find('*'), std::string::npos);
    }
  }
}

// A stored number is read whole or not at all: bytes that only begin like a
// number (a damaged byte after "12") read as 0, never as the 12, and the
// record is then found damaged.
TEST_F(DbfTableTest, StoredNumbersReadOnlyWhenTheyAreWholeNumbers) {
  // V is 8 wide with 2 decimals. Leading or trailing blanks and a leading '+' are accepted;
  // asterisks, an inner space, a second point, a lone '-' or a doubled sign read as 0 and mark the
  // record damaged.
  make({{"V", 'N', 8, 2}});
  DbfTable t;
  open(t);
  ASSERT_TRUE(t.append_blank());
  struct Case {
    const char* bytes;
    const char* value;
    bool sound;
  } cases[] = {{"        ", "0", true},     {"   12.50", "12.5", true},  {"  -0.75 ", "-0.75", true},
               {"12      ", "12", true},    {"********", "0", false},   {"   12X50", "0", false},
               {"  1 2.50", "0", false},    {"  12.5.0", "0", false},   {"       -", "0", false},
               {"   +3.00", "3", true},     {"  --3.00", "0", false}};
  for (const Case& c : cases) {
    // set_raw puts the bytes straight into field 0 with none of set_number's checks, so damaged
    // contents can be planted.
    ASSERT_TRUE(t.set_raw(0, c.bytes));
    EXPECT_EQ(t.get_number(0), dec(c.value)) << c.bytes;
    // record_damage gives a truthy result when the record is damaged, so it is negated here to
    // compare with sound.
    EXPECT_EQ(!record_damage(t.header(), t.record_bytes(), false), c.sound) << c.bytes;
  }
}

// The 14-character name cannot match any field, so lookup gives -1 for it just as it does for an
// unknown name.
TEST_F(DbfTableTest, FieldsByNameAndTypeChecks) {
  make(every_type());
  DbfTable t;
  open(t);
  EXPECT_EQ(t.field_index("cpf"), 0);
  EXPECT_EQ(t.field_index("Nota"), 7);
  EXPECT_EQ(t.field_index("NOPE"), -1);
  EXPECT_EQ(t.field_index("MUITO_COMPRIDO"), -1);
  // The new table has no records yet, so the position is at end of file and there is nothing to
  // write into.
  EXPECT_EQ(t.set_text("CPF", "1").code, DbfCode::Invalid) << "no record at end of file";
  ASSERT_TRUE(t.append_blank());
  EXPECT_EQ(t.set_text("NOPE", "x").code, DbfCode::Invalid);
  // Each typed setter refuses a field of another type with Invalid; text into a number field is
  // refused as well.
  EXPECT_EQ(t.set_text("VALOR", "12").code, DbfCode::Invalid) << "text into a number";
  EXPECT_EQ(t.set_number("CPF", 1).code, DbfCode::Invalid);
  EXPECT_EQ(t.set_date("OK", Date::ymd(2014, 1, 1)).code, DbfCode::Invalid);
  EXPECT_EQ(t.set_logical("DT", true).code, DbfCode::Invalid);
  EXPECT_EQ(t.set_memo("CPF", "x").code, DbfCode::Invalid);
  // The 15 characters are accepted, but only the first 11 are kept.
  ASSERT_TRUE(t.set_text("CPF", "123456789012345"));
  EXPECT_EQ(t.get_text("CPF"), "12345678901") << "text is cut to the width";
  EXPECT_FALSE(t.get_logical("OK")) << "blank logical is false";
  // RecordView sees the same bytes.
  const RecordView& view = t;
  EXPECT_EQ(view.raw(view.field_index("cpf")), "12345678901");
  // Every raw slice is exactly as long as its field.
  for (int i = 0; i < view.field_count(); ++i)
    EXPECT_EQ(view.raw(i).size(), static_cast<std::size_t>(view.field(i).len));
}

// The first memo goes to block 8. A shorter rewrite reuses its blocks, while a longer one moves to
// a new block number and must still read back whole.
TEST_F(DbfTableTest, MemoRewriteReusesBlocksWhenItFits) {
  make({{"NOME", 'C', 10, 0}, {"TXT", 'M', 10, 0}});
  DbfTable t;
  open(t);
  ASSERT_TRUE(t.append_blank());
  ASSERT_TRUE(t.set_memo("TXT", std::string(100, 'a')));
  std::string first_block(t.get_text("TXT"));
  EXPECT_EQ(first_block, "         8") << "first block after the 512-byte header of 64-byte blocks";
  ASSERT_TRUE(t.set_memo("TXT", "curto"));
  EXPECT_EQ(std::string(t.get_text("TXT")), first_block) << "a shorter text stays in place";
  ASSERT_TRUE(t.set_memo("TXT", std::string(1000, 'b')));
  EXPECT_NE(std::string(t.get_text("TXT")), first_block) << "a longer text moves to new blocks";
  std::string memo;
  ASSERT_TRUE(t.get_memo("TXT", memo));
  EXPECT_EQ(memo, std::string(1000, 'b'));
  ASSERT_TRUE(t.set_memo("TXT", ""));
  ASSERT_TRUE(t.get_memo("TXT", memo));
  EXPECT_EQ(memo, "");
  // Damaged block numbers are reported, not trusted.
  for (const char* bad : {"    999999", "        3x", "         1"}) {
    ASSERT_TRUE(t.set_raw(1, bad));
    EXPECT_EQ(t.get_memo("TXT", memo).code, DbfCode::Damaged) << bad;
  }
}

// memo_path_for keeps the case of the extension, giving .DBF to .FPT and .dbf to .fpt.
TEST_F(DbfTableTest, MemoFileMissingOrDamagedIsReported) {
  make({{"TXT", 'M', 10, 0}});
  std::string memo = DbfTable::memo_path_for(path);
  EXPECT_EQ(memo, dir.file("IMP0114.FPT"));
  EXPECT_EQ(DbfTable::memo_path_for(dir.file("x.dbf")), dir.file("x.fpt"));
  {
    // The table is never closed explicitly; it leaves this scope through its destructor, and the
    // memo must be on disk by then because the next step reads the file.
    DbfTable t;
    open(t);
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.set_memo(0, "texto"));
  }
  // A memo whose length runs past the end of the file.
  std::string bytes = read_all(memo);
  // The memo block header holds a 4-byte type followed by a big-endian length; setting the top
  // byte of that length makes it far larger than the file.
  bytes[512 + 4] = '\x7f';
  write_all(memo, bytes);
  {
    DbfTable t;
    open(t);
    std::string out;
    DbfStatus s = t.get_memo(0, out);
    EXPECT_EQ(s.code, DbfCode::Damaged);
    // On Damaged the output string is left empty and never holds a partial text.
    EXPECT_TRUE(out.empty());
  }
  std::filesystem::remove(memo);
  DbfTable t;
  // A table with a memo field does not open when its memo file is gone, and it stays closed.
  EXPECT_EQ(t.open(path, DbfTable::Mode::Shared).code, DbfCode::NotFound);
  EXPECT_FALSE(t.is_open());
}

// CPF plus 144 numeric fields of width 12 use 1 + 11 + 1728 = 1740 bytes, counting the 1-byte
// deletion flag in used. That leaves RESTO 63 wide, for a record length of 1803.
TEST_F(DbfTableTest, WidestLayoutWith146Fields) {
  std::vector<FieldDef> f{{"CPF", 'C', 11, 0}};
  for (int i = 1; f.size() < 145; ++i) f.push_back({"I13_" + std::to_string(i), 'N', 12, 2});
  int used = 1;
  for (auto& x : f) used += x.len;
  f.push_back({"RESTO", 'C', 1803 - used, 0});
  make(f);
  {
    DbfTable t;
    open(t);
    EXPECT_EQ(t.header().record_len, 1803);
    for (int r = 1; r <= 3; ++r) {
      ASSERT_TRUE(t.append_blank());
      ASSERT_TRUE(t.set_text(0, std::to_string(r)));
      // Each value differs by record and by field, so a field read from the wrong offset would
      // show up.
      for (int i = 1; i < 145; ++i) ASSERT_TRUE(t.set_number(i, Decimal::from_units(r * 1000 + i, 2)));
      ASSERT_TRUE(t.set_text(145, "fim"));
    }
  }
  DbfTable t;
  open(t);
  // The file is a 32-byte header, 146 descriptors of 32 bytes, 1 terminator byte, 3 records of
  // 1803 bytes and 1 end-of-file byte.
  EXPECT_EQ(t.file_size(), 32u + 32 * 146 + 1 + 3 * 1803 + 1);
  for (std::uint32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(t.go(r));
    for (int i = 1; i < 145; ++i) ASSERT_EQ(t.get_number(i), Decimal::from_units(r * 1000 + i, 2));
    // RESTO comes back padded with blanks, so only its first 3 bytes are compared.
    EXPECT_EQ(t.get_text(145).substr(0, 3), "fim");
  }
}

// The forward pass changes every 7th record while moving on, and the backward pass must read each
// change back. The 200-byte padding keeps the records far apart in the file.
TEST_F(DbfTableTest, SequentialMovesBothWaysSeeChanges) {
  make({{"N", 'N', 6, 0}, {"PAD", 'C', 200, 0}});
  DbfTable t;
  open(t);
  const std::uint32_t n = 1000;
  for (std::uint32_t i = 1; i <= n; ++i) {
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.set_number(0, static_cast<int>(i)));
  }
  for (std::uint32_t i = 1; i <= n; ++i) {
    ASSERT_TRUE(t.go(i));
    ASSERT_EQ(t.get_number(0), static_cast<int>(i));
    if (i % 7 == 0) {
      ASSERT_TRUE(t.set_number(0, static_cast<int>(i) * 10));
    }
  }
  // The unsigned counter stops correctly: once i reaches 0 the test i >= 1 fails, before any
  // wraparound.
  for (std::uint32_t i = n; i >= 1; --i) {
    ASSERT_TRUE(t.go(i));
    ASSERT_EQ(t.get_number(0), static_cast<int>(i % 7 == 0 ? i * 10 : i)) << i;
  }
  // Moves to 0 or past the last record fail and leave the table at eof with recno n+1.
  EXPECT_FALSE(t.go(0));
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(t.go(n + 1));
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), n + 1);
}

// In exclusive mode the header record count is kept current as records are written, but the
// last-update date changes only on commit.
TEST_F(DbfTableTest, ExclusiveCountFollowsAppendsAndDateComesOnCommit) {
  make({{"A", 'C', 4, 0}});
  DbfTable t;
  open(t);
  t.set_today(Date::ymd(2014, 5, 2));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.append_blank());
  // Moving away from record 5 writes it and updates the count in the header.
  ASSERT_TRUE(t.go(1));  // writes the last appended record
  std::string bytes = read_all(path);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 5u) << "a stop now would lose no written record";
  // The creation date of 2014-03-01 puts 3 in the month byte.
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 3u) << "date still the creation's";
  ASSERT_TRUE(t.commit());
  bytes = read_all(path);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 5u);
  // The year byte counts from 1900, so 2014 is stored as 114.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 114u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 5u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 2u);
  // Each record is 5 bytes: 1 deletion flag plus the 4-wide field A.
  EXPECT_EQ(bytes.size(), 32u + 32 + 1 + 5 * 5 + 1);
  // The last byte of the file is the 0x1A end-of-file marker.
  EXPECT_EQ(bytes.back(), '\x1a');
}

TEST_F(DbfTableTest, PackKeepsUndeletedRecordsInOrder) {
  make({{"N", 'N', 4, 0}, {"TXT", 'M', 10, 0}});
  DbfTable t;
  open(t);
  for (int i = 1; i <= 10; ++i) {
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.set_number(0, i));
    ASSERT_TRUE(t.set_memo(1, "memo " + std::to_string(i)));
    if (i % 2 == 0) {
      ASSERT_TRUE(t.set_deleted(true));
    }
  }
  // Records 2, 4, 6, 8 and 10 were deleted; recalling 4 means pack keeps 1, 3, 4, 5, 7 and 9, and
  // each keeps its own memo.
  ASSERT_TRUE(t.go(4));
  EXPECT_TRUE(t.deleted());
  ASSERT_TRUE(t.set_deleted(false));  // recall
  DbfStatus s = t.pack();
  ASSERT_TRUE(s) << s.message;
  EXPECT_EQ(t.record_count(), 6u);
  const int expect[] = {1, 3, 4, 5, 7, 9};
  for (std::uint32_t r = 1; r <= 6; ++r) {
    ASSERT_TRUE(t.go(r));
    EXPECT_EQ(t.get_number(0), expect[r - 1]);
    std::string memo;
    ASSERT_TRUE(t.get_memo(1, memo));
    EXPECT_EQ(memo, "memo " + std::to_string(expect[r - 1]));
  }
  // After pack the file holds the header, 6 records and the end marker, with no leftover space.
  EXPECT_EQ(t.file_size(), t.header().header_len + 6u * t.header().record_len + 1);
  int files = 0;
  // The temporary files used by pack must be gone afterwards.
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++files;
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos);
  }
  EXPECT_EQ(files, 2) << "only the table and its memo file remain";
  // Still exclusive after the swap: another open is refused.
  DbfTable other;
  // The table is still held exclusively after pack replaces its files.
  EXPECT_EQ(other.open(path, DbfTable::Mode::Shared).code, DbfCode::Busy);
  ASSERT_TRUE(t.close());
  DbfTable again;
  open(again, DbfTable::Mode::Shared);
  EXPECT_EQ(again.record_count(), 6u);
  // pack and zap are refused with Invalid on a shared open.
  EXPECT_EQ(again.pack().code, DbfCode::Invalid) << "pack needs an exclusive open";
  EXPECT_EQ(again.zap().code, DbfCode::Invalid);
}

TEST_F(DbfTableTest, ZapAndCopyStructure) {
  make(every_type());
  DbfTable t;
  open(t);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.set_memo("NOTA", "x"));
  }
  ASSERT_TRUE(t.zap());
  EXPECT_EQ(t.record_count(), 0u);
  EXPECT_TRUE(t.eof());
  // After zap only the header and the end marker remain.
  EXPECT_EQ(t.file_size(), t.header().header_len + 1u);
  ASSERT_TRUE(t.append_blank());
  ASSERT_TRUE(t.set_memo("NOTA", "depois"));
  // zap also resets the memo file, so the next memo starts again at block 8.
  EXPECT_EQ(t.get_text("NOTA"), "         8") << "memo blocks start over";
  std::string copy = dir.file("ACERTO.DBF");
  // copy_structure makes an empty table with the same fields.
  ASSERT_TRUE(t.copy_structure(copy));
  DbfTable c;
  ASSERT_TRUE(c.open(copy, DbfTable::Mode::Shared));
  EXPECT_EQ(c.record_count(), 0u);
  ASSERT_EQ(c.field_count(), t.field_count());
  for (int i = 0; i < c.field_count(); ++i) {
    EXPECT_EQ(c.field(i).name, t.field(i).name);
    EXPECT_EQ(c.field(i).type, t.field(i).type);
    EXPECT_EQ(c.field(i).len, t.field(i).len);
    EXPECT_EQ(c.field(i).dec, t.field(i).dec);
  }
}

// Two shared opens of one file. Reading needs no lock, but writing a record needs its lock, and
// appending is refused while the other open holds the file lock.
TEST_F(DbfTableTest, SharedOpensSeeEachOthersWritesAndNeedLocks) {
  make({{"CPF", 'C', 11, 0}, {"V", 'N', 8, 2}});
  DbfTable a, b;
  open(a, DbfTable::Mode::Shared);
  open(b, DbfTable::Mode::Shared);
  ASSERT_TRUE(a.append_blank());
  // After append_blank, a still holds the lock on the new record 1.
  EXPECT_TRUE(a.record_locked(1)) << "an appended record stays locked for its writer";
  ASSERT_TRUE(a.set_text("CPF", "11111111111"));
  ASSERT_TRUE(a.flush());
  // b sees the new count once a has flushed.
  EXPECT_EQ(b.record_count(), 1u);
  ASSERT_TRUE(b.go(1));
  EXPECT_EQ(b.get_text("CPF"), "11111111111");
  EXPECT_EQ(b.lock_record(1).code, DbfCode::Busy);
  EXPECT_EQ(b.lock_file().code, DbfCode::Busy);
  // b's change is only held in memory; flush is where the missing lock is refused.
  ASSERT_TRUE(b.set_number("V", 5));
  EXPECT_EQ(b.flush().code, DbfCode::Invalid) << "a shared record is written only under its lock";
  a.unlock_all();
  ASSERT_TRUE(b.lock_record(1));
  ASSERT_TRUE(b.flush());
  b.unlock_record(1);
  ASSERT_TRUE(a.go(1));
  // go() reads the record again from the file, so a sees the value that b wrote.
  EXPECT_EQ(a.get_number("V"), 5) << "the next go() reads the other's change";
  ASSERT_TRUE(a.lock_file());
  EXPECT_EQ(b.append_blank().code, DbfCode::Busy) << "no append while another holds the file";
  EXPECT_EQ(b.record_count(), 1u);
  DbfTable x;
  EXPECT_EQ(x.open(path, DbfTable::Mode::Exclusive).code, DbfCode::Busy);
  // The open is repeated only to check the message that goes with Busy.
  EXPECT_EQ(x.open(path, DbfTable::Mode::Exclusive).message, "Arquivo em uso por outro terminal");
  a.unlock_all();
  ASSERT_TRUE(b.append_blank());
  EXPECT_EQ(a.record_count(), 2u);
}

TEST_F(DbfTableTest, ReleasingARecordKeepsTheFileLock) {
  make({{"A", 'C', 4, 0}});
  {
    DbfTable t;
    open(t);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.append_blank());
  }
  DbfTable a, b;
  open(a, DbfTable::Mode::Shared);
  open(b, DbfTable::Mode::Shared);
  ASSERT_TRUE(a.lock_record(2));
  ASSERT_TRUE(a.lock_file());
  // The file lock covers record 2 as well, so releasing the record lock must not let another open
  // take that record.
  a.unlock_record(2);  // must not open a hole in the file lock
  EXPECT_EQ(b.lock_record(2).code, DbfCode::Busy);
  EXPECT_EQ(b.lock_record(3).code, DbfCode::Busy);
  a.unlock_all();
  EXPECT_TRUE(b.lock_record(2));
  EXPECT_TRUE(b.lock_record(3));
  b.unlock_record(2);
  EXPECT_TRUE(a.lock_record(2));
  // a can take record 2 again, but record 3 is still locked by b.
  EXPECT_EQ(a.lock_record(3).code, DbfCode::Busy) << "releasing one record keeps the others";
  EXPECT_TRUE(a.close());
  // b's own lock on record 3 does not stop it from taking the file lock.
  EXPECT_TRUE(b.lock_file()) << "closing drops every lock";
}

TEST_F(DbfTableTest, RereadDropsUnwrittenChanges) {
  make({{"A", 'C', 4, 0}});
  DbfTable t;
  open(t, DbfTable::Mode::Shared);
  ASSERT_TRUE(t.append_blank());
  ASSERT_TRUE(t.set_text(0, "um"));
  ASSERT_TRUE(t.flush());
  t.unlock_all();
  // After unlock_all, record 1 can be changed in memory but cannot be written.
  ASSERT_TRUE(t.set_text(0, "dois"));
  EXPECT_FALSE(t.go(1)) << "an unlocked change cannot be written, so the move is refused";
  // reread drops the pending change and reloads the stored record.
  ASSERT_TRUE(t.reread());
  EXPECT_EQ(t.get_text(0), "um  ");
  EXPECT_TRUE(t.go(1));
  ASSERT_TRUE(t.close());
  DbfTable x;
  open(x);
  ASSERT_TRUE(x.append_blank());
  ASSERT_TRUE(x.set_text(0, "novo"));
  // In exclusive mode, reread after an append that was never written drops that record and leaves
  // the table at eof.
  ASSERT_TRUE(x.reread());
  EXPECT_TRUE(x.eof());
  EXPECT_EQ(x.record_count(), 1u) << "an append never written is dropped";
  ASSERT_TRUE(x.close());
  // The file holds one 5-byte record: header, descriptor, terminator, the record and the end
  // marker.
  EXPECT_EQ(read_all(path).size(), 32u + 32 + 1 + 5 + 1);
}

TEST_F(DbfTableTest, CreateReplacesWholeAndLeavesNoTempFiles) {
  // Creating in a folder that does not exist fails with IoError.
  EXPECT_EQ(DbfTable::create(dir.file("nada/X.DBF"), {{"A", 'C', 1, 0}}).code, DbfCode::IoError);
  // The unknown type 'X' is refused with Invalid before anything is written.
  EXPECT_EQ(DbfTable::create(path, {{"A", 'X', 1, 0}}).code, DbfCode::Invalid);
  EXPECT_FALSE(std::filesystem::exists(path)) << "a refused layout writes nothing";
  make({{"A", 'C', 1, 0}});
  // A layout without a memo field leaves exactly one file: no memo file and no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(read_all(path).size(), 32u + 32 + 1 + 1);
}

TEST_F(DbfTableTest, DamagedFilesAreRefusedWithAReason) {
  make({{"CPF", 'C', 11, 0}, {"V", 'N', 8, 2}});
  {
    DbfTable t;
    open(t);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.append_blank());
  }
  // The good table has 3 records of 20 bytes each: 1 deletion flag, 11 for CPF and 8 for V.
  const std::string good = read_all(path);
  // Returns a copy of the good bytes with the single byte at offset at replaced.
  auto with = [&](std::size_t at, unsigned char v) {
    std::string b = good;
    b[at] = static_cast<char>(v);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    // In the header, bytes 4 to 7 hold the little-endian record count, 8 and 9 the header length,
    // and 10 and 11 the record length. Writing 0x10 at byte 5 turns the count 3 into 4099; a
    // record length of 30 disagrees with the real 20; a missing end marker or extra bytes at the
    // end are still accepted.
    DbfCode code;
  } cases[] = {
      {"empty file", "", DbfCode::Damaged},
      {"garbage", std::string(300, 'G'), DbfCode::Damaged},
      {"cut inside the header", good.substr(0, 40), DbfCode::Damaged},
      {"cut inside the records", good.substr(0, good.size() - 10), DbfCode::Damaged},
      {"record count beyond the file", with(5, 0x10), DbfCode::Damaged},
      {"header length wrong", with(8, 0x80), DbfCode::Damaged},
      {"record length wrong", with(10, 30), DbfCode::Damaged},
      {"end marker missing", good.substr(0, good.size() - 1), DbfCode::Ok},
      {"extra bytes at the end", good + "\x1a\x1a", DbfCode::Ok},
  };
  for (const Case& c : cases) {
    write_all(path, c.bytes);
    DbfTable t;
    DbfStatus s = t.open(path, DbfTable::Mode::Shared);
    EXPECT_EQ(s.code, c.code) << c.what << ": " << s.message;
    if (c.code != DbfCode::Ok) {
      // Every refusal's message contains the word "danificado", and the table is left closed.
      EXPECT_NE(s.message.find("danificado"), std::string::npos) << c.what << ": " << s.message;
      EXPECT_FALSE(t.is_open());
    } else {
      EXPECT_EQ(t.record_count(), 3u) << c.what;
    }
  }
  DbfTable t;
  // A file that does not exist gives NotFound, which is kept apart from Damaged.
  EXPECT_EQ(t.open(dir.file("FALTA.DBF"), DbfTable::Mode::Shared).code, DbfCode::NotFound);
}

}  // namespace
