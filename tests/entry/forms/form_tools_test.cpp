// The tools of a form's field through the form's own keys: Alt-S puts the
// calculator's result into the field, Alt-U opens the monthly values window,
// the dollar converter or the calculation screen's message.
#include <gtest/gtest.h>

#include <string>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "entry/forms/form_tools.hpp"
#include "form_rig.hpp"
#include "platform/keys.hpp"

namespace tx::entry {
namespace {

using testing::FormRig;
using testing::FormTablesFixture;

// A form of one field (and a text after it) with the monthly tool.
FormDef one_field(const std::string& name, const std::string& picture) {
  FormDef d;
  d.monthly_tool = true;
  d.fields.push_back(FormField{.name = name, .row = 10, .col = 40, .picture = picture});
  d.fields.push_back(FormField{.name = "NOMECONTR", .row = 11, .col = 40});
  return d;
}

int run_form(FormRig& r, const FormDef& d, int screen, const std::string& script) {
  EXPECT_TRUE(r.con->append_script(script)) << r.con->script_error();
  FormRun run(r.ctx, r.rec, d, screen);
  const int k = run.run();
  EXPECT_FALSE(r.con->script_exhausted()) << r.con->exhausted_message();
  EXPECT_EQ(r.con->events_left(), 0u);
  return k;
}

TEST(FormTools, AltSPutsTheCalculatorsResultIntoTheField) {
  {
    // A number field takes the result: 12 x 3 = 36 into line 02 of the
    // exempt income, kept once the field is left. (The ticks keep the keys
    // after them from the calculator window's keyboard flush.)
    FormRig r;
    r.run(3, 31, "{Alt-S}{Tick}12*3{Enter}{Ctrl-Enter}{Tick}{Enter}{Esc}");
    EXPECT_EQ(r.rec.number("I3_02"), Decimal(36));
    EXPECT_TRUE(r.boxes.empty());
  }
  {
    // A text field keeps its text and gets a blank and the result.
    FormRig r;
    r.run(6, 61, "{Enter}JOSE{Alt-S}{Tick}7/2{Enter}{Ctrl-Enter}{Tick}{Enter}{Esc}");
    EXPECT_EQ(r.text("NOMECONTR"), "JOSE 3,5000");
  }
  {
    // A result too large for the field is refused with its picture's
    // message; the field keeps what it had. Esc closes the calculator
    // without a result.
    FormRig r;
    r.rec.set_number("I3_02", Decimal(5));
    r.run(3, 31, "{Alt-S}{Tick}99999999*99{Enter}{Ctrl-Enter}{Tick}{Alt-S}{Tick}8{Esc}{Tick}{Enter}{Esc}");
    EXPECT_EQ(r.rec.number("I3_02"), Decimal(5));
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0][0], PICTURE_TOO_LARGE("@Ez 999,999,999.99"));
  }
}

TEST(FormTools, AltUOnTheComplementaryTaxOnlyTellsHowToReachTheConverter) {
  FormRig r;
  r.rec.set_text("USAPADRAO", "N");
  r.run(7, 71, "{Alt-U}{Esc}");
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0][0], "Tecle antes CTRL ENTER para acionar o conversor mensal do DOLAR        ");
}

TEST(FormTools, AltUDoesNothingOnATextOrANarrowNumberField) {
  FormRig r;
  r.rec.set_number("QTD_QUOTA", Decimal(3));
  r.rec.set_text("NOMECONTR", "ANA");
  run_form(r, one_field("QTD_QUOTA", "@Z 9"), 7, "{Alt-U}{Enter}{Alt-U}{Enter}");
  EXPECT_EQ(r.rec.number("QTD_QUOTA"), Decimal(3));
  EXPECT_EQ(r.text("NOMECONTR"), "ANA");
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.con->snaps().size(), 0u);
}

