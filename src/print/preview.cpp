/*
 * Shows print sheets one at a time in a full-screen window and lets the operator page, scroll and
 * search until they print or leave. run_preview keeps the view in a PreviewState and loops: draw,
 * wait for one event, apply it, then let clamp pull sheet, top and left back into range. find_text
 * does the case-ignored search. The last hit is kept in found_sheet and found_line, so it is
 * highlighted and the next search starts after it.
 */
#include "print/preview.hpp"

#include <algorithm>
#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"

namespace tx::print {

namespace {

constexpr int kFirstRow = 1;   // program rows of the sheet's lines
constexpr int kLastRow = 23;
constexpr int kShown = kLastRow - kFirstRow + 1;
constexpr int kStatusRow = 24;
constexpr int kSideStep = 40;
constexpr unsigned char kText = 0x70;       // black on white: paper
constexpr unsigned char kCondensedAttr = 0x71;  // blue on white
constexpr unsigned char kFound = 0x1E;      // yellow on blue
constexpr unsigned char kBar = 0x1F;

std::string lower(const std::string& s) { return LOWER(s); }

}  // namespace

bool find_text(const std::vector<Sheet>& sheets, const std::string& text, int& sheet, int& line) {
  if (text.empty()) return false;
  const std::string wanted = lower(text);
  // A negative start is read as 0. Only the starting sheet begins at `line`; every later sheet
  // begins at its first line. Both outputs change only on a hit.
  for (int s = std::max(0, sheet); s < static_cast<int>(sheets.size()); ++s) {
    const auto& lines = sheets[static_cast<std::size_t>(s)].lines;
    for (int l = s == sheet ? std::max(0, line) : 0; l < static_cast<int>(lines.size()); ++l) {
      if (lower(line_text(lines[static_cast<std::size_t>(l)])).find(wanted) != std::string::npos) {
        sheet = s;
        line = l;
        return true;
      }
    }
  }
  return false;
}

PreviewResult run_preview(screen::Screen& scr, const std::vector<Sheet>& sheets, const std::string& title,
                          PreviewState* state) {
  // Without a caller's state the view starts at sheet 0 and its final position is lost. With one,
  // the state is both the starting point and where the position is left on return.
  PreviewState own;
  PreviewState& v = state ? *state : own;
  platform::Console& con = scr.console();
  const int count = std::max<int>(1, static_cast<int>(sheets.size()));
  auto d = scr.LDLGSHOW(1, 0, 24, 79,
                        "Visualização da impressão"_cp.str() + (title.empty() ? std::string() : " - " + title));
  int found_sheet = -1, found_line = -1;
  std::string message;
  auto lines_of = [&]() -> int {
    if (sheets.empty()) return 0;
    return static_cast<int>(sheets[static_cast<std::size_t>(v.sheet)].lines.size());
  };
  auto draw = [&] {
    const int total = lines_of();
    for (int r = 0; r < kShown; ++r) {
      const int row = platform::kScreenTop + kFirstRow + r;
      con.fill(row, 0, row, 79, ' ', kText);
      const int l = v.top + r;
      if (sheets.empty() || l >= total) continue;
      const SheetLine& line = sheets[static_cast<std::size_t>(v.sheet)].lines[static_cast<std::size_t>(l)];
      const std::string text = line_text(line);
      // A line no longer than `left` stays blank. At most 80 bytes are taken, and bytes below 0x20
      // become blanks so printer control strings are not drawn.
      if (static_cast<int>(text.size()) > v.left) {
        std::string shown = text.substr(static_cast<std::size_t>(v.left), 80);
        for (char& c : shown)
          if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        const unsigned char attr = (v.sheet == found_sheet && l == found_line) ? kFound
                                   : line.condensed                         ? kCondensedAttr
                                                                            : kText;
        con.put_text(row, 0, shown, attr);
      }
    }
    char status[128];
    std::snprintf(status, sizeof status, " P\xA0gina %d de %d  Linha %d  Col %d ", v.sheet + 1, count, v.top + 1,
                  v.left + 1);
    std::string bar = std::string(status) + "PgUp PgDn Home End F=Procura P=Imprime Esc=Sai";
    // A message replaces the whole bar for one drawing only, because the loop clears it right
    // after each draw.
    if (!message.empty()) bar = " " + message;
    con.fill(platform::kScreenTop + kStatusRow, 0, platform::kScreenTop + kStatusRow, 79, ' ', kBar);
    con.put_text(platform::kScreenTop + kStatusRow, 0, bar.substr(0, 80), kBar);
    con.refresh();
  };
  auto clamp = [&] {
    v.sheet = std::clamp(v.sheet, 0, count - 1);
    v.top = std::clamp(v.top, 0, std::max(0, lines_of() - kShown));
    int wide = sheets.empty() ? 0 : widest(sheets[static_cast<std::size_t>(v.sheet)]);
    // left is held to a multiple of kSideStep that still reaches the widest column. Widest 137
    // gives (137 - 80 + 39) / 40 * 40 = 80, showing columns 81 to 160. Widest 80 or less gives 0.
    v.left = std::clamp(v.left, 0, std::max(0, wide - 80 + kSideStep - 1) / kSideStep * kSideStep);
  };
  PreviewResult result = PreviewResult::Leave;
  clamp();
  for (;;) {
    draw();
    message.clear();
    platform::Event ev = scr.wait_event();
    if (ev.kind == platform::Event::Quit || scr.quitting()) break;
    if (ev.kind == platform::Event::Wheel) {
      v.top += 3 * ev.key;  // three lines a notch
      clamp();
      continue;
    }
    if (ev.kind != platform::Event::Key) continue;
    const int k = ev.key;
    if (k == key::kEsc) break;
    if (k == 'p' || k == 'P') {
      result = PreviewResult::Print;
      break;
    }
    switch (k) {
      // Paging resets top before clamp pins the sheet, so PgDn on the last sheet goes to its top.
      case key::kPgDn: ++v.sheet; v.top = 0; break;
      case key::kPgUp: --v.sheet; v.top = 0; break;
      case key::kHome: v.sheet = 0; v.top = 0; v.left = 0; break;
      case key::kEnd: v.sheet = count - 1; v.top = 0; break;
      case key::kDown: ++v.top; break;
      case key::kUp: --v.top; break;
      case key::kRight: v.left += kSideStep; break;
      case key::kLeft: v.left -= kSideStep; break;
      case key::kCtrlHome: v.top = 0; break;
      case key::kCtrlEnd: v.top = lines_of(); break;
      case 'f':
      case 'F': {
        screen::Variable text = std::string(40, ' ');
        const int row = kStatusRow;
        con.fill(platform::kScreenTop + row, 0, platform::kScreenTop + row, 79, ' ', kBar);
        con.put_text(platform::kScreenTop + row, 0, " Procurar: ", kBar);
        if (!scr.edit_one_field(row, 11, text, 40, 0, "@S40", {})) break;
        const std::string wanted = ALLTRIM(std::get<std::string>(text));
        // A repeated search on the sheet of the last hit starts one line after it, so F again
        // finds the next match. Otherwise it starts at the first line shown.
        int s = v.sheet, l = v.sheet == found_sheet ? found_line + 1 : v.top;
        if (find_text(sheets, wanted, s, l)) {
          v.sheet = found_sheet = s;
          found_line = l;
          v.top = std::max(0, l - kShown / 2);
          const std::string line_t = lower(line_text(sheets[static_cast<std::size_t>(s)].lines[static_cast<std::size_t>(l)]));
          const int at = static_cast<int>(line_t.find(lower(wanted)));
          v.left = at >= 80 ? at / kSideStep * kSideStep : 0;
        } else if (!wanted.empty()) {
          message = "Texto não encontrado"_cp.str();
        }
        break;
      }
      default: break;
    }
    clamp();
  }
  if (d) d->close();
  return result;
}

}  // namespace tx::print
