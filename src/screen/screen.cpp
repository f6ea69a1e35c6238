/*
 * Screen's dialog stack, key dispatch and event loop. The constructor puts the main dialog at the
 * bottom of the stack and installs console callbacks, which the destructor removes. open_dialog
 * saves what lies under a dialog and the status row, draws the dialog and pushes it. close_dialog
 * accepts only the topmost open dialog that is not the main one and puts back what it saved.
 * wait_event reads the console: ticks redraw the status bar and clock, keys go through
 * dispatch_key, and clicks reach the menu or buttons. Anything handled inside comes back as an
 * empty Event, which wait_key turns into 0.
 */
#include "screen/screen.hpp"

#include <algorithm>

#include "base/xbase.hpp"
#include "platform/keys.hpp"

namespace tx::screen {

using platform::Event;
using platform::kScreenTop;

Screen::Screen(platform::Console& console) : console_(&console) {
  // The main dialog is marked open here and close_dialog refuses it, so the stack is never empty.
  auto main = std::make_shared<Dialog>(*this, true);
  main->lBoxClose = main->lBoxMaximize = true;
  main->nsValidRead = 2;
  main->open_ = true;
  stack_.push_back(main);
  for (int n = 1; n <= kPanelCount; ++n) DEFINEJAN(n, 48, 112, 7, 0, 0, 24, 79, 1);
  // Both callbacks capture this; the destructor clears them so the console cannot call into a
  // destroyed Screen.
  console_->on_tick = [this] { refresh_status(); };
  console_->on_refusal = [this](std::string_view why) { show_refusal(why); };
}

Screen::~Screen() {
  console_->on_tick = nullptr;
  console_->on_refusal = nullptr;
}

// ---- dialogs --------------------------------------------------------------

std::shared_ptr<Dialog> Screen::LDLGSHOW(int top, int left, int bottom, int right, std::string_view title,
                                         std::string_view colour) {
  return open_dialog(top, left, bottom, right, title, colour, false);
}

std::shared_ptr<Dialog> Screen::LDLGBOX(int top, int left, int bottom, int right, std::string_view title,
                                        std::string_view colour) {
  return open_dialog(top, left, bottom, right, title, colour, true);
}

namespace {

// The shadow's attribute: the characters under it stay, dark grey on black.
constexpr unsigned char kShadowAttr = 0x08;

// A double frame on the rectangle (physical rows) with the title centred in
// its top line between blanks.
void draw_box_frame(platform::Console& con, int top, int left, int bottom, int right, std::string_view title,
                    unsigned char attr) {
  con.fill(top, left, bottom, right, ' ', attr);
  for (int c = left + 1; c < right; ++c) {
    con.put(top, c, 0xCD, attr);
    con.put(bottom, c, 0xCD, attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    con.put(r, left, 0xBA, attr);
    con.put(r, right, 0xBA, attr);
  }
  con.put(top, left, 0xC9, attr);
  con.put(top, right, 0xBB, attr);
  con.put(bottom, left, 0xC8, attr);
  con.put(bottom, right, 0xBC, attr);
  // The title is trimmed, cut to room = width - 3, padded with one blank each side and centred.
  // With left 0 and right 77, " Detalhes " (10 characters) starts at (78 - 10) / 2 = 34.
  std::string t = ALLTRIM(title);
  const int room = right - left - 3;
  if (t.empty() || room <= 0) return;
  if (static_cast<int>(t.size()) > room) t.resize(static_cast<std::size_t>(room));
  t = " " + t + " ";
  con.put_text(top, left + (right - left + 1 - static_cast<int>(t.size())) / 2, t, attr);
}

}  // namespace

std::shared_ptr<Dialog> Screen::open_dialog(int top, int left, int bottom, int right, std::string_view title,
                                            std::string_view colour, bool boxed) {
  // Clamps to the screen, then refuses a rectangle left empty, or a box under 3 x 3, returning
  // nullptr after a diagnostic.
  int t = std::max(top, 0), l = std::max(left, 0);
  int b = std::min(bottom, kScreenRows - 1), r = std::min(right, kScreenCols - 1);
  if (b < t || r < l || (boxed && (b - t < 2 || r - l < 2))) {
    diagnostic("Erro ao criar a janela " + std::string(title) + " (" + std::to_string(top) + "," +
               std::to_string(left) + "," + std::to_string(bottom) + "," + std::to_string(right) + ")");
    return nullptr;
  }
  auto d = std::make_shared<Dialog>(*this, false);
  d->nTop = t;
  d->nLeft = l;
  d->nBottom = b;
  d->nRight = r;
  d->cTitle = std::string(title);
  d->cColor = std::string(colour);
  d->boxed = boxed;
  // The previous dialog, cursor and colour are kept so close_dialog can restore them.
  d->previous_ = stack_.back();
  d->cursor_row_ = cursor_row_;
  d->cursor_col_ = cursor_col_;
  d->cursor_visible_ = cursor_visible_;
  d->saved_colour_ = colour_;
  // The saved area is in console rows (kScreenTop added). It extends one row down and two columns
  // right for the shadow, clamped to the screen.
  if (boxed) {
    // The box and its shadow, as far as the screen goes.
    d->under_top_ = t + kScreenTop;
    d->under_bottom_ = std::min(b + 1, kScreenRows - 1) + kScreenTop;
    d->under_right_ = std::min(r + 2, kScreenCols - 1);
  } else {
    // The caption sits on the row above the rectangle (the menu bar row
    // for a dialog at row 0).
    d->under_top_ = t + kScreenTop - 1;
    d->under_bottom_ = b + kScreenTop;
    d->under_right_ = r;
  }
  d->under_ = console_->save(d->under_top_, l, d->under_bottom_, d->under_right_);
  // The status row is saved as well and restored on close, since ticks may redraw it while the
  // dialog is open.
  d->status_row_ = console_->save(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1);
  d->open_ = true;
  stack_.push_back(d);

  auto attr = static_cast<unsigned char>(ACHACOR(d->cColor));
  if (boxed) {
    draw_box_frame(*console_, t + kScreenTop, l, b + kScreenTop, r, d->cTitle, attr);
    // The shadow: two columns at the right from the second row, one row
    // below from the third column.
    auto shade = [&](int row, int col) {
      if (row > d->under_bottom_ || col > d->under_right_) return;
      console_->put(row, col, console_->get(row, col).ch, kShadowAttr);
    };
    // For a box with top 0, bottom 13 and right 77, this shades columns 78-79 on rows 1-14, then
    // row 14 from column 2.
    for (int row = t + 1; row <= b + 1; ++row)
      for (int col = r + 1; col <= r + 2; ++col) shade(row + kScreenTop, col);
    for (int col = l + 2; col <= r; ++col) shade(b + 1 + kScreenTop, col);
  } else {
    console_->fill(t + kScreenTop, l, b + kScreenTop, r, ' ', attr);
    std::string caption(d->cTitle.substr(0, static_cast<std::size_t>(r - l + 1)));
    console_->fill(d->under_top_, l, d->under_top_, r, ' ', kCaptionAttr);
    console_->put_text(d->under_top_, l + (r - l + 1 - static_cast<int>(caption.size())) / 2, caption,
                       kCaptionAttr);
  }
  // Re-applies the current position with the cursor hidden.
  set_cursor(cursor_row_, cursor_col_, false);
  return d;
}

// The checks run in order, each refusing with a diagnostic: main window, already closed, not
// topmost, entry fields active.
bool Screen::close_dialog(Dialog& d) {
  if (d.is_main()) { diagnostic("LDLGCLOSE: the main window is never closed"); return false; }
  if (!d.open_) { diagnostic("LDLGCLOSE: window already closed"); return false; }
  if (stack_.back().get() != &d) { diagnostic("LDLGCLOSE: window is not the active one"); return false; }
  if (d.active_forms > 0) { diagnostic("LDLGCLOSE: entry fields still active"); return false; }
  // The recorded bindings are replayed in reverse, so the binding saved first, from before the
  // dialog, is the one left.
  for (auto it = d.aSetKey_.rbegin(); it != d.aSetKey_.rend(); ++it) set_key(it->first, it->second);
  d.aSetKey_.clear();
  console_->restore(d.under_top_, d.nLeft, d.under_bottom_, d.under_right_, d.under_);
  console_->restore(platform::kRows - 1, 0, platform::kRows - 1, kScreenCols - 1, d.status_row_);
  colour_ = d.saved_colour_;
  d.open_ = false;
  // Holds a reference so d stays valid after the pop, through the cursor restore.
  auto keep = stack_.back();  // d stays alive until the caller lets it go
  stack_.pop_back();
  set_cursor(d.cursor_row_, d.cursor_col_, d.cursor_visible_);
  // Keys typed for the closed dialog do not reach the one below.
  discard_typeahead();
  return true;
}

bool Screen::LDLGCLOSE() { return close_dialog(LWindowActive()); }

void Screen::LDLGEND(int value) { LWindowActive().end(value); }

bool Screen::LACTIVATE(bool exit_on_esc) { return LWindowActive().activate(exit_on_esc); }

// ---- key bindings ---------------------------------------------------------

void Screen::set_key(int key, std::optional<KeyBinding> action) {
  // An empty optional or an empty function unbinds the key.
  if (action && *action) keys_[key] = std::move(*action);
  else keys_.erase(key);
}

const KeyBinding* Screen::key_binding(int key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &it->second;
}

// ---- waiting --------------------------------------------------------------

void Screen::set_cursor(int row, int col, bool visible) {
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_visible_ = visible;
  console_->set_cursor(row + kScreenTop, col, visible);
}

void Screen::refresh_status() {
  moment_tick();
  // The bottom row shows the bar of the topmost window that has one: a box
  // without a bar of its own leaves the main window's bar running below it.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if ((*it)->oStatusBar && !(*it)->oStatusBar->parts.empty()) {
      (*it)->oStatusBar->draw(*console_);
      break;
    }
  draw_clock();
}

void Screen::draw_clock() {
  if (!clock_text) return;
  // A message that reaches the clock's place keeps it (the clock comes back
  // with the next shorter one).
  for (int c = kClockCol; c < kClockCol + kClockWidth; ++c) {
    const unsigned char ch = console_->get(kStatusRow, c).ch;
    if (ch != ' ' && ch != ':' && (ch < '0' || ch > '9')) return;
  }
  console_->put_text(kStatusRow, kClockCol, PADL(clock_text(), kClockWidth), kStatusAttr);
}

void Screen::discard_typeahead() {
  // Bounded: a console that is gone may answer every poll with a key.
  for (int i = 0; i < 4096 && console_->peek_key(true) != 0; ++i) {
  }
}

// Bindings are tried first, then buttons' Alt hot letters, then the menu's F10 and title hot
// letters. kMenuEventKey and claimed keys skip the buttons and menu and are returned to the
// caller.
bool Screen::dispatch_key(int key) {
  if (auto it = keys_.find(key); it != keys_.end()) {
    // The key is unbound while its own action runs, so the action may wait
    // for keys without calling itself again.
    KeyBinding action = it->second;
    keys_.erase(it);
    action();
    // The action is bound again unless it bound something to its own key meanwhile.
    if (!keys_.count(key)) keys_[key] = std::move(action);
    return true;
  }
  if (key == kMenuEventKey || claimed_.count(key)) return false;
  Dialog& d = LWindowActive();
  for (auto& b : d.aControls) {
    // The key != 0 test keeps a zero key from pressing a button.
    if (b->hot && key == key::Alt(b->hot) && key != 0) {
      d.press(*b);
      return true;
    }
  }
  if (d.oMenu && d.oMenu->created) {
    if (key == key::F(10)) {
      // F10 opens the first title; the menu event fires only for a nonzero command.
      if (int cmd = run_menu(0)) d.oMenu->event(cmd);
      return true;
    }
    for (std::size_t i = 0; i < d.oMenu->aItem.size(); ++i) {
      char hot = d.oMenu->aItem[i]->hot();
      if (hot && key::Alt(hot) == key) {
        if (int cmd = run_menu(static_cast<int>(i), nullptr, true)) d.oMenu->event(cmd);
        return true;
      }
    }
  }
  return false;
}

Event Screen::wait_event() {
  for (;;) {
    // Once quitting, every call returns Quit at once without reading the console.
    if (quitting_) return Event{Event::Quit};
    if (on_wait) on_wait();
    console_->refresh();
    Event ev = console_->next_event();
    switch (ev.kind) {
      case Event::Quit:
        quitting_ = true;
        return ev;
      case Event::Tick:
        refresh_status();
        continue;
      case Event::Key:
        if (dispatch_key(ev.key)) return Event{};
        return ev;
      case Event::Wheel:
        return ev;
      case Event::Mouse: {
        Dialog& d = LWindowActive();
        // Row 0 is the console's menu bar. Buttons are tested in program rows, hence ev.row -
        // kScreenTop.
        if (ev.row == 0 && d.oMenu && d.oMenu->created && ev.button == 1) {
          if (int cmd = run_menu(-1, &ev)) d.oMenu->event(cmd);
          return Event{};
        }
        if (ev.button == 1)
          for (auto& b : d.aControls)
            if (b->hit(ev.row - kScreenTop, ev.col)) {
              d.press(*b);
              return Event{};
            }
        return ev;
      }
      // Other event kinds are dropped and the wait goes on.
      default:
        continue;
    }
  }
}

int Screen::wait_key() {
  for (;;) {
    Event ev = wait_event();
    // Mouse and wheel events are skipped here; only keys, handled events and Quit return.
    if (ev.kind == Event::Quit) return kQuitKey;
    if (ev.kind == Event::Key) return ev.key;
    if (ev.kind == Event::None) return 0;  // handled here (binding, button, menu)
  }
}

void Screen::route_event(int number) {
  Dialog& d = LWindowActive();
  // Numbers 1000-1999 go to the active menu. 2000-2999 and all others only produce a diagnostic.
  if (number >= 1000 && number <= 1999) {
    if (!d.oMenu || !d.oMenu->created) {
      diagnostic("Erro interno. Nao foi encontrado um menu ativo (LMenuActivate)");
      return;
    }
    d.oMenu->event(number);
  } else if (number >= 2000 && number <= 2999) {
    diagnostic("Erro interno. Nao foi encontrado um toolbar ativo (LTBActivate)");
  } else {
    diagnostic("Unknown event " + std::to_string(number));
  }
}

void Screen::diagnostic(std::string_view english) {
  // The text is kept in last_diagnostic before the box is shown with Esc allowed to close it.
  last_diagnostic = std::string(english);
  MSGALERT({last_diagnostic}, {"OK"}, "N/W", "Error", true);
}

}  // namespace tx::screen
