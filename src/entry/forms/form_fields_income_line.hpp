// The full forms of an income line, opened by Alt-+ in the income lists.
//
//   income_line_form(dependant)   a line of legal-entity income (lists 1
//                 and 2): for a dependant first the dependant's CPF, then
//                 income, social security, tax at source, the payer's
//                 CNPJ/CPF, 13th salary, profits, suspended income, judicial
//                 deposit, partner of a small company, 75 % abroad, bonus,
//                 donation or inheritance, grants, FIFA, divorce, shares and
//                 gold below 20 thousand, serious-illness and over-65
//                 retirement, and for a dependant the other exempt income
//   accumulated_income_form(dependant)  a line of accumulated income (list
//                 20): dependant's CPF, income, social security, tax at
//                 source, payer, alimony and its receiver (only with an
//                 alimony), month of receipt, kind (S annual adjustment, N
//                 taxed at source: the other letter shown beside it) and the
//                 months (only for N); for N the tax is shown under them
//   income_line_check(name, field, rec, area, lookups)  a field's check: the
//                 lists' column checks (and the accumulated income's tax)
//                 over the form's copy of the row; none for another name
//   income_line_condition(name, rec, holds)  RAA_PENSAO (an alimony typed)
//                 and RAA_EXCLUSIVA (taxed at source); false for another name
//   install_income_line_forms(registry, ctx, lookups)  the actions
//                 FORM_RENDIMENTO and FORM_RAA: the form over the row under
//                 the cursor ("Preencha o nome da fonte pagadora antes de usar
//                 esse recurso!" while the payer's name is empty), entered
//                 again until Esc; then every field of it is stored into the
//                 row and the totals are recomputed
#pragma once

#include <optional>
#include <string>

#include "entry/forms/form_catalogue.hpp"
#include "entry/forms/item_checks_columns.hpp"
#include "entry/checks/validators.hpp"

namespace tx::entry {

inline constexpr int kIncomeLineForm = 1101;
inline constexpr int kAccumulatedForm = 1201;

FormDef income_line_form(bool dependant);
FormDef accumulated_income_form(bool dependant);

std::optional<CheckResult> income_line_check(const std::string& name, const std::string& field,
                                             DeclarationRecord& rec, storage::WorkArea& area,
                                             const ColumnLookups& lookups);
bool income_line_condition(const std::string& name, const DeclarationRecord& rec, bool& holds);

items::ActionResult run_income_line_form(items::EditContext& c, FormContext& ctx, const ColumnLookups& lookups,
                                         bool accumulated);
void install_income_line_forms(items::Registry& registry, FormContext& ctx, ColumnLookups lookups);

}  // namespace tx::entry
