/*
 * Builds and runs a dialog's menu: a bar of titles on the top row with drop-down popups for
 * submenus. subMenu, menuItem, separator and endMenu append items to the innermost open submenu,
 * numbering every item from 1 in creation order across all levels; that number is what run_menu
 * returns and what event() runs. run_menu keeps a stack of open popups, each saving the cells it
 * covers so closing restores them innermost first, and borrows the status row for hints, putting
 * it back at the end.
 */
#include "screen/menu.hpp"

#include <algorithm>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/screen.hpp"

namespace tx::screen {

using platform::Event;

namespace {

constexpr unsigned char kBarAttr = 0x70, kBarHot = 0x74, kSelAttr = 0x0F, kSelHot = 0x0E;
constexpr unsigned char kOffAttr = 0x78, kOffSel = 0x08;

// Removes each '&' but a trailing one; e.g. "&File" shows "File".
std::string strip_amp(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != '&' || i + 1 >= s.size()) r += s[i];
  return r;
}

// Position in the shown label of the letter after the first '&' that has a letter after it; e.g.
// "E&xit" gives 1, no such '&' gives -1.
int hot_index(std::string_view s) {
  int shown = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) return shown;
    ++shown;
  }
  return -1;
}

}  // namespace

std::string MenuItem::label() const { return strip_amp(cPrompt); }

// Upper-cased letter after the first '&'; 0 when there is none or the '&' ends the prompt.
char MenuItem::hot() const {
  auto amp = cPrompt.find('&');
  if (amp == std::string::npos || amp + 1 >= cPrompt.size()) return 0;
  return upper_char(cPrompt[amp + 1]);
}

// New items go into the innermost submenu still open, else to the top level.
std::vector<std::unique_ptr<MenuItem>>& Menu::level() { return open_.empty() ? aItem : open_.back()->items; }

// Items added afterwards go inside this submenu until endMenu(); the submenu takes a sequence
// number of its own.
MenuItem& Menu::subMenu(std::string_view text, std::string_view hint) {
  auto item = std::make_unique<MenuItem>();
  item->cPrompt = std::string(text);
  item->submenu = true;
  item->nSequence = ++nCount;
  item->hint = std::string(hint);
  item->oParent = this;
  MenuItem& ref = *item;
  level().push_back(std::move(item));
  open_.push_back(&ref);
  ++nLevel;
  return ref;
}

MenuItem& Menu::menuItem(std::string_view text, std::function<void(MenuItem&, Dialog&)> action, bool enabled,
                         std::string_view hint) {
  auto item = std::make_unique<MenuItem>();
  item->cPrompt = std::string(text);
  item->bAction = std::move(action);
  item->nSequence = ++nCount;
  item->lEnable = enabled;
  item->hint = std::string(hint);
  item->oParent = this;
  MenuItem& ref = *item;
  level().push_back(std::move(item));
  return ref;
}

// Marks the level's last item, so a line is drawn below it; nothing happens on an empty level.
void Menu::separator() {
  auto& items = level();
  if (!items.empty()) items.back()->lSeparator = true;
}

// Extra calls with no submenu open are ignored.
void Menu::endMenu() {
  if (!open_.empty()) {
    open_.pop_back();
    --nLevel;
  }
}

void Menu::create() {
  created = true;
  oParent->screen().draw_menu_bar(*this);
}

namespace {
// Depth first, so items are found at any level.
MenuItem* find_in(std::vector<std::unique_ptr<MenuItem>>& items, int number) {
  for (auto& it : items) {
    if (it->nSequence == number) return it.get();
    if (it->submenu)
      if (MenuItem* m = find_in(it->items, number)) return m;
  }
  return nullptr;
}
}  // namespace

MenuItem* Menu::find(int number) { return find_in(aItem, number); }

