// The declaration's form screens as data: for each form, the labels drawn
// with it, the values shown beside them and the fields entered in order.
//
// A field names the declaration-record value it edits, where it stands
// (row and column of the 25 x 80 screen), its picture, the condition under
// which it may be entered (`when`, a condition name of form_conditions),
// the check run when the operator leaves it forward (`valid`, a name of the
// form checks or of the shared validators) with its argument, and the
// action run once it is accepted (`after`). A field may carry the hint the
// status line shows while the cursor is in it, and `masked` shows its text
// as asterisks (the access password).
//
// A layout variant (`variant`, a condition name too) picks the labels,
// shown values and fields that belong to one form of a screen: the
// judicial or the deed part of a final estate, the Brazil or abroad
// address, the simplified or the complete calculation. Things of two
// different variants may share a place; everything else may not.
//
// A shown value is one record value or a sum of them ("I13_03+I13_49",
// "I9_3-I9_2"); `attention` draws it in the attention colour. `slot` names
// a text a check answers with (CheckResult::shown) and where it goes.
//
// How the entry ends (`repeat`): a form that repeats is entered again from
// the top when its last field is passed; it is left only with Esc, Tab,
// Shift+Tab or a screen key. `leave_check` names the check run when the
// operator leaves (the estate and departure dates), which may send the
// operator back into the form. The status line shows the screen's hint
// (`screen_hint`, else the one of the screen catalogue) and, while the
// cursor is in a field that has one, the field's own.
//
// Interface
//   form_defs()            every form, by item (56, 57 ...; the capital-gain
//                          window of exempt line 04 is kGainWindow, the
//                          complete calculation's simulator kSimulatorWindow)
//   find_form(item)        the form of an item, nullptr when the item has none
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tx::entry {

inline constexpr int kGainWindow = 3104;  // the capital-gain window of exempt line 04
inline constexpr int kSimulatorWindow = 7104;  // the simulator window of the complete calculation

struct FormLabel {
  FormLabel(int r, int c, std::string t, std::string v = {})
      : row(r), col(c), text(std::move(t)), variant(std::move(v)) {}
  int row = 0, col = 0;
  std::string text;
  std::string variant;  // "" always
};

struct FormShow {
  FormShow(int r, int c, std::string v, std::string p = {}, std::string var = {}, int w = 0, std::string s = {},
           bool att = false)
      : row(r), col(c), value(std::move(v)), picture(std::move(p)), variant(std::move(var)), width(w),
        slot(std::move(s)), attention(att) {}
  int row = 0, col = 0;
  std::string value;    // a record name, or names joined by + and -
  std::string picture;  // "" : the text as it is
  std::string variant;
  int width = 0;        // texts: cut or padded to this width (0: as they are)
  std::string slot;     // a check's display slot shown here instead of a value
  bool attention = false;
};

struct FormField {
  std::string name;     // the record value
  int row = 0, col = 0;
  std::string picture;
  int width = 0;        // texts: the field's width (0: the record field's)
  std::string when;     // condition name, "" always
  std::string valid;    // check name, "" none
  std::string arg;      // the check's argument
  std::string after;    // action once accepted, "" none
  std::string variant;
  std::string hint;     // status line while the cursor is here
  bool masked = false;
};

// An item list a key opens from the form (only from `field` when given);
// `after` runs once the list is closed. Without a list code the key only
// runs `after` (the balance's detail lists fill their table first).
struct FormList {
  int key = 0;
  int list = 0;  // list code of the item catalogue, 0 none
  std::string field;
  std::string after;
  bool restarts = false;  // `after` answering true enters the form again (a new layout)
};

struct FormDef {
  int item = 0;
  std::vector<FormLabel> labels;
  std::vector<FormShow> shows;
  std::vector<FormField> fields;
  bool repeat = false;
  std::string leave_check;  // "" none
  std::string on_enter;     // action before the first pass ("" none)
  // Checks run on their fields as the form is entered, for the texts they
  // show beside the values (the age of a birth date, a country's name, a
  // status's description); nothing else of them is kept. {field, check}.
  std::vector<std::pair<std::string, std::string>> shown_on_enter;
  std::string on_esc;       // action when the entry ends with Esc
  int screen_hint = 0;      // the status-line hint (screen hint set); 0: the screen catalogue's
  std::vector<FormList> lists;
  // Alt-U on the form's number fields: the monthly values and dollar tool.
  bool monthly_tool = false;
};

const std::vector<FormDef>& form_defs();
const FormDef* find_form(int item);

// The builders, one group of screens per source file.
void add_identification_forms(std::vector<FormDef>& out);  // 61
void add_special_forms(std::vector<FormDef>& out);         // 44, 56, 57, 58
void add_income_forms(std::vector<FormDef>& out);          // 31, 32, kGainWindow
void add_calculation_forms(std::vector<FormDef>& out);     // 71, kSimulatorWindow
void add_balance_forms(std::vector<FormDef>& out);         // 72, 62
void add_rural_forms(std::vector<FormDef>& out);           // 103

}  // namespace tx::entry
