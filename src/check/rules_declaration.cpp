// The tests over the declaration's single values: the calculation pages and
// the carnê-leão, the capital gains and the registration data.
#include "base/xbase.hpp"
#include "check/rule_tests.hpp"

namespace tx::check::tests {

namespace {

constexpr int kYear = 2013;

std::string month_field(int column, int month) {
  return "I2_" + std::to_string(column) + (month < 10 ? "0" : "") + std::to_string(month);
}

// A month's value of the titular's carnê-leão sheet (I2_1 individuals,
// I2_2 abroad, I2_3 cash book, I2_5 paid, I2_6 due).
Decimal month_value(const Subject& s, int column, int month) { return s.rec().number(month_field(column, month)); }

// More than three months with a value in `column`, and one of them above
// three times the average that `total` spreads over those months.
bool month_above_average(const Subject& s, int column, Decimal total) {
  int months = 0;
  for (int m = 1; m <= 12; ++m)
    if (month_value(s, column, m) > Decimal(0)) ++months;
  if (months <= 3) return false;
  // v > 3 x total / months, without the division's rounding.
  for (int m = 1; m <= 12; ++m)
    if (month_value(s, column, m) * Decimal(months) > Decimal(3) * total) return true;
  return false;
}

bool any_blank(const Values& v, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (v.blank(n)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- calculations

bool negative(const Subject& s, const Rule& r) { return s.rec().number(r.field) < Decimal(0); }

bool income_after_deed(const Subject& s, const Rule&) {
  if (!s.rec().yes("DECFINAL")) return false;
  const Date deed = s.rec().date("DATALAVRA");
  if (deed.empty() || deed.year() > kYear) return false;
  const int first = deed.year() < kYear ? 1 : deed.month() + 1;
  for (int m = first; m <= 12; ++m)
    if (!month_value(s, 1, m).is_zero() || !month_value(s, 2, m).is_zero()) return true;
  return false;
}

bool due_not_paid(const Subject& s, const Rule&) {
  if (!s.d.record.logical("SO_REC")) return false;
  for (int m = 1; m <= 12; ++m)
    if (month_value(s, 6, m) > Decimal(0) && month_value(s, 5, m).is_zero()) return true;
  return false;
}

bool individuals_month_above_average(const Subject& s, const Rule&) {
  return month_above_average(s, 1, s.rec().number("I13_03") + s.rec().number("I13_04"));
}

bool cash_book_month_above_average(const Subject& s, const Rule&) {
  return month_above_average(s, 3, s.rec().number("I13_18"));
}

bool cash_book_above_income(const Subject& s, const Rule&) {
  return s.rec().number("I13_18") > s.rec().number("I13_03") + s.rec().number("I13_04");
}

bool administrator_incomplete(const Subject& s, const Rule&) {
  return !s.rec().blank("CPFINVENT") && any_blank(s.rec(), {"NOMINVENT", "ENDINVENT"});
}

bool final_estate_incomplete(const Subject& s, const Rule&) {
  if (!s.rec().yes("DECFINAL")) return false;
  if (s.rec().yes("DECJUDI"))
    return any_blank(s.rec(), {"DATAPARTI", "DATADECIS", "NROPROCES", "VARACIVIL", "COMARCA", "UFPROCES"});
  // A public deed; the state is the process's state field, the one the
  // estate form keeps.
  return any_blank(s.rec(), {"DATALAVRA", "NOMECARTO", "CNPJCARTO", "MUNICARTO", "LIVRCARTO", "FOLHCARTO", "UFPROCES"});
}

// ---------------------------------------------------------------- capital gains

bool received_above_sold(const Subject& s, const Rule&) {
  const Values& g = *s.row;
  if (g.text("VEN_PRAZO") != "S") return false;
  Decimal received;
  for (int m = 1; m <= 12; ++m) received += g.number(std::string("REC_MES") + (m < 10 ? "0" : "") + std::to_string(m));
  // A sale of an earlier year receives only what was deferred.
  const Decimal limit = g.text("VENDAANT") == "S" ? g.number("VAL_DIFE") : g.number("VAL_ALI");
  return received > limit;
}

bool gain_without_description(const Subject& s, const Rule& r) {
  return s.row->number("TIPO_BEM") == Decimal::val(r.field) && s.row->blank("ESPC_BEM");
}

bool property_gain_without_address(const Subject& s, const Rule&) {
  return s.row->number("TIPO_BEM") == Decimal(1) && any_blank(*s.row, {"ENDEIMO", "CEPIMO", "MUNICIMO"});
}

bool shares_without_cost(const Subject& s, const Rule&) {
  const Date sale = s.row->date("DATA_ALI");
  return s.row->number("TIPO_BEM") == Decimal(3) && !sale.empty() && sale.year() == kYear &&
         s.row->number("CUS_ATUAL").is_zero();
}

bool exclusive_gain_without_sale(const Subject& s, const Rule&) {
  if (!(s.rec().number("I4_02") > Decimal(0))) return false;
  bool any = false;
  s.d.each_row(Over::Gain, [&any](const Values&) { any = true; });
  return !any;
}

// ---------------------------------------------------------------- registration

bool address_incomplete(const Subject& s, const Rule&) {
  return any_blank(s.rec(), {"ENDERECO", "CEP", "MUNICIPIO", "UF"});
}

bool without_voter_title(const Subject& s, const Rule&) {
  return !s.rec().yes("DECFINAL") && s.rec().blank("TITULO");
}

bool balance_negative(const Subject& s, const Rule&) { return s.rec().number("SALDO") < Decimal(0); }

bool blank_field(const Subject& s, const Rule& r) { return s.rec().blank(r.field); }

bool residence_not_given(const Subject& s, const Rule&) {
  return !s.rec().yes("EBRASIL") && !s.rec().yes("EXTERIOR");
}

bool abroad_blank_field(const Subject& s, const Rule& r) { return s.rec().yes("EXTERIOR") && s.rec().blank(r.field); }

namespace {
bool pays(const Subject& s) { return s.rec().number("I13_36") > Decimal(0); }
bool refunds(const Subject& s) { return s.rec().number("I13_38") > Decimal(0); }
}  // namespace

// Tax to pay by automatic debit needs the bank data; so does a refund,
// chosen debit or not (the quotas clear the debit flag when nothing is to be
// paid).
bool bank_field_missing(const Subject& s, const Rule& r) {
  const bool debit = pays(s) && s.rec().yes("DEBITAUT");
  return (debit || refunds(s)) && s.rec().blank(r.field);
}

std::string bank_suffix(const Subject& s, const Rule& r) {
  return std::string(r.suffix) + (pays(s) ? " para o Debito automatico" : " para a Devolucao");
}

bool rural_without_property(const Subject& s, const Rule&) {
  if (!s.rec().yes("TEMRURAL")) return false;
  bool any = false;
  s.d.each_row(Over::RuralProperty, [&any](const Values&) { any = true; });
  return !any;
}

bool rural_property_blank(const Subject& s, const Rule& r) {
  return s.rec().yes("TEMRURAL") && s.row->blank(r.field);
}

// A property abroad has no registration number.
bool rural_registration_blank(const Subject& s, const Rule& r) {
  return s.rec().text("ATV_BRASIL") != "N" && rural_property_blank(s, r);
}

}  // namespace tx::check::tests
