// The tests the rule table (rules_table.cpp) names, by the family of values
// they look at. Each answers whether its subject fails the rule; `r.field`
// is the value a shared test looks at.
#pragma once

#include "check/rules.hpp"

namespace tx::check::tests {

// Calculations: the exempt and exclusive lines, the carnê-leão months, the
// estate's administrator and closing data.
bool negative(const Subject& s, const Rule& r);
// True only when DECFINAL is "S", DATALAVRA falls in 2013 or earlier, and some month after the
// deed has a nonzero I2_1 or I2_2. A deed of March 2013 leaves months 4 to 12 to look at; a deed
// of an earlier year leaves all twelve.
bool income_after_deed(const Subject& s, const Rule& r);
// Looked at only when the record's logical SO_REC is set; a month with I2_6 above zero and I2_5
// zero fails.
bool due_not_paid(const Subject& s, const Rule& r);
// More than three months with a value in I2_1, and one month above three times I13_03 + I13_04
// spread over those months. With four months and a total of 400, a month of 301 fails.
bool individuals_month_above_average(const Subject& s, const Rule& r);
bool cash_book_month_above_average(const Subject& s, const Rule& r);
bool cash_book_above_income(const Subject& s, const Rule& r);
// CPFINVENT given while NOMINVENT or ENDINVENT is blank; a blank CPFINVENT passes here.
bool administrator_incomplete(const Subject& s, const Rule& r);
// When DECJUDI is "S", any blank among its six partition and process fields fails; otherwise any
// blank among the seven deed fields fails. Both lists include UFPROCES.
bool final_estate_incomplete(const Subject& s, const Rule& r);

// Income lines.
bool amount_without_description(const Subject& s, const Rule& r);
bool amount_without_payer_name(const Subject& s, const Rule& r);
bool payer_without_amounts(const Subject& s, const Rule& r);
bool income_without_payer_number(const Subject& s, const Rule& r);
bool amount_without_payer_number(const Subject& s, const Rule& r);
bool withheld_above_income(const Subject& s, const Rule& r);
bool dependant_line_without_cpf(const Subject& s, const Rule& r);
bool profit_without_cnpj(const Subject& s, const Rule& r);
bool accumulated_without_kind(const Subject& s, const Rule& r);
bool accumulated_without_months(const Subject& s, const Rule& r);

// Dependants (and the other persons of their list).
bool person_without_name(const Subject& s, const Rule& r);
bool person_without_code(const Subject& s, const Rule& r);
bool dependant_without_birth(const Subject& s, const Rule& r);
bool young_with_student_code(const Subject& s, const Rule& r);
bool student_age_with_child_code(const Subject& s, const Rule& r);
bool too_old_for_code(const Subject& s, const Rule& r);
bool parent_too_young(const Subject& s, const Rule& r);
bool adult_without_cpf(const Subject& s, const Rule& r);

// Assets and the balance's expenses.
bool estate_property_without_address(const Subject& s, const Rule& r);
bool assets_without_upkeep(const Subject& s, const Rule& r);
bool abroad_above_limit(const Subject& s, const Rule& r);
bool estate_without_administrator(const Subject& s, const Rule& r);
bool estate_without_expenses(const Subject& s, const Rule& r);
bool without_expenses(const Subject& s, const Rule& r);

// Payments.
bool payment_without_name(const Subject& s, const Rule& r);
bool payment_without_number(const Subject& s, const Rule& r);
bool company_number_incomplete(const Subject& s, const Rule& r);
bool person_number_incomplete(const Subject& s, const Rule& r);
bool employee_without_cpf(const Subject& s, const Rule& r);
bool employee_without_nit(const Subject& s, const Rule& r);
bool payment_without_code(const Subject& s, const Rule& r);
bool payment_without_values(const Subject& s, const Rule& r);
bool alimony_without_receiver(const Subject& s, const Rule& r);
bool alimony_receiver_unknown(const Subject& s, const Rule& r);
bool payment_person_unknown(const Subject& s, const Rule& r);
bool code_without_person(const Subject& s, const Rule& r);
bool code_80_or_81(const Subject& s, const Rule& r);
bool medical_above_limit(const Subject& s, const Rule& r);
bool health_plan_and_medical_above_limit(const Subject& s, const Rule& r);
bool donations_received(const Subject& s, const Rule& r);
bool previous_assets_differ(const Subject& s, const Rule& r);
bool previous_debts_differ(const Subject& s, const Rule& r);
bool rectifying_without_receipt(const Subject& s, const Rule& r);
std::string payment_code(const Subject& s, const Rule& r);  // " cod. " + the code, two digits

// Capital gains.
bool received_above_sold(const Subject& s, const Rule& r);
bool gain_without_description(const Subject& s, const Rule& r);  // r.field: the TIPO_BEM
// TIPO_BEM 1 with ENDEIMO, CEPIMO or MUNICIMO blank.
bool property_gain_without_address(const Subject& s, const Rule& r);
// TIPO_BEM 3 with a DATA_ALI in 2013 and a CUS_ATUAL of zero; a row without a sale date passes.
bool shares_without_cost(const Subject& s, const Rule& r);
// I4_02 above zero while the gains list has no row at all.
bool exclusive_gain_without_sale(const Subject& s, const Rule& r);

// Registration.
bool address_incomplete(const Subject& s, const Rule& r);
// Only a declaration whose DECFINAL is not "S", and only when TITULO is blank.
bool without_voter_title(const Subject& s, const Rule& r);
bool balance_negative(const Subject& s, const Rule& r);
bool blank_field(const Subject& s, const Rule& r);
// Fails when neither EBRASIL nor EXTERIOR is "S".
bool residence_not_given(const Subject& s, const Rule& r);
bool abroad_blank_field(const Subject& s, const Rule& r);
// The bank field is needed when I13_36 is above zero and DEBITAUT is "S", or whenever I13_38 is
// above zero. bank_suffix picks the debit wording whenever I13_36 is above zero.
bool bank_field_missing(const Subject& s, const Rule& r);
std::string bank_suffix(const Subject& s, const Rule& r);  // the missing item + what the bank is for
// TEMRURAL is "S" and the rural property list has no row.
bool rural_without_property(const Subject& s, const Rule& r);
bool rural_property_blank(const Subject& s, const Rule& r);
// Same as rural_property_blank, except it is skipped when ATV_BRASIL is "N".
bool rural_registration_blank(const Subject& s, const Rule& r);

}  // namespace tx::check::tests
