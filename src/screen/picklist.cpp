// The pick-list routine: opening a list for a field, its grid and keys, and
// writing the choice back.
#include "screen/picklist.hpp"

#include <map>
#include <memory>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "screen/browse_db.hpp"
#include "storage/expr.hpp"

namespace tx::screen {

namespace {

// Type letters other than N, D and L are taken as text.
GetValue to_get_value(const storage::Value& v) {
  switch (v.type) {
    case 'N': return v.num;
    case 'D': return v.date;
    case 'L': return v.logical;
    default: return v.text;
  }
}

// Used both to read the field's typed value and to turn a picked value into text: a decimal as a
// whole number, a logical as "T" or "F".
std::string value_text(const GetValue& v) {
  if (auto s = std::get_if<std::string>(&v)) return ALLTRIM(*s);
  if (auto n = std::get_if<Decimal>(&v)) return ALLTRIM(STR(*n, 20, 0));
  if (auto d = std::get_if<Date>(&v)) return DTOC(*d);
  return std::get<bool>(v) ? "T" : "F";
}

// The status names of table 66 by code.
std::map<long long, std::string> status_names(storage::Tables& tables) {
  // Opens table 66 only when it is not already open, and closes it again only in that case.
  std::map<long long, std::string> names;
  storage::WorkArea& st = tables.area(66);
  const bool opened = !st.used();
  // The start-up already told about a missing reference table.
  if (opened && !platform::resolve(tables.table_path(66) + ".DBF")) return names;
  if (opened && !tables.ABERTURA(66)) return names;
  for (st.go_top(); !st.eof(); st.skip())
    names[Decimal::val(st.trimmed("COD")).to_long()] = st.trimmed("DESCRICAO");
  if (opened) st.close();
  return names;
}

std::optional<storage::Expr> compile(std::string_view text, storage::WorkArea& area) {
  std::string error;
  // The error text is dropped; an empty result makes callers show blanks or skip the entry.
  return storage::Expr::try_compile(text, area.table(), &error);
}

constexpr std::string_view kStatusName = "STATUSNAME";

// The sum of a column over the rows shown, in the column's picture.
std::string column_total(storage::WorkArea& area, const PickColumn& pc) {
  auto e = compile(pc.expr, area);
  if (!e) return {};
  // The sum walks every row the filter and scope let through, then goes back to the kept record;
  // recno 0 means there was none and nothing is restored.
  const std::uint32_t keep = area.recno();
  Decimal sum;
  for (area.go_top(); !area.eof(); area.skip()) sum += e->eval(area.table()).num;
  if (keep) area.go(keep);
  // A sum too large for the column's picture is shown whole, never as asterisks.
  return PICTURE_FIT(sum, pc.picture).value_or(ALLTRIM(TRANSFORM(sum, "@E 999,999,999,999,999.99")));
}

}  // namespace

// ---- footings ------------------------------------------------------------------

std::string taxpayer_footing(storage::WorkArea& area, PickFooting kind) {
  if (kind == PickFooting::None) return {};
  // Counts every visible row once and returns to the record shown, as column_total does.
  const std::uint32_t keep = area.recno();
  long n = 0, simple = 0, rural = 0;
  for (area.go_top(); !area.eof(); area.skip()) {
    ++n;
    if (area.trimmed("USAPADRAO") == "S") ++simple;
    if (area.trimmed("TEMRURAL") == "S") ++rural;
  }
  if (keep) area.go(keep);
  const long complete = n - simple;
  // Rounded half up: n = 3 gives 33 for part 1 and 67 for part 2; no rows gives 0.
  auto percent = [n](long part) { return n ? (part * 100 + n / 2) / n : 0; };
  switch (kind) {
    case PickFooting::Declarations: return std::to_string(n) + " Declarações"_cp;
    case PickFooting::SimplePercent: return std::to_string(percent(simple)) + "% Simples";
    case PickFooting::CompletePercent: return std::to_string(percent(complete)) + "% Compl";
    case PickFooting::Rural: return std::to_string(rural);
    case PickFooting::Simple: return std::to_string(simple);
    case PickFooting::SimpleComplete: return "simp. " + std::to_string(complete) + " comp.";
    case PickFooting::None: break;
  }
  return {};
}

// ---- opening a list ----------------------------------------------------------------

std::string PickList::field_name() const {
  // A pending QUALHLP (TEMHLP set) wins, then the editor's active field, then the screen's hook,
  // then the last QUALHLP.
  if (TEMHLP) return QUALHLP;
  if (editor && editor->active() >= 0) return editor->field(static_cast<std::size_t>(editor->active())).name;
  if (screen_.current_field) return screen_.current_field();
  return QUALHLP;
}

std::string PickList::field_value() const {
  if (editor && editor->active() >= 0)
    if (const auto& get = editor->field(static_cast<std::size_t>(editor->active())).value.get) return value_text(get());
  return hooks.value ? value_text(hooks.value()) : std::string();
}

PickResult PickList::GERAL(int mode) {
  // PROG blocks re-entry: any list requested while one runs returns an empty result.
  if (PROG) return {};
  QUALHLP = field_name();
  TEMHLP = false;
  // The list is found by field name, mode and the text already typed in the field.
  const PickDef* def = find_pick_list(QUALHLP, mode, field_value());
  if (!def) return {};
  PickResult r = run(*def);
  if (r.chosen) ENTER(r);
  return r;
}

PickResult PickList::show(const PickDef& def) {
  if (PROG) return {};
  TEMHLP = false;
  PickResult r = run(def);
  if (r.chosen) ENTER(r);
  return r;
}

PickResult PickList::GERAL2() {
  if (PROG) return {};
  TEMHLP = false;
  // Nothing is written back; COD is cleared first, so it stays empty when nothing is chosen.
  COD.clear();
  const PickDef* def = find_pick_list(QUALHLP, 0);
  if (!def) return {};
  PickResult r = run(*def);
  if (r.chosen && !r.values.empty()) COD = value_text(r.values.front().second);
  return r;
}

PickResult PickList::GERAL3() {
  if (PROG) return {};
  std::string f = UPPER(field_name());
  // Only M->DESTINO gets its own list; every other field opens the M->ORIGEM list.
  QUALHLP = f == "M->DESTINO" ? "M->DESTINO" : "M->ORIGEM";
  TEMHLP = false;
  PickResult r = run(*find_pick_list(QUALHLP, 0));
  if (r.chosen) ENTER(r);
  return r;
}

PickResult PickList::GERAL4() {
  if (PROG) return {};
  QUALHLP = "M->CPF";
  TEMHLP = false;
  // The CPF list opened in order 3; GERAL5 opens the same list in order 2.
  PickResult r = run(*find_pick_list(QUALHLP, 0), 3);
  if (r.chosen) ENTER(r);
  return r;
}

PickResult PickList::GERAL5() {
  if (PROG) return {};
  QUALHLP = "M->CPF";
  TEMHLP = false;
  PickResult r = run(*find_pick_list(QUALHLP, 0), 2);
  if (r.chosen) ENTER(r);
  return r;
}

// Saves the table's selection, order, filter and record, applies the list's own, runs the grid,
// then puts everything back.
PickResult PickList::run(const PickDef& def, int order_override) {
  if (PROG) return {};
  PROG = true;
  const int selected = tables_.selected();
  storage::WorkArea& area = tables_.area(def.table);
  const bool opened = !area.used();
  // When the table can't be opened, the selection and PROG are restored before returning empty.
  if (opened && !tables_.ABERTURA(def.table)) {
    tables_.SELECT(selected);
    PROG = false;
    return {};
  }
  const int order = area.order();
  const std::string kept_filter = area.filter_text();
  const std::uint32_t recno = area.recno();
  int wanted = order_override >= 0 ? order_override : def.order;
  // An order with no index behind it is ignored and the current order stays.
  if (wanted <= area.order_count()) area.set_order(wanted);
  std::string rows = def.filter;
  // The list's filter and this object's filter are joined: "A" and "B" give "(A) .AND. (B)".
  if (!filter.empty()) rows = rows.empty() ? filter : "(" + rows + ") .AND. (" + filter + ")";
  if (!rows.empty()) area.set_filter(rows);
  // A scope applies only under an active index; scoped is true only when set_scope succeeds.
  const bool scoped = !scope.empty() && area.order() > 0 && area.set_scope(scope);
  // Starts at the top whenever the rows may have changed, so the grid opens on a visible row.
  if (opened || !rows.empty() || scoped || area.eof()) area.go_top();
  if (!position.empty() && area.order() > 0) {
    // Soft seek within the scope; past the end lands on the last row.
    area.seek(area.scope() + UPPER(position), true);  // the row typed, or the nearest after it
    if (area.eof()) area.go_bottom();
  } else if (position.empty() && order_override < 0 && !def.taxpayer) {
    // A list opened from a field with text starts at the nearest entry, by
    // the order a typed digit or letter searches ("ANALISTA": the
    // occupations by name from "ANALISTA" on).
    const std::string typed = UPPER(ALLTRIM(field_value()));
    const bool digit = !typed.empty() && typed[0] >= '0' && typed[0] <= '9';
    const int near = typed.empty() ? -1 : digit ? def.digit_order : def.letter_order;
    // A typed value positions only when that order has an index.
    if (near > 0 && near <= area.order_count()) {
      area.set_order(near);
      area.seek(area.scope() + typed, true);
      if (area.eof()) area.go_bottom();
    }
  }
  tables_.SELECT(def.table);

  const Rect& r = def.rect;
  std::shared_ptr<Dialog> d;
  if (def.in_panel) {
    const int c = screen_.colours.COR_HELP;
    screen_.REDEFJAN(8, c, c, c, r.top, r.left, r.bottom, r.right, 2);
    screen_.ABREJAN(8);
  } else {
    // A framed box with its title, cleared inside; closing it gives back
    // the screen under it.
    d = screen_.LDLGBOX(r.top, r.left, r.bottom, r.right, def.title, colour_slot(screen_.colours.CORSELE, 0));
  }
  // The grid inside the frame.
  const int in = 1;
  // The grid sits one cell inside the frame.
  PickResult result = HBROWSE(def, r.top + in, r.left + in, r.bottom - in, r.right - in);
  if (d) d->close();
  if (def.in_panel) screen_.FECHAJAN(8);

  area.clear_scope();
  // The filter is cleared only when this run set one, then the earlier filter is put back.
  if (!rows.empty()) {
    area.clear_filter();
    if (!kept_filter.empty()) area.set_filter(kept_filter);
  }
  area.set_order(order);
  if (opened) area.close();
  else if (!result.chosen && recno) area.go(recno);
  tables_.SELECT(selected);
  PROG = false;
  return result;
}

// ---- the grid ------------------------------------------------------------------------

PickResult PickList::HBROWSE(const PickDef& def, int top, int left, int bottom, int right) {
  storage::WorkArea& area = tables_.area(def.table);
  if (!area.used()) return {};
  auto& c = screen_.colours;
  TBrowse grid = TBrowseDB(screen_.console(), top, left, bottom, right, area);
  // When COR_ESC_CL equals COR_CLI_HE, COR_2_CLI is used, so the highlighted row still differs.
  grid.ColorSpec = c.COR_CLI_HE + "," + (c.COR_ESC_CL == c.COR_CLI_HE ? c.COR_2_CLI : c.COR_ESC_CL);
  grid.HeadSep = "═"_cp;
  grid.ColSep = "│"_cp;

  std::map<long long, std::string> statuses;
  bool any_footing = false;
  std::vector<std::function<std::string()>> texts;
  for (const auto& pc : def.columns) {
    TBColumn col;
    col.Heading = std::string(pc.heading);
    col.Picture = std::string(pc.picture);
    col.Width = pc.width;
    if (pc.expr == kStatusName) {
      // Status names are loaded once per grid; each status column holds its own shared copy.
      if (statuses.empty()) statuses = status_names(tables_);
      auto names = std::make_shared<std::map<long long, std::string>>(statuses);
      storage::WorkArea* wa = &area;
      col.Block = [names, wa]() -> GetValue {
        auto it = names->find(wa->get_number("ESTATUS").to_long());
        return it == names->end() ? std::string() : it->second;
      };
    } else if (auto e = compile(pc.expr, area)) {
      auto expr = std::make_shared<storage::Expr>(std::move(*e));
      storage::WorkArea* wa = &area;
      col.Block = [expr, wa]() -> GetValue {
        if (wa->eof()) return std::string();
        return to_get_value(expr->eval(wa->table()));
      };
      // A numeric column that is a plain field takes the field's length and decimals; an
      // expression (index -1) keeps the defaults.
      if (expr->type() == 'N') {
        int idx = area.table().field_index(pc.expr);
        if (idx >= 0) {
          col.ValueWidth = area.table().field(idx).len;
          col.ValueDecimals = area.table().field(idx).dec;
        }
      }
    } else {
      col.Block = [] { return GetValue(std::string()); };
    }
    if (pc.footing != PickFooting::None || !pc.footing_text.empty()) any_footing = true;
    // The text closures copy the column, whose block reads the current record, so jump sees the
    // row being scanned.
    texts.push_back([col] { return col.text(); });
    grid.AddColumn(std::move(col));
  }
  // The footings, summed again after an operation changed the rows.
  auto footings = [&] {
    for (std::size_t i = 0; i < def.columns.size(); ++i) {
      const PickColumn& pc = def.columns[i];
      TBColumn& col = grid.GetColumn(static_cast<int>(i + 1));
      if (!pc.footing_text.empty()) col.Footing = pc.footing_text;
      else if (pc.footing == PickFooting::Total) col.Footing = column_total(area, pc);
      else if (pc.footing != PickFooting::None) col.Footing = taxpayer_footing(area, pc.footing);
    }
  };
  if (any_footing) {
    grid.FootSep = grid.HeadSep;
    footings();
  }
  const auto first_text = texts.empty() ? std::function<std::string()>([] { return std::string(); }) : texts.front();

  for (;;) {
    grid.ForceStable();
    int k = screen_.wait_key();
    switch (k) {
      case kQuitKey:
      case key::kEsc:
      // Esc, Ctrl+Enter and quit leave without a choice.
      case key::kCtrlEnter: return {};
      case key::kEnter:
        // Lists with operations pass Enter to the operation hook below instead of choosing.
        if (def.operations) break;
        if (area.eof() || def.look_only) return {};
        return choose(def, area);
      case key::kUp: grid.Up(); continue;
      case key::kDown: grid.Down(); continue;
      case key::kPgUp: grid.PageUp(); continue;
      case key::kPgDn: grid.PageDown(); continue;
      case key::kCtrlPgUp: grid.GoTop(); continue;
      case key::kCtrlPgDn: grid.GoBottom(); continue;
      case key::kLeft: grid.Left(); continue;
      case key::kRight: grid.Right(); continue;
      case key::kHome: grid.Home(); continue;
      case key::kEnd: grid.End(); continue;
      case key::kCtrlLeft: grid.PanLeft(); continue;
      case key::kCtrlRight: grid.PanRight(); continue;
      case key::kCtrlHome: grid.PanHome(); continue;
      case key::kCtrlEnd: grid.PanEnd(); continue;
      default: break;
    }
    if (def.operations && (k == key::kEnter || k == key::kIns || k == key::kDel)) {
      // Enter and Del need a current row; Ins does not.
      if (k != key::kIns && area.eof()) continue;
      if (hooks.operation) hooks.operation(k, area);
      // After the operation an end of file, such as deleting the last row, moves to the top.
      if (area.eof()) area.go_top();
      if (any_footing) footings();
      grid.Invalidate();
      grid.RefreshAll();
      continue;
    }
    // F1 gives order 2, F2 order 1, F3 order 3; an order with no index is ignored.
    const int order = k == key::F(1) ? 2 : k == key::F(2) ? 1 : k == key::F(3) ? 3 : 0;
    if (order) {
      if (order <= area.order_count()) {
        area.set_order(order);
        grid.RefreshAt(grid.RowPos());
      }
      continue;
    }
    // On taxpayer lists F6 shows details and F11 pendencies for the current row.
    if (def.taxpayer && (k == key::F(6) || k == key::F(11))) {
      if (!area.eof()) {
        if (k == key::F(6)) MOS_DETAL();
        else MOS_PEND();
      }
      grid.Invalidate();
      continue;
    }
    if (k >= 32 && k <= 255) jump(def, grid, area, static_cast<char>(k), first_text);
  }
}

void PickList::jump(const PickDef& def, TBrowse& grid, storage::WorkArea& area, char typed,
                    const std::function<std::string()>& first_text) {
  const bool digit = typed >= '0' && typed <= '9';
  const int order = digit ? def.digit_order : def.letter_order;
  // A negative order turns jumping off; 0 means scan without an index.
  if (order < 0) return;
  const std::string key = UPPER(std::string(1, typed));
  if (order > 0 && order <= area.order_count()) {
    area.set_order(order);
    area.seek(area.scope() + key, true);  // the first entry from the key on: itself, or the nearest
    if (area.eof()) area.go_bottom();
  } else {
    // No index for it: the first entry starting with the key, else the first
    // one after it, else the last.
    std::uint32_t after = 0, last = 0, hit = 0;
    // Key "M": "LUIS","MARIA" stops on MARIA; "LUIS","PEDRO" gives PEDRO (first after);
    // "ANA","LUIS" gives LUIS (the last).
    for (area.go_top(); !area.eof(); area.skip()) {
      std::string t = UPPER(ALLTRIM(first_text()));
      last = area.recno();
      if (t.rfind(key, 0) == 0) { hit = last; break; }
      if (!after && t > key) after = last;
    }
    std::uint32_t to = hit ? hit : after ? after : last;
    // to is 0 only for an empty table, and then nothing moves.
    if (to) area.go(to);
  }
  // The row found is redrawn as the grid's first row.
  grid.RefreshAt(1);
}

// Each put is evaluated on the current row; target "=" means the field that opened the list, and a
// put that doesn't compile is skipped.
PickResult PickList::choose(const PickDef& def, storage::WorkArea& area) {
  PickResult r;
  r.chosen = true;
  const std::string self = QUALHLP;
  for (const auto& p : def.puts) {
    auto e = compile(p.expr, area);
    if (!e) continue;
    std::string target = p.target == "=" ? self : std::string(p.target);
    r.values.emplace_back(target, to_get_value(e->eval(area.table())));
  }
  return r;
}

// ---- writing the choice back ------------------------------------------------------------

void PickList::ENTER(const PickResult& result) {
  if (!result.chosen) return;
  std::string active;
  if (editor && editor->active() >= 0) active = UPPER(editor->field(static_cast<std::size_t>(editor->active())).name);
  for (const auto& [target, value] : result.values) {
    // A value for the active field goes through the editor, trying the other kind when the field
    // refuses it; if every try fails it falls through to hooks.put.
    if (!active.empty() && UPPER(target) == active) {
      if (editor->set_active_value(value)) continue;
      // The field holds the value in the other kind (a code typed as text).
      if (std::holds_alternative<Decimal>(value) && editor->set_active_value(value_text(value))) continue;
      if (auto s = std::get_if<std::string>(&value); s && editor->set_active_value(Decimal::val(*s))) continue;
    }
    if (hooks.put) hooks.put(target, value);
  }
  // The screen is redrawn once, after all values are written.
  if (hooks.redisplay) hooks.redisplay();
}

}  // namespace tx::screen
