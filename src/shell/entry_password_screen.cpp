/*
 * Shows the entry password prompts. read_hidden reads up to kPasswordLength characters and echoes
 * nothing: Enter returns the text, Esc returns empty text and a quit returns no value.
 * ask_entry_password allows three attempts at start and keeps an accepted value in ULT_SENIR.
 * POE_TIRA_SEN with mode 1 turns asking at start on or off; any other mode changes or first sets
 * the password, allowing two tries at each step. Only check values are compared or saved, through
 * entry_password. install_password_commands hooks the start-up check and command 23.
 */
#include "shell/entry_password_screen.hpp"

#include <functional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/beep.hpp"
#include "platform/keys.hpp"
#include "shell/config_record.hpp"
#include "shell/entry_password.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

constexpr int kAttemptsAtStart = 3;

unsigned char text_attr(Program& p) {
  return static_cast<unsigned char>(screen::ACHACOR(p.screen.colours.COR_ENCH_C));
}

// A notice with a hidden entry after it; the typed text, or none when the
// console went away.
std::optional<std::string> ask_in_notice(Program& p, int row, int col, int entry_col, std::string_view question) {
  // The box surrounds the question and the entry, and its right edge is capped at column 79.
  auto d = p.screen.LDLGSHOW(row - 1, col - 2, row + 1, std::min(entry_col + 9, 79), "Senha");
  // put_text takes console rows, so the screen row is offset by kScreenTop.
  p.console.put_text(row + platform::kScreenTop, col, std::string(question), text_attr(p));
  auto typed = read_hidden(p, row, entry_col);
  if (d) d->close();
  return typed;
}

void invalid(Program& p) {
  platform::BEEP_ERRO(p.console);
  p.screen.AVISOSN("Senha inválida!"_cp.str());
}

}  // namespace

std::optional<std::string> read_hidden(Program& p, int row, int col) {
  std::string typed;
  for (;;) {
    p.screen.set_cursor(row, col + static_cast<int>(typed.size()), true);
    int k = p.screen.wait_key();
    if (k == screen::kQuitKey) return std::nullopt;
    if (k == key::kEnter) break;
    // Esc gives empty text rather than no value, so callers treat it as typed text and not as a
    // quit.
    if (k == key::kEsc) return std::string();
    if (k == key::kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (k >= 32 && k <= 255 && static_cast<int>(typed.size()) < kPasswordLength) {
      typed += static_cast<char>(k);
    }
  }
  p.screen.set_cursor(row, col, false);
  return typed;
}

bool ask_entry_password(Program& p) {
  const PasswordSetting s = load_password(p.g.ARQDEF);
  auto d = p.screen.LDLGSHOW(19, 10, 23, 69, "Senha");
  const unsigned char attr = text_attr(p);
  bool right = false;
  for (int attempt = 0; attempt < kAttemptsAtStart && !right; ++attempt) {
    p.console.put_text(21 + platform::kScreenTop, 12, "Informe a senha:", attr);
    auto typed = read_hidden(p, 21, 30);
    // When the console goes away, the attempts stop and the password counts as wrong.
    if (!typed) break;
    right = accepts(s, *typed);
    if (!right) invalid(p);
  }
  if (d) d->close();
  if (right) p.g.ULT_SENIR = s.value;
  return right;
}

void POE_TIRA_SEN(Program& p, int mode) {
  PasswordSetting s = load_password(p.g.ARQDEF);
  if (mode == 1) {
    // Asking is turned on when no password is set or asking is off; otherwise it is turned off
    // after the current password is given.
    if (!s.set || !s.ask) {
      // Never on before a password exists: the office would be locked out.
      if (!s.set) {
        p.screen.AVISOSN({"Nenhuma senha foi cadastrada ainda."_cp.str(),
                          "Cadastre a senha em Opções / Senha / Altera a senha atual."_cp.str()});
        return;
      }
      s.ask = true;
      if (!save_password(p.g.ARQDEF, s)) {
        p.screen.AVISOSN("Não foi possível gravar a configuração da senha"_cp.str());
        return;
      }
      p.g.QUERSEN = true;
      p.screen.AVISOSN("Na próxima entrada será pedida a senha"_cp.str());
    } else {
      auto typed = ask_in_notice(p, 6, 38, 62, "Informe a Senha Atual ");
      if (!typed) return;
      if (!accepts(s, *typed)) {
        invalid(p);
        return;
      }
      s.ask = false;
      save_password(p.g.ARQDEF, s);
      p.g.QUERSEN = false;
      p.g.ULT_SENIR = s.value;
    }
    p.build_menu();  // "Coloca" / "Retira"
    return;
  }
  // Changing (or setting the first) password.
  auto two_tries = [&](std::string_view question, const std::function<bool(const std::string&)>& good) {
    // The question is asked at most twice. The result is no value when the console goes away or
    // both answers fail good.
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto typed = ask_in_notice(p, 5, 38, 59, question);
      if (!typed) return std::optional<std::string>();
      if (good(*typed)) return typed;
    }
    return std::optional<std::string>();
  };
  // The current password is asked only when one exists, so the first one is set without it.
  if (s.set && !two_tries("Digite a Senha Atual", [&](const std::string& t) {
        if (accepts(s, t)) return true;
        invalid(p);
        return false;
      }))
    return;
  std::optional<std::string> fresh = two_tries("Digite a Nova Senha", [&](const std::string& t) {
    if (ALLTRIM(t).empty()) {
      platform::BEEP_ERRO(p.console);
      p.screen.MENS(0, "Senha em branco não serve - Digite outra"_cp.str());
      return false;
    }
    // A new password whose check value equals the current one is refused, even when its text
    // differs.
    if (s.set && check_value(t) == s.value) {
      platform::BEEP_ERRO(p.console);
      p.screen.MENS(0, "A senha anterior não serve mais - Digite outra"_cp.str());
      return false;
    }
    return true;
  });
  std::optional<std::string> again;
  if (fresh)
    again = two_tries("Repita a Nova Senha", [&](const std::string& t) {
      // The repeat is compared by check value, so any text with the same value passes.
      if (check_value(t) == check_value(*fresh)) return true;
      platform::BEEP_ERRO(p.console);
      p.screen.MENS(0, "Senha não consistente. Digite-a novamente"_cp.str());
      return false;
    });
  if (!fresh || !again) {
    p.screen.AVISOSN("ATENÇÃO! A senha anterior foi mantida"_cp.str());
    return;
  }
  s.set = true;
  s.value = check_value(*fresh);
  if (!save_password(p.g.ARQDEF, s)) {
    p.screen.AVISOSN({"Não foi possível gravar a nova senha."_cp.str(), "A senha anterior foi mantida"_cp.str()});
    return;
  }
  // The new value is written to the terminal's configuration record, and only after the password
  // file was saved.
  p.g.ULT_SENIR = s.value;
  write_config(p.tables, p.g, {"ult_senIR"});
  p.screen.AVISOSN("Senha alterada"_cp.str());
}

void install_password_commands(Program& p) {
  p.subsystems.entry_password = [](Program& q) { return ask_entry_password(q); };
  // Option 2 changes the password; any other option toggles asking at start.
  p.set_command(23, [](Program& q, int o) { POE_TIRA_SEN(q, o == 2 ? 2 : 1); });
}

}  // namespace tx::shell
