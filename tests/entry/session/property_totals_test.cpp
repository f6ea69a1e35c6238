// Screen 5's totals lines: under the assets and under the debts, the total
// the previous year's declaration gave ("Declarado em 2012", the sum of the
// imported 2012 values) beside the totals at 31/12/2012 and 31/12/2013; in
// the attention colour when it differs from the 2012 total, unless the
// declaration is a rectification.
#include <gtest/gtest.h>

#include <string>

#include "declara_sitting.hpp"
#include "declaration_fixture.hpp"
#include "scenario/scenario_rig.hpp"
#include "screen/colour.hpp"

namespace tx::entry {
namespace {

using testing::Office;
using testing::Sitting;
using testing::Terminal;

using testing::kOpenRegistered;
constexpr const char* kCpf = testing::kSittingCpf;

struct Shown {
  std::string totals;     // the totals line (UTF-8)
  unsigned previous_attr; // the colour of the previous total's last digit
};

// A declaration saved with one asset and one debt (2012, 2013 and the
// imported 2012 value each), opened on screen 5.
// Saves a declaration with one asset and one debt (2012, 2013 and the
// imported 2012 value each).
void save_one_of_each(Terminal& term, const char* retifica, const char* asset_prev, const char* debt_prev) {
  {
    OpenDeclaration d;
    d.cpf = kCpf;
    EXPECT_TRUE(term.store.INIC_VAR(d, Source::New, true));
    d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
    d.rec.set_text("RETIFICA", retifica);
    testing::add_row(term.t, 4, {{"CPF", kCpf}, {"I7_1", "1"}, {"I7_2", "APARTAMENTO"}, {"I7_3", "1000"},
                                 {"I7_4", "2000"}, {"I7_5", "11"}, {"I7_9", asset_prev}});
    testing::add_row(term.t, 5, {{"CPF", kCpf}, {"I8_1", "1"}, {"I8_2", "EMPRESTIMO"}, {"I8_3", "300"},
                                 {"I8_4", "100"}, {"I8_5", "11"}, {"I8_6", debt_prev}});
    EXPECT_TRUE(term.store.SALVATUDO(d, true));
  }
}

// The screen's line `program_row` as the headless console tells it.
std::string screen_line(const std::string& page, int program_row) {
  const std::string tag = std::to_string(program_row + platform::kScreenTop) + ": ";
  for (std::size_t b = 0; b < page.size();) {
    std::size_t e = page.find('\n', b);
    if (e == std::string::npos) e = page.size();
    const std::string l = page.substr(b, e - b);
    if (l.find_first_not_of(' ') == l.find(tag)) return l;
    b = e + 1;
  }
  return std::string();
}

std::pair<Shown, Shown> screen5(const char* retifica, const char* asset_prev, const char* debt_prev) {
  Office office;
  Terminal term{office, "01"};
  save_one_of_each(term, retifica, asset_prev, debt_prev);
  Sitting s(term, kOpenRegistered + "{F5}{Tick}{Snap}");
  s.run();
  EXPECT_EQ(s.con->snap_attrs().size(), 1u);
  const std::string attrs = s.con->snap_attrs().empty() ? std::string() : s.con->snap_attrs()[0];
  auto attr_at = [&attrs](int program_row, int col) {
    const std::size_t line = static_cast<std::size_t>(program_row + platform::kScreenTop) * 161;
    return static_cast<unsigned>(std::stoul(attrs.substr(line + static_cast<std::size_t>(col) * 2, 2), nullptr, 16));
  };
  // The screen's lines as the headless console tells them ("nn: text").
  const std::string page = s.last_screen();
  auto line = [&page](int program_row) { return screen_line(page, program_row); };
  EXPECT_NE(line(11).find("Declarado em 2012"), std::string::npos) << page;
  EXPECT_NE(line(20).find("Declarado em 2012"), std::string::npos) << page;
  return {Shown{line(12), attr_at(12, 37)}, Shown{line(21), attr_at(21, 37)}};
}

TEST(PropertyTotals, Screen5ShowsThePreviousTotalsBesideTheYearsTotals) {
  const unsigned attention = static_cast<unsigned>(screen::ACHACOR("R/W"));
  struct Case {
    const char* what;
    const char* retifica;
    const char* asset_prev;
    const char* asset_shown;  // the previous total as shown ("" blank)
    bool asset_attention;
    const char* debt_prev;
    const char* debt_shown;
    bool debt_attention;
  };
  const Case cases[] = {
      // Assets: 900 declared against 1,000.00 at 31/12/2012; debts: 300 both.
      {"differs", "N", "900", "900,00", true, "300", "300,00", false},
      // Nothing imported: 0,00, and it differs from 1,000.00 and 300.00.
      {"nothing imported", " ", "0", "0,00", true, "0", "0,00", true},
      // A rectification shows the figures in the plain colour, a zero blank.
      {"rectification", "S", "900", "900,00", false, "0", "", false},
  };
  for (const Case& c : cases) {
    const auto [assets, debts] = screen5(c.retifica, c.asset_prev, c.debt_prev);
    for (const auto& [shown, text, attention_expected, first, second, labels] :
         {std::tuple{assets, c.asset_shown, c.asset_attention, "1.000,00", "2.000,00", "AB"},
          std::tuple{debts, c.debt_shown, c.debt_attention, "300,00", "100,00", "CD"}}) {
      // " Totais  ", the previous total under its caption, A (C) and B (D).
      const std::string& l = shown.totals;
      EXPECT_NE(l.find(" Totais  "), std::string::npos) << c.what << "\n" << l;
      const std::string prev = testing::figure(l, " Totais  ", 30);
      EXPECT_EQ(prev, *text ? testing::figure(std::string("x ") + text, "x ") : "0.00") << c.what << "\n" << l;
      if (!*text) {
        // Blank between " Totais  " and the label of the 2012 total.
        const std::size_t from = l.find(" Totais  ") + 9, to = l.find(std::string(" ") + labels[0] + " ");
        EXPECT_EQ(ALLTRIM(l.substr(from, to - from)), "") << c.what << "\n" << l;
      }
      EXPECT_EQ(testing::figure(l, std::string(" ") + labels[0] + " "), testing::figure(std::string("x ") + first, "x "))
          << c.what << "\n" << l;
      EXPECT_EQ(testing::figure(l, std::string(" ") + labels[1] + " "), testing::figure(std::string("x ") + second, "x "))
          << c.what << "\n" << l;
      EXPECT_EQ(shown.previous_attr == attention, attention_expected)
          << c.what << " " << labels << " " << shown.previous_attr << " " << attention << "\n" << l;
    }
  }
}

// Screen 23 (one list zoomed, Alt-X from screen 5) shows its totals line
// from the start: A and B for the assets, C and D for the debts.
TEST(PropertyTotals, Screen23ShowsItsTotalsLine) {
  // Each sitting in a folder of its own (the keys run out with the
  // declaration open, which a second sitting would be asked to recover).
  {
    Office office;
    Terminal term{office, "01"};
    save_one_of_each(term, "N", "1000", "300");
    Sitting assets(term, kOpenRegistered + "{F5}{Tick}{Alt-X}{Tick}");
    assets.run();
    const std::string a = screen_line(assets.last_screen(), 22);
    EXPECT_EQ(testing::figure(a, " A "), testing::figure("x 1.000,00", "x ")) << assets.last_screen();
    EXPECT_EQ(testing::figure(a, " B "), testing::figure("x 2.000,00", "x ")) << assets.last_screen();
  }
  Office office;
  Terminal term{office, "01"};
  save_one_of_each(term, "N", "1000", "300");
  Sitting debts(term, kOpenRegistered + "{F5}{Tick}{Tab}{Tick}{Alt-X}{Tick}");
  debts.run();
  const std::string d = screen_line(debts.last_screen(), 22);
  EXPECT_EQ(testing::figure(d, " C "), testing::figure("x 300,00", "x ")) << debts.last_screen();
  EXPECT_EQ(testing::figure(d, " D "), testing::figure("x 100,00", "x ")) << debts.last_screen();
}

}  // namespace
}  // namespace tx::entry
