// MENS, AVISO, the status line and the single-field entry of MENS mode 4.
#include <algorithm>
#include <cctype>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/xbase.hpp"
#include "platform/beep.hpp"
#include "platform/keys.hpp"
#include "screen/field_editor.hpp"
#include "screen/screen.hpp"

namespace tx::screen {

namespace {

// The answer text MENS returns: text padded to width, a decimal formatted to width and decimals, a
// date through DTOC, a logical as "S" or "N".
std::string show_value(const Variable& v, int width, int decimals) {
  if (auto s = std::get_if<std::string>(&v)) return PADR(*s, width);
  if (auto d = std::get_if<Decimal>(&v)) return STR(*d, width, decimals);
  if (auto d = std::get_if<Date>(&v)) return DTOC(*d);
  return std::get<bool>(v) ? "S" : "N";
}

// The edit width: a string's own length (at least 1), for a decimal the width asked or 10 when
// none, 10 for a date, 1 for a logical.
int value_width(const Variable& v, int width) {
  if (auto s = std::get_if<std::string>(&v)) return std::max(1, static_cast<int>(s->size()));
  if (std::holds_alternative<Decimal>(v)) return width > 0 ? width : 10;
  if (std::holds_alternative<Date>(v)) return 10;
  return 1;
}

}  // namespace

void Screen::status_line(std::string_view text) {
  // The bar shown at the bottom: the topmost window's that has one (a list
  // or box without a bar of its own writes in the bar below it, never in
  // the picture).
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    Dialog& d = **it;
    if (d.oStatusBar && !d.oStatusBar->parts.empty()) {
      d.oStatusBar->setText(1, std::string(text));
      refresh_status();
      return;
    }
  }
  // With no window bar, the text is centred straight onto screen row 24 in COR_SAY.
  console_->put_text(24 + platform::kScreenTop, 0, PADC(text, kScreenCols),
                     static_cast<unsigned char>(ACHACOR(colours.COR_SAY)));
}

// A non-empty reason is shown, and the line's earlier text is saved only by the first of a run of
// refusals, so a later refusal can't save an earlier reason; an empty reason restores that text
// and forgets it.
void Screen::show_refusal(std::string_view why) {
  if (why.empty()) {
    if (refusal_over_) status_line(*refusal_over_);
    refusal_over_.reset();
    return;
  }
  if (!refusal_over_) refusal_over_ = message_line();
  status_line(why);
}

// The status row's current text: the first part of the topmost window bar, else the characters
// read back from row 24, trimmed.
std::string Screen::message_line() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if ((*it)->oStatusBar && !(*it)->oStatusBar->parts.empty()) return (*it)->oStatusBar->parts.front().text;
  std::string row;
  for (int c = 0; c < kScreenCols; ++c) row += static_cast<char>(console_->get(24 + platform::kScreenTop, c).ch);
  return ALLTRIM(row);
}

void Screen::MENS_MOMENT(std::string_view text, int seconds) {
  // The line is saved only when no moment is pending, so overlapping moments still restore the
  // line shown before the first one.
  if (moment_left_ == 0) moment_over_ = message_line();
  moment_left_ = 0;
  status_line(text);
  // At least one tick, so a count of 0 or less still shows the text until the next tick.
  moment_left_ = std::max(1, seconds);
}

void Screen::moment_tick() {
  // Counts down once per call and restores the saved line on reaching zero: after seconds = 3, the
  // third tick restores it.
  if (moment_left_ == 0 || --moment_left_ > 0) return;
  status_line(moment_over_);
}

void Screen::AVISO(std::string_view text, int row, int column) {
  // Rows off the screen are ignored; the column is not checked.
  if (row < 0 || row >= kScreenRows) return;
  console_->put_text(row + platform::kScreenTop, column, text,
                     static_cast<unsigned char>(ACHACOR(colours.COR_CLI_HE)));
}

