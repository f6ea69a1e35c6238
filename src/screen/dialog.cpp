/*
 * Builds button captions, draws the status bar and runs a Dialog's modal loops, plus the Screen
 * helpers that give the last dialog a status bar or a button. Buttons are owned by the dialog's
 * aControls list. A press, from Enter on the focused control in activate or from a click or Alt
 * hot key routed through form_event while readmodal's field editor runs, records nLastButton and
 * runs the action. An action ends the loop by calling end or cancel, which set exit_code to 2 or
 * 1; both loops read exit_code after a press and turn it into accept or abandon.
 */
#include "screen/dialog.hpp"

#include <algorithm>

#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/field_editor.hpp"
#include "screen/screen.hpp"

namespace tx::screen {

// The first "&" followed by a character marks the hot key: it is dropped from the shown text, the
// next character is upper-cased into hot, and hot_pos is that character's index in the shown text
// (-1 and 0 when there is none). A caption with no blank at either end and under ten characters is
// centred in ten: "&Ok" shows as four blanks, "Ok", four blanks, with hot_pos 4.
std::string button_caption(std::string_view caption, char* hot, int* hot_pos) {
  std::string shown;
  char letter = 0;
  int pos = -1;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && !letter) {
      letter = upper_char(caption[i + 1]);
      pos = static_cast<int>(shown.size());
      continue;
    }
    shown += caption[i];
  }
  bool bare = !shown.empty() && shown.front() != ' ' && shown.back() != ' ';
  if (bare && shown.size() < 10) {
    int pad = (10 - static_cast<int>(shown.size())) / 2;
    if (pos >= 0) pos += pad;
    shown = PADR(std::string(static_cast<std::size_t>(pad), ' ') + shown, 10);
  }
  if (hot) *hot = letter;
  if (hot_pos) *hot_pos = pos;
  return shown;
}

void StatusBar::setText(int index, std::string text, platform::Console* console) {
  // Every part with this index gets the text and loses its expression; the bar is redrawn only
  // when a console is given.
  for (auto& p : parts)
    if (p.index == index) {
      p.text = std::move(text);
      p.expr = nullptr;
    }
  if (console) draw(*console);
}

void StatusBar::draw(platform::Console& console) const {
  int row = kStatusRow, col = 0;
  console.fill(row, 0, row, platform::kCols - 1, ' ', kStatusAttr);
  for (const auto& p : parts) {
    if (col >= platform::kCols) break;
    std::string t = p.shown();
    // A width of 0 or less uses the text's length; each part is followed by one blank, and parts
    // starting past the last column are not drawn.
    int width = p.width > 0 ? p.width : static_cast<int>(t.size());
    console.put_text(row, col, PADR(t, width), kStatusAttr);
    col += width + 1;
  }
}

void Dialog::setKey(int key, KeyBinding action) {
  // Only the first change of a key in this dialog is recorded, so aSetKey_ keeps the binding from
  // before the dialog touched it, or nullopt when there was none.
  bool recorded = std::any_of(aSetKey_.begin(), aSetKey_.end(), [&](auto& e) { return e.first == key; });
  if (!recorded) {
    const KeyBinding* old = screen_->key_binding(key);
    aSetKey_.emplace_back(key, old ? std::optional<KeyBinding>(*old) : std::nullopt);
  }
  screen_->set_key(key, std::move(action));
}

bool Dialog::close() { return screen_->close_dialog(*this); }

void Dialog::end(int value) {
  exit_code = 2;
  end_value = value;
}

void Dialog::cancel() {
  exit_code = 1;
}

bool Dialog::activate(bool exit_on_esc) {
  exit_code = 0;
  for (;;) {
    int k = screen_->wait_key();
    if (k == kQuitKey) return false;
    // exit_code is checked before the key is looked at, so an end or cancel that happened while
    // waiting wins over that key.
    if (exit_code != 0) return exit_code == 2;
    // Esc leaves only when both the argument and lExitEsc allow it.
    if (k == key::kEsc && exit_on_esc && lExitEsc) return false;
    if (k == key::kEnter && focus >= 0 && focus < static_cast<int>(aControls.size())) {
      press(*aControls[static_cast<std::size_t>(focus)]);
      if (exit_code != 0) return exit_code == 2;
    }
  }
}

