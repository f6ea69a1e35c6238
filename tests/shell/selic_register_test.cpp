// The SELIC register kept from the main menu, on the register delivered
// with the program (data/reference/UFIRM.csv, January 2013 - December 2014).
#include <gtest/gtest.h>

#include "office/selic/selic_register.hpp"
#include "startup_fixture.hpp"

namespace tx::shell::testing {

namespace {

// Opções, down to "cadastro SELIC", Enter.
const std::string kSelic = "{Tick*2}{Alt-O}{Tick}{Down*7}{Enter}{Tick*2}";

class SelicRegisterTest : public StartupTest {
 protected:
  std::map<std::string, std::string> registro() {
    std::map<std::string, std::string> out;
    with_tables("00", [&](storage::Tables& t) {
      ASSERT_TRUE(t.ABERTURA(office::selic::kTabelaSelic));
      auto& wa = t.area(office::selic::kTabelaSelic);
      for (wa.go_top(); !wa.eof(); wa.skip()) out[wa.trimmed("ANOMES")] = wa.trimmed("TJM");
    });
    return out;
  }
};

}  // namespace

// The last month has a rate, so it is proposed again; typing a new month
// shows rate 1 (not stored) and the rate typed is stored for it; confirming
// "Sim" closes the dialog.
TEST_F(SelicRegisterTest, ANewMonthIsAddedAfterTheDeliveredOnes) {
  no_update_check();
  auto r = run(kSelic + "012015{Tick}1,16{Tick*2}{Enter}{Tick*2}{Esc}" + answer("S"), Date::ymd(2015, 2, 10));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_FALSE(r.ran_out) << r.where;
  const auto reg = registro();
  EXPECT_EQ(reg.at("201501"), "1.16");
  EXPECT_EQ(reg.at("201412"), "0.96");  // the delivered months stay
  EXPECT_EQ(reg.size(), 25u);
}

// "Não" types again, "Ignore" leaves without storing.
TEST_F(SelicRegisterTest, IgnoreStoresNothing) {
  no_update_check();
  auto r = run(kSelic + "{Enter}{Enter}{Enter}{Tick*2}{Right}{Right}{Enter}{Tick*2}{Esc}" + answer("S"),
               Date::ymd(2015, 2, 10));
  EXPECT_EQ(r.status, 0) << r.where << r.screen;
  EXPECT_EQ(registro().size(), 24u);
}

// The month proposed: the last one again when it has a rate; the first of
// the trailing months still at 0; on an empty register, today's month.
TEST_F(SelicRegisterTest, TheMonthProposed) {
  no_update_check();
  run("{Tick*2}{Esc}" + answer("S"));  // the start-up delivers the register
  with_tables("00", [&](storage::Tables& t) {
    ASSERT_TRUE(t.ABERTURA(office::selic::kTabelaSelic));
    auto& wa = t.area(office::selic::kTabelaSelic);
    const Date hoje = Date::ymd(2015, 2, 10);
    auto m = office::selic::mes_proposto(wa, hoje);
    EXPECT_EQ(std::make_pair(m.ano, m.mes), std::make_pair(2014, 12));
    EXPECT_EQ(m.taxa, *Decimal::parse("0.96"));
    std::string erro;
    for (int mes : {1, 2}) ASSERT_TRUE(office::selic::grava_mes(t, office::selic::kTabelaSelic, {2015, mes, Decimal()}, erro)) << erro;
    m = office::selic::mes_proposto(wa, hoje);
    EXPECT_EQ(std::make_pair(m.ano, m.mes), std::make_pair(2015, 1));
    EXPECT_EQ(office::selic::taxa_guardada(wa, 2015, 3), Decimal(1));  // not stored
    // Every month taken off: an empty register.
    t.SELECT(office::selic::kTabelaSelic);
    for (wa.go_top(); !wa.eof(); wa.go_top()) {
      ASSERT_TRUE(t.REC_LOCK());
      ASSERT_TRUE(wa.delete_record().is_ok());
      ASSERT_TRUE(wa.commit().is_ok());
      wa.unlock();
    }
    m = office::selic::mes_proposto(wa, hoje);
    EXPECT_EQ(std::make_pair(m.ano, m.mes), std::make_pair(2015, 2));
    EXPECT_EQ(m.taxa, Decimal(1));
  });
}

}  // namespace tx::shell::testing