// Edits a copy of the value in a one-field FieldEditor; the caller's value changes only when the
// read is accepted.
bool Screen::edit_one_field(int row, int col, Variable& value, int width, int decimals,
                            std::string_view picture, const Validator& valid) {
  if (quitting_) return false;
  GetValue edited = value;
  GetField f;
  f.row = row;
  f.col = col;
  f.value.get = [&] { return edited; };
  f.value.set = [&](const GetValue& v) { edited = v; };
  f.picture = std::string(picture);
  // The width applies to strings and decimals only; other types pass 0.
  f.width = std::holds_alternative<std::string>(value) || std::holds_alternative<Decimal>(value) ? width : 0;
  f.decimals = decimals;
  // The validator sees the edited copy and beeps when it refuses, keeping the operator in the
  // field.
  if (valid) f.valid = [&] {
    if (valid(edited)) return true;
    platform::BEEP_ERRO(*console_);
    return false;
  };
  f.color = f.active_color = static_cast<unsigned char>(ACHACOR(colours.COR_GET));
  std::vector<GetField> fields;
  fields.push_back(std::move(f));
  ReadOptions opt;
  FieldEditor editor(*console_, std::move(fields), opt);
  bool accepted = editor.read();
  // A quit during the edit sets quitting_, so later notices and boxes return at once.
  if (editor.quit()) quitting_ = true;
  set_cursor(row, col, false);
  if (!accepted) return false;
  value = edited;
  return true;
}

