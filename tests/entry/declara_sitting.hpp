// One sitting at the terminal for the declaration tests: a headless console
// with its keys, the screen, and Alt-I bound as the main menu binds it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/codepage.hpp"
#include "entry/session/declara.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"
#include "declaration_fixture.hpp"

namespace tx::entry::testing {

// The CPF the sittings key, and the chooser opening it once it is
// registered: the menu opens on "p.&Jur ", Esc leaves the bar without an
// open menu.
inline constexpr const char* kSittingCpf = "52998224725";
inline const std::string kOpenRegistered = std::string("{Alt-I}") + kSittingCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}";

struct Sitting {
  std::unique_ptr<platform::HeadlessConsole> con;
  screen::Screen screen;
  DeclaraContext ctx;
  bool opened = false;

  // `check_cpf`: a CPF of other than 11 digits is refused ("CPF inválido");
  // without it the context's own check stands.
  Sitting(Terminal& t, const std::string& script, int temp_sal = 99, bool check_cpf = true)
      : con(platform::make_headless_console(script)), screen(*con), ctx(screen, t.t, t.clock) {
    EXPECT_EQ(con->script_error(), "");
    ctx.NUSU = t.t.places.NUSU;
    ctx.TEMP_SAL = temp_sal;
    ctx.NOMEAG = "OPERADOR";
    ctx.wait_seconds = 5;
    if (check_cpf)
      ctx.cpf = [](std::string_view cpf, bool) {
        std::string d;
        for (char c : cpf)
          if (c >= '0' && c <= '9') d += c;
        return d.size() == 11 ? IdVerdict{} : IdVerdict{false, {"CPF inválido"_cp.str()}};
      };
  }
  // The keys until the script runs out.
  void run() {
    screen.set_key(key::Alt('I'), [this] { opened = DECLARA(ctx); });
    while (screen.wait_key() != screen::kQuitKey) {
    }
  }
  // The screen when the keys ran out (UTF-8).
  const std::string& last_screen() const { return con->exhausted_message(); }
};

}  // namespace tx::entry::testing
