/*
 * Checks the text and number helpers against tables of cases: cutting decimals to a width, reading
 * amounts typed with Brazilian separators, month and weekday names, clock times and elapsed spans,
 * reading lines from a stream, a descriptor and a pipe, phone display and word wrapping. Each
 * table row carries its SCOPED_TRACE or streamed label, so a failure names the row that broke. The
 * line-reading fixture writes its temporary file in SetUp and removes it in TearDown.
 */
#include "base/helpers.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/picture.hpp"

namespace tx {
namespace {

// Decimal::parse yields an optional that is dereferenced here, so every literal given to D must
// parse.
Decimal D(const char* s) { return *Decimal::parse(s); }

// The input, width, decimals and mode, then the expected Decimal and the expected text.
struct CutCase { const char* value; int width, dec, mode; const char* number; const char* text; };

TEST(Despreza, RoundsTwoPlacesFurtherThenCuts) {
  // Mode 0 rounds two places further, then cuts: 1.23995 rounds to 1.2400 and cuts to 1.24, while
  // 1.23994 rounds to 1.2399 and cuts to 1.23. In each row the expected text is two characters
  // narrower than the width.
  const CutCase cases[] = {
      {"1.23996", 10, 2, 0, "1.24", "    1.24"},
      {"1.2349", 10, 2, 0, "1.23", "    1.23"},
      {"1.23995", 10, 2, 0, "1.24", "    1.24"},   // 1.2400 after rounding
      {"1.23994", 10, 2, 0, "1.23", "    1.23"},
      {"-1.23996", 10, 2, 0, "-1.24", "   -1.24"},
      {"-1.2349", 10, 2, 0, "-1.23", "   -1.23"},
      {"333.333333", 15, 2, 0, "333.33", "       333.33"},
      {"0.1234567", 12, 4, 0, "0.1234", "    0.1234"},  // 0.123457 cut to 4
      {"12.999", 8, 0, 0, "13", "    13"},
      {"12.98", 8, 0, 0, "12", "    12"},
      {"1.23996", 10, 2, 1, "1.23", "    1.23"},   // mode 1: no rounding first
      {"-1.23996", 10, 2, 1, "-1.23", "   -1.23"},
      {"1.23996", 10, 2, 7, "1.24", "    1.24"},   // unknown modes act as 0
      // Too wide for its width: the number stays exact, the text overflows.
      {"12345678.129", 8, 2, 0, "12345678.12", "******"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " w" << c.width << " d" << c.dec << " m" << c.mode);
    // The number stays exact even when the text overflows into asterisks.
    EXPECT_EQ(DESPREZA(D(c.value), c.width, c.dec, c.mode), D(c.number));
    EXPECT_EQ(DESPREZA_TXT(D(c.value), c.width, c.dec, c.mode), c.text);
  }
}

// The typed text, the value expected, and whether the checked reading accepts the text.
struct TypedCase { const char* text; const char* value; bool clean; };

// Dots are thousands separators and are dropped, so "1.5" reads as 15. The comma is the decimal
// point. Blank text reads as zero and is still accepted.
TEST(CarToVal, BrazilianTypedAmounts) {
  const TypedCase cases[] = {
      {"1.234,56", "1234.56", true},
      {"", "0", true},
      {"              ", "0", true},
      {"  1.234.567,89", "1234567.89", true},
      {"     -1.234,50", "-1234.5", true},
      {"         -0,01", "-0.01", true},
      {"12,3,4", "12.3", false},    // second comma: VAL stops there
      {"1.5", "15", true},          // a dot is never a decimal point here
      {"10,", "10", true},
      {",5", "0.5", true},
      {"abc", "0", false},
      {"***.***.***,**", "0", false},  // an amount that did not fit its picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CAR_TO_VAL(c.text), D(c.value));
    // CAR_TO_VAL always gives a number; the checked form gives nothing when the text was not
    // wholly an amount.
    auto checked = CAR_TO_VAL_CHECKED(c.text);
    EXPECT_EQ(checked.has_value(), c.clean);
    if (checked) {
      EXPECT_EQ(*checked, D(c.value));
    }
  }
}

TEST(CarToVal, MonthlyMatrixCellsRoundTrip) {
  // Cells are kept as "@Ez 999,999,999.99" text and read back.
  const char* pic = "@Ez 999,999,999.99";
  const char* values[] = {"0", "0.01", "1234.5", "-77.7", "999999999.99", "12.345"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    // Written through the picture and read back, each value returns as its two-place rounding.
    EXPECT_EQ(CAR_TO_VAL(TRANSFORM(D(v), pic)), D(v).round(2));
  }
  // One billion has ten integer digits, more than the picture's nine, so the checked reading
  // refuses the text it produces.
  EXPECT_FALSE(CAR_TO_VAL_CHECKED(TRANSFORM(D("1000000000"), pic)).has_value());
}

TEST(Names, MonthsAndWeekdays) {
  // TRAZ_MES pads every name to nine characters, the length of "Fevereiro", and NOME_MES gives the
  // same name with the trailing blanks removed.
  const char* padded[] = {"Janeiro  ", "Fevereiro", "Marco    ", "Abril    ", "Maio     ", "Junho    ",
                          "Julho    ", "Agosto   ", "Setembro ", "Outubro  ", "Novembro ", "Dezembro "};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(TRAZ_MES(m), padded[m - 1]);
    std::string trimmed = padded[m - 1];
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    EXPECT_EQ(NOME_MES(m), trimmed);
  }
  // A month outside 1..12 gives nine blanks from TRAZ_MES and an empty name from NOME_MES.
  EXPECT_EQ(TRAZ_MES(0), "         ");
  EXPECT_EQ(TRAZ_MES(13), "         ");
  EXPECT_EQ(NOME_MES(13), "");