std::string Screen::MENS(int code, std::string_view text, const MensOptions& opt) {
  // The last digit is the mode and the rest the style: code 73 gives mode 3 (a panel left open)
  // with style 7 (shadowed).
  const int mode = code % 10, style = code / 10;
  if (mode == 0) {
    // Mode 0 with no text blanks the line with 100 spaces.
    status_line(text.empty() ? SPACE(100) : std::string(text));
    return "";
  }
  // While quitting, only mode 3 is still drawn, since it waits for nothing.
  if (quitting_ && mode != 3) return "";
  // The notice's rows: the text in `lines` rows of about equal width (mode
  // 4 puts the field after the text on its one row).
  const int lines = std::clamp(opt.lines, 1, kScreenRows - 3);
  Variable* var = mode == 4 ? opt.variable : nullptr;
  const int field_width = var ? value_width(*var, opt.width) : 0;
  std::string body(text);
  // The text split over `lines` rows, rounded up: 50 characters in 2 lines gives 25.
  int row_width = std::max(1, (static_cast<int>(body.size()) + lines - 1) / lines);
  if (var) row_width = static_cast<int>(body.size()) + 1 + field_width;
  row_width = std::min(row_width, kScreenCols - 8);
  std::vector<std::string> rows;
  if (var) {
    rows.push_back(PADR(body, row_width));
  } else {
    // The rows broken between words: a little wider when the words need it
    // to stay within the rows asked for.
    rows = wrap_words(body, row_width);
    // Widens one column at a time until the words fit in `lines` rows or the cap is reached; rows
    // beyond the screen are then dropped.
    while (static_cast<int>(rows.size()) > lines && row_width < kScreenCols - 8)
      rows = wrap_words(body, ++row_width);
    if (static_cast<int>(rows.size()) > kScreenRows - 3) rows.resize(static_cast<std::size_t>(kScreenRows - 3));
    for (std::string& r : rows) r = PADR(r, row_width);
  }
  // A notice the operator answers is a box (frame, title, shadow); the
  // progress notice of mode 3 is a framed panel the caller closes.
  const bool shadow = style == 7;
  // Two columns each side for the frame and a blank, plus one more for the shadowed panel.
  const int frame_width = row_width + 4 + (shadow ? 1 : 0);    // box and blanks
  const int outer = frame_width + (mode != 3 || shadow ? 2 : 0);  // with the shadow
  int left;
  if (opt.column == "E" || opt.column == "e") left = 2;
  else if (opt.column == "C" || opt.column == "c") left = (kScreenCols - outer) / 2;
  else if (!opt.column.empty() && std::all_of(opt.column.begin(), opt.column.end(), ::isdigit))
    left = std::stoi(opt.column);
  else left = 70 - frame_width + 1;
  left = std::clamp(left, 0, kScreenCols - outer);
  const int height = static_cast<int>(rows.size()) + 2;
  // The top is clamped so the box and one row under it stay on the screen.
  const int top = std::clamp(opt.top, 0, kScreenRows - height - 1);
  const int n = opt.panel;
  const auto text_attr = static_cast<unsigned char>(colours.COR_HELP);

  std::shared_ptr<Dialog> d;
  if (mode != 3) {
    // Typeahead is dropped so a key pressed before the notice can't close it at once.
    discard_typeahead();
    std::string title(kNoticeTitle);
    if (mode == 9) {
      static const char* const kItems[] = {" dos Bens e Direitos", " das Dividas e Onus",
                                           " dos Bens da Atividade Rural", " das Dividas da Atividade Rural"};
      // Only styles 1 to 4 of mode 9 get an item title; any other style keeps kNoticeTitle.
      if (style >= 1 && style <= 4) title = "Item " + std::to_string(opt.item) + kItems[style - 1];
    }
    // The box is as wide as the notice, or as its title when that is wider.
    int dl = left, dr = left + frame_width - 1;
    int wide = static_cast<int>(title.size()) + 4;
    // A wider title widens the box around the notice's centre, kept on screen; the text stays at
    // left + 2.
    if (wide > frame_width) {
      dl = std::clamp(left - (wide - frame_width) / 2, 0, std::max(0, kScreenCols - wide - 2));
      dr = std::min(kScreenCols - 3, dl + wide - 1);
    }
    d = LDLGBOX(top, dl, top + height - 1, dr, title, ACHACOR(colours.COR_HELP));
    for (std::size_t i = 0; i < rows.size(); ++i)
      console_->put_text(top + 1 + static_cast<int>(i) + platform::kScreenTop, left + 2, rows[i], text_attr);
  } else if (shadow) {
    // The shadowed progress notice draws its own box inside a type-7 panel.
    REDEFJAN(n, colours.COR_HELP, colours.COR_HELP, 0x08, top, left, top + height - 1, left + frame_width + 1, 7);
    std::string layout = "\x02\xDA" + REP(frame_width - 2) + "\xC4\xBF";
    for (auto& r : rows) layout += "\x02\xB3\x01 " + r + "  \x02\xB3";
    layout += "\x02\xC0" + REP(frame_width - 2) + "\xC4\xD9";
    ABREJAN(n);
    ESCRJAN(n, layout);
  } else {
    // The plain panel gets one blank each side of every row and is left open too.
    REDEFJAN(n, colours.COR_HELP, colours.COR_HELP, 0x08, top, left, top + height - 1, left + frame_width - 1, 2);
    std::string layout;
    for (auto& r : rows) layout += " " + r + " ";
    ABREJAN(n);
    ESCRJAN(n, layout);
  }
  const int text_row = top + 1, text_col = left + 2;
  std::string answer;
  switch (mode) {
    case 1:
    case 5:
    case 9:
      if (mode == 1) platform::BEEP_ERRO(*console_, 1);
      // Any key or click closes it.
      for (;;) {
        platform::Event ev = wait_event();
        // Quit ends the wait too, so the notice never blocks a shutdown.
        if (ev.kind == platform::Event::Quit || ev.kind == platform::Event::Key ||
            ev.kind == platform::Event::Mouse)
          break;
      }
      break;
    case 2:
      for (;;) {
        int k = wait_key();
        if (k == kQuitKey) break;
        // Only printable keys count; an upper-cased letter found in opt.allowed is the answer, and
        // any other key is ignored.
        if (k < 32 || k > 255) continue;
        char up = upper_char(static_cast<char>(k));
        if (opt.allowed.find(up) != std::string::npos) {
          answer = std::string(1, up);
          break;
        }
      }
      break;
    case 4:
      if (var) {
        int col = text_col + static_cast<int>(body.size()) + 1;
        // The field starts one column after the text, on the notice's only row.
        if (!edit_one_field(text_row, col, *var, field_width, opt.decimals, opt.picture, opt.valid)) {
          // Left with Esc: the variable is emptied.
          if (std::holds_alternative<std::string>(*var)) *var = std::string();
          else if (std::holds_alternative<Decimal>(*var)) *var = Decimal(0);
          else if (std::holds_alternative<Date>(*var)) *var = today ? today() : Date{};
          else *var = false;
        }
        // The answer is the variable's shown text, whether edited or emptied.
        answer = show_value(*var, field_width, opt.decimals);
      }
      break;
    default:
      break;
  }
  // Only a box is closed here; panels of mode 3 stay for the caller.
  if (d) d->close();
  return answer;
}

}  // namespace tx::screen