// False for an unknown number, a submenu, a disabled item or while lCallEvent is off; an enabled
// item without action gets a diagnostic instead.
bool Menu::event(int number) {
  MenuItem* m = find(number);
  if (!m || m->submenu || !m->lEnable || !lCallEvent) return false;
  if (!m->bAction) {
    oParent->screen().diagnostic("Error!! Action is not defined in menuItem");
    return false;
  }
  m->bAction(*m, *oParent);
  return true;
}

// ---- drawing and running ----------------------------------------------------

namespace {

// Columns of the top-level titles on the bar: each title is drawn with one
// blank on either side.
std::vector<int> title_columns(const Menu& m) {
  // E.g. titles "File" and "Edit" start at columns 1 and 7 (1 + 4 + 2); each title is drawn from
  // column - 1.
  std::vector<int> cols;
  int c = 1;
  for (auto& it : m.aItem) {
    cols.push_back(c);
    c += static_cast<int>(it->label().size()) + 2;
  }
  return cols;
}

void draw_label(platform::Console& con, int row, int col, const MenuItem& it, int width, bool selected) {
  // Colour follows enabled and selected. In a popup (row not 0, width given) a submenu gets its
  // marker in the last but one column, then a blank. Disabled items get no hot letter colour.
  unsigned char attr = !it.lEnable ? (selected ? kOffSel : kOffAttr) : (selected ? kSelAttr : kBarAttr);
  std::string text = " " + it.label();
  if (it.submenu && width > 0 && it.oParent && row != 0) text = PADR(text, width - 2) + "\x10";
  text = PADR(text, width > 0 ? width : static_cast<long>(text.size()) + 1);
  con.put_text(row, col, text, attr);
  int h = hot_index(it.cPrompt);
  if (h >= 0 && it.lEnable)
    con.put(row, col + 1 + h, static_cast<unsigned char>(it.label()[static_cast<std::size_t>(h)]),
            selected ? kSelHot : kBarHot);
}

// One open popup: where it stands and what it covers.
struct Popup {
  // The level shown; a pointer into the menu's own items.
  std::vector<std::unique_ptr<MenuItem>>* items;
  int top, left, width, height;  // physical, frame included
  std::vector<platform::Cell> under;
  int selected = 0;
  std::vector<int> item_rows;    // physical row of each entry
  const MenuItem* owner = nullptr;  // the title or submenu it belongs to
};

// E.g. longest label 6 on a submenu: 6 + 3 + 4 = 13 columns.
int popup_width(const std::vector<std::unique_ptr<MenuItem>>& items) {
  std::size_t w = 0;
  for (auto& it : items) w = std::max(w, it->label().size() + (it->submenu ? 3 : 0));
  return static_cast<int>(w) + 4;  // frame and a blank either side
}

// A separator adds a row, except after the last entry. The popup is clamped to start below the bar
// and end above the status row, and the cells are saved before anything is drawn.
void open_popup(platform::Console& con, Popup& p) {
  int rows = 0;
  for (auto& it : *p.items) rows += it->lSeparator ? 2 : 1;
  if (!p.items->empty() && p.items->back()->lSeparator) --rows;  // no line after the last entry
  p.height = rows + 2;
  p.width = popup_width(*p.items);
  // Kept on the screen; a popup too big for it starts at its top-left.
  p.left = std::max(0, std::min(p.left, platform::kCols - p.width));
  p.top = std::max(1, std::min(p.top, platform::kRows - 1 - p.height));
  p.under = con.save(p.top, p.left, p.top + p.height - 1, p.left + p.width - 1);
  p.item_rows.clear();
  int r = p.top + 1;
  for (auto& it : *p.items) {
    p.item_rows.push_back(r);
    r += it->lSeparator ? 2 : 1;
  }
}

// Fills the box, draws the frame, then the entries; a separator line joins the side frames.
void draw_popup(platform::Console& con, const Popup& p) {
  int b = p.top + p.height - 1, rgt = p.left + p.width - 1;
  con.fill(p.top, p.left, b, rgt, ' ', kBarAttr);
  for (int c = p.left + 1; c < rgt; ++c) {
    con.put(p.top, c, 0xC4, kBarAttr);
    con.put(b, c, 0xC4, kBarAttr);
  }
  for (int r = p.top + 1; r < b; ++r) {
    con.put(r, p.left, 0xB3, kBarAttr);
    con.put(r, rgt, 0xB3, kBarAttr);
  }
  con.put(p.top, p.left, 0xDA, kBarAttr);
  con.put(p.top, rgt, 0xBF, kBarAttr);
  con.put(b, p.left, 0xC0, kBarAttr);
  con.put(b, rgt, 0xD9, kBarAttr);
  for (std::size_t i = 0; i < p.items->size(); ++i) {
    auto& it = *(*p.items)[i];
    draw_label(con, p.item_rows[i], p.left + 1, it, p.width - 2, static_cast<int>(i) == p.selected);
    if (it.lSeparator && i + 1 < p.items->size()) {
      int r = p.item_rows[i] + 1;
      con.put(r, p.left, 0xC3, kBarAttr);
      for (int c = p.left + 1; c < rgt; ++c) con.put(r, c, 0xC4, kBarAttr);
      con.put(r, rgt, 0xB4, kBarAttr);
    }
  }
}

// Popups overlap, so they must be closed innermost first for each to put back the right cells.
void close_popup(platform::Console& con, const Popup& p) {
  con.restore(p.top, p.left, p.top + p.height - 1, p.left + p.width - 1, p.under);
}

// A key the menu has no use for but its window has: the function keys (plain,
// Shift, Ctrl, Alt) and the Alt keys.
bool window_key(int k) {
  const bool function = k == key::kF1 || (k <= key::F(2) && k >= key::AltF(12));
  const bool alt = (k >= key::Alt('Q') && k <= key::Alt('M')) || (k >= key::Alt('1') && k <= key::kAltEquals);
  return function || alt;
}

}  // namespace

