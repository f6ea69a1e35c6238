// The table of the declaration check's rules, the sections and the readers
// the rules see.
#include <array>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "check/rule_tests.hpp"
#include "entry/tax_bridge/tax_bridge_parts.hpp"
#include "items/field_value.hpp"
#include "tax/rural_parameters.hpp"

namespace tx::check {

namespace {

namespace t = tests;
using S = Section;
using O = Over;

// The exclusive lines I4_01..I4_10 and the exempt lines I3_01..I3_24.
constexpr std::array<std::string_view, 10> kExclusive = {"I4_01", "I4_02", "I4_03", "I4_04", "I4_05",
                                                         "I4_06", "I4_07", "I4_08", "I4_09", "I4_10"};
// Each array size must equal its initializer count; a shorter list would value-initialise the
// remaining slots to empty views, and build would still make rules from them.
constexpr std::array<std::string_view, 24> kExempt = {
    "I3_01", "I3_02", "I3_03", "I3_04", "I3_05", "I3_06", "I3_07", "I3_08", "I3_09", "I3_10", "I3_11", "I3_12",
    "I3_13", "I3_14", "I3_15", "I3_16", "I3_17", "I3_18", "I3_19", "I3_20", "I3_21", "I3_22", "I3_23", "I3_24"};

// Both views point at string literals, so the tables below own no storage and can stay constexpr.
struct FieldSuffix {
  std::string_view field, suffix;
};

// An amount of an income line without the payer's name (code 81), after the
// income itself.
constexpr std::array<FieldSuffix, 15> kWithoutName = {{
    {"I1_9", " Outros Isento "},
    {"I1_14", " da incorporacao de Reservas"},
    {"I1_15", " da distribuicao de lucros/Divendos"},
    {"I1_16", " do socio ou titular da empresa"},
    {"I1_17", " da aposentadoria maior 65 anos"},
    {"I1_18", " da aposentadoria por molestia"},
    {"I1_23", " ou nome do doador/Espolio"},
    {"I1_24", " bolsa medico"},
    {"I1_25", " do benificio da FIFA"},
    {"I1_29", " Bolsa de Estudo"},
    {"I1_30", " Indenizacoes"},
    {"I1_31", " Imposto compensado"},
    {"I1_32", " Juros capital "},
    {"I1_33", " Participacao Lucro"},
    {"I1_34", " Outros tributado"},
}};

// An amount of an income line without the payer's CNPJ/CPF (code 84), after
// the income and the distributed profit.
constexpr std::array<FieldSuffix, 14> kWithoutNumber = {{
    {"I1_14", " Incorporacao do capital"},
    {"I1_15", " Lucro Real"},
    {"I1_16", " Socio/titular de ME/EPP"},
    {"I1_17", " aposen. maior de 65 anos"},
    {"I1_18", " aposentadoria por molestia"},
    {"I1_23", " na doacao/heranca recebida"},
    {"I1_24", " na bolsa de medico residente"},
    {"I1_25", " voluntario da FIFA"},
    {"I1_29", " Bolsa de Estudo"},
    {"I1_30", " Indenizacoes"},
    {"I1_31", " Imposto compensado"},
    {"I1_32", " Juros capital "},
    {"I1_33", " Participacao Lucro"},
    {"I1_34", " Outros Tributado"},
}};

// The vector keeps the order of the calls below. Codes are not unique: 81, 82, 83 and 84 each
// appear several times with different fields or texts, so a code alone does not pick one entry.
// Members left out of a braced Rule take their defaults, and empty views fill the field and text
// slots when a later member such as the flag or the second function must be given.
std::vector<Rule> build() {
  std::vector<Rule> v;
  auto add = [&v](Rule r) { v.push_back(r); };

  // Calculations of the exempt and exclusive pages and of the carnê-leão.
  for (std::string_view f : kExclusive) add({1, S::Calculations, O::Declaration, t::negative, f});
  // 24 rules with code 2, one per exempt line.
  for (std::string_view f : kExempt) add({2, S::Calculations, O::Declaration, t::negative, f});
  add({91, S::Calculations, O::Declaration, t::income_after_deed});
  add({9, S::Calculations, O::Declaration, t::due_not_paid});
  add({10, S::Calculations, O::Declaration, t::individuals_month_above_average});
  add({11, S::Calculations, O::Declaration, t::cash_book_month_above_average});
  add({73, S::Calculations, O::Declaration, t::cash_book_above_income});
  add({28, S::Calculations, O::Declaration, t::administrator_incomplete});
  add({32, S::Calculations, O::Declaration, t::final_estate_incomplete});

  // Income lines, each line through every rule in turn.
  add({82, S::Income, O::IncomeLine, t::amount_without_description, "I1_9", " no Outros isento", true});
  add({82, S::Income, O::IncomeLine, t::amount_without_description, "I1_34", " no Outros Tributado na fonte", true});
  // Code 81 covers I1_4 first and then the 15 fields of kWithoutName, 16 rules in all.
  add({81, S::Income, O::IncomeLine, t::amount_without_payer_name, "I1_4", " Pagadora Pessoa Juridica ", true});
  for (const FieldSuffix& f : kWithoutName)
    add({81, S::Income, O::IncomeLine, t::amount_without_payer_name, f.field, f.suffix, true});
  // Empty field and text are passed only so that the flag after them can be set.
  add({26, S::Income, O::IncomeLine, t::payer_without_amounts, {}, {}, true});
  add({84, S::Income, O::IncomeLine, t::income_without_payer_number, {}, " rendimento Pessoa Juridica", true});
  // Code 84 has one rule for the whole line and then 14 that each check one field, all with the
  // flag set.
  for (const FieldSuffix& f : kWithoutNumber)
    add({84, S::Income, O::IncomeLine, t::amount_without_payer_number, f.field, f.suffix, true});
  add({14, S::Income, O::IncomeLine, t::withheld_above_income, {}, {}, true});
  // From here to code 75 the flag and later members keep their defaults.
  add({45, S::Income, O::IncomeLine, t::dependant_line_without_cpf});
  add({74, S::Income, O::IncomeLine, t::profit_without_cnpj});
  // Corrected on the company-income screen, not on the identification
  // where the other findings of this code are.
  add({83, S::Income, O::IncomeLine, t::accumulated_without_kind, {}, " com S ou N o campo AA/EF no acumulado", false,
       nullptr, 2});
  add({75, S::Income, O::IncomeLine, t::accumulated_without_months});

  // Dependants, then the assets and the balance's expenses.
  add({15, S::Dependants, O::Person, t::person_without_name});
  add({16, S::Dependants, O::Person, t::person_without_code});
  add({17, S::Dependants, O::Person, t::dependant_without_birth});
  add({55, S::Dependants, O::Person, t::young_with_student_code});
  add({57, S::Dependants, O::Person, t::student_age_with_child_code});
  add({56, S::Dependants, O::Person, t::too_old_for_code});
  add({85, S::Dependants, O::Person, t::parent_too_young});
  add({46, S::Dependants, O::Person, t::adult_without_cpf});
  add({76, S::Dependants, O::Asset, t::estate_property_without_address});
  // These rules run over Over::Declaration; kLists has no entry for it, so each_row yields no rows
  // for it.
  add({24, S::Dependants, O::Declaration, t::assets_without_upkeep});
  add({50, S::Dependants, O::Declaration, t::abroad_above_limit});
  add({58, S::Dependants, O::Declaration, t::estate_without_administrator});
  add({51, S::Dependants, O::Declaration, t::estate_without_expenses});
  add({25, S::Dependants, O::Declaration, t::without_expenses});

  // Payments and donations, the previous year's totals.
  add({18, S::Payments, O::Payment, t::payment_without_name});
  add({19, S::Payments, O::Payment, t::payment_without_number});
  // Codes 61, 62 and 27 pass t::payment_code as the eighth member.
  add({61, S::Payments, O::Payment, t::company_number_incomplete, {}, {}, false, t::payment_code});
  add({62, S::Payments, O::Payment, t::person_number_incomplete, {}, {}, false, t::payment_code});
  add({59, S::Payments, O::Payment, t::employee_without_cpf});
  add({30, S::Payments, O::Payment, t::employee_without_nit});
  add({31, S::Payments, O::Payment, t::payment_without_code});
  add({27, S::Payments, O::Payment, t::payment_without_values, {}, {}, false, t::payment_code});
  add({35, S::Payments, O::Payment, t::alimony_without_receiver});
  add({48, S::Payments, O::Payment, t::alimony_receiver_unknown});
  add({47, S::Payments, O::Payment, t::payment_person_unknown});
  add({77, S::Payments, O::Payment, t::code_without_person});
  add({80, S::Payments, O::Payment, t::code_80_or_81});
  add({49, S::Payments, O::Declaration, t::medical_above_limit});
  add({52, S::Payments, O::Declaration, t::health_plan_and_medical_above_limit});
  add({79, S::Payments, O::Declaration, t::donations_received});
  add({40, S::Payments, O::Declaration, t::previous_assets_differ});
  add({41, S::Payments, O::Declaration, t::previous_debts_differ});
  add({53, S::Payments, O::Declaration, t::rectifying_without_receipt});

  // Capital gains.
  add({78, S::Gains, O::Gain, t::received_above_sold});
  // Codes 60, 63 and 64 share one test and differ only in the "1", "2" or "3" passed as the field;
  // code 20 sits between them, so the table is not sorted by code.
  add({60, S::Gains, O::Gain, t::gain_without_description, "1"});
  add({20, S::Gains, O::Gain, t::property_gain_without_address});
  add({63, S::Gains, O::Gain, t::gain_without_description, "2"});
  add({64, S::Gains, O::Gain, t::gain_without_description, "3"});
  add({23, S::Gains, O::Gain, t::shares_without_cost});
  add({6, S::Gains, O::Declaration, t::exclusive_gain_without_sale});

  // Registration data, the bank and the rural activity.
  add({21, S::Registration, O::Declaration, t::address_incomplete});
  add({8, S::Registration, O::Declaration, t::without_voter_title});
  add({22, S::Registration, O::Declaration, t::balance_negative});
  add({34, S::Registration, O::Declaration, t::blank_field, "CODMUNI"});
  add({54, S::Registration, O::Declaration, t::blank_field, "RECIBOANT"});
  // Code 83 is reused for several registration findings; each is told apart by its field and text,
  // and this one has no field.
  add({83, S::Registration, O::Declaration, t::residence_not_given, {}, " se o Declarante esta no Brasil ou Exterior"});
  add({83, S::Registration, O::Declaration, t::abroad_blank_field, "PROCBRASIL", " o cpf do procurador no Brasil"});
  add({83, S::Registration, O::Declaration, t::abroad_blank_field, "CODPAIS", " o País do contribuinte"});
  add({83, S::Registration, O::Declaration, t::abroad_blank_field, "CODEMB", " a embaixada no País"});
  add({83, S::Registration, O::Declaration, t::blank_field, "EMAIL", " o email (nao e obrigatorio)"});
  // The three bank rules also pass t::bank_suffix as the eighth member.
  add({83, S::Registration, O::Declaration, t::bank_field_missing, "BANCO", " o Nome do Banco", false, t::bank_suffix});
  add({83, S::Registration, O::Declaration, t::bank_field_missing, "AGENCIA", " o Nome da Agencia", false,
       t::bank_suffix});
  add({83, S::Registration, O::Declaration, t::bank_field_missing, "CONTACO", " o Nro da Conta", false,
       t::bank_suffix});
  add({65, S::Registration, O::Declaration, t::rural_without_property});
  add({66, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_01"});
  add({67, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_02"});
  // Of the seven rural fields, only I2R_03 uses a different test.
  add({68, S::Registration, O::RuralProperty, t::rural_registration_blank, "I2R_03"});
  add({69, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_04"});
  add({70, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_05"});
  add({71, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_06"});
  add({72, S::Registration, O::RuralProperty, t::rural_property_blank, "I2R_07"});
  return v;
}

// The working copy of each list and the rows of it a rule looks at.
struct ListSource {
  // Selects the entries each_row walks for a given Over.
  Over over;
  // The work-area number passed to cada_linha.
  int area;
  // Rows for which this returns false are never passed to the rule's callback.
  bool (*keep)(const Values&);
};

bool company_income(const Values& v) {
  // text trims the value and gives "" for a value that is not a string, so a blank or non-text
  // I1_1 leaves the line out.
  const std::string k = v.text("I1_1");
  return k == "J" || k == "D" || k == "A";
}
bool capital_gain(const Values& v) {
  const Decimal kind = v.number("TIPO_BEM");
  // Only asset kinds 1 to 3 count as capital gains.
  return kind >= Decimal(1) && kind <= Decimal(3);
}
bool any_row(const Values&) { return true; }

// Two entries with the same Over would both be walked in turn; an Over with no entry calls the
// callback zero times.
constexpr ListSource kLists[] = {
    {Over::IncomeLine, 22, company_income}, {Over::Person, 23, any_row},  {Over::Asset, 24, any_row},
    {Over::Debt, 25, any_row},              {Over::Payment, 26, any_row}, {Over::Gain, 27, capital_gain},
    {Over::RuralProperty, 36, any_row},
};

}  // namespace

std::string section_name(Section s) {
  switch (s) {
    // The _cp conversion makes the accented label one byte per character, which keeps it 20 wide
    // like the others.
    case Section::Calculations: return "Cálculos da Pag. 4  "_cp.str();
    case Section::Income: return "Rendimentos         ";
    case Section::Dependants: return "Dependentes         ";
    case Section::Payments: return "Doações e Pagamentos"_cp.str();
    case Section::Gains: return "Ganho de Capital    ";
    case Section::Registration: return "Dados Cadastrais    ";
  }
  // A value outside the enum still gets a 20-wide blank.
  return SPACE(20);
}

const std::vector<Rule>& rules() {
  // The table is built once, on the first call, with thread-safe static initialisation, and the
  // reference stays valid until the program ends.
  static const std::vector<Rule> table = build();
  return table;
}

std::string Values::text(std::string_view name) const {
  const screen::GetValue v = read_(name);
  // Only a string value is trimmed and returned; a number, date or bool gives "".
  if (const auto* s = std::get_if<std::string>(&v)) return ALLTRIM(*s);
  return {};
}

Decimal Values::number(std::string_view name) const { return items::value_number(read_(name)); }

Date Values::date(std::string_view name) const {
  const screen::GetValue v = read_(name);
  // A value that is not a date gives a default Date, which blank treats as empty.
  if (const auto* d = std::get_if<Date>(&v)) return *d;
  return {};
}

bool Values::blank(std::string_view name) const {
  const screen::GetValue v = read_(name);
  // Blank means an all-space string, a zero decimal, an empty date or a false bool; any other
  // alternative also counts as blank.
  if (const auto* s = std::get_if<std::string>(&v)) return ALLTRIM(*s).empty();
  if (const auto* d = std::get_if<Decimal>(&v)) return d->is_zero();
  if (const auto* d = std::get_if<Date>(&v)) return d->empty();
  if (const auto* b = std::get_if<bool>(&v)) return !*b;
  return true;
}

CheckData::CheckData(const entry::DeclarationRecord& r, storage::Tables& t)
    : record(r), tables(t), rec([&r](std::string_view name) { return r.value(name); }) {
  // persons counts every row of the person list (area 23), since any_row keeps all of them.
  each_row(Over::Person, [this](const Values&) { ++persons; });
  dollar = r.number("NVALDOLAR");
  // A zero, negative or unreadable NVALDOLAR fails the test, so the default dollar rate is used
  // instead.
  if (!(dollar > Decimal(0))) dollar = tax::rural::kDolarAnoPadrao;
}

// Walks every kLists entry whose over matches, reads each row of its work area through a Values
// reader, and calls fn only for the rows that keep accepts.
void CheckData::each_row(Over over, const std::function<void(const Values&)>& fn) const {
  for (const ListSource& l : kLists) {
    if (l.over != over) continue;
    entry::detail::cada_linha(tables, l.area, [&](storage::WorkArea& wa) {
      const Values row(items::row_reader(wa));
      if (l.keep(row)) fn(row);
      return storage::DbfStatus{};
    });
  }
}

std::string who_of(const Values& line) {
  // "D" labels a dependant and "A" an accumulated line; anything else, blank included, is labelled
  // as the holder.
  const std::string k = line.text("I1_1");
  if (k == "D") return " Dependente";
  if (k == "A") return " Acumulado";
  return " Titular";
}

}  // namespace tx::check
