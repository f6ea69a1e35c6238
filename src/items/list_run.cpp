// ListRun: the grid of a list, its key loop, moves and cell edits; and the
// editor's members that create a run or reach the one running.
#include "items/list_run.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "items/field_value.hpp"
#include "items/item_keys.hpp"
#include "platform/keys.hpp"
#include "screen/browse_db.hpp"
#include "screen/colour.hpp"
#include "screen/field_editor.hpp"

namespace tx::items {

namespace {

// Colour slots of the grid: normal, cursor, append row, append row cursor.
constexpr screen::ColourPair kAppendColours{3, 4};

std::string grid_colours(const screen::ColourScheme& s) {
  return screen::colour_slot(s.CORNORM, 0) + "," + screen::colour_slot(s.CORNORM, 1) + "," + s.COR_SAY + "," +
         s.COR_ESC_CL;
}

// The width of a column that shows only the first characters of its field.
int narrow_width(const ColumnDef& c) { return std::max(c.shown_width, static_cast<int>(c.heading.size())); }

// A narrowed column's picture for editing: its scrolling width ("@S73")
// becomes the column's, so the input scrolls inside the cell.
std::string edit_picture(const ColumnDef& c) {
  if (c.shown_width <= 0 || c.picture.empty() || c.picture[0] != '@') return c.picture;
  const std::size_t end = std::min(c.picture.find(' '), c.picture.size());
  for (std::size_t i = 1; i < end; ++i) {
    if (c.picture[i] != 'S' && c.picture[i] != 's') continue;
    std::size_t j = i + 1;
    while (j < end && std::isdigit(static_cast<unsigned char>(c.picture[j]))) ++j;
    if (j == i + 1) return c.picture;
    const int scroll = std::stoi(c.picture.substr(i + 1, j - i - 1));
    if (scroll <= narrow_width(c)) return c.picture;
    return c.picture.substr(0, i + 1) + std::to_string(narrow_width(c)) + c.picture.substr(j);
  }
  return c.picture;
}

screen::TBColumn make_column(ItemEditor& ed, storage::WorkArea& area, const ColumnDef& c) {
  const std::string& shown = c.shown.empty() ? c.field : c.shown;
  screen::TBColumn col = screen::field_column(area, c.heading, shown, c.picture);
  if (const Accessor* acc = ed.registry.accessor(c.expression)) {
    storage::WorkArea* wa = &area;
    Accessor a = *acc;
    col.Block = [wa, a] { return a(*wa); };
  } else if (c.shown_width > 0) {
    // The column is as wide as what it shows (or its heading), not as the
    // field's scrolling picture, so the columns after it stay in view.
    col.Width = narrow_width(c);
    auto inner = col.Block;
    int n = c.shown_width;
    col.Block = [inner, n]() -> GetValue {
      GetValue v = inner();
      if (auto* t = std::get_if<std::string>(&v)) t->resize(std::min(t->size(), static_cast<std::size_t>(n)));
      return v;
    };
  }
  col.Footing = c.footing;
  return col;
}

// The box that shows the whole description while its cell is edited: below
// the cell, or 11 rows higher when it would pass row 21; eight lines of 64
// characters hold the field's first 512. Closing it puts back what it covered.
class DescriptionPopup {
 public:
  static constexpr int kWidth = 64, kLines = 8, kLastRow = 21, kRaise = 11;

  DescriptionPopup(platform::Console& con, int cell_row, int cell_col, unsigned char attr) : con_(con), attr_(attr) {
    top_ = cell_row + 1;
    if (top_ + kLines + 1 > kLastRow) top_ -= kRaise;
    top_ = std::max(0, top_);
    left_ = std::clamp(cell_col - 1, 0, platform::kCols - (kWidth + 2));
    under_ = con_.save(top_ + platform::kScreenTop, left_, bottom() + platform::kScreenTop, right());
    draw_frame();
  }
  ~DescriptionPopup() {
    con_.restore(top_ + platform::kScreenTop, left_, bottom() + platform::kScreenTop, right(), under_);
  }
  DescriptionPopup(const DescriptionPopup&) = delete;
  DescriptionPopup& operator=(const DescriptionPopup&) = delete;

