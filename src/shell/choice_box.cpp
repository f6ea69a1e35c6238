/*
 * Shows lines in a centred framed box and lets the user pick one of them. The first line is a
 * heading. Each later line becomes an option whose hot key is its first non-blank character,
 * upper-cased.
 */
#include "shell/choice_box.hpp"

#include <algorithm>

#include "base/xbase.hpp"

namespace tx::shell {

namespace {
constexpr int kChoicePanel = 9;
}

int choice_box(screen::Screen& s, const std::vector<std::string>& lines, std::string_view title) {
  // With fewer than two lines there are no options, so 0 is returned without drawing.
  if (lines.size() < 2) return 0;
  int width = 0;
  for (const auto& l : lines) width = std::max(width, static_cast<int>(l.size()));
  width = std::min(width, screen::kScreenCols - 6);
  const int rows = static_cast<int>(lines.size());
  const int top = std::max(1, (screen::kScreenRows - rows - 2) / 2);
  const int left = (screen::kScreenCols - width - 2) / 2;
  const int bottom = top + rows + 1, right = left + width + 1;
  // A box (frame, title, shadow) with the lines on a plain panel inside.
  auto d = s.LDLGBOX(top, left, bottom, right, title, screen::ACHACOR(s.colours.COR_TEL2));
  s.REDEFJAN(kChoicePanel, s.colours.COR_TEL1, s.colours.COR_TEL2, s.colours.COR_TEL3, top + 1, left + 1,
             bottom - 1, right - 1, 0);
  s.ABREJAN(kChoicePanel);
  std::string text;
  for (const auto& l : lines) text += PADR(l, width);
  s.ESCRJAN(kChoicePanel, text);
  s.choice.OPCOES.clear();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string t = ALLTRIM(lines[i]);
    // A blank line gets a space as its key, so OPCOES keeps one character per option.
    s.choice.OPCOES += t.empty() ? ' ' : upper_char(t[0]);
  }
  s.choice.POSVER = 1;
  int chosen = s.ESC_OPCAO(kChoicePanel, rows - 1, 1, width, 1, 0, 0);
  // The panel is closed before the dialog box, innermost first, and only then is the choice
  // returned.
  s.FECHAJAN(kChoicePanel);
  if (d) d->close();
  return chosen;
}

}  // namespace tx::shell
