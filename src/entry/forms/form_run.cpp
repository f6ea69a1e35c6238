/*
 * Puts a FormDef on the screen and runs its entry. It draws the labels, shows, heading and hint,
 * turns the fields into a FieldEditor's fields bound to the record, and reads until a key ends the
 * entry. Each field check is looked up in the row check, then the form checks, then the
 * validators. An accepted result is applied, its after action run, and the form redrawn. entry_
 * holds the record as it was when an entry began, before_ a field's value before its first change,
 * and refused_ what to put back for refused values. GTELA picks the form for a screen and item.
 */
#include "entry/forms/form_run.hpp"

#include <algorithm>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_checks.hpp"
#include "entry/forms/form_model.hpp"
#include "entry/forms/form_screens.hpp"
#include "entry/forms/form_tools.hpp"
#include "entry/forms/navigation.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "storage/layout.hpp"

namespace tx::entry {

namespace {

// A key of our own, pushed to end the entry when a check asks for the form
// to be entered again.
constexpr int kRestartKey = 0x7EF1;

// These keys end a repeating form. Any other key that ends the editor makes the form be entered
// again.
bool is_end_key(int k) { return k == key::kEsc || k == key::kTab || k == key::kShiftTab || is_screen_key(k); }

}  // namespace

// Tables 9, 1, 12 and 15 are searched in that order for a character column of that name, ignoring
// case. The first match's length is returned, and 0 when none matches.
int record_text_width(const std::string& name) {
  for (int n : {9, 1, 12, 15}) {
    const auto* layout = storage::table_layout(n);
    if (!layout) continue;
    for (const auto& f : *layout)
      if (f.type == 'C' && UPPER(f.name) == UPPER(name)) return f.len;
  }
  return 0;
}

namespace {

// rural_abroad holds only when ATV_BRASIL is exactly "N" after trimming. dependants is the N_DEPEN
// count.
DeclFlags flags_of(const DeclarationRecord& rec) {
  DeclFlags f;
  f.rural = rec.yes("TEMRURAL");
  f.rural_abroad = ALLTRIM(rec.text("ATV_BRASIL")) == "N";
  f.simplified = rec.yes("USAPADRAO");
  f.final_estate = rec.yes("DECFINAL");
  f.departure = rec.yes("DECSAIDA");
  f.lives_abroad = rec.yes("EXTERIOR");
  f.dependants = rec.integer("N_DEPEN");
  return f;
}

}  // namespace

// F1 to F12, Alt-F1, Alt-F2 and Alt-T switch screens.
bool is_screen_key(int k) {
  for (int n = 1; n <= 12; ++n)
    if (k == key::F(n)) return true;
  return k == key::AltF(1) || k == key::AltF(2) || k == key::Alt('T');
}

// An empty message shows nothing. A box callback, when set, replaces the screen's AVISOSN.
void FormContext::show_box(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (box) box(lines);
  else screen.AVISOSN(lines);
}

// Without an ask callback, the answer is yes only when AVISOSN with 2 returns "S".
bool FormContext::ask_yes(const std::vector<std::string>& lines) {
  if (ask) return ask(lines);
  return screen.AVISOSN(lines, 2) == screen::AvisoResult(std::string("S"));
}

// ------------------------------------------------------------------ values

std::string shown_value(const DeclarationRecord& rec, const std::string& expr, const std::string& picture,
                        int width) {
  // Four kinds of expression: a leading quote gives the rest as literal text; a leading "!" gives
  // the other letter of an S/N field; a plain name gives the field in its own type; anything with
  // + or - gives a sum. Text is padded to the width when one is given. Dates ignore the picture.
  if (!expr.empty() && expr[0] == '"') return expr.substr(1);
  if (!expr.empty() && expr[0] == '!') {
    std::string v = ALLTRIM(rec.text(expr.substr(1)));
    return v == "S" ? "N" : v == "N" ? "S" : " ";
  }
  if (expr.find_first_of("+-") == std::string::npos) {
    GetValue v = rec.value(expr);
    if (const auto* t = std::get_if<std::string>(&v)) {
      std::string s = picture.empty() ? *t : TRANSFORM(*t, picture);
      return width > 0 ? PADR(s, width) : s;
    }
    if (const auto* d = std::get_if<Date>(&v)) return DTOC(*d);
    if (const auto* n = std::get_if<Decimal>(&v)) return TRANSFORM(*n, picture.empty() ? "@Ez 999,999,999.99" : picture);
    return {};
  }
  return TRANSFORM(sum_of(rec, expr), picture.empty() ? "@Ez 999,999,999.99" : picture);
}

// Names are split at each + or -, and each is added or subtracted according to the sign before it;
// empty names are skipped. Example: "A+B-C" with 10, 5 and 3 gives 10, then 15, then 12. A leading
// "-A" gives minus A.
Decimal sum_of(const DeclarationRecord& rec, const std::string& expr) {
  Decimal total;
  char sign = '+';
  std::size_t i = 0;
  while (i <= expr.size()) {
    std::size_t j = expr.find_first_of("+-", i);
    if (j == std::string::npos) j = expr.size();
    std::string name = ALLTRIM(expr.substr(i, j - i));
    if (!name.empty()) total = sign == '+' ? total + rec.number(name) : total - rec.number(name);
    if (j < expr.size()) sign = expr[j];
    i = j + 1;
  }
  return total;
}

// -------------------------------------------------------------------- run

FormRun::FormRun(FormContext& ctx, DeclarationRecord& rec, const FormDef& def, int screen)
    : ctx_(ctx), rec_(rec), def_(def), screen_(screen), entry_(rec) {}

// An empty variant always holds. A row condition answers first, and it may return none to pass the
// name on. After that the form_conditions table decides, and an unknown name is false.
bool FormRun::in_variant(const std::string& variant) const {
  if (variant.empty()) return true;
  if (ctx_.row_condition)
    if (auto row = ctx_.row_condition(variant, rec_)) return *row;
  const auto& conds = form_conditions();
  auto it = conds.find(variant);
  return it != conds.end() && it->second(rec_, ctx_);
}

void FormRun::draw() {
  const int text = ctx_.screen.colours.COR_TEL1;
  const int frame = ctx_.screen.colours.COR_TEL2;
  const DeclFlags flags = flags_of(rec_);
  const ScreenPage* page = find_page(screen_, def_.item);
  if (page) {
    // The window is chosen from the declaration's flags, such as the simplified or complete model.
    const Window w = window_of(*page, flags);
    if (page->alt_window) {
      // A screen of two layouts (simplified and complete): whatever the other
      // one drew goes first.
      const Window& a = page->window;
      const Window& b = *page->alt_window;
      const int top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
      const int left = std::min(a.left, b.left), right = std::max(a.right, b.right);
      const auto page_colour = screen::ACHACOR(ctx_.screen.colours.COR_SAY);
      // The rectangle covering both layouts' windows is blanked row by row in the page colour.
      for (int r = top; r <= bottom; ++r) put_text(ctx_, r, left, SPACE(right - left + 1), page_colour);
    }
    // A window of the whole screen has no frame.
    draw_window(ctx_, w.top, w.left, w.bottom, w.right, w.bottom - w.top < 24);
    // The first heading on the top line (unless a label of the form already
    // shows it there); the others are the form's labels.
    std::vector<std::string> hs = headings(*page, def_.item, flags, Zoom::kAssets);
    const auto on_top_line = [&](const std::string& h) {
      for (const FormLabel& l : def_.labels)
        if (l.row == w.top && in_variant(l.variant) && ALLTRIM(l.text) == ALLTRIM(h)) return true;
      return false;
    };
    // The heading is centred in the window. A window from column 1 to 77 with a 33-character
    // heading puts it at column 1 + 22 = 23, and a heading wider than the window starts at the
    // left edge.
    if (!hs.empty() && !on_top_line(from_utf8(hs.front()))) {
      bool ok = true;
      std::string h = from_utf8(hs.front(), &ok);
      const int width = w.right - w.left + 1;
      const int col = w.left + std::max(0, (width - static_cast<int>(h.size())) / 2);
      put_text(ctx_, w.top, col, h, frame);
    }
  }
  for (const FormLabel& l : def_.labels)
    if (in_variant(l.variant)) put_text(ctx_, l.row, l.col, l.text, text);
  // The screen's hint on the status line.
  Hint hint = page ? page->hint : Hint{};
  // A form's own screen hint takes precedence over its page's hint.
  if (def_.screen_hint > 0) hint = {HintSet::kScreen, def_.screen_hint};
  if (hint.set != HintSet::kNone) {
    HintFlags hf;
    hf.simplified = flags.simplified;
    hf.cal_auto = rec_.integer("CAL_AUTO");
    hf.so_rec = rec_.logical("SO_REC");
    const HintLine line = hint_text(hint.set, hint.number, hf);
    bool ok = true;
    std::string h = from_utf8(line.text, &ok);
    // A centred hint is padded on the left by half of what is left of 80 columns. Clearing hint_
    // lets the next field with a hint write its own.
    if (line.centred && h.size() < 80) h = SPACE(static_cast<long>((80 - h.size()) / 2)) + h;
    ctx_.screen.MENS(0, PADR(h, 80));  // the status bar, not the picture
    hint_.clear();
  }
  draw_shows();
}

// A slot show is skipped until some check result has put text into that slot. The others are
// computed from the record on every draw.
void FormRun::draw_shows() {
  const int text = ctx_.screen.colours.COR_TEL1;
  const int attention = screen::ACHACOR("R/W");
  for (const FormShow& s : def_.shows) {
    if (!in_variant(s.variant)) continue;
    std::string v;
    if (!s.slot.empty()) {
      auto it = slots_.find(s.slot);
      if (it == slots_.end()) continue;
      v = it->second;
    } else {
      v = shown_value(rec_, s.value, s.picture, s.width);
    }
    put_text(ctx_, s.row, s.col, v, s.attention ? attention : text);
  }
}

std::vector<screen::GetField> FormRun::build_fields() {
  std::vector<screen::GetField> out;
  for (const FormField& f : def_.fields) {
    if (!in_variant(f.variant)) continue;
    screen::GetField g;
    g.row = f.row;
    g.col = f.col;
    g.name = f.name;
    g.picture = f.picture;
    g.width = f.width > 0 ? f.width : record_text_width(f.name);
    // Colour 15 for input fields is replaced by 0x70.
    g.color = static_cast<unsigned char>(ctx_.screen.colours.COR_PEGA == 15 ? 0x70 : ctx_.screen.colours.COR_PEGA);
    screen::GetBinding b = rec_.binding(f.name);
    const std::string name = f.name;
    const bool masked = f.masked;
    const int width = g.width;
    auto get = [b, masked, width] {
      GetValue v = b.get();
      if (!masked) return v;
      // The password shows as asterisks; typing replaces it.
      std::string t = TRIM(std::get<std::string>(v));
      return GetValue{PADR(REPLICATE("*", static_cast<long>(t.size())), width)};
    };
    g.value.get = get;
    // While frozen_ is set, writes are dropped. An unchanged row of asterisks keeps the stored
    // password. The first write to a field saves its old value in before_, which stays until the
    // field is accepted or refused.
    g.value.set = [this, b, name, masked, get](const GetValue& v) {
      if (frozen_) return;
      if (masked && v == get()) return;
      GetValue old = b.get();
      if (!before_.count(name)) before_[name] = old;
      b.set(v);
    };
    // Fields with neither a condition nor a hint get no when function. A hint is written to the
    // status line only when it differs from the one already shown.
    if (!f.when.empty() || !f.hint.empty()) {
      const FormField* ff = &f;
      g.when = [this, ff] {
        bool ok = true;
        if (!ff->when.empty()) ok = in_variant(ff->when);
        if (ok && !ff->hint.empty() && hint_ != ff->hint) {
          hint_ = ff->hint;
          ctx_.screen.MENS(0, PADR(hint_, 80));
        }
        return ok;
      };
    }
    const FormField* ff = &f;
    g.valid = [this, ff] { return check_field(*ff); };
    out.push_back(std::move(g));
  }
  return out;
}

// A row check that answers wins, then a form check, then a validator. When the name is in none of
// them the result is false and out is left untouched. Form checks also receive the field's value
// from before the edit.
bool FormRun::run_check(const std::string& name, const FormField& f, CheckResult& out) {
  if (ctx_.row_check)
    if (auto r = ctx_.row_check(name, f.name, rec_)) {
      out = std::move(*r);
      return true;
    }
  const auto& fc = form_checks();
  if (auto it = fc.find(name); it != fc.end()) {
    FormInput in{ctx_, rec_, entry_, &f, std::nullopt};
    if (auto b = before_.find(f.name); b != before_.end()) in.before = b->second;
    out = it->second(in);
    return true;
  }
  const Validator* v = validators().find(name);
  if (!v) return false;
  CheckInput in;
  in.field = UPPER(f.name);
  in.value = rec_.value(f.name);
  // Validators can read the record as it is now and, through on_entry, as it was when this entry
  // began.
  in.get = [this](std::string_view n) { return rec_.value(n); };
  in.on_entry = [this](std::string_view n) { return entry_.value(n); };
  in.arg = f.arg;
  in.refs = ctx_.refs;
  in.cpf = ctx_.cpf;
  in.today = ctx_.today;
  out = (*v)(in);
  return true;
}

// Assignments go to the record first, then texts go to their slots.
void FormRun::apply(const CheckResult& r) {
  for (const Assign& a : r.sets) rec_.set(a.field, a.value);
  for (const auto& [slot, text] : r.shown) slots_[slot] = text;
}

bool FormRun::check_field(const FormField& f) {
  CheckResult r;
  // A check name found nowhere leaves an empty result, the same result the checks here return to
  // accept a value.
  if (!f.valid.empty() && !run_check(f.valid, f, r)) r = CheckResult{};
  ctx_.show_box(r.message);
  if (!r.choose.empty() && ctx_.choose) {
    // A reference list offered: the row picked replaces the value; a
    // refused value is checked again with it.
    const std::string typed = rec_.text(f.name);
    if (auto pick = ctx_.choose(r.choose, typed, r.choose_scope)) {
      rec_.set(f.name, std::string(*pick));
      if (!r.ok) {
        r = CheckResult{};
        if (!f.valid.empty()) run_check(f.valid, f, r);
        ctx_.show_box(r.message);
      }
    }
  }
  // refused_ keeps the value from before the first refused edit, together with the latest typed
  // value. Example: a field holding 10 is typed as 20 and refused, giving (10, 20). Typing 30,
  // also refused, gives (10, 30). Erasing before_ makes the next edit save its old value anew.
  if (!r.ok) {
    const GetValue typed = rec_.value(f.name);
    auto b = before_.find(f.name);
    auto [it, first] = refused_.try_emplace(f.name, b != before_.end() ? b->second : typed, typed);
    if (!first) it->second.second = typed;
    before_.erase(f.name);
    return false;
  }
  // On acceptance the field's refusal is forgotten. The results are applied before the after
  // action runs, so that action sees them. A restart pushes kRestartKey at most once per entry.
  refused_.erase(f.name);
  apply(r);
  act(f.after, &f);
  before_.erase(f.name);
  if (r.restart && !restart_) {
    restart_ = true;
    ctx_.screen.console().push_key(kRestartKey);
  }
  draw();
  if (editor_) editor_->redraw();
  return true;
}

// The catalogue list opens only when an item editor exists and a list number is given. The after
// action still runs, and its result decides whether the form restarts.
bool FormRun::run_list(const FormList& l) {
  if (ctx_.items && l.list > 0) {
    items::CatalogueContext cc;
    cc.rural = rec_.yes("TEMRURAL");
    ctx_.items->EDITA(items::catalogue_list(l.list, cc));
  }
  const bool done = act(l.after);
  draw();
  return done;
}

// An empty or unknown action counts as success, so a form without a leave check always lets the
// entry end.
bool FormRun::act(const std::string& name, const FormField* field) {
  if (name.empty()) return true;
  auto it = form_actions().find(name);
  if (it == form_actions().end()) return true;
  FormInput in{ctx_, rec_, entry_, field, std::nullopt};
  if (field)
    if (auto b = before_.find(field->name); b != before_.end()) in.before = b->second;
  return it->second(in);
}

// Each pass resets the entry state, runs the enter action and the enter-time checks, then draws
// and reads. It loops on restarts, on failed leave checks and on repeating forms. It returns the
// key that ended the entry.
int FormRun::run() {
  for (;;) {
    restart_ = false;
    frozen_ = false;
    ended_by_key_ = false;
    end_key_ = 0;
    before_.clear();
    refused_.clear();
    act(def_.on_enter);
    // For each pair, only the first field of that name whose variant holds is checked. Only the
    // texts shown in slots are kept: the check's assignments and message are ignored.
    for (const auto& [name, check] : def_.shown_on_enter)
      for (const FormField& f : def_.fields) {
        if (f.name != name || !in_variant(f.variant)) continue;
        CheckResult r;
        if (run_check(check, f, r))
          for (const auto& [slot, text] : r.shown) slots_[slot] = text;
        break;
      }
    draw();
    if (before_entry) before_entry();
    screen::ReadOptions opt;
    opt.valid_mode = 2;
    screen::FieldEditor ed(ctx_.screen.console(), build_fields(), opt);
    editor_ = &ed;
    // Esc drops the text being typed. The other end keys first store the edited buffer into the
    // active field, and they do so before frozen_ is set, so that write still reaches the record.
    auto end_with = [this](int k, bool keep_typed) {
      return [this, k, keep_typed](screen::FieldEditor& e) {
        if (keep_typed && e.active() >= 0 && e.buffer().edited())
          if (auto v = e.buffer().value()) e.set_active_value(*v);
        end_key_ = k;
        ended_by_key_ = true;
        frozen_ = true;
        return screen::KeyAction::Abandon;
      };
    };
    ed.bind_key(key::kEsc, end_with(key::kEsc, false));
    ed.bind_key(key::kTab, end_with(key::kTab, true));
    ed.bind_key(key::kShiftTab, end_with(key::kShiftTab, true));
    for (int n = 1; n <= 12; ++n) ed.bind_key(key::F(n), end_with(key::F(n), true));
    for (int k : {key::AltF(1), key::AltF(2), key::Alt('T')}) ed.bind_key(k, end_with(k, true));
    for (const FormList& l : def_.lists) {
      const FormList* lp = &l;
      // A list key tied to a field does nothing in other fields. After the list, the active field
      // is reloaded from the record, because the list or its action may have changed it.
      ed.bind_key(l.key, [this, lp](screen::FieldEditor& e) {
        if (!lp->field.empty() && (e.active() < 0 || UPPER(e.field(static_cast<std::size_t>(e.active())).name) !=
                                                         UPPER(lp->field)))
          return screen::KeyAction::Stay;
        if (run_list(*lp) && lp->restarts) {
          frozen_ = true;
          restart_ = true;
          return screen::KeyAction::Abandon;
        }
        if (e.active() >= 0) e.set_active_value(rec_.value(e.field(static_cast<std::size_t>(e.active())).name));
        return screen::KeyAction::Stay;
      });
    }
    ed.bind_key(key::Alt('S'), [this](screen::FieldEditor& e) {
      calculator_into_field(ctx_, e);
      return screen::KeyAction::Stay;
    });
    if (def_.monthly_tool)
      ed.bind_key(key::Alt('U'), [this](screen::FieldEditor& e) {
        monthly_tool(ctx_, e, screen_, rec_);
        return screen::KeyAction::Stay;
      });
    for (const auto& [k, action] : ctx_.declaration_keys)
      ed.bind_key(k, [action](screen::FieldEditor&) {
        if (action) action();
        return screen::KeyAction::Stay;
      });
    // The restart key only ends the read; run decides afterwards that the form is entered again.
    ed.bind_key(kRestartKey, [this](screen::FieldEditor&) {
      frozen_ = true;
      return screen::KeyAction::Abandon;
    });
    ed.read();
    editor_ = nullptr;
    // A refused value the entry ended with goes back to what the field had.
    bool restored = false;
    // A value is put back only if the record still holds the last refused value.
    for (const auto& [name, values] : refused_)
      if (rec_.value(name) == values.second) {
        rec_.set(name, values.first);
        restored = true;
      }
    refused_.clear();
    if (restored && !ed.quit()) draw();
    // A restart key still queued is removed, so it cannot end the next editor.
    if (restart_ && ctx_.screen.console().peek_key(false) == kRestartKey) ctx_.screen.console().peek_key(true);
    // When the editor reports quit, Esc is returned at once, without the Esc action or the leave
    // check.
    if (ed.quit()) return key::kEsc;
    const int k = ended_by_key_ ? end_key_ : ed.last_key();
    // A restart asked for by a check or a list starts the next entry from the record as it is now.
    if (restart_ && !ended_by_key_) {
      entry_ = rec_;
      continue;
    }
    if (k == key::kEsc) act(def_.on_esc);
    // A failed leave check enters the form again, even after Esc.
    if (!act(def_.leave_check)) continue;
    if (def_.repeat && !is_end_key(k)) {
      entry_ = rec_;
      continue;
    }
    return k;
  }
}

// ------------------------------------------------------------------ GTELA

int GTELA(FormContext& ctx, DeclarationRecord& rec, int screen, int item) {
  // Each screen is mapped to its form's item. On screen 3, every item other than 32 becomes 31.
  // Screen 4 accepts only 44. Screen 5 accepts only 56 to 58. Screen 7 clears the simulators and
  // PREJRURAL before the calculation form, so the rural-loss box can show again. Screen 10 checks
  // the declaration only when CCONFERE is "A". Unknown screens and missing forms return 0.
  switch (screen) {
    case 1: return RENDPJ(ctx, rec, item);
    case 3: item = item == 32 ? 32 : 31; break;
    case 4:
      if (item != 44) return 0;
      return run_direct_donation(ctx, rec);
    case 5:
      if (item != 56 && item != 57 && item != 58) return 0;
      break;
    case 6: item = 61; break;
    case 7:
      item = 71;
      clear_simulators(rec);
      rec.set_text("PREJRURAL", "N");
      break;
    case 10:
      item = 72;
      if (ALLTRIM(ctx.CCONFERE) == "A" && ctx.check_declaration) ctx.check_declaration(3);
      break;
    case 11:
      if (ctx.check_declaration) ctx.check_declaration(3);
      return run_notes(ctx, rec);
    default: return 0;
  }
  const FormDef* def = find_form(item);
  if (!def) return 0;
  FormRun run(ctx, rec, *def, screen);
  return run.run();
}

}  // namespace tx::entry
