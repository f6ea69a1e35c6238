// The time spent on a declaration and the fee the balance screen asks for:
// the usage clock follows the {Tick}s of the key script (a tick is a second),
// Alt-H stops and starts it, a pause without keys longer than TEMP_DES
// minutes stops it, and the fee is worked with the office's settings.
#include <gtest/gtest.h>

#include <string>

#include "declara_sitting.hpp"
#include "declaration_fixture.hpp"
#include "scenario/scenario_rig.hpp"

namespace tx::entry {
namespace {

using testing::Office;
using testing::Sitting;
using testing::Terminal;

using testing::kOpenRegistered;
constexpr const char* kCpf = testing::kSittingCpf;
const std::string kNew = std::string("{Alt-I}") + kCpf + "{Tick}S{Tick}{Tick}{Tick}{Enter}{Tick}{Enter}{Tick}{Enter}";

struct Settings {
  int temp_des = 0;
  const char* per_minute = "0";
  const char* per_kb = "0";
  const char* minimum = "0";
};

// A registered taxpayer opened again; `keys` typed at the bar; the balance
// screen as the keys ran out.
std::string balance_after(const std::string& keys, const Settings& set) {
  Office office;
  Terminal term{office, "01"};
  {
    Sitting first(term, kNew + "JOSE DA SILVA{Alt-T}{Tick}{Tick}{Tick}");
    first.run();
  }
  Sitting s(term, kOpenRegistered + keys + "{F10}{Tick}");
  s.ctx.TEMP_DES = set.temp_des;
  s.ctx.VAL_SEG = Decimal::val(set.per_minute);
  s.ctx.VAL_BYTE = Decimal::val(set.per_kb);
  s.ctx.VAL_MIN = Decimal::val(set.minimum);
  term.clock.release();
  platform::HeadlessConsole* con = s.con.get();
  term.clock.set_source([con] { return platform::Moment{Date::ymd(2014, 3, 10), 36000 + con->ticks()}; });
  s.run();
  return s.last_screen();
}

// The reopened declaration is loaded as the CPF's last digit is typed; from
// then on each {Tick} is a second: the chooser's four, then the keys below.
// With 6.00 a minute (0.10 a second) and nothing for the size, the fee is a
// tenth of the seconds counted.
TEST(UsageClock, TimeCountedAndItsFee) {
  struct Case {
    const char* what;
    std::string keys;
    int temp_des;
    const char* time;  // "Tempo gasto"
    const char* fee;   // "Valor a calculado R$"
  };
  const Case cases[] = {
      // 4 + 600 = 604 s: 10 min, 60.40.
      {"no idle stop", "{Tick*600}", 0, "00D00h10m", "60,40"},
      // Esc at 4 s, then 600 s without keys: the clock stops 2 minutes after
      // the Esc, at 124 s, and F10 at 604 s starts it again: 124 s, 12.40.
      {"idle stop after 2 minutes", "{Tick*600}", 2, "00D00h02m", "12,40"},
      // Keys every 100 s on the identification form, below the 2 minutes:
      // all 4 + 300 = 304 s count, 30.40.
      {"short pauses count", "{F6}{Tick*100}{Enter}{Tick*100}{Enter}{Tick*100}", 2, "00D00h05m", "30,40"},
      // Alt-H at the bar at 4 s stops it, at 304 s starts it again; F10 at
      // 364 s: 4 + 60 = 64 s, 6.40.
      {"Alt-H at the bar", "{Alt-H}{Tick*300}{Alt-H}{Tick*60}", 0, "00D00h01m", "6,40"},
      // The same inside a form field, one tick later: 5 + 60 = 65 s, 6.50.
      {"Alt-H in a form", "{F6}{Tick}{Alt-H}{Tick*300}{Alt-H}{Tick*60}", 0, "00D00h01m", "6,50"},
      // And in the assets list, left with Esc for the bar (one tick more):
      // 5 + 61 = 66 s, 6.60.
      {"Alt-H in a list", "{F5}{Tick}{Alt-H}{Tick*300}{Alt-H}{Tick*60}{Esc}{Tick}{Esc}", 0, "00D00h01m", "6,60"},
      // Stopped with Alt-H, the idle stop does not start it again.
      {"Alt-H then idle", "{Alt-H}{Tick*600}", 2, "00D00h00m", "0,40"},
  };
  for (const Case& c : cases) {
    const std::string page = balance_after(c.keys, Settings{c.temp_des, "6", "0", "0"});
    const std::string line = testing::line_with(page, "Tempo gasto");
    EXPECT_NE(line.find(std::string("Tempo gasto ") + c.time), std::string::npos) << c.what << "\n" << page;
    EXPECT_EQ(testing::figure(line, "Valor a calculado R$"), testing::figure(std::string("x ") + c.fee, "x "))
        << c.what << "\n" << line;
  }
}

// The fee of the office's settings: per minute, per kilobyte, at least the
// minimum.
TEST(UsageClock, FeeFollowsTheOfficesSettings) {
  const std::string keys = "{Tick*600}";  // 604 s
  // The minimum above the time's fee (60.40): 100.00.
  std::string line = testing::line_with(balance_after(keys, Settings{0, "6", "0", "100"}), "Tempo gasto");
  EXPECT_EQ(testing::figure(line, "Valor a calculado R$"), "100.00") << line;
  // 1.00 a kilobyte and nothing for the time: the fee is the size shown
  // in kilobytes (to a tenth), 2.00 a kilobyte twice that.
  line = testing::line_with(balance_after(keys, Settings{0, "0", "1", "0"}), "Tempo gasto");
  const std::size_t at = line.find("Espa");
  ASSERT_NE(at, std::string::npos) << line;
  const std::string kb = line.substr(at + 8, 6);  // "  27,3"
  const Decimal size = Decimal::val(testing::figure("x " + ALLTRIM(kb) + "0", "x "));
  ASSERT_GT(size, Decimal(1)) << line;
  const Decimal one = Decimal::val(testing::figure(line, "Valor a calculado R$"));
  EXPECT_LE((one - size).abs(), Decimal::val("0.05")) << line;
  line = testing::line_with(balance_after(keys, Settings{0, "0", "2", "0"}), "Tempo gasto");
  const Decimal two = Decimal::val(testing::figure(line, "Valor a calculado R$"));
  EXPECT_LE((two - one * Decimal(2)).abs(), Decimal::val("0.01")) << line;
}

}  // namespace
}  // namespace tx::entry
