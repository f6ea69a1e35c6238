/*
 * Runs a modal entry form over a list of fields. read() takes a copy of every bound value, enters
 * the first enterable field and loops in run_fields(), which turns each console event into an edit
 * of the active field's GetBuffer, a move between fields or an end of the form. Leaving a field
 * goes through store() and commit(), which write the buffer back through the binding only when it
 * was edited and differs, marking updated_; leave_forward() then adds the field's valid check.
 * Bound keys are tried before the built-in tables, and events nobody in the form uses go to
 * ReadOptions::window.
 */
#include "screen/field_editor.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "screen/get_keys.hpp"

namespace tx::screen {

namespace {

// Keys that move between fields or end the form.
enum class Move { Next, Previous, End, Back, Escape };
struct MoveKey {
  int key;
  Move move;
};
// Searched by run_fields() only after no bound handler took the key, so bind_key can override any
// of these; PgDn and Ctrl-End both end accepting.
constexpr std::array kMoveKeys{
    MoveKey{key::kEnter, Move::Next},    MoveKey{key::kDown, Move::Next},
    MoveKey{key::kTab, Move::Next},      MoveKey{key::kUp, Move::Previous},
    MoveKey{key::kShiftTab, Move::Previous}, MoveKey{key::kPgDn, Move::End},
    MoveKey{key::kCtrlEnd, Move::End},   MoveKey{key::kPgUp, Move::Back},
    MoveKey{key::kEsc, Move::Escape},
};

// Keys that edit inside the active field.
using EditOp = EditResult (GetBuffer::*)();
struct EditKey {
  int key;
  EditOp op;
};
// Each key calls its GetBuffer method through a pointer to member, e.g. Home runs buf_.home();
// edit_key discards the EditResult of these, unlike typed bytes.
constexpr std::array kEditKeys{
    EditKey{key::kHome, &GetBuffer::home},         EditKey{key::kEnd, &GetBuffer::end},
    EditKey{key::kLeft, &GetBuffer::left},         EditKey{key::kRight, &GetBuffer::right},
    EditKey{key::kDel, &GetBuffer::del},           EditKey{key::kBackspace, &GetBuffer::backspace},
    EditKey{getkey::kClearToEnd, &GetBuffer::clear_to_end},
};

// Turns a handler's or the window's answer into a move. Stay never arrives here from run_fields (a
// handler's Stay continues the loop, to_window turns Stay into nullopt), so the final return is
// only a fallback.
Move move_of(KeyAction a) {
  switch (a) {
    case KeyAction::Next: return Move::Next;
    case KeyAction::Previous: return Move::Previous;
    case KeyAction::Accept: return Move::End;
    case KeyAction::Abandon: return Move::Escape;
    case KeyAction::Stay: break;
  }
  return Move::Next;
}

}  // namespace

// updated_ starts with one false per field. The upper flag is set once here, so it holds for every
// later read() of this editor.
FieldEditor::FieldEditor(platform::Console& console, std::vector<GetField> fields, ReadOptions options)
    : con_(console), fields_(std::move(fields)), opt_(options), updated_(fields_.size(), false) {
  if (opt_.upper_plain_texts)
    for (GetField& f : fields_)
      if (f.picture.empty()) f.upper = true;
}

void FieldEditor::bind_key(int key, KeyHandler handler) { keys_[key] = std::move(handler); }
void FieldEditor::unbind_key(int key) { keys_.erase(key); }

bool FieldEditor::any_updated() const {
  return std::any_of(updated_.begin(), updated_.end(), [](bool b) { return b; });
}

// A field without a when callback is always enterable; when is called again on each check, so its
// answer may change while the form runs.
bool FieldEditor::enterable(std::size_t i) const {
  const GetField& f = fields_[i];
  return !f.when || f.when();
}

// Steps by +1 or -1 and gives -1 on falling off either end; e.g. from 3 with step -1 over six
// fields where only field 1 is enterable, it checks 3, 2, 1 and returns 1.
int FieldEditor::next_enterable(int from, int step) const {
  for (int i = from; i >= 0 && i < static_cast<int>(fields_.size()); i += step)
    if (enterable(static_cast<std::size_t>(i))) return i;
  return -1;
}

// The buffer is rebuilt from the stored value, so typing not yet stored is dropped; callers run
// store() first. The field left behind is redrawn after cur_ changes, so it shows its stored value
// in its plain colour.
void FieldEditor::enter(int i) {
  const int was = cur_;
  cur_ = i;
  const GetField& f = fields_[static_cast<std::size_t>(i)];
  buf_ = GetBuffer::for_field(f, f.value.get());
  if (was >= 0 && was != i) draw_field(static_cast<std::size_t>(was));
  draw_field(static_cast<std::size_t>(i));
}

// Order matters: a buffer without a value refuses before anything is written, and an unedited
// buffer returns true without touching the binding, so a field merely passed through is never
// marked updated.
bool FieldEditor::commit() {
  if (cur_ < 0) return true;
  auto v = buf_.value();
  if (!v) return false;
  if (!buf_.edited()) return true;
  GetField& f = fields_[static_cast<std::size_t>(cur_)];
  // An equal value is not written and not marked, so retyping the same text leaves updated(i)
  // false.
  if (!(f.value.get() == *v)) {
    f.value.set(*v);
    updated_[static_cast<std::size_t>(cur_)] = true;
  }
  // The stored value is now what the field shows.
  buf_ = GetBuffer::for_field(f, f.value.get());
  return true;
}

// Stores the active field and runs its check; false keeps the cursor there.
// Stores the active field; an impossible date (the only value that cannot
// be stored) is refused with its reason on the message line.
bool FieldEditor::store() {
  // A refusal leaves cur_ and the buffer as they are; refused_ records that a message is up, so
  // clear_refusal() only sends the empty message when one was shown.
  if (!commit()) {
    beep();
    if (con_.on_refusal) con_.on_refusal("Data inválida"_cp.str());
    refused_ = true;
    return false;
  }
  clear_refusal();
  return true;
}

void FieldEditor::clear_refusal() {
  if (refused_ && con_.on_refusal) con_.on_refusal("");
  refused_ = false;
}

// valid runs only after a successful store, so it judges the new value. On refusal the buffer is
// reloaded and the whole form redrawn, since valid may have changed values or drawn over the
// screen.
bool FieldEditor::leave_forward() {
  if (!store()) return false;
  GetField& f = fields_[static_cast<std::size_t>(cur_)];
  if (f.valid && !f.valid()) {
    // The check may have changed the value or drawn over the form.
    buf_ = GetBuffer::for_field(f, f.value.get());
    redraw();
    return false;
  }
  return true;
}

// Refuses with no active field or a value of another kind than the buffer. Width is f.width when
// positive, else the stored text's length; e.g. width 0 and stored "ABC  " (5) turns "XY" into "XY
// ". The rebuilt buffer replaces any typing not yet stored.
bool FieldEditor::set_active_value(const GetValue& v) {
  if (cur_ < 0 || kind_of(v) != buf_.kind()) return false;
  GetField& f = fields_[static_cast<std::size_t>(cur_)];
  GetValue fitted = v;
  if (const std::string* t = std::get_if<std::string>(&v)) {
    // A text keeps the field's width.
    const long w = f.width > 0 ? f.width : static_cast<long>(std::get<std::string>(f.value.get()).size());
    fitted = PADR(*t, w);
  }
  if (!(f.value.get() == fitted)) {
    f.value.set(fitted);
    updated_[static_cast<std::size_t>(cur_)] = true;
  }
  buf_ = GetBuffer::for_field(f, f.value.get());
  draw_field(static_cast<std::size_t>(cur_));
  return true;
}

// An empty name never matches, even a field with an empty name; the first matching field wins.
int FieldEditor::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (!name.empty() && fields_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Copies from the active buffer, so what is typed so far, not the stored value.
void FieldEditor::copy() {
  if (cur_ >= 0) con_.clipboard = buf_.copy_text();
}

// Beeps with no active field or when the buffer refuses the clipboard text; the field is redrawn
// only on success.
bool FieldEditor::paste() {
  if (cur_ < 0 || !buf_.paste(con_.clipboard)) {
    beep();
    return false;
  }
  draw_field(static_cast<std::size_t>(cur_));
  return true;
}

void FieldEditor::beep() { con_.tone(880, 2); }

// Only the active field during read() shows the live buffer in active_color; every other field is
// rendered from a fresh buffer over its stored value. Field rows are form rows, shifted by
// kScreenTop onto the console.
void FieldEditor::draw_field(std::size_t i) {
  const GetField& f = fields_[i];
  const bool active = reading_ && static_cast<int>(i) == cur_;
  const std::string text = active ? buf_.display() : GetBuffer::for_field(f, f.value.get()).display();
  con_.put_text(f.row + platform::kScreenTop, f.col, text, active ? f.active_color : f.color);
  if (active && opt_.shown) opt_.shown(*this);
}

void FieldEditor::redraw() {
  for (std::size_t i = 0; i < fields_.size(); ++i) draw_field(i);
  place_cursor();
}

// Outside read() or with no active field the cursor is hidden; otherwise it sits at the buffer's
// cursor offset from the field's column.
void FieldEditor::place_cursor() {
  if (!reading_ || cur_ < 0) {
    con_.set_cursor(0, 0, false);
    return;
  }
  const GetField& f = fields_[static_cast<std::size_t>(cur_)];
  con_.set_cursor(f.row + platform::kScreenTop, f.col + buf_.cursor(), true);
}

// Widths come from the stored value's display, so a click is matched against what the field shows;
// the first field covering the cell wins.
int FieldEditor::field_at(int row, int col) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const GetField& f = fields_[i];
    const int w = GetBuffer::for_field(f, f.value.get()).display_width();
    if (f.row + platform::kScreenTop == row && col >= f.col && col < f.col + w) return static_cast<int>(i);
  }
  return -1;
}