bool Dialog::readmodal(std::vector<GetField> fields) {
  const auto entry = static_cast<unsigned char>(ACHACOR(kEntryColour));
  const auto active = static_cast<unsigned char>(ACHACOR(kActiveEntryColour));
  for (auto& f : fields) {
    f.color = entry;
    f.active_color = active;
  }
  ReadOptions opt;
  opt.valid_mode = nsValidRead;
  // The editor hands events to form_event, which is how buttons are pressed while fields are read.
  opt.mouse_or_buttons = !aControls.empty();
  opt.exit_on_esc = lExitEsc;
  opt.upper_plain_texts = lGetUpperCase;
  opt.window = [this](const platform::Event& ev) { return form_event(ev); };
  exit_code = 0;
  FieldEditor editor(screen_->console(), std::move(fields), opt);
  // active_forms counts the readmodal calls still running.
  ++active_forms;
  bool accepted = editor.read();
  --active_forms;
  return accepted;
}

void Dialog::sbDraw() {
  // Only the active dialog draws its bar, so a dialog underneath does not overwrite the bottom
  // row.
  if (oStatusBar && &screen_->LWindowActive() == this) oStatusBar->draw(screen_->console());
}

void Dialog::sbReset() { oStatusBar.reset(); }

Button& Dialog::add_button(int top, int left, std::string_view caption, std::function<void()> action,
                           bool enabled, std::function<bool()> when) {
  auto b = std::make_unique<Button>();
  // The new number is one past the highest used, not the count: buttons numbered 1 and 3 give the
  // next one 4.
  int highest = 0;
  for (auto& other : aControls) highest = std::max(highest, other->number);
  b->number = highest + 1;
  b->caption = std::string(caption);
  b->shown = button_caption(caption, &b->hot, &b->hot_pos);
  b->top = b->bottom = top;
  b->left = left;
  b->right = left + static_cast<int>(b->shown.size());
  b->action = std::move(action);
  b->enabled = enabled;
  b->when = std::move(when);
  aControls.push_back(std::move(b));
  return *aControls.back();
}

void Dialog::draw_button(const Button& b) const {
  auto& con = screen_->console();
  bool focused = focus >= 0 && focus < static_cast<int>(aControls.size()) &&
                 aControls[static_cast<std::size_t>(focus)].get() == &b;
  // An unusable button is drawn in kButtonOff and its hot letter is not highlighted.
  unsigned char attr = !b.usable() ? kButtonOff : focused ? kButtonFocus : kButtonAttr;
  con.put_text(b.top + platform::kScreenTop, b.left, b.shown, attr);
  if (b.hot_pos >= 0 && b.usable())
    con.put(b.top + platform::kScreenTop, b.left + b.hot_pos,
            static_cast<unsigned char>(b.shown[static_cast<std::size_t>(b.hot_pos)]),
            focused ? kButtonHotFocus : kButtonHot);
}

void Dialog::draw_buttons() const {
  for (auto& b : aControls) draw_button(*b);
}

bool Dialog::press(Button& b) {
  if (!b.usable()) return false;
  // nLastButton is set before the action runs, so the action can read which button fired it.
  nLastButton = b.number;
  if (b.action) b.action();
  return true;
}

// ---- Screen: status bar and buttons ------------------------------------------

StatusBar& Screen::LSBDRAW(const std::vector<std::string>& texts) {
  Dialog& d = LWindowLast();
  d.oStatusBar = std::make_unique<StatusBar>();
  int i = 1;
  // Parts are numbered from 1 in the order given, the index setText looks for.
  for (auto& t : texts) d.oStatusBar->parts.push_back(SBPart{i++, t, nullptr, "", 0});
  d.sbDraw();
  return *d.oStatusBar;
}

Button& Screen::LBUTTON(int top, int left, int /*bottom*/, int /*right*/, std::string_view caption,
                        std::function<void()> action, Dialog* window, std::function<bool()> when,
                        bool enabled) {
  // Without an explicit window the button goes on the last dialog; bottom and right are ignored
  // because the caption sets the size.
  Dialog& d = window ? *window : LWindowLast();
  Button& b = d.add_button(top, left, caption, std::move(action), enabled, std::move(when));
  d.draw_button(b);
  return b;
}

KeyAction Dialog::form_event(const platform::Event& ev) {
  if (ev.kind == platform::Event::Tick) return KeyAction::Stay;  // the bar: Console::on_tick
  Button* hit = nullptr;
  for (auto& b : aControls) {
    if (ev.kind == platform::Event::Mouse && ev.button == 1 && b->hit(ev.row - platform::kScreenTop, ev.col))
      hit = b.get();
    // When several buttons match, the last one in aControls is pressed.
    if (ev.kind == platform::Event::Key && b->hot && ev.key == key::Alt(b->hot)) hit = b.get();
  }
  // Only an end (exit_code 2) or a cancel (exit_code 1) ends the editor; a press that sets neither
  // keeps it reading.
  if (!hit || !press(*hit)) return KeyAction::Stay;
  if (exit_code == 2) return KeyAction::Accept;
  if (exit_code == 1) return KeyAction::Abandon;
  return KeyAction::Stay;
}

}  // namespace tx::screen