  // 27/04/2014 was a Sunday.
  const char* days[] = {"Domingo", "Segunda feira", "Terca feira", "Quarta feira",
                        "Quinta feira", "Sexta feira", "Sabado"};
  // Adding i to a Date moves it i days forward, from Sunday through Saturday.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DIA_SEMANA(Date::ymd(2014, 4, 27) + i), days[i]);
  EXPECT_EQ(DIA_SEMANA(Date()), "");
}

TEST(Clock, SecondsAndElapsedTime) {
  EXPECT_EQ(HORA_SEG("00:00:00"), 0);
  // 1*3600 + 2*60 + 3 = 3723; a time without seconds, "10:30", counts as 37800.
  EXPECT_EQ(HORA_SEG("01:02:03"), 3723);
  EXPECT_EQ(HORA_SEG("23:59:59"), 86399);
  EXPECT_EQ(HORA_SEG("10:30"), 37800);
  EXPECT_EQ(SEG_HORA(3723), "01:02:03");
  EXPECT_EQ(SEG_HORA(0), "00:00:00");
  // SEG_HORA wraps the time into one day, so 90000 becomes 01:00:00 and -1 becomes 23:59:59.
  EXPECT_EQ(SEG_HORA(90000), "01:00:00");  // hours modulo 24
  EXPECT_EQ(SEG_HORA(-1), "23:59:59");

  struct Span { const char* start; const char* end; long seconds; const char* text; };
  // When the end falls before the start, a day is added: from 23:59:50 to 00:00:10 is 10 - 86390 +
  // 86400 = 20 seconds.
  const Span spans[] = {
      {"08:00:00", "09:30:15", 5415, "01:30:15"},
      {"23:59:50", "00:00:10", 20, "00:00:20"},   // across midnight: a whole day added
      {"22:00:00", "01:00:00", 10800, "03:00:00"},
      {"12:00:00", "12:00:00", 0, "00:00:00"},
      {"00:00:01", "00:00:00", 86399, "23:59:59"},
  };
  for (const auto& s : spans) {
    SCOPED_TRACE(testing::Message() << s.start << " -> " << s.end);
    EXPECT_EQ(TEMPO_PAS(s.start, s.end), s.seconds);
    // A third argument of 1 gives hh:mm:ss text, 0 gives the seconds as text, and leaving it out
    // gives the number.
    EXPECT_EQ(TEMPO_PAS(s.start, s.end, 1), s.text);
    EXPECT_EQ(TEMPO_PAS(s.start, s.end, 0), std::to_string(s.seconds));
  }
}

class LineReading : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent runs from sharing one file.
    path_ = testing::TempDir() + "lelinha_" + std::to_string(::getpid()) + ".txt";
    // The length 20 must be given because the literal holds a NUL byte; without it the string
    // would end after "two\n".
    const std::string bytes("one\r\ntwo\n\0three\nlast", 20);
    FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // Each line keeps its own terminator, CRLF included, the NUL byte comes back as an empty line of
  // its own, and the last line has no terminator.
  static std::vector<std::string> expected() { return {"one\r\n", "two\n", "", "three\n", "last"}; }
  std::string path_;
};

