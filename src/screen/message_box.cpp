// MSGALERT, AVISOSN, OKEI: boxes with push buttons.
#include <algorithm>
#include <utility>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/screen.hpp"

namespace tx::screen {

namespace {

// At most 16 message rows show at once; MSGALERT scrolls longer messages with Up, Down, PgUp,
// PgDn, Home and End.
constexpr int kMaxTextRows = 16;
constexpr int kMaxWidth = kScreenCols - 4;

// Breaks at CR, LF or CR LF, each counted as one break. The text after the last break is always
// pushed, so "" gives one empty line and "a\n" gives "a" and "".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // A CR followed by LF is one break, so the LF is skipped rather than producing an extra
      // empty line.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.push_back(cur);
      cur.clear();
    } else if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

// Computes the box, the text rows and each button's position without drawing anything. MSGALERT
// adds the buttons in caption order at the positions listed here.
AlertLayout alert_layout(const std::vector<std::string>& message, const std::vector<std::string>& captions,
                         std::string_view title) {
  AlertLayout L;
  // Inside the frame a blank margin each side; lines longer than the widest
  // box are broken between words.
  const int text_max = kMaxWidth - 4;
  // A message entry may itself hold line breaks; each resulting line is then wrapped to text_max
  // columns.
  for (auto& line : message)
    for (auto& part : split_lines(line))
      for (std::string& row : wrap_words(part, text_max)) L.lines.push_back(std::move(row));
  // An empty message still gets one blank row, so the box keeps a body row.
  if (L.lines.empty()) L.lines.push_back("");
  struct B { std::string shown; char hot; int hot_pos; int width; };
  std::vector<B> bs;
  int total = 0;
  for (auto& c : captions) {
    B b;
    b.shown = button_caption(c, &b.hot, &b.hot_pos);
    // The button's width is its shown text plus one column on each side.
    b.width = static_cast<int>(b.shown.size()) + 2;
    total += b.width;
    bs.push_back(b);
  }
  int longest = 0;
  for (auto& l : L.lines) longest = std::max(longest, static_cast<int>(l.size()));
  int w = std::min(std::max({total, longest, static_cast<int>(title.size()) + 2}) + 4, kMaxWidth);
  // Buttons fill rows of the frame's inside; every further row adds two.
  const int inside = w - 2;
  std::vector<std::vector<std::size_t>> rows(1);
  int used = 0;
  for (std::size_t i = 0; i < bs.size(); ++i) {
    // Greedy packing: a button that would overflow starts a new row, but an empty row always takes
    // one button, so an over-wide button is still placed.
    if (used + bs[i].width > inside && !rows.back().empty()) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += bs[i].width;
  }
  // Each button row after the first adds two screen rows.
  int extra = 2 * (static_cast<int>(rows.size()) - 1);
  L.text_rows = std::min(static_cast<int>(L.lines.size()), kMaxTextRows);
  // Frame, text, a blank row, the buttons, frame; with its shadow row the
  // box fits the screen: fewer text rows if need be.
  L.text_rows = std::max(1, std::min(L.text_rows, kScreenRows - 1 - 4 - extra));
  // Example: 3 text rows and one button row give 3 + 4 = 7 rows.
  int h = L.text_rows + 4 + extra;
  // Centred in the rows above the shadow row, and never above row 0.
  L.box.top = std::max(0, (kScreenRows - 1 - h) / 2);
  L.box.left = (kScreenCols - w) / 2;
  L.box.bottom = L.box.top + h - 1;
  L.box.right = L.box.left + w - 1;
  L.text_top = L.box.top + 1;
  L.text_left = L.box.left + 2;
  L.text_width = w - 4;
  // The first button row sits above the bottom frame, raised by `extra` so that later rows step
  // down by two.
  int row = L.box.bottom - 1 - extra;
  for (auto& r : rows) {
    int width = 0;
    for (auto i : r) width += bs[i].width;
    // Each button row is centred on its own total width; +1 skips the button's left padding
    // column.
    int col = L.box.left + (w - width) / 2;
    for (auto i : r) {
      L.buttons.push_back({row, col + 1, bs[i].shown, bs[i].hot, bs[i].hot_pos});
      col += bs[i].width;
    }
    row += 2;
  }
  return L;
}

// Returns the number of the pressed button (from 1), or 0 on quit, Esc, or when the box can't be
// opened.
int Screen::MSGALERT(const std::vector<std::string>& message, const std::vector<std::string>& captions,
                     std::string_view colour, std::string_view title, bool escape_closes) {
  if (quitting_) return 0;
  AlertLayout L = alert_layout(message, captions, title);
  discard_typeahead();
  // Typeahead is dropped and the key table keys_ is emptied while the box runs; every exit path
  // puts it back.
  auto suspended = std::exchange(keys_, {});
  auto d = LDLGBOX(L.box.top, L.box.left, L.box.bottom, L.box.right, title, colour);
  if (!d) {
    keys_ = std::move(suspended);
    return 0;
  }
  auto attr = static_cast<unsigned char>(ACHACOR(colour));
  int first = 0;
  const int text_left = L.text_left, text_width = L.text_width;
  // Example: 20 lines in 16 rows give scroll_max 4.
  const int scroll_max = std::max(0, static_cast<int>(L.lines.size()) - L.text_rows);
  auto draw_text = [&] {
    for (int r = 0; r < L.text_rows; ++r) {
      auto i = static_cast<std::size_t>(first + r);
      std::string line = i < L.lines.size() ? L.lines[i] : "";
      // Each row is padded to the full text width, so a shorter line overwrites the one scrolled
      // away.
      console_->put_text(L.text_top + r + platform::kScreenTop, text_left, PADR(line, text_width), attr);
    }
  };
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // The buttons have no action; pressing one only sets d->nLastButton, which ends the loop.
    Button& b = d->add_button(L.buttons[i].row, L.buttons[i].left, captions[i], nullptr);
    (void)b;
  }
  // With no buttons focus is -1, so Enter does nothing and only Esc (when allowed) or quit leaves.
  d->focus = captions.empty() ? -1 : 0;
  draw_text();
  d->draw_buttons();
  int result = 0;
  const int count = static_cast<int>(captions.size());
  for (;;) {
    int k = wait_key();
    if (k == kQuitKey) break;
    // A button pressed while waiting ends the box with its number before the key itself is
    // handled.
    if (d->nLastButton) { result = d->nLastButton; break; }
    if (k == 0) continue;
    if (k == key::kEsc) {
      if (escape_closes) break;
      continue;
    }
    if (count > 0 && (k == key::kLeft || k == key::kRight || k == key::kTab || k == key::kShiftTab)) {
      // Stepping by count - 1 modulo count moves back one: from focus 0 with 3 buttons to 2.
      int step = (k == key::kRight || k == key::kTab) ? 1 : count - 1;
      d->focus = (d->focus + step) % count;
      d->draw_buttons();
      continue;
    }
    if (k == key::kUp || k == key::kDown || k == key::kPgUp || k == key::kPgDn || k == key::kHome ||
        k == key::kEnd) {
      int to = k == key::kUp ? first - 1 : k == key::kDown ? first + 1 : k == key::kPgUp ? first - L.text_rows
             : k == key::kPgDn ? first + L.text_rows : k == key::kHome ? 0 : scroll_max;
      // The target first line is clamped, so Up at the top and PgDn near the end stop at 0 and
      // scroll_max.
      first = std::clamp(to, 0, scroll_max);
      draw_text();
      continue;
    }
    if (k == key::kEnter && d->focus >= 0) {
      d->press(*d->aControls[static_cast<std::size_t>(d->focus)]);
      result = d->nLastButton;
      if (result) break;
      continue;
    }
    if (k >= 32 && k <= 255) {
      // A button's shortcut letter, or for a caption without one its first
      // character ("1" ... "6", "OK").
      char up = upper_char(static_cast<char>(k));
      for (auto& b : d->aControls) {
        std::string bare = ALLTRIM(b->shown);
        // Matches the hot letter; a caption without one is matched by its first non-blank
        // character.
        if ((b->hot && b->hot == up) || (!b->hot && !bare.empty() && upper_char(bare[0]) == up)) {
          d->press(*b);
          break;
        }
      }
      if (d->nLastButton) { result = d->nLastButton; break; }
    }
  }
  d->close();
  keys_ = std::move(suspended);
  return result;
}

