// Today's alarms in the running program: an alarm rings when its minute
// comes while the agenda's box is open and no key is pressed, and only once.
#include "startup_fixture.hpp"

namespace tx::shell::testing {
namespace {

constexpr long kStart = 9 * 3600 + 8 * 60 + 7;  // 09:08:07

class AgendaAlarm : public StartupTest {
 protected:
  void alarm_at(const std::string& hhmm, Date day, const std::string& text) {
    with_tables("00", [&](storage::Tables& t) {
      ASSERT_TRUE(t.ABERTURA(72));
      t.SELECT(72);
      ASSERT_TRUE(t.ADD_REC(1));
      auto& a = t.area(72);
      a.replace_text("NOMEAG", "USUARIO DO TERMINAL 00");
      a.replace_text("HORAG", hhmm);
      a.replace_date("DATAG", day);
      a.replace_logical("AVISAG", true);
      a.replace_text("ANOTAG", text);
      a.commit();
    });
  }
  // The program on a clock that moves one second a tick; where it ran out.
  std::string run_ticking(const std::string& keys, Date today) {
    platform::HeadlessConsole con(keys);
    platform::Clock clock;
    clock.set_source([&con, today] { return platform::Moment{today, kStart + con.ticks()}; });
    {
      Program p(con, env, clock);
      p.run();
    }
    return con.exhausted_message();
  }
};

TEST_F(AgendaAlarm, RingsInItsMinuteWithoutAKeyAndOnlyOnce) {
  no_update_check();
  const Date d = Date::ymd(2014, 4, 10);
  alarm_at("0909", d, "REUNIAO COM O CLIENTE");
  alarm_at("0909", d + 1, "AMANHA");
  const std::string open_agenda = answer("{Alt-D}") + "a";
  // Still 09:08 after 40 seconds: nothing.
  std::string where = run_ticking(open_agenda + "{Tick*40}", d);
  EXPECT_EQ(where.find("ATEN"), std::string::npos) << where;
  EXPECT_NE(where.find("Agenda - USUARIO DO TERMINAL 00"), std::string::npos) << where;
  // 09:09 comes while the agenda's box waits.
  where = run_ticking(open_agenda + "{Tick*70}", d);
  EXPECT_NE(where.find("ATENÇÃO - 09:09 REUNIAO COM O CLIENTE"), std::string::npos) << where;
  EXPECT_EQ(where.find("AMANHA"), std::string::npos) << where;
  // Once: after its OK, two more minutes pass quietly.
  where = run_ticking(open_agenda + "{Tick*70}" + answer("{Enter}") + "{Tick*120}", d);
  EXPECT_EQ(where.find("ATEN"), std::string::npos) << where;
  EXPECT_NE(where.find("Agenda - USUARIO DO TERMINAL 00"), std::string::npos) << where;
}

}  // namespace
}  // namespace tx::shell::testing
