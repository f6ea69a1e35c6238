// The form engine: runs one form screen of the declaration (GTELA) over the
// declaration record, from the form's data (form_catalogue.hpp).
//
// Entry: the window of the screen is drawn (frame and headings of the
// screen catalogue, the form's labels and shown values), then the fields
// are entered with the field editor, each bound to its record value. A
// field is entered when its condition holds; leaving it forward runs its
// check: a refusal shows its box and keeps the cursor there; a check that
// offers a reference list opens it through FormContext::choose and is run
// again with the row picked; an accepted check stores the fields it changes,
// shows its texts, runs the field's `after` action and the values on the
// screen are drawn again.
//
// Tools: Alt-S puts the calculator's result into the field; Alt-U, on the
// forms that offer it, the monthly values and dollar tool (form_tools.hpp);
// the declaration's keys (FormContext::declaration_keys) run and the entry
// goes on.
//
// Ending: Esc, Tab, Shift+Tab and the screen keys (F1-F12, Alt+F1, Alt+F2,
// Alt+T) end the entry at once without running the check of the field being
// left; Tab, Shift+Tab and the screen keys keep what was typed in it, Esc
// drops it (fields already left keep their values). PgDn, PgUp, Ctrl+End
// and Enter past the last field end it as the field editor does. A form
// that repeats is entered again from the top unless it ended with Esc, Tab,
// Shift+Tab or a screen key; a check that asks for it (an estate flag that
// changed) enters the form again with its window redrawn; the form's leave
// check may send the operator back (a missing estate or departure date).
//
// The side effects that reach beyond the record go through FormContext: the
// recomputation of the totals (the tax engine), the reference lists, the
// rural tables of the other place of activity (MUDA_ATV), the spouse's
// register row (BUSCA_CONJU), the item lists, the declaration check.
//
// Interface
//   FormContext           what a form needs from the open declaration
//   GTELA(ctx, rec, screen, item)  runs the form screen; returns the key
//                         that ended it (for navigate); 0 when the item has
//                         no form. Screen 1 runs RENDPJ; screen 11 the form
//                         and then the notes list.
//   FormRun               one form's entry (the tests and the special
//                         screens drive it directly)
//   is_screen_key(key)    F1-F12, Alt+F1, Alt+F2, Alt+T
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "entry/checks/validators.hpp"
#include "screen/field_editor.hpp"
#include "screen/screen.hpp"

namespace tx::items {
class ItemEditor;
}
namespace tx::storage {
class Tables;
}

namespace tx::entry {

class SpouseRegister;

struct FormContext {
  explicit FormContext(screen::Screen& s) : screen(s) {}
  screen::Screen& screen;

  const References* refs = nullptr;  // reference tables; none: every lookup fails
  CpfCheck cpf;                      // CPF check digits (none: any CPF passes)
  CpfCheck cnpj;                     // CNPJ check digits (none: any CNPJ passes)
  Date today;

  // The totals after a change: the tax engine over the record (and the
  // working copies). None: the record's values are shown as they are.
  std::function<void(DeclarationRecord&)> recompute;
  // A reference list opened for choosing (table name, the field's value,
  // the key its rows are restricted to - CheckResult::choose_scope); the
  // row picked, or none.
  std::function<std::optional<std::string>(const std::string& table, const std::string& value,
                                           const std::string& scope)>
      choose;
  // The rural tables follow ATV_BRASIL from `from` to `to` (the old place's
  // rows written back when `from` is not blank, the new place's loaded);
  // false when that failed (the change is then refused).
  std::function<bool(const std::string& from, const std::string& to)> switch_rural;
  // The spouse's register rows (BUSCA_CONJU); none: the fetch finds nobody.
  SpouseRegister* spouses = nullptr;
  std::string folder;    // this declaration's data folder (LOCARQ)
  std::string terminal;  // this terminal (NUSU)