// Mode 0 revalidates only when the window has buttons or takes mouse events, 1 always, and any
// other value, 2 included, never.
bool FieldEditor::revalidate_applies() const {
  switch (opt_.valid_mode) {
    case 0: return opt_.mouse_or_buttons;
    case 1: return true;
    default: return false;
  }
}

// Stay from the window means it took nothing, so the event is dropped.
std::optional<KeyAction> FieldEditor::to_window(const platform::Event& ev) {
  if (!opt_.window) return std::nullopt;
  const KeyAction a = opt_.window(ev);
  if (a == KeyAction::Stay) return std::nullopt;
  return a;
}

// Each pass places the cursor and refreshes before waiting, so redraws by handlers show before the
// next event. It returns only Accept or Abandon; a refused move keeps the form on the same field.
FieldEditor::Outcome FieldEditor::run_fields() {
  for (;;) {
    place_cursor();
    con_.refresh();
    const platform::Event ev = con_.next_event();
    // Unlike Esc, Quit abandons even without exit_on_esc; read() then restores the values as for
    // Esc.
    if (ev.kind == platform::Event::Quit) {
      quit_ = true;
      return Outcome::Abandon;
    }
    std::optional<Move> move;
    if (ev.kind == platform::Event::Mouse) {
      const int j = field_at(ev.row, ev.col);
      if (j < 0) {
        // A click outside the fields belongs to the window (its buttons).
        if (auto a = to_window(ev)) move = move_of(*a);
        else continue;
      } else {
        // A click on a field that cannot be entered is ignored; moving by click stores the current
        // field but skips its valid, then puts the cursor at the clicked column within the field.
        if (!enterable(static_cast<std::size_t>(j))) continue;
        if (!store()) continue;
        enter(j);
        buf_.cursor_to(ev.col - fields_[static_cast<std::size_t>(j)].col);
        continue;
      }
    } else if (ev.kind != platform::Event::Key) {
      // Ticks: the status bar's clock, then the window's own handling.
      if (ev.kind == platform::Event::Tick && con_.on_tick) con_.on_tick();
      if (auto a = to_window(ev)) move = move_of(*a);
      else continue;
    } else {
      const int k = ev.key;
      last_key_ = k;
      // last_key_ is set before the handler runs, and the whole form is redrawn after it because
      // the handler may have drawn over the fields.
      if (auto b = keys_.find(k); b != keys_.end()) {
        const KeyAction a = b->second(*this);
        redraw();
        if (a == KeyAction::Stay) continue;
        move = move_of(a);
      } else if (auto m = std::find_if(kMoveKeys.begin(), kMoveKeys.end(),
                                       [k](const MoveKey& x) { return x.key == k; });
                 m != kMoveKeys.end()) {
        move = m->move;
      } else {
        std::optional<Outcome> ended;
        if (edit_key(k, ended)) {
          if (ended) return *ended;
          continue;
        }
        // Without meaning in a field: the window may take it (a button's
        // shortcut).
        if (auto a = to_window(ev)) move = move_of(*a);
        else continue;
      }
    }
    // Next runs valid and accepts from the last enterable field; Previous only stores and stays
    // put when no earlier field is enterable; Back accepts without valid; Escape is ignored unless
    // exit_on_esc and clears any refusal message.
    switch (*move) {
      case Move::Next: {
        if (!leave_forward()) continue;
        const int n = next_enterable(cur_ + 1, 1);
        if (n < 0) return Outcome::Accept;
        enter(n);
        continue;
      }
      case Move::Previous: {
        if (!store()) continue;
        const int n = next_enterable(cur_ - 1, -1);
        if (n >= 0) enter(n);
        continue;
      }
      case Move::End:
        if (!leave_forward()) continue;
        return Outcome::Accept;
      case Move::Back:
        if (!store()) continue;
        return Outcome::Accept;
      case Move::Escape:
        if (!opt_.exit_on_esc) continue;
        clear_refusal();
        return Outcome::Abandon;
    }
  }
}

