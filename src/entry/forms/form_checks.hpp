// The named conditions, checks and actions the form data refers to.
//
// Conditions (`when` and layout variants) answer whether a field may be
// entered; a few also blank the field they skip (VE_DEBIT, VE_OCUP). The
// form checks are the checks that need more than the record: the CPF and
// CNPJ check digits, the rural place switch (MUDA_ATV), the spouse fetch
// (BUSCA_CONJU), the spouse sums (SOMA_CONJ), the status lookup; a check
// name not found here is one of the shared validators (validators()).
// Actions run after a field is accepted (`after`), before a form is
// entered (`on_enter`), when it ends with Esc (`on_esc`) and when it is
// left (`leave_check`, which answers false to send the operator back).
//
// Interface
//   FormInput               what a check or an action sees
//   form_conditions()       name -> condition
//   form_checks()           name -> check (answers as the shared checks do)
//   form_actions()          name -> action
//   check_registered(name)  a form check or a shared validator
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "entry/checks/validators.hpp"

namespace tx::entry {

struct FormContext;

struct FormInput {
  FormContext& ctx;
  DeclarationRecord& rec;
  const DeclarationRecord& on_entry;  // the record when the form was entered
  const FormField* field = nullptr;    // the field left (none for form actions)
  std::optional<GetValue> before;      // its value before this edit (none: not edited)
};

using FormCondition = std::function<bool(DeclarationRecord&, const FormContext&)>;
using FormCheck = std::function<CheckResult(FormInput&)>;
using FormAction = std::function<bool(FormInput&)>;

const std::map<std::string, FormCondition, std::less<>>& form_conditions();
const std::map<std::string, FormCheck, std::less<>>& form_checks();
const std::map<std::string, FormAction, std::less<>>& form_actions();
bool check_registered(const std::string& name);

// A refusal with its box.
CheckResult refusal(std::vector<std::string> message);
// The digits of an identifier as typed or stored (punctuation dropped).
std::string digits_of(std::string_view id);

// The spouse's values zeroed in the record (I13_1C to I13_5C, I9_2, I9_3,
// I13_43 = I9_2).
void clear_spouse(DeclarationRecord& rec);

}  // namespace tx::entry
