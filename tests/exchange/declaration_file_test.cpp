/*
 * Checks that the declaration file built from a record holding only its defaults and a CPF is
 * accepted by xmllint, printing xmllint's reason when it is not.
 */
#include "exchange/declaration_file.hpp"

#include <gtest/gtest.h>

#include "xml_check.hpp"

namespace tx::exchange {
namespace {

TEST(DeclarationFile, EmptyDeclarationIsWellFormed) {
  ExportData d;
  d.rec.DEFAULTS(Date::ymd(2014, 4, 15));
  d.rec.set_text("CPF", "11144477735");
  d.today = Date::ymd(2014, 4, 15);
  d.time = "10:00:00";
  DeclarationFile f = declaration_file(d);
  std::string why;
  EXPECT_TRUE(testing::xmllint_accepts(f.xml, &why)) << why;
}

}  // namespace
}  // namespace tx::exchange