TEST_F(LineReading, FromFileStream) {
  FILE* f = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> got;
  // The two-argument form reports whether a line was read, so the empty line does not end the
  // loop. After the end, the one-argument form returns "".
  std::string line;
  while (LELINHA(f, line)) got.push_back(line);
  EXPECT_EQ(got, expected());
  EXPECT_EQ(LELINHA(f), "");
  std::fclose(f);
}

TEST_F(LineReading, FromDescriptorLeavesTheRestUnread) {
  int fd = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<std::string> got;
  std::string line;
  while (LELINHA(fd, line)) got.push_back(line);
  EXPECT_EQ(got, expected());
  EXPECT_EQ(LELINHA(fd), "");
  ::close(fd);
}

TEST_F(LineReading, FromPipeByteByByte) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string bytes("a\nb\n", 4);
  // The write end is closed so that the third read meets the end of input and returns "" instead
  // of blocking.
  ASSERT_EQ(::write(p[1], bytes.data(), bytes.size()), 4);
  ::close(p[1]);
  EXPECT_EQ(LELINHA(p[0]), "a\n");
  EXPECT_EQ(LELINHA(p[0]), "b\n");
  EXPECT_EQ(LELINHA(p[0]), "");
  ::close(p[0]);
}

// Phones are shown as keyed: the hyphen where the operator put it, or before
// the last four digits; the area code without a zero added.
TEST(Phones, ShownAsKeyed) {
  // Blanks are trimmed and a hyphen goes before the last four digits, so nine digits split 5-4. A
  // hyphen already keyed stays where it is, an inner blank becomes the hyphen, and four digits
  // stay as they are.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"32345678 ", "3234-5678"},  {" 32345678", "3234-5678"}, {"991234567", "99123-4567"},
      {"3234-5678", "3234-5678"},  {"         ", ""},          {"1234", "1234"},
      {"555 1234", "555-1234"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(phone_shown(stored), shown) << stored;
  // The area code is only trimmed: a keyed leading zero stays, and none is added.
  EXPECT_EQ(area_code_shown("019 "), "019");
  EXPECT_EQ(area_code_shown(" 19 "), "19");
  EXPECT_EQ(area_code_shown("    "), "");
}

TEST(WrapWords, BreaksAtTheLastBlankThatFits) {
  using V = std::vector<std::string>;
  EXPECT_EQ(wrap_words("", 10), V{""});
  EXPECT_EQ(wrap_words("curto", 10), V{"curto"});
  EXPECT_EQ(wrap_words("uma frase que passa", 10), (V{"uma frase", "que passa"}));
  EXPECT_EQ(wrap_words("exatamente", 10), V{"exatamente"});
  // A word longer than the width is cut at the width: the 19 letters split 10 + 9, and "x" goes on
  // its own line.
  EXPECT_EQ(wrap_words("palavragrandedemais x", 10), (V{"palavragra", "ndedemais", "x"}));
}

}  // namespace
}  // namespace tx
