// ESC_OPCAO and ESC_ITEM: vertical choices over the rows of a panel.
#include <algorithm>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/screen.hpp"

namespace tx::screen {

namespace {
// The item under a left click on the panel's rows (item i stands on the
// panel's row i + row offset), 0 for anything else.
int clicked_item(const platform::Event& ev, const Panel& p, int panel, int row_offset, int last) {
  // Only left clicks count, and panel 0 skips the column test. Example: for a panel whose top is 5
  // and a row_offset of 2, a click on row 7 gives 7 - 5 - 2 + 1 = item 1.
  if (ev.kind != platform::Event::Mouse || ev.button != 1) return 0;
  const int row = ev.row - platform::kScreenTop;
  if (panel != 0 && (ev.col < p.left || ev.col > p.right)) return 0;
  const int item = row - (panel == 0 ? 24 : p.top) - row_offset + 1;
  return item >= 1 && item <= last ? item : 0;
}

// The movement keys shared by both choices; returns the new item or 0 when
// the key is not one of them.
int moved(int k, int pos, int last) {
  // Moves stop at the ends rather than wrap: Up on item 1 stays on 1.
  switch (k) {
    case key::kHome: return 1;
    case key::kEnd: return last;
    case key::kDown: return std::min(last, pos + 1);
    case key::kUp: return std::max(1, pos - 1);
    default: return 0;
  }
}
}  // namespace

int Screen::ESC_OPCAO(int panel, int last, int column, int width, int row_offset, int close, int hints) {
  // A last below 1 still gives one item, and the starting POSVER is clamped into 1..n.
  const int n = std::max(1, last);
  int pos = std::clamp(choice.POSVER, 1, n);
  auto paint = [&](int item, int attr) { ESCRATR(panel, item + row_offset, column, attr, width); };
  auto hint = [&] {
    if (hints == 1 && pos - 1 < static_cast<int>(choice.MENSMENU.size()))
      MENS(0, choice.MENSMENU[static_cast<std::size_t>(pos - 1)]);
  };
  for (int i = 1; i <= n; ++i) paint(i, colours.COR_TEL1);
  paint(pos, colours.COR_ESCOL);
  hint();
  int result = 0;
  for (;;) {
    platform::Event ev = wait_event();
    if (ev.kind == platform::Event::Quit) break;
    if (int at = clicked_item(ev, this->panel(panel), panel, row_offset, n)) {
      // A click on an item chooses it.
      if (at != pos) {
        paint(pos, colours.COR_TEL1);
        pos = at;
        paint(pos, colours.COR_ESCOL);
      }
      result = pos;
      break;
    }
    if (ev.kind != platform::Event::Key) continue;
    int k = ev.key;
    if (k == key::kEsc) break;
    if (k == key::kEnter) { result = pos; break; }
    if (k == key::Alt('A')) {
      if (calculator) calculator();
      continue;
    }
    int to = moved(k, pos, n);
    bool chosen = false;
    // A printable key that is not a move looks up its uppercased letter in OPCOES; the letter's
    // index picks the item (index 0 is item 1) and chooses it at once, but only for letters among
    // the first n.
    if (!to && k >= 32 && k <= 255) {
      auto at = choice.OPCOES.find(upper_char(static_cast<char>(k)));
      if (at != std::string::npos && static_cast<int>(at) < n) {
        to = static_cast<int>(at) + 1;
        chosen = true;
      }
    }
    if (!to) continue;
    if (to != pos) {
      paint(pos, colours.COR_TEL1);
      pos = to;
      paint(pos, colours.COR_ESCOL);
      hint();
    }
    if (chosen) { result = pos; break; }
  }
  // POSVER keeps the last highlighted item even after Esc or Quit, so the next choice starts
  // there; ULTPOS changes only when something was chosen.
  choice.POSVER = pos;
  if (result) choice.ULTPOS = result;
  FECHAJAN(10);
  if (close == 1) FECHAJAN(panel);
  return result;
}

int Screen::ESC_ITEM(int panel, int last, int column, int row_offset, int first) {
  const int n = std::max(1, last);
  int pos = std::clamp(first, 1, n);
  const Panel& p = this->panel(panel);
  auto cell_of = [&](int item) {
    int r = (panel == 0 ? 24 : p.top + item + row_offset - 1) + platform::kScreenTop;
    int c = panel == 0 ? column : p.left + column - 1;
    return std::pair{r, c};
  };
  // under holds the character beneath the marker; mark saves it before writing "*" and unmark puts
  // it back, so the two must alternate.
  unsigned char under = ' ';
  auto mark = [&] {
    auto [r, c] = cell_of(pos);
    under = console_->get(r, c).ch;
    ESCRLCOL(panel, pos + row_offset, column, "*");
  };
  auto unmark = [&] {
    ESCRLCOL(panel, pos + row_offset, column, std::string(1, static_cast<char>(under)));
  };
  mark();
  int result = 0;
  for (;;) {
    platform::Event ev = wait_event();
    if (ev.kind == platform::Event::Quit) break;
    // Unlike ESC_OPCAO there is no letter search and no calculator key; a click moves the marker
    // and then chooses.
    int to = clicked_item(ev, p, panel, row_offset, n);
    const bool clicked = to != 0;  // a click on an item chooses it
    if (!clicked) {
      if (ev.kind != platform::Event::Key) continue;
      if (ev.key == key::kEsc) break;
      if (ev.key == key::kEnter) { result = pos; break; }
      to = moved(ev.key, pos, n);
    }
    if (to && to != pos) {
      unmark();
      pos = to;
      mark();
    }
    if (clicked) { result = pos; break; }
  }
  // The marker is removed on every exit, including Esc and Quit.
  unmark();
  choice.POSVER = pos;
  if (result) choice.ULTPOS = result;
  return result;
}

}  // namespace tx::screen
