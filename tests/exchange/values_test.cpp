// The value encodings of the declaration file and the character folding.
#include "exchange/values.hpp"

#include <gtest/gtest.h>

#include "base/codepage.hpp"

namespace tx::exchange {
namespace {

Decimal d(const char* v) { return Decimal::val(v); }

TEST(Values, EncodingsOfNumbers) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {money(d("1234.5")), "1.234,50"},
      {money(d("0")), "0,00"},
      {money(d("-1234567.891")), "-1.234.567,89"},
      {money(d("-0.001")), "0,00"},
      {money(d("0.005")), "0,01"},
      {money(d("1234567890123.45")), "1.234.567.890.123,45"},  // wider than the picture: whole
      {count(d("1234567")), "1.234.567"},
      {count(d("2.5")), "3"},
      {count(d("0")), "0"},
      {decimal1(d("1050.3")), "1.050,3"},
      {decimal1(d("12")), "12,0"},
      {decimal1(d("0")), "0"},
      {whole(d("1234567.5")), "1234568"},
      {whole(d("0")), "0"},
      {ratio(d("15.5")), "15,500000"},
      {ratio(d("0.3333")), "0,333300"},
      {ratio(d("150")), "150,000000"},
      {ratio(d("0")), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Values, EncodingsOfTexts) {
  EXPECT_EQ(month2("3"), "03");
  EXPECT_EQ(month2(" 12"), "12");
  EXPECT_EQ(month2(""), "00");
  EXPECT_EQ(cpf_mask("12345678909"), "123.456.789-09");
  EXPECT_EQ(trim(cpf_mask("")), ".   .   -");
  EXPECT_EQ(date_text(Date::ymd(2013, 7, 5)), "05/07/2013");
  EXPECT_EQ(date_text(Date()), "  /  /    ");
  EXPECT_EQ(SEMPONTO("Dr. (A/B), C\\D"), "Dr   A B   C D");
  EXPECT_EQ(digits_of("123.456.789-09"), "12345678909");
  EXPECT_EQ(trim("  a b  "), "a b");
}

// Every byte folds to printable ASCII, never one XML would need escaped.
TEST(Folding, EveryByteBecomesPrintableAsciiSafeInXml) {
  for (int b = 0; b < 256; ++b) {
    const char c = fold_byte(static_cast<unsigned char>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
    EXPECT_TRUE(c != '<' && c != '>' && c != '&' && c != '"' && c != '\'') << "byte " << b;
  }
}

// Letters fold by their code page 850 letter; the punctuation XML cannot
// take, as the official program's table wants it.
TEST(Folding, LettersByCodePage850) {
  const std::string from = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªºÁÂÀãÃðÐÊËÈıÍÎÏÌÓßÔÒõÕþÞÚÛÙýÝ²³"_cp.str();
  const std::string to = "CueaaaaceeeiiiAAEaAooouuyOUoLOxfaiounNaoAAAaAdDEEEiIIIIOsOOoOtTUUUyY23";
  ASSERT_EQ(from.size(), to.size());
  for (std::size_t i = 0; i < from.size(); ++i)
    EXPECT_EQ(fold_byte(static_cast<unsigned char>(from[i])), to[i])
        << "byte " << int(static_cast<unsigned char>(from[i])) << " (" << to_utf8(from.substr(i, 1)) << ")";
  EXPECT_EQ(CONVCAR("SÃO PAULO"_cp.str()), "SAO PAULO");
  EXPECT_EQ(CONVCAR("A & B <C> \"D\" 'E' #F_G"), "A e B -C-  D   E   F-G");
  // Controls and line breaks (and every other sign) become blanks.
  EXPECT_EQ(CONVCAR(std::string("a\nb\tc\x7f" "d\xb0" "e\xf8")), "a b c d e ");
}

}  // namespace
}  // namespace tx::exchange
