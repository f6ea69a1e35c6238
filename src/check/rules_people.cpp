// The tests over the dependants' list, the assets, the balance's expenses
// and the payments.
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/xbase.hpp"
#include "check/rule_tests.hpp"

namespace tx::check::tests {

namespace {

// The year every age rule measures against; rules_declaration.cpp keeps a separate constant with
// the same value.
constexpr int kYear = 2013;

// Codes are read through number() and turned to int, so they compare as whole numbers; CODAT is
// read through text() instead.
int code_of(const Values& v, std::string_view field) { return static_cast<int>(v.number(field).to_long()); }

bool one_of(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The person's age in the year (2013 - year of birth); none without a date.
std::optional<int> age_of(const Values& v, std::string_view field) {
  // Counts whole years only: someone born in December 1991 is 22 for all of 2013, so the age
  // limits below fall by year of birth.
  const Date birth = v.date(field);
  if (birth.empty()) return std::nullopt;
  return kYear - birth.year();
}

int person_code(const Subject& s) { return code_of(*s.row, "CODIDEPEN"); }

int payment(const Subject& s) { return code_of(*s.row, "I6_3"); }
int payment_person(const Subject& s) { return code_of(*s.row, "I6_6"); }
bool alimony(int code) { return code >= 30 && code <= 34; }
std::size_t number_length(const Subject& s) { return s.row->text("I6_2").size(); }

// Paid minus not deductible over the payments whose code passes `which`.
Decimal paid(const Subject& s, bool (*which)(int)) {
  // Walks the whole payments list on each call, so a rule over the declaration can total it. A
  // code-10 payment of 5,000 with 1,000 not deductible adds 4,000 to the medical sum.
  Decimal total;
  s.d.each_row(Over::Payment, [&](const Values& p) {
    if (which(code_of(p, "I6_3"))) total += p.number("I6_4") - p.number("I6_5");
  });
  return total;
}
// Codes 9 to 25 are counted here and 26 alone by health_plan, so the two sums never share a
// payment.
bool medical(int code) { return code >= 9 && code <= 25; }
bool health_plan(int code) { return code == 26; }

bool no_expenses(const Subject& s) {
  // Whatever CODAT holds, exactly one of estate_without_expenses and without_expenses fails when
  // OUTRDES and DESPADRAO are both zero.
  return s.rec().number("OUTRDES").is_zero() && s.rec().number("DESPADRAO").is_zero();
}

Decimal sum_of(const Subject& s, Over over, std::string_view field) {
  // Totals one field over every row of a list, for the rules over the declaration that compare
  // assets and debts.
  Decimal total;
  s.d.each_row(over, [&](const Values& v) { total += v.number(field); });
  return total;
}

}  // namespace

// ---------------------------------------------------------------- dependants

bool person_without_name(const Subject& s, const Rule&) { return s.row->blank("NOMEDEPEN"); }

bool person_without_code(const Subject& s, const Rule&) { return person_code(s) == 0; }

bool dependant_without_birth(const Subject& s, const Rule&) {
  // Codes 100 and above need no birth date.
  return person_code(s) < 100 && s.row->blank("DATADEPEN");
}

// The age rules read only a person with a birth date.
bool young_with_student_code(const Subject& s, const Rule&) {
  const auto age = age_of(*s.row, "DATADEPEN");
  // Age 21 or less with code 22 or 25 fails; too_old_for_code takes the same codes above 25.
  return age && *age <= 21 && one_of(person_code(s), {22, 25});
}

bool student_age_with_child_code(const Subject& s, const Rule&) {
  const auto age = age_of(*s.row, "DATADEPEN");
  // Ages are whole years, so this covers ages 22 to 25 with code 21 or 24.
  return age && *age > 21 && *age < 26 && one_of(person_code(s), {21, 24});
}

bool too_old_for_code(const Subject& s, const Rule&) {
  const auto age = age_of(*s.row, "DATADEPEN");
  if (!age) return false;
  // Two cases: code 41 above 21, or codes 22 and 25 above 25. A person born in 1987 (age 26) with
  // code 25 fails.
  return (*age > 21 && person_code(s) == 41) || (*age > 25 && one_of(person_code(s), {22, 25}));
}

bool parent_too_young(const Subject& s, const Rule&) {
  const auto age = age_of(*s.row, "DATADEPEN");
  const auto holder = age_of(s.rec(), "NASCIMENTO");
  // Both dates are needed. With the holder born in 1970 (43), a code-31 person aged under 53
  // fails: born in 1965 (48) fails, born in 1955 (58) passes.
  return age && holder && person_code(s) == 31 && *age < *holder + 10;
}

bool adult_without_cpf(const Subject& s, const Rule&) {
  const auto age = age_of(*s.row, "DATADEPEN");
  // From age 18 on, codes below 98 need CPFDEPEN.
  return age && *age >= 18 && person_code(s) < 98 && s.row->blank("CPFDEPEN");
}

// ---------------------------------------------------------------- assets, expenses

bool estate_property_without_address(const Subject& s, const Rule&) {
  const int code = code_of(*s.row, "I7_5");
  // Only a final declaration and only I7_5 codes 1 to 19 are checked; any of the seven address
  // fields left blank fails.
  if (!s.rec().yes("DECFINAL") || code < 1 || code > 19) return false;
  for (std::string_view f : {"ENDEIMO", "NUMIMO", "COMPIMO", "BAIRIMO", "CEPIMO", "MUNICIMO", "UFIMO"})
    if (s.row->blank(f)) return true;
  return false;
}

bool assets_without_upkeep(const Subject& s, const Rule&) {
  // A nonzero DESPNAO passes at once; otherwise any asset with I7_5 from 1 to 28 fails.
  if (!s.rec().number("DESPNAO").is_zero()) return false;
  bool any = false;
  s.d.each_row(Over::Asset, [&any](const Values& a) {
    const int code = code_of(a, "I7_5");
    if (code >= 1 && code <= 28) any = true;
  });
  return any;
}

bool abroad_above_limit(const Subject& s, const Rule&) {
  // Sums I7_4 over the assets whose I7_7 is "S". With a dollar rate of 2.0, the line is 199,998.
  Decimal abroad;
  s.d.each_row(Over::Asset, [&abroad](const Values& a) {
    if (a.yes("I7_7")) abroad += a.number("I7_4");
  });
  // In dollars of December, against 99,999 without the division's rounding.
  return abroad > Decimal(99999) * s.d.dollar;
}

bool estate_without_administrator(const Subject& s, const Rule&) {
  // Any of the three administrator fields blank fails when CODAT is "81"; administrator_incomplete
  // instead needs CPFINVENT to be given.
  return s.rec().text("CODAT") == "81" &&
         (s.rec().blank("CPFINVENT") || s.rec().blank("NOMINVENT") || s.rec().blank("ENDINVENT"));
}

bool estate_without_expenses(const Subject& s, const Rule&) {
  return no_expenses(s) && s.rec().text("CODAT") == "81";
}

bool without_expenses(const Subject& s, const Rule&) { return no_expenses(s) && s.rec().text("CODAT") != "81"; }

// ---------------------------------------------------------------- payments

bool payment_without_name(const Subject& s, const Rule&) { return s.row->blank("I6_1"); }

bool payment_without_number(const Subject& s, const Rule&) {
  // Codes 2, 15 to 20 and 22 may leave I6_2 blank.
  return s.row->blank("I6_2") && !one_of(payment(s), {2, 15, 16, 17, 18, 19, 20, 22});
}

bool company_number_incomplete(const Subject& s, const Rule&) {
  // Uses the trimmed length of I6_2, so a blank number (length 0) fails as well as a partly keyed
  // one.
  return one_of(payment(s), {1, 21, 26, 36, 37, 38, 40, 41, 42, 43, 98}) && number_length(s) != 18;
}

bool person_number_incomplete(const Subject& s, const Rule&) {
  // These codes need exactly 14 characters in I6_2; blank gives 0 and fails too.
  return one_of(payment(s), {9, 10, 11, 12, 13, 14, 30, 31, 33, 34, 50, 66, 70, 76, 80, 81, 94}) &&
         number_length(s) != 14;
}

bool employee_without_cpf(const Subject& s, const Rule&) { return payment(s) == 50 && s.row->blank("I6_7"); }

// Code 50 needs both I6_7 and I6_2; this reads the same I6_2 that payment_without_number reads.
bool employee_without_nit(const Subject& s, const Rule&) { return payment(s) == 50 && s.row->blank("I6_2"); }

bool payment_without_code(const Subject& s, const Rule&) { return payment(s) == 0; }

bool payment_without_values(const Subject& s, const Rule&) {
  return s.row->number("I6_4").is_zero() && s.row->number("I6_5").is_zero();
}

bool alimony_without_receiver(const Subject& s, const Rule&) {
  return alimony(payment(s)) && payment_person(s) == 0;
}

bool alimony_receiver_unknown(const Subject& s, const Rule&) {
  // Person numbers are compared with the count of rows in the dependants list, so with 3 persons a
  // receiver numbered 4 fails; 0 is left to alimony_without_receiver.
  return alimony(payment(s)) && payment_person(s) > s.d.persons;
}

bool payment_person_unknown(const Subject& s, const Rule&) {
  return !alimony(payment(s)) && payment_person(s) > s.d.persons;
}

// Any code above 38 that names a person number fails.
bool code_without_person(const Subject& s, const Rule&) { return payment(s) > 38 && payment_person(s) > 0; }

bool code_80_or_81(const Subject& s, const Rule&) { return one_of(payment(s), {80, 81}); }

bool medical_above_limit(const Subject& s, const Rule&) { return paid(s, medical) > Decimal(18000); }

bool health_plan_and_medical_above_limit(const Subject& s, const Rule&) {
  // Both sums must exceed 10,000; each is a separate paid() call, so the list is walked twice.
  return paid(s, health_plan) > Decimal(10000) && paid(s, medical) > Decimal(10000);
}

bool donations_received(const Subject& s, const Rule&) { return s.rec().number("I3_10") > Decimal(0); }

bool previous_assets_differ(const Subject& s, const Rule&) {
  // Skipped for a rectifying declaration; otherwise I13_39 must equal the sum of I7_9 over the
  // assets exactly.
  return s.rec().text("RETIFICA") != "S" && s.rec().number("I13_39") != sum_of(s, Over::Asset, "I7_9");
}

bool previous_debts_differ(const Subject& s, const Rule&) {
  return s.rec().text("RETIFICA") != "S" && s.rec().number("I13_41") != sum_of(s, Over::Debt, "I8_6");
}

bool rectifying_without_receipt(const Subject& s, const Rule&) {
  return s.rec().text("RETIFICA") == "S" && s.rec().blank("NRORECIBO");
}

// STRZERO pads to two digits, so code 9 gives " cod. 09".
std::string payment_code(const Subject& s, const Rule&) { return " cod. " + STRZERO(Decimal(payment(s)), 2); }

}  // namespace tx::check::tests