  void show(const std::string& text) {
    for (int i = 0; i < kLines; ++i) {
      const auto at = static_cast<std::size_t>(i * kWidth);
      std::string line = at < text.size() ? text.substr(at, kWidth) : std::string();
      line.resize(kWidth, ' ');
      con_.put_text(top_ + 1 + i + platform::kScreenTop, left_ + 1, line, attr_);
    }
  }

 private:
  int bottom() const { return top_ + kLines + 1; }
  int right() const { return left_ + kWidth + 1; }
  void draw_frame() {
    const std::string bar = [] {
      std::string b;
      for (int i = 0; i < kWidth; ++i) b += "─"_cp.str();
      return b;
    }();
    con_.put_text(top_ + platform::kScreenTop, left_, "┌"_cp.str() + bar + "┐"_cp.str(), attr_);
    for (int r = top_ + 1; r < bottom(); ++r) {
      con_.put_text(r + platform::kScreenTop, left_, "│"_cp.str(), attr_);
      con_.put_text(r + platform::kScreenTop, right(), "│"_cp.str(), attr_);
    }
    con_.put_text(bottom() + platform::kScreenTop, left_, "└"_cp.str() + bar + "┘"_cp.str(), attr_);
  }

  platform::Console& con_;
  unsigned char attr_;
  int top_ = 0, left_ = 0;
  std::vector<platform::Cell> under_;
};

}  // namespace

ListRun::ListRun(ItemEditor& editor, const ListDescriptor& list, storage::WorkArea& area, screen::Rect grid)
    : ed_(editor),
      list_(list),
      area_(area),
      grid_(screen::TBrowseDB(editor.screen().console(), grid.top, grid.left, grid.bottom, grid.right, area,
                              [this] { return appending_; })),
      parent_(editor.run_),
      saved_opc_(editor.OPC),
      saved_ponteiro_(editor.PONTEIRO),
      saved_pontvert_(editor.PONTVERT),
      saved_campo_(editor.EDI_CAMPO),
      saved_lappend_(editor.LAPPEND) {
  ed_.run_ = this;
  grid_.ColorSpec = grid_colours(ed_.screen().colours);
  grid_.HeadSep = "─┼─"_cp.str();
  grid_.ColSep = "│"_cp.str();
  bool footings = false;
  for (const auto& c : list_.columns) {
    grid_.AddColumn(make_column(ed_, area_, c));
    footings = footings || !c.footing.empty() || !c.total_picture.empty();
  }
  if (footings) grid_.FootSep = "─┴─"_cp.str();
  show_totals();
  grid_.SetFreeze(list_.frozen);
  grid_.Configure();
  grid_.SetColPos(std::max(list_.start_column, list_.frozen + 1));
  keep_out_of_frozen();
  // An empty list starts on the append row.
  auto* skip = std::any_cast<std::shared_ptr<screen::TableSkip>>(&grid_.Cargo);
  if (list_.caps.append && skip && (*skip)->empty()) appending_ = true;
  sync_state();
}

ListRun::~ListRun() {
  ed_.run_ = parent_;
  ed_.OPC = saved_opc_;
  ed_.PONTEIRO = saved_ponteiro_;
  ed_.PONTVERT = saved_pontvert_;
  ed_.EDI_CAMPO = saved_campo_;
  ed_.LAPPEND = saved_lappend_;
}

const ColumnDef& ListRun::column() const {
  int n = std::clamp(grid_.ColPos(), 1, static_cast<int>(list_.columns.size()));
  return list_.columns[static_cast<std::size_t>(n - 1)];
}

void ListRun::sync_state() {
  ed_.OPC = list_.code;
  ed_.EDI_CAMPO = list_.columns.empty() ? std::string() : column().field;
  ed_.PONTEIRO = grid_.ColPos();
  ed_.PONTVERT = grid_.RowPos();
  ed_.LAPPEND = appending_;
}

void ListRun::settle() {
  grid_.ForceStable();
  if (appending_) {
    grid_.ColorRect({grid_.RowPos(), 1, grid_.RowPos(), grid_.ColCount()}, kAppendColours);
    grid_.ForceStable();
  }
  sync_state();
}

void ListRun::show_only() {
  settle();
  ed_.screen().console().refresh();
}

void ListRun::run() {
  // The hint goes on the message line while the list runs; what the line
  // held comes back after it (the window's status bar keeps the text it was
  // given, so it is given back too).
  struct MessageLine {
    screen::Screen& sc;
    std::string held;
    std::vector<platform::Cell> under;
    int row = 24 + platform::kScreenTop;
    explicit MessageLine(screen::Screen& s) : sc(s), held(s.message_line()) {
      under = s.console().save(row, 0, row, platform::kCols - 1);
    }
    ~MessageLine() {
      sc.MENS(0, held);
      sc.console().restore(row, 0, row, platform::kCols - 1, under);
    }
  };
  std::optional<MessageLine> line;
  if (!list_.hint.empty()) {
    line.emplace(ed_.screen());
    ed_.screen().MENS(0, list_.hint);
  }
  while (!done_) {
    if (ed_.leaving_declaration()) {
      leave(key::Alt('T'));
      return;
    }
    if (ed_.LSAI) {
      ed_.ULTTECLA = 0;
      ed_.TECLAMUDA = false;
      return;
    }
    settle();
    platform::Event ev = ed_.screen().wait_event();
    if (ev.kind == platform::Event::Quit) {
      ed_.LSAI = true;
      continue;
    }
    if (ev.kind == platform::Event::Mouse && ev.button == 1) {
      click(ev);
      continue;
    }
    if (ev.kind == platform::Event::Key && !handle(ev.key)) return;
  }
}

void ListRun::leave(int key) {
  ed_.ULTTECLA = key;
  ed_.TECLAMUDA = true;
  done_ = true;
}

bool ListRun::handle(int k) {
  using namespace key;
  const auto& caps = list_.caps;
  if (k == kTab || k == kShiftTab || k == kEsc ||
      std::find(caps.leave_keys.begin(), caps.leave_keys.end(), k) != caps.leave_keys.end()) {
    leave(k);
    return false;
  }
  if (auto a = caps.key_actions.find(k); a != caps.key_actions.end()) return run_action(a->second, k);
  std::optional<Decimal> result;
  switch (ed_.common_key(k, caps.calculator, caps.declaration_keys, &result)) {
    case ItemEditor::Common::Leave: leave(k); return false;
    case ItemEditor::Common::Done:
      grid_.Invalidate();
      if (result) take_result(*result);
      return true;
    case ItemEditor::Common::None: break;
  }
  if (caps.open_register && k == caps.open_register->key) {
    open_register();
    return true;
  }
  switch (k) {
    case kEnter:
      if (!appending_ && area_.eof()) move_down();
      else if (column().monthly_on_enter && column().monthly != MonthlyKind::None) monthly();
      else return edit_cell(k);
      return true;
    case kDown: move_down(); return true;
    case kUp: move_up(); return true;
    case kPgDn:
      if (!appending_) grid_.PageDown();
      return true;
    case kPgUp:
      if (appending_) leave_append(); else grid_.PageUp();
      return true;
    case kCtrlPgUp:
      if (appending_) leave_append();
      grid_.GoTop();
      return true;
    case kCtrlPgDn:
      if (appending_) leave_append();
      grid_.GoBottom();
      return true;
    case kLeft:
      if (grid_.ColPos() - 1 > list_.frozen) grid_.Left();
      return true;
    case kRight: grid_.Right(); return true;
    case kHome: grid_.Home(); keep_out_of_frozen(); return true;
    case kEnd: grid_.End(); keep_out_of_frozen(); return true;
    case kCtrlLeft: grid_.PanLeft(); keep_out_of_frozen(); return true;
    case kCtrlRight: grid_.PanRight(); keep_out_of_frozen(); return true;
    case kCtrlHome: grid_.PanHome(); keep_out_of_frozen(); return true;
    case kCtrlEnd: grid_.PanEnd(); keep_out_of_frozen(); return true;
    case kIns: insert(); return true;
    case kDel: remove(); return true;
    case kCtrlEnter:
      if (caps.take && parent_) take_from_register();
      else if (caps.send) send_to_register();
      return true;
    case ikey::kAltUp: clip_append(); return true;
    case ikey::kAltEnd: clip_flush(); return true;
    case ikey::kAltDown: paste_rows(); return true;
    default: break;
  }
  if (k == Alt('L')) insert_lines();
  else if (k == Alt('R')) renumber();
  else if (k == Alt('J')) join_clip();
  else if (k == Alt('O')) sort();
  else if (k == Alt('M')) copy_cell();
  else if (k == Alt('C')) paste_cell();
  else if (k == Alt('U')) monthly();
  else if (k >= 32 && k <= 255) return edit_cell(k);
  return true;
}

// The keys handle() gives a meaning of the list's own (besides the moves,
// Ins, Del and the function keys): they are the list's while it runs.
std::vector<int> ListRun::own_keys(const ListDescriptor& l) {
  using key::Alt;
  const auto& caps = l.caps;
  std::vector<int> keys{Alt('U')};
  for (const auto& [k, action] : caps.key_actions) keys.push_back(k);
  for (int k : caps.leave_keys)
    if (k > 255) keys.push_back(k);  // Alt keys (Alt-Z, Alt-X), not the function keys
  if (caps.open_register) keys.push_back(caps.open_register->key);
  if (caps.insert_lines) keys.push_back(Alt('L'));
  if (caps.renumber) keys.push_back(Alt('R'));
  if (caps.cell_clipboard) {
    keys.push_back(Alt('M'));
    keys.push_back(Alt('C'));
  }
  if (caps.row_clipboard) keys.insert(keys.end(), {ikey::kAltUp, ikey::kAltEnd, ikey::kAltDown});
  for (const ColumnDef& c : l.columns) {
    if (!c.sort_key.empty()) keys.push_back(Alt('O'));
    if (c.join_clip) keys.push_back(Alt('J'));
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

bool ListRun::run_action(const std::string& name, int key) {
  const Action* a = ed_.registry.action(name);
  if (!a) return true;
  EditContext ctx{ed_, area_, list_, &column(), std::string()};
  ActionResult r = (*a)(ctx);
  if (r == ActionResult::Leave) {
    leave(key);
    return false;
  }
  if (r == ActionResult::Refresh || ctx.refresh_all) {
    grid_.Invalidate();
    grid_.RefreshAll();
  }
  return true;
}

void ListRun::click(const platform::Event& ev) {
  screen::BrowseHit hit = grid_.hit_test(ev.row - platform::kScreenTop, ev.col);
  if (hit.area != screen::BrowseHit::Data) return;
  while (grid_.RowPos() < hit.row && grid_.row_exists(grid_.RowPos() + 1)) grid_.Down();
  while (grid_.RowPos() > hit.row) {
    int before = grid_.RowPos();
    move_up();
    if (grid_.RowPos() == before) break;
  }
  if (hit.column > 0) {
    while (grid_.ColPos() < hit.column && grid_.ColPos() < grid_.RightVisible()) grid_.Right();
    while (grid_.ColPos() > hit.column && grid_.ColPos() - 1 > list_.frozen) grid_.Left();
  }
  if (ev.double_click) {
    settle();
    edit_cell(key::kEnter);
  }
}

void ListRun::move_down() {
  grid_.Down();
  if (grid_.HitBottom() && !appending_ && list_.caps.append) {
    appending_ = true;
    grid_.Down();
    // An empty table has no row to step from: the append row is row 1.
    if (grid_.HitBottom()) grid_.RefreshCurrent();
  }
}

void ListRun::move_up() {
  if (appending_) {
    leave_append();
    return;
  }
  grid_.Up();
}

void ListRun::leave_append() {
  // Up from the append row while the skip still reaches it, then the row
  // below is no longer part of the list.
  grid_.Up();
  appending_ = false;
  grid_.RefreshAll();
}

void ListRun::keep_out_of_frozen() {
  if (grid_.ColPos() <= list_.frozen && list_.frozen < grid_.ColCount()) grid_.SetColPos(list_.frozen + 1);
}

void ListRun::follow(std::uint32_t recno, int row) {
  area_.go(recno);
  grid_.RefreshAt(row);
}

// ---- records ----------------------------------------------------------------

bool ListRun::add_record() {
  // A shared table (a register) may be held a moment by another terminal:
  // the editor waits for it as the program does.
  if (!ed_.append(area_)) return false;
  if (list_.defaults_cpf) write_field(area_, "CPF", GetValue(ed_.CPF));
  for (const auto& d : list_.defaults) write_field(area_, d.field, d.value);
  if (!list_.recno_line_field.empty() && area_.get_number(list_.recno_line_field) == Decimal(0))
    write_field(area_, list_.recno_line_field, GetValue(Decimal(static_cast<long long>(area_.recno()) * 10)));
  area_.commit();
  // The new record is not kept locked from the other terminals.
  if (!area_.exclusive()) area_.unlock();
  appending_ = false;
  grid_.RefreshCurrent();
  return true;
}

bool ListRun::store(const std::string& field, const GetValue& v) {
  if (field.empty()) return false;
  if (appending_ || area_.eof()) {
    if (!add_record()) return false;
  }
  if (!ed_.lock(area_)) return false;
  bool ok = write_field(area_, field, v);
  if (ok && list_.stamp_cpf) write_field(area_, "CPF", GetValue(ed_.CPF));
  area_.commit();
  area_.unlock();
  show_totals();
  return ok;
}

void ListRun::show_totals() {
  bool any = false;
  for (const auto& c : list_.columns) any = any || !c.total_picture.empty();
  if (!any) return;
  const bool at_end = area_.eof();
  const std::uint32_t here = area_.recno();
  for (std::size_t i = 0; i < list_.columns.size(); ++i) {
    const ColumnDef& c = list_.columns[i];
    if (c.total_picture.empty()) continue;
    Decimal total(0);
    for (area_.go_top(); !area_.eof(); area_.skip(1)) total = total + area_.get_number(c.field);
    grid_.GetColumn(static_cast<int>(i) + 1).Footing = TRANSFORM(total, c.total_picture);
  }
  if (at_end) {
    area_.go_bottom();
    if (!area_.eof()) area_.skip(1);
  } else {
    area_.go(here);
  }
  grid_.Invalidate();
}

void ListRun::refresh_after_store() {
  if (list_.caps.refresh_all_after_edit || area_.order() > 0) follow(area_.recno(), grid_.RowPos());
  else grid_.RefreshCurrent();
}

// ---- cell edit ----------------------------------------------------------------

bool ListRun::edit_cell(int first_key) {
  const int k = DOGET(first_key);
  if (leaves_list(k) && !ed_.LSAI) return handle(k);
  EXITKEY(k);
  return true;
}

// The keys that end the list while it browses: they end a cell's edit too,
// after the cell's value was checked and kept.
bool ListRun::leaves_list(int k) const {
  const auto& caps = list_.caps;
  if (std::find(caps.leave_keys.begin(), caps.leave_keys.end(), k) != caps.leave_keys.end()) return true;
  return k == key::Alt('T') && caps.declaration_keys && ed_.declaration;
}

int ListRun::DOGET(int first_key) {
  const ColumnDef& col = column();
  auto def = field_def(area_, col.field);
  if (!def || def->type == 'M') return 0;
  EditContext pre{ed_, area_, list_, &col, std::string()};
  if (const Check* when = ed_.registry.check(col.when); when && !(*when)(pre)) return 0;
  ed_.LASTECLA = first_key;
  settle();

  const GetValue original = appending_ || area_.eof() ? blank_of(def->type) : read_field(area_, col.field);
  GetValue edited = original;
  bool refresh_all = false;
  screen::GetField f;
  f.row = grid_.data_row(grid_.RowPos());
  f.col = grid_.column_place(grid_.ColPos()).first;
  f.name = col.field;
  f.value.get = [&] { return edited; };
  f.value.set = [&](const GetValue& v) { edited = v; };
  f.picture = edit_picture(col);
  f.width = def->len;
  f.decimals = def->dec;
  f.color = f.active_color = static_cast<unsigned char>(screen::ACHACOR(ed_.screen().colours.COR_GET));
  if (const Check* valid = ed_.registry.check(col.valid)) {
    Check check = *valid;
    f.valid = [&, check] {
      EditContext ctx{ed_, area_, list_, &col, edited};
      ctx.row = grid_.data_row(grid_.RowPos());
      bool ok = check(ctx);
      edited = ctx.value;
      refresh_all = refresh_all || ctx.refresh_all;
      return ok;
    };
  }
  // A long description edited with Enter (or a double click) shows its
  // whole text in a box while it is typed.
  std::optional<DescriptionPopup> popup;
  screen::ReadOptions options;
  if (col.description_popup && first_key == key::kEnter && def->type == 'C') {
    popup.emplace(ed_.screen().console(), f.row, f.col,
                  static_cast<unsigned char>(ed_.screen().colours.COR_HELP));
    options.shown = [&popup](const screen::FieldEditor& e) {
      auto v = e.buffer().value();
      if (const auto* text = v ? std::get_if<std::string>(&*v) : nullptr) popup->show(*text);
    };
  }
  std::vector<screen::GetField> fields;
  fields.push_back(std::move(f));
  screen::FieldEditor editor(ed_.screen().console(), std::move(fields), std::move(options));
  for (int k : {key::kUp, key::kDown, key::kPgUp, key::kPgDn})
    editor.bind_key(k, [](screen::FieldEditor&) { return screen::KeyAction::Accept; });
  // A screen key (F4 ...) or Alt-T as in a form's field: the cell is checked
  // and kept, then the key does its job.
  for (int k : list_.caps.leave_keys)
    if (k != key::kUp && k != key::kDown && k != key::kPgUp && k != key::kPgDn && k != key::kEsc)
      editor.bind_key(k, [](screen::FieldEditor&) { return screen::KeyAction::Accept; });
  if (leaves_list(key::Alt('T')))
    editor.bind_key(key::Alt('T'), [](screen::FieldEditor&) { return screen::KeyAction::Accept; });
  if (first_key >= 32 && first_key <= 255) ed_.screen().console().push_key(first_key);
  bool accepted = editor.read();
  popup.reset();
  if (editor.quit()) ed_.LSAI = true;
  if (!accepted) {
    grid_.RefreshCurrent();
    return key::kEsc;
  }
  if (!(edited == original)) store(col.field, edited);
  if (refresh_all) grid_.RefreshAll();
  refresh_after_store();
  return editor.last_key();
}

// The calculator's result into the cell: a number cell takes it rounded to
// the field's decimals, a text cell gets it appended after a space (cut to
// the field's width); either way through the column's checks, as if typed.
// A result too large for the cell is refused with its message.
void ListRun::take_result(Decimal result) {
  const ColumnDef& col = column();
  auto def = field_def(area_, col.field);
  if (!def || (def->type != 'N' && def->type != 'C')) return;
  EditContext pre{ed_, area_, list_, &col, std::string()};
  if (const Check* when = ed_.registry.check(col.when); when && !(*when)(pre)) return;
  GetValue value;
  if (def->type == 'N') {
    // The field's own size, and the column's picture when it shows a number.
    std::string field_pic(static_cast<std::size_t>(std::max(1, def->len - (def->dec ? def->dec + 1 : 0))), '9');
    if (def->dec) field_pic += "." + std::string(static_cast<std::size_t>(def->dec), '9');
    for (const std::string& pic : {col.picture, field_pic}) {
      Picture p = parse_picture(pic);
      if (p.tmpl.find_first_of("9#") == std::string::npos || p.scroll) continue;
      if (!PICTURE_FIT(result, pic)) {
        message(PICTURE_TOO_LARGE(pic));
        return;
      }
    }
    value = result.round(def->dec);
  } else {
    constexpr std::string_view kResult = "@EZ 9,999,999,999.99";
    auto number = PICTURE_FIT(result, kResult);
    if (!number) {
      message(PICTURE_TOO_LARGE(kResult));
      return;
    }
    std::string text = appending_ || area_.eof() ? std::string() : RTRIM(area_.get_text(col.field));
    if (!text.empty()) text += ' ';
    text += ALLTRIM(*number);
    text.resize(std::min(text.size(), static_cast<std::size_t>(def->len)));
    value = text;
  }
  accept(col, value, true);
}

bool ListRun::accept(const ColumnDef& col, GetValue value, bool check) {
  bool refresh_all = false;
  if (const Check* valid = check ? ed_.registry.check(col.valid) : nullptr) {
    EditContext ctx{ed_, area_, list_, &col, value};
    ctx.row = grid_.data_row(grid_.RowPos());
    if (!(*valid)(ctx)) {
      grid_.RefreshCurrent();
      return false;
    }
    value = ctx.value;
    refresh_all = ctx.refresh_all;
  }
  if (!store(col.field, value)) return false;
  if (refresh_all) grid_.RefreshAll();
  refresh_after_store();
  return true;
}

void ListRun::EXITKEY(int k) {
  using namespace key;
  if (k == kEnter || (k >= 32 && k <= 255)) {
    if (grid_.ColPos() == list_.ult_pos) {
      grid_.SetColPos(list_.frozen + 1);
      move_down();
    } else {
      grid_.Right();
    }
  } else if (k == kPgDn || k == kDown) {
    if (k == kDown || !appending_) move_down();
  } else if (k == kPgUp || k == kUp) {
    if (k == kUp || !appending_) move_up();
  }
}

// ---- the editor's side of its running lists ----------------------------------------

ListRun* ItemEditor::below() const { return run_ ? run_->parent() : nullptr; }

void ItemEditor::CL5BROWSE(const ListDescriptor& list, screen::Rect grid) {
  storage::WorkArea* wa = area(list.area);
  if (!wa || !wa->used()) return;
  // The list's own keys are the list's while it runs (Alt-U the monthly
  // window of a column, Alt-R renumbering ...), not the screen's.
  std::vector<int> keys = taken_keys(list.caps.calculator, list.caps.declaration_keys);
  for (int k : ListRun::own_keys(list)) keys.push_back(k);
  RunScope scope(*this, keys);
  ListRun run(*this, list, *wa, grid);
  if (!SO_MOS) {
    run.show_only();
    return;
  }
  run.run();
}

bool ItemEditor::ADIC_REG() { return run_ && run_->add_record(); }

bool ItemEditor::F_TROCA(const GetValue& value) { return run_ && run_->store(value); }

bool ItemEditor::F_TROCA(const std::string& field, const GetValue& value) {
  return run_ && run_->store(field, value);
}

}  // namespace tx::items
