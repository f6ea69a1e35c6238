// The quick answers of a sheet cell agree with the cell's text: whether a
// value fits, and the value the cell keeps, for values near and far from
// the picture's limit, of both signs and with half cents.
#include <gtest/gtest.h>

#include "tax/sheet_cell.hpp"
#include "tax_test_support.hpp"

using namespace tx;
using namespace tx::tax;
using namespace tx::tax::testing;

TEST(SheetCellFit, QuickAnswersAgreeWithTheCellText) {
  const char* pictures[] = {"@Ez 9999,999.99", "@Ez 999,999,999.99", "@Ez 99,999.99"};
  const char* values[] = {"0",          "0.004",       "0.005",        "-0.005",      "12.345",
                          "-12.345",    "99999.994",   "99999.995",    "-99999.995",  "999999.99",
                          "999999.995", "-999999.99",  "1000000",      "9999999.99",  "9999999.995",
                          "-9999999.99", "10000000",   "99999999.99",  "999999999.99", "-999999999.99",
                          "999999999.995", "1000000000", "123456.785",  "-123456.785", "999.995", "-999.99", "99999.99", "-99999.995"};
  for (const char* pic : pictures) {
    for (const char* text : values) {
      const Decimal v = D(text);
      const auto slow = texto_celula(v, pic);
      EXPECT_EQ(cabe_celula(v, pic), slow.has_value()) << pic << " " << text;
      const auto kept = guarda_celula(v, pic);
      ASSERT_EQ(kept.has_value(), slow.has_value()) << pic << " " << text;
      if (kept) {
        EXPECT_EQ(*kept, *le_celula(*slow, pic)) << pic << " " << text;
      }
    }
  }
}