// Keys that edit inside the active field; false for a key without meaning
// in a field. `ended` is set when a filled last field ended the form.
bool FieldEditor::edit_key(int k, std::optional<Outcome>& ended) {
  if (k == key::kIns) {
    // insert_ is a member, so the mode carries across fields and across reads.
    insert_ = !insert_;
    return true;
  }
  if (k == getkey::kPaste) {
    paste();
    return true;
  }
  if (k == getkey::kCopyField) {
    copy();
    return true;
  }
  if (auto e = std::find_if(kEditKeys.begin(), kEditKeys.end(), [k](const EditKey& x) { return x.key == k; });
      e != kEditKeys.end()) {
    (buf_.*(e->op))();
    draw_field(static_cast<std::size_t>(cur_));
    return true;
  }
  // Bytes 32 to 255 are typed. Refused beeps; Filled acts like Enter and sets ended when no later
  // field is enterable. A failing leave_forward still counts as handled, so the key is not passed
  // to the window.
  if (k >= 32 && k <= 255) {
    const EditResult r = buf_.type(static_cast<unsigned char>(k), insert_);
    draw_field(static_cast<std::size_t>(cur_));
    if (r == EditResult::Refused) {
      beep();
    } else if (r == EditResult::Filled) {
      // The field is full: move on as Enter does.
      if (!leave_forward()) return true;
      const int n = next_enterable(cur_ + 1, 1);
      if (n < 0) ended = Outcome::Accept;
      else enter(n);
    }
    return true;
  }
  return false;
}

