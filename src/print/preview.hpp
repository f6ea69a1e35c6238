// The preview of a print on the terminal: the sheets one at a time in a
// window over the whole screen, as the printer would put them.
//
// The window shows 23 lines of the sheet from `top` and 80 columns from
// `left`; the bottom row says "Página N de M", the line and the keys.
// Condensed lines are shown whole by scrolling sideways (they are drawn in
// the frame colour so they stand apart); the columns of a line are the
// head's columns of its pitch.
//
// Keys: PgDn / PgUp the next / previous sheet, Home / End the first / last
// sheet, Up / Down a line (the mouse wheel three lines a notch),
// Left / Right 40 columns, Ctrl-Home / Ctrl-End the top / bottom of the
// sheet, F (or f) searches a text from the line after the current one
// onwards through the sheets (case ignored; "Texto não encontrado" when
// there is none), P (or p) prints, Esc leaves.
//
// Interface
//   PreviewResult run_preview(screen, sheets, title)   Print or Leave
//   PreviewState                                       where the view is
//                                                      (for tests)
#pragma once

#include <string>
#include <vector>

#include "print/sheets.hpp"
#include "screen/screen.hpp"

namespace tx::print {

enum class PreviewResult { Print, Leave };

struct PreviewState {
  int sheet = 0;  // 0-based
  int top = 0;    // first line shown
  int left = 0;   // first column shown
};

PreviewResult run_preview(screen::Screen& screen, const std::vector<Sheet>& sheets, const std::string& title,
                          PreviewState* state = nullptr);

// The first place at or after (sheet, line) whose line contains `text`
// (case ignored); false when none.
bool find_text(const std::vector<Sheet>& sheets, const std::string& text, int& sheet, int& line);

}  // namespace tx::print