AvisoResult Screen::AVISOSN(std::string_view message, int kind, const std::vector<std::string>& buttons,
                            std::string_view title) {
  return AVISOSN(split_lines(message), kind, buttons, title);
}

AvisoResult Screen::AVISOSN(const std::vector<std::string>& message, int kind,
                            const std::vector<std::string>& buttons, std::string_view title) {
  // Captions, box colour, whether Esc closes, and the answer of each button
  // (an empty table of letters means the button number is the answer).
  struct Kind { std::vector<std::string> captions; bool system; std::string letters; std::string none; };
  // One entry per kind, indexed by kind after clamping to 0..7.
  static const Kind kinds[] = {
      {{"OK"}, true, "", ""},
      {{"&Sim", "&Não"_cp}, true, "SN", "N"},
      {{"&Sim", "&Não"_cp}, true, "SN", "N"},
      {{"&Sim", "&Não"_cp, "&Ignore"}, false, "SNI", "N"},
      {{"&Sim", "&Não"_cp, "&Fim"}, false, "SNF", "N"},
      {{"1", "2", "3"}, false, "123", ""},
      {{}, false, "", ""},
      {{"1", "2", "3", "4", "5", "6"}, false, "", ""},
  };
  int k = std::clamp(kind, 0, 7);
  const Kind& K = kinds[k];
  // Only kind 6 takes its captions from the caller.
  const auto& captions = k == 6 ? buttons : K.captions;
  // System kinds use "N/W" and let Esc close; the others use COR_ENCH_C and ignore Esc.
  std::string colour = K.system ? "N/W" : colours.COR_ENCH_C;
  int pressed = MSGALERT(message, captions, colour, title, K.system);
  // Kind 0 answers nothing, kind 1 a bool for the first button, kinds 6 and 7 the button number;
  // the rest the letter of the pressed button, or `none` when none was pressed.
  switch (k) {
    case 0: return std::monostate{};
    case 1: return pressed == 1;
    case 6:
    case 7: return pressed;
    default:
      if (pressed >= 1 && pressed <= static_cast<int>(K.letters.size()))
        return std::string(1, K.letters[static_cast<std::size_t>(pressed - 1)]);
      return K.none;
  }
}

AvisoResult Screen::OKEI(int kind) { return AVISOSN("Confirma os dados ?", kind); }

}  // namespace tx::screen
