// The taxpayer chooser's other paths (another terminal's marker, F4 with
// nothing to recover) and the rural tables following the place of the
// activity through the store, checked in the data folder's tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "entry/declara.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "declaration_fixture.hpp"

namespace tx::entry {
namespace {

using testing::add_row;
using testing::folder_rows;
using testing::Office;
using testing::Terminal;

constexpr const char* kCpf = "52998224725";

struct Sitting {
  std::unique_ptr<platform::HeadlessConsole> con;
  screen::Screen screen;
  DeclaraContext ctx;
  bool opened = false;

  Sitting(Terminal& t, const std::string& script)
      : con(platform::make_headless_console(script)), screen(*con), ctx(screen, t.t, t.clock) {
    EXPECT_EQ(con->script_error(), "");
    ctx.NUSU = t.t.places.NUSU;
    ctx.TEMP_SAL = 99;
    ctx.NOMEAG = "OPERADOR";
    ctx.wait_seconds = 5;
  }
  void run() {
    screen.set_key(key::Alt('I'), [this] { opened = DECLARA(ctx); });
    while (screen.wait_key() != screen::kQuitKey) {
    }
  }
  const std::string& last_screen() const { return con->exhausted_message(); }
};

// A taxpayer registered by terminal 01 and left open on terminal 02.
TEST(DeclaraChooser, OtherTerminalsMarkerAsksBeforeOpening) {
  struct Case {
    const char* answer;
    bool opened;
  };
  for (const Case c : {Case{"N", false}, Case{"S", true}}) {
    Office office;
    Terminal one{office, "01"}, two{office, "02"};
    {
      OpenDeclaration d;
      d.cpf = kCpf;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
      OpenDeclaration other;
      other.cpf = kCpf;
      ASSERT_TRUE(two.store.INIC_VAR(other, Source::Existing, true));
      two.store.close_working();
    }
    ASSERT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
    {
      Sitting asked(one, std::string("{Alt-I}") + kCpf);
      asked.run();
      EXPECT_NE(asked.last_screen().find("ficou aberta no terminal 02"), std::string::npos) << asked.last_screen();
    }
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}" + c.answer + "{Tick}{Tick}{Tick}");
    s.run();
    if (!c.opened) {
      EXPECT_FALSE(s.opened);
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"02"});
    } else {
      // The keys ran out with the declaration open here: the menu bar shows.
      EXPECT_NE(s.last_screen().find("rendimento do Titular"), std::string::npos) << s.last_screen();
      EXPECT_EQ(folder_rows(office, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{"01"});
    }
  }
}

TEST(DeclaraChooser, F4WithNothingToRecoverSaysSo) {
  Office office;
  Terminal one{office, "01"};
  Sitting s(one, "{Alt-I}{F4}{Tick}");
  s.run();
  EXPECT_FALSE(s.opened);
  EXPECT_NE(s.last_screen().find("Imposs\xC3\xADvel recuperar o \xC3\xBAltimo CPF."), std::string::npos)
      << s.last_screen();
}

// With the declaration in a window its caption shows at the menu bar.
TEST(DeclaraChooser, WindowTitleIsVisibleAtTheMenuBar) {
  for (const char* mode : {"J", "N"}) {
    Office office;
    Terminal one{office, "01"};
    {
      OpenDeclaration d;
      d.cpf = kCpf;
      ASSERT_TRUE(one.store.INIC_VAR(d, Source::New, true));
      d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
      ASSERT_TRUE(one.store.SALVATUDO(d, true));
    }
    Sitting s(one, std::string("{Alt-I}") + kCpf + "{Tick}{Tick}{Tick}{Esc}");
    s.ctx.OPCIRPF = mode;
    s.run();
    const bool shown = s.last_screen().find("CPF:529.982.247-25 - JOSE DA SILVA") != std::string::npos;
    EXPECT_EQ(shown, std::string(mode) == "J") << mode << "\n" << s.last_screen();
  }
}

// Leaving without saving puts the register's order mark back to 0 too.
TEST(DeclarationStoreDiscard, IgnoreClearsTheOrderMark) {
  Office office;
  Terminal term{office, "01"};
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_number("ORDEM", Decimal(7));
  ASSERT_TRUE(term.store.SALVATUDO(d, false));
  ASSERT_EQ(folder_rows(office, 9, kCpf, {"ORDEM", "NUSUAT"}), std::vector<std::string>{"7|01"});
  ASSERT_TRUE(term.store.discard(d));
  EXPECT_EQ(folder_rows(office, 9, kCpf, {"ORDEM", "NUSUAT"}), std::vector<std::string>{"0|"});
}

// ATV_BRASIL S -> N -> S: each place keeps its own rural rows.
TEST(DeclarationStoreRural, SwitchingThePlaceKeepsEachPlacesRows) {
  Office office;
  Terminal term{office, "01"};
  OpenDeclaration d;
  d.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_text("TEMRURAL", "S");
  d.rec.set_text("ATV_BRASIL", "S");
  add_row(term.t, 16, {{"I2R_01", "FAZENDA NO BRASIL"}});
  ASSERT_TRUE(term.store.SALVATUDO(d, false));

  d.rec.set_text("ATV_BRASIL", "N");
  ASSERT_TRUE(term.store.switch_rural(d, "S", "N"));
  EXPECT_EQ(testing::live_rows(term.t.area(36)), 0u);
  add_row(term.t, 16, {{"I2R_01", "FAZENDA NO EXTERIOR"}});

  d.rec.set_text("ATV_BRASIL", "S");
  ASSERT_TRUE(term.store.switch_rural(d, "N", "S"));
  storage::WorkArea& copy = term.t.area(36);
  ASSERT_EQ(testing::live_rows(copy), 1u);
  EXPECT_EQ(TRIM(std::string(copy.get_text("I2R_01"))), "FAZENDA NO BRASIL");
  add_row(term.t, 16, {{"I2R_01", "SITIO NO BRASIL"}});
  ASSERT_TRUE(term.store.SALVATUDO(d, true));

  auto rows = folder_rows(office, 16, kCpf, {"ATV_BRASIL", "I2R_01"});
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"N|FAZENDA NO EXTERIOR", "S|FAZENDA NO BRASIL", "S|SITIO NO BRASIL"}));
}

}  // namespace
}  // namespace tx::entry