// The sale value of March (DATA_ALI 15/03/2013, rate 1.9473).
struct Converter : ::testing::Test {
  FormRig r;
  Converter() {
    r.rec.set_date("DATA_ALI", Date::ymd(2013, 3, 15));
    r.rec.set_number("VAL_ALI", Decimal(0));
  }
  Decimal run(const std::string& keys) {
    run_form(r, one_field("VAL_ALI", "@E 999,999,999.99"), 8, keys);
    return r.rec.number("VAL_ALI");
  }
};

TEST_F(Converter, DollarsTypedGiveReaisAtTheMonthsRate) {
  // US$ 100.00 x 1.9473 = R$ 194.73.
  EXPECT_EQ(run("{Alt-U}{Enter}100{Enter}{Esc}{Enter}{Esc}"), Decimal::val("194.73"));
}

TEST_F(Converter, ReaisTypedShowTheirDollarsAndCloseWithEsc) {
  // R$ 500.00 / 1.9473 = 256.7657... shown as US$ 256,76; Esc gives R$.
  EXPECT_EQ(run("{Alt-U}500{Enter}{Snap}{Esc}{Enter}{Esc}"), Decimal(500));
  ASSERT_EQ(r.con->snaps().size(), 1u);
  const std::string& shown = r.con->snaps()[0];
  EXPECT_NE(shown.find("R$ ◄──► $US"), std::string::npos) << shown;
  EXPECT_NE(shown.find("256,76"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Marco"), std::string::npos) << shown;
}

TEST_F(Converter, AnotherMonthConvertsAtItsRateAndAMonthOutsideTheYearIsRefused) {
  // R$ 500.00 kept; month 13 refused, month 12 (2.3426): US$ 213.43
  // (500 / 2.3426 = 213.4380..., cut). Enter past the month goes back to R$.
  EXPECT_EQ(run("{Alt-U}500{Enter}{Enter}13{Home}{Ctrl-Y}12{Snap}{Esc}{Enter}{Esc}"),
            Decimal(500));
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0][0], "O mês deve ser de 1 a 12."_cp.str());
  ASSERT_EQ(r.con->snaps().size(), 1u);
  EXPECT_NE(r.con->snaps()[0].find("213,43"), std::string::npos) << r.con->snaps()[0];
}

TEST_F(Converter, WithoutASaleDateTheConverterTakesJanuary) {
  r.rec.set_date("DATA_ALI", Date());
  // US$ 10.00 x 2.0368 = R$ 20.36 (cut to cents).
  EXPECT_EQ(run("{Alt-U}{Enter}10{Esc}{Enter}{Esc}"), Decimal::val("20.36"));
}

struct MonthlyWindow : FormTablesFixture {
  MonthlyWindow() : FormTablesFixture({}) {}
};

TEST_F(MonthlyWindow, AltUSumsTheMonthsIntoTheField) {
  // January 100.00 and February 250.50 (the cents fill the cell and end
  // its entry): the total 350.50 into line 02.
  r.con->append_script("{Alt-U}{Tick}100{Enter}{Tick}{Down}{Left}250,50{Tick}{Esc}{Tick}{Enter}{Esc}");
  GTELA(r.ctx, r.rec, 3, 31);
  EXPECT_FALSE(r.con->script_exhausted()) << r.con->exhausted_message();
  EXPECT_EQ(r.rec.number("I3_02"), Decimal::val("350.50"));
}

TEST_F(MonthlyWindow, AnEmptyWindowLeavesTheField) {
  r.rec.set_number("I3_02", Decimal(77));
  r.con->append_script("{Alt-U}{Tick}{Esc}{Tick}{Enter}{Esc}");
  GTELA(r.ctx, r.rec, 3, 31);
  EXPECT_FALSE(r.con->script_exhausted()) << r.con->exhausted_message();
  EXPECT_EQ(r.rec.number("I3_02"), Decimal(77));
}

}  // namespace
}  // namespace tx::entry