// Clears the whole top row first; the title at index selected is highlighted.
void Screen::draw_menu_bar(const Menu& m, int selected) {
  console_->fill(0, 0, 0, kScreenCols - 1, ' ', kBarAttr);
  auto cols = title_columns(m);
  for (std::size_t i = 0; i < m.aItem.size(); ++i)
    draw_label(*console_, 0, cols[i] - 1, *m.aItem[i], static_cast<int>(m.aItem[i]->label().size()) + 2,
               static_cast<int>(i) == selected);
}

// Returns the chosen item's sequence number, 0 when none was chosen. A click outside every title
// returns before anything is saved or drawn.
int Screen::run_menu(int title, const Event* click, bool direct) {
  Dialog& d = LWindowActive();
  if (!d.oMenu || d.oMenu->aItem.empty()) return 0;
  Menu& m = *d.oMenu;
  auto cols = title_columns(m);
  int n = static_cast<int>(m.aItem.size());
  auto title_at = [&](int col) {
    for (int i = 0; i < n; ++i)
      if (col >= cols[static_cast<std::size_t>(i)] - 1 &&
          col < cols[static_cast<std::size_t>(i)] + static_cast<int>(m.aItem[static_cast<std::size_t>(i)]->label().size()) + 1)
        return i;
    return -1;
  };
  if (click) {
    title = title_at(click->col);
    if (title < 0) return 0;
  }
  int current = std::clamp(title, 0, n - 1);
  // The status row is saved so hints can draw over it and the end can restore it.
  auto status_saved = console_->save(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1);
  std::vector<Popup> popups;
  int chosen = 0;

  // The hint of the highlighted entry, else of the submenu or title it
  // belongs to; with none the status bar shows (and keeps its clock going).
  // A hint that reaches the clock's place hides the clock meanwhile.
  bool hint_shown = false, hint_long = false;
  auto show_hint = [&](const MenuItem* it) {
    std::string hint = it ? it->hint : "";
    for (auto p = popups.rbegin(); hint.empty() && p != popups.rend(); ++p)
      if (p->owner) hint = p->owner->hint;
    hint_shown = !hint.empty();
    // A hint as long as kClockCol or longer takes the clock's place, so the clock is not drawn.
    hint_long = static_cast<int>(hint.size()) >= kClockCol;
    console_->restore(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1, status_saved);
    if (hint_shown) {
      console_->fill(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1, ' ', kStatusAttr);
      console_->put_text(platform::kRows - 1, 0, hint, kStatusAttr);
      if (!hint_long) draw_clock();
    } else {
      refresh_status();
    }
  };
  auto close_all = [&] {
    while (!popups.empty()) {
      close_popup(*console_, popups.back());
      popups.pop_back();
    }
  };
  // Closes every popup before opening the title's own, so only one title's popups are ever open.
  auto open_title = [&](int i) {
    close_all();
    current = i;
    draw_menu_bar(m, current);
    MenuItem& t = *m.aItem[static_cast<std::size_t>(i)];
    if (t.submenu && !t.items.empty()) {
      Popup p{&t.items, 1, cols[static_cast<std::size_t>(i)] - 1, 0, 0, {}, 0, {}, &t};
      open_popup(*console_, p);
      popups.push_back(std::move(p));
      draw_popup(*console_, popups.back());
      show_hint(t.items.front().get());
    } else {
      show_hint(&t);
    }
  };
  auto selected_item = [&]() -> MenuItem* {
    if (popups.empty()) return m.aItem[static_cast<std::size_t>(current)].get();
    auto& p = popups.back();
    return (*p.items)[static_cast<std::size_t>(p.selected)].get();
  };
  // Enter on the selected entry: a submenu opens, an enabled entry is chosen.
  auto choose = [&](MenuItem* it) -> bool {
    if (it->submenu) {
      if (it->items.empty()) return false;
      if (popups.empty()) { open_title(current); return false; }
      auto& parent = popups.back();
      // A nested popup starts one row above its entry, so its first entry lines up with it, and
      // overlaps the parent's right frame column.
      int row = parent.item_rows[static_cast<std::size_t>(parent.selected)] - 1;
      Popup p{&it->items, row, parent.left + parent.width - 1, 0, 0, {}, 0, {}, it};
      open_popup(*console_, p);
      popups.push_back(std::move(p));
      draw_popup(*console_, popups.back());
      show_hint(it->items.front().get());
      return false;
    }
    if (!it->lEnable) return false;
    chosen = it->nSequence;
    return true;
  };
  // Wraps around; e.g. 4 entries, selected 0, delta -1 gives 3.
  auto move = [&](int delta) {
    auto& p = popups.back();
    int count = static_cast<int>(p.items->size());
    p.selected = (p.selected + delta + count) % count;
    draw_popup(*console_, p);
    show_hint(selected_item());
  };

  open_title(current);
  bool done = false;
  // Direct or by click, a title without submenu is chosen at once and the loop never runs.
  if ((direct || click) && !m.aItem[static_cast<std::size_t>(current)]->submenu)
    done = choose(m.aItem[static_cast<std::size_t>(current)].get());
  while (!done) {
    if (on_wait) on_wait();
    console_->refresh();
    Event ev = console_->next_event();
    // The terminal going away leaves the menu with nothing chosen and marks the screen as
    // quitting.
    if (ev.kind == Event::Quit) { quitting_ = true; break; }
    if (ev.kind == Event::Tick) {
      if (!hint_shown) refresh_status();
      else if (!hint_long) draw_clock();
      continue;
    }
    if (ev.kind == Event::Mouse) {
      if (ev.button != 1) continue;
      if (ev.row == 0) {
        int t = title_at(ev.col);
        // A click on the bar away from any title closes the menu.
        if (t < 0) break;
        open_title(t);
        if (!m.aItem[static_cast<std::size_t>(t)]->submenu) done = choose(m.aItem[static_cast<std::size_t>(t)].get());
        continue;
      }
      // The innermost popup under the click takes it; a click outside every
      // popup closes the menu.
      bool inside = false;
      // Searched innermost first; popups deeper than the one clicked are closed. A click on a
      // frame or separator row selects nothing but keeps the menu open.
      for (int pi = static_cast<int>(popups.size()) - 1; pi >= 0 && !inside; --pi) {
        auto& p = popups[static_cast<std::size_t>(pi)];
        if (ev.row < p.top || ev.row >= p.top + p.height || ev.col < p.left || ev.col >= p.left + p.width) continue;
        inside = true;
        while (static_cast<int>(popups.size()) > pi + 1) {
          close_popup(*console_, popups.back());
          popups.pop_back();
        }
        for (std::size_t i = 0; i < p.item_rows.size(); ++i)
          if (p.item_rows[i] == ev.row) {
            p.selected = static_cast<int>(i);
            draw_popup(*console_, p);
            done = choose((*p.items)[i].get());
          }
      }
      if (!inside) break;
      continue;
    }
    if (ev.kind != Event::Key) continue;
    int k = ev.key;
    if (k == key::kEsc) {
      // Esc closes only nested popups; with the title's popup alone it leaves the menu.
      if (popups.size() > 1) {
        close_popup(*console_, popups.back());
        popups.pop_back();
        show_hint(selected_item());
        continue;
      }
      break;
    }
    if (k == key::kLeft || k == key::kRight) {
      if (k == key::kLeft && popups.size() > 1) {
        close_popup(*console_, popups.back());
        popups.pop_back();
        show_hint(selected_item());
        continue;
      }
      if (k == key::kRight && !popups.empty() && selected_item()->submenu) {
        choose(selected_item());
        continue;
      }
      // Adding n - 1 steps back one title with wraparound; e.g. 3 titles, current 0 gives 2.
      open_title((current + (k == key::kRight ? 1 : n - 1)) % n);
      continue;
    }
    if ((k == key::kUp || k == key::kDown) && !popups.empty()) {
      move(k == key::kDown ? 1 : -1);
      continue;
    }
    // Moves by -selected, landing on the first entry.
    if (k == key::kHome && !popups.empty()) { move(-popups.back().selected); continue; }
    if (k == key::kEnd && !popups.empty()) {
      move(static_cast<int>(popups.back().items->size()) - 1 - popups.back().selected);
      continue;
    }
    if (k == key::kEnter) {
      done = choose(selected_item());
      continue;
    }
    // A hot letter: an entry of the open popup, or an Alt letter of a title.
    bool taken = false;
    // Alt with a title's hot letter works at any depth, closing the open popups.
    for (int i = 0; i < n && !taken; ++i)
      if (char h = m.aItem[static_cast<std::size_t>(i)]->hot(); h && key::Alt(h) == k) {
        open_title(i);
        taken = true;
        if (!m.aItem[static_cast<std::size_t>(i)]->submenu) done = choose(m.aItem[static_cast<std::size_t>(i)].get());
      }
    // The key is put back for the window to read once the menu has closed.
    if (!taken && menu_hands_back_keys && window_key(k)) {
      console_->push_key(k);
      break;
    }
    // Plain letters reach only the innermost popup; the first entry with that hot letter is
    // chosen.
    if (taken || popups.empty() || k < 32 || k > 255) continue;
    char up = upper_char(static_cast<char>(k));
    auto& p = popups.back();
    for (std::size_t i = 0; i < p.items->size(); ++i)
      if ((*p.items)[i]->hot() == up) {
        p.selected = static_cast<int>(i);
        draw_popup(*console_, p);
        done = choose((*p.items)[i].get());
        break;
      }
  }
  // Popups are closed before the status row is restored, then the bar is drawn without a
  // selection.
  close_all();
  console_->restore(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1, status_saved);
  refresh_status();
  draw_menu_bar(m);
  return chosen;
}

// Replaces any menu the dialog had; without a window the last dialog gets it.
Menu& Screen::LMENU(Dialog* window) {
  Dialog& d = window ? *window : LWindowLast();
  d.oMenu = std::make_unique<Menu>(d);
  return *d.oMenu;
}

}  // namespace tx::screen