// The values are copied before anything is drawn so Esc can put them back; cur_ = -1 keeps enter()
// from redrawing a previous field.
bool FieldEditor::read(std::size_t start) {
  original_.clear();
  for (const GetField& f : fields_) original_.push_back(f.value.get());
  std::fill(updated_.begin(), updated_.end(), false);
  last_key_ = 0;
  quit_ = false;
  cur_ = -1;
  end_field_ = -1;
  reading_ = true;

  // One pass per run of the fields; with no enterable field from start the loop never runs and
  // read() returns true.
  int first = next_enterable(static_cast<int>(start), 1);
  bool accepted = true;
  while (first >= 0) {
    enter(first);
    redraw();
    const Outcome o = run_fields();
    // The field active when the form ended; -1 only if none was ever entered.
    end_field_ = cur_;
    if (o == Outcome::Abandon) {
      // Only differing values are written back, so bindings of untouched fields are not set.
      for (std::size_t i = 0; i < fields_.size(); ++i)
        if (!(fields_[i].value.get() == original_[i])) fields_[i].value.set(original_[i]);
      std::fill(updated_.begin(), updated_.end(), false);
      accepted = false;
      break;
    }
    // After an accept the loop ends unless revalidation finds a refusing field; e.g. fields 0 and
    // 2 enterable and field 2 refusing restarts the form on field 2.
    first = -1;
    if (revalidate_applies()) {
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!enterable(i)) continue;
        const GetField& f = fields_[i];
        if (f.valid && !f.valid()) {
          first = static_cast<int>(i);
          break;
        }
      }
    }
  }
  // reading_ is cleared before the redraw, so every field shows its stored value in plain colour
  // and the cursor is hidden.
  reading_ = false;
  cur_ = -1;
  redraw();
  con_.refresh();
  return accepted;
}

}  // namespace tx::screen