  // The item lists (screen 1's lists, the notes) and the working copies
  // (the direct donation's payment row goes to area 26).
  items::ItemEditor* items = nullptr;
  storage::Tables* tables = nullptr;
  // The status table (STATUS): the description of a status code, none when
  // the code is not there.
  std::function<std::optional<std::string>(int code)> status_name;
  // The donation funds of a state (ECACIDAD), positioned on the city typed:
  // the city and the fund's CNPJ picked, none when nothing was picked.
  struct Fund {
    std::string city, cnpj;
  };
  std::function<std::optional<Fund>(const std::string& state, const std::string& city)> choose_fund;
  // The declaration check: mode 2 (the balance's "S") or 3 (silently: the
  // notes screen opening, the balance with CCONFERE "A").
  std::function<void(int mode)> check_declaration;
  std::string CCONFERE;                // "A": the check runs whenever the balance opens
  Decimal VAL_SEG{4}, VAL_BYTE{3}, VAL_MIN{120};  // the fee settings
  std::function<long()> seconds_spent;  // VETEMPO
  // The open declaration's own keys, working in every field of its forms
  // (Alt-W the save, Alt-H the usage clock); none outside a declaration.
  std::vector<std::pair<int, std::function<void()>>> declaration_keys;
  std::function<long()> data_size;      // VETAMHO

  // A form over a row of an item list (the full form of an income line):
  // the list's column checks and conditions by name, tried before the form
  // checks and the shared ones; none: the name is not one of them.
  std::function<std::optional<CheckResult>(const std::string& name, const std::string& field,
                                           DeclarationRecord& rec)>
      row_check;
  std::function<std::optional<bool>(const std::string& name, const DeclarationRecord& rec)> row_condition;
  // The operator's boxes: an OK box and a yes/no question ("S" true).
  // Empty: the screen's own boxes.
  std::function<void(const std::vector<std::string>&)> box;
  std::function<bool(const std::vector<std::string>&)> ask;

  void show_box(const std::vector<std::string>& lines);
  bool ask_yes(const std::vector<std::string>& lines);
};

bool is_screen_key(int key);

// The width of a text value of the declaration record's tables (0 for a
// name that is not a text field).
int record_text_width(const std::string& name);

// Names the forms keep for their own answers, not stored with the
// declaration (the model switches, the simulators, the check answer, the
// donation being typed).
inline const std::vector<std::string> kFormAnswers = {"NUSACOMP",  "TROCA",     "CCALCINV", "NSDEDUCAO",
                                                      "NSIMPOSTO", "CONFERE",   "TIPODOA",  "UFDOA",
                                                      "CIDDOA",    "VALDOA"};

// One form's entry over the record.
class FormRun {
 public:
  FormRun(FormContext& ctx, DeclarationRecord& rec, const FormDef& def, int screen);

  // Runs the entry until it is left; returns the key that ended it.
  int run();
  // Drawn after the form, before each pass reads its fields (a list shown
  // under the form).
  std::function<void()> before_entry;

  // The record as it was when the form was entered.
  const DeclarationRecord& on_entry() const { return entry_; }

  // Draws the window, labels and shown values (again).
  void draw();

 private:
  std::vector<screen::GetField> build_fields();
  bool check_field(const FormField& f);
  bool run_check(const std::string& name, const FormField& f, CheckResult& out);
  void apply(const CheckResult& r);
  void draw_shows();
 public:
  // A check's display texts as the form shows them (tests read them).
  const std::map<std::string, std::string>& slots() const { return slots_; }

 private:
  // Runs a named action (nothing for "" or an unknown name: true).
  bool act(const std::string& name, const FormField* field = nullptr);
  bool run_list(const FormList& l);
  bool in_variant(const std::string& variant) const;

  FormContext& ctx_;
  DeclarationRecord& rec_;
  const FormDef& def_;
  int screen_;
  DeclarationRecord entry_;
  std::map<std::string, std::string> slots_;  // texts the checks answered with
  std::map<std::string, GetValue> before_;     // a field's value before this edit
  // A field whose value its check refused: the value it had before, and the
  // refused one. When the entry ends with the refused value still there, the
  // field gets its value back (nothing refused is kept).
  std::map<std::string, std::pair<GetValue, GetValue>> refused_;
  screen::FieldEditor* editor_ = nullptr;      // while the entry runs
  bool frozen_ = false;    // Esc: the editor's restoring is not stored
  bool restart_ = false;   // a check asked for the form to be entered again
  int end_key_ = 0;
  bool ended_by_key_ = false;
  std::string hint_;
};

int GTELA(FormContext& ctx, DeclarationRecord& rec, int screen, int item);

}  // namespace tx::entry
