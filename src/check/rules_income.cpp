// The tests over the company-income lines (kinds "J", "D" and "A").
#include <array>

#include "check/rule_tests.hpp"

namespace tx::check::tests {

namespace {

// The amounts whose absence makes a payer's line empty.
constexpr std::array<std::string_view, 25> kAmounts = {
    "I1_4",  "I1_7",  "I1_9",  "I1_10", "I1_12", "I1_13", "I1_14", "I1_15", "I1_16",
    "I1_17", "I1_18", "I1_19", "I1_20", "I1_23", "I1_24", "I1_25", "I1_26", "I1_27",
    "I1_28", "I1_29", "I1_30", "I1_31", "I1_32", "I1_33", "I1_34"};

// Strictly above zero, so in the rules that use it a negative amount counts as absent;
// payer_without_amounts treats a negative amount as present.
bool positive(const Values& v, std::string_view name) { return v.number(name) > Decimal(0); }

}  // namespace

bool amount_without_description(const Subject& s, const Rule& r) {
  return positive(*s.row, r.field) && s.row->blank("I1_35");
}

bool amount_without_payer_name(const Subject& s, const Rule& r) {
  return s.row->blank("I1_2") && positive(*s.row, r.field);
}

bool payer_without_amounts(const Subject& s, const Rule&) {
  // A line without a payer name is left to the other rules; a named line fails only when all 25
  // amounts of kAmounts are exactly zero.
  if (s.row->blank("I1_2")) return false;
  for (std::string_view a : kAmounts)
    if (!s.row->number(a).is_zero()) return false;
  return true;
}

bool income_without_payer_number(const Subject& s, const Rule&) {
  return s.row->blank("I1_3") && (positive(*s.row, "I1_4") || positive(*s.row, "I1_15"));
}

bool amount_without_payer_number(const Subject& s, const Rule& r) {
  return s.row->blank("I1_3") && positive(*s.row, r.field);
}

// Compares I1_5 only with I1_4 of the same line; equal values pass.
bool withheld_above_income(const Subject& s, const Rule&) {
  return s.row->number("I1_5") > s.row->number("I1_4");
}

bool dependant_line_without_cpf(const Subject& s, const Rule&) {
  return s.row->text("I1_11") == "N" && s.row->blank("I1_8");
}

// A company's number is 18 characters with its punctuation.
bool profit_without_cnpj(const Subject& s, const Rule&) {
  // Compares the length of the trimmed text, so with I1_15 positive a blank I1_3 (length 0) fails,
  // and so does any number shorter than 18 characters.
  return positive(*s.row, "I1_15") && s.row->text("I1_3").size() < 18;
}

bool accumulated_without_kind(const Subject& s, const Rule&) {
  // On an "A" line, any kind other than "S" or "N" fails, blank included;
  // accumulated_without_months then handles the "N" case.
  const std::string kind = s.row->text("TIPOCR");
  return s.row->text("I1_1") == "A" && kind != "S" && kind != "N";
}

bool accumulated_without_months(const Subject& s, const Rule&) {
  // Only "N" lines need I1_21; an "S" line with I1_21 zero passes.
  return s.row->text("I1_1") == "A" && s.row->text("TIPOCR") == "N" && s.row->number("I1_21").is_zero();
}

}  // namespace tx::check::tests
