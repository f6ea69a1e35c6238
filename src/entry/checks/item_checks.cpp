#include "entry/checks/item_checks.hpp"

#include <algorithm>
#include <map>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "entry/store/declaration_people.hpp"
#include "items/field_value.hpp"
#include "items/item_editor.hpp"

namespace tx::entry {

namespace {

std::string trim(std::string s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

int int_of(const GetValue& v) { return static_cast<int>(items::value_number(v).to_long()); }

// The code table of a list's code column.
std::string code_table(int list) {
  switch (list) {
    case 3: return "CODEPEN";
    case 4: case 30: return "DESPESA";
    case 5: case 8: case 22: case 40: case 41: return "CODBENS";
    case 6: case 9: case 23: return "CODDIVI";
    case 35: return "CODABENS";
    default: return {};
  }
}

bool is_alimony(int code) { return code >= 30 && code <= 34; }

int alimony_receivers(const ListLookups& l) {
  int n = 0;
  if (l.people)
    for (const Person& p : l.people()) n += p.code == 98 || p.code == 99;
  return n;
}

// A code found in its table shows its description; one not found offers
// the table. Code 0 (none yet) passes as it is.
ListCheckOut look_up(const std::string& table, const std::string& code, const ListLookups& l) {
  ListCheckOut out;
  if (code.empty() || code == "0" || code == "00") return out;
  std::optional<std::string> found = l.describe ? l.describe(table, code) : std::nullopt;
  if (found) out.message = {trim(*found)};
  else out.choose = table;
  return out;
}

ListCheckOut TES_COD(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  const int code = int_of(in.value);
  if (in.list == 3 && in.list_name == "alimony_receivers") {
    out.message = {"Informe com 99 se alimentando no Brasil ", "ou com 98 se alimentando  no Exterior"};
    // Only 98 (abroad) and 99 (Brazil) are receivers: 100 and above would
    // turn the person into an heir.
    if (code != 98 && code != 99) out.value = Decimal(99);
    return out;
  }
  if ((in.list == 4 || in.list == 30) && is_alimony(code) && alimony_receivers(l) == 0) {
    out.ok = false;
    out.message = {"Para lançar a pensão precisa antes cadastrar o alimentando"_cp.str()};
    out.value = Decimal(0);
    return out;
  }
  if (in.list == 3 && in.list_name == "dependants") {
    // A dependant counts only with a relationship code of a dependant.
    if (code <= 0) {
      out.ok = false;
      out.message = {"Informe o código de relação do dependente."_cp.str()};
      return out;
    }
    if (code >= 98) {
      out.ok = false;
      out.message = {"Códigos 98 e 99 são de alimentandos e 100 de herdeiros:"_cp.str(),
                     "lance-os nas suas relações."_cp.str()};
      return out;
    }
  }
  const std::string table = code_table(in.list);
  if (table.empty()) return out;
  return look_up(table, std::to_string(code), l);
}

ListCheckOut TES_PAIS(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  const std::string v = trim(items::value_text(in.value));
  if (in.field == "I7_7") {
    if (v.empty()) return out;
    if (v == "S") {
      out.message = {"Informe no Campo ao lado o Código do País"_cp.str()};
      return out;
    }
    out.message = {"Marque com a letra S(sim) se o bem está no exterior"_cp.str(),
                   "ou deixe em branco se está no Brasil.             "_cp.str()};
    out.value = std::string();
    return out;
  }
  if (v.empty()) return out;
  return look_up("TABPAIS", v, l);
}

ListCheckOut CONF_DEP(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  std::vector<Person> people;
  if (l.people)
    for (Person& p : l.people())
      if (p.code < 100) people.push_back(std::move(p));  // heirs are not payees
  const int code = int_of(in.get ? in.get("I6_3") : GetValue{});
  if (people.empty() || code > 38) {
    out.ok = false;
    return out;
  }
  if (std::holds_alternative<std::string>(in.value)) return out;  // entering the column
  const int number = int_of(in.value);
  if (number == 0) {
    if (is_alimony(code))
      out.message = {"Obrigatório informar o número do Alimentando conforme a relação."_cp.str()};
    else
      out.message = {"Informe o número do Dependente/Alimentando conforme a relação."_cp.str(),
                     "ou deixe com 0 se a despesa foi do titular"};
    return out;
  }
  if (code == 30 || code == 33 || code == 31 || code == 34) {
    const bool brazil = code == 30 || code == 33;
    for (const Person& p : people)
      if (p.code == (brazil ? 99 : 98) && p.number == number) {
        std::string cpf = p.cpf;
        if (cpf.size() == 11)
          cpf = cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9);
        out.sets = {{"I6_1", p.name}, {"I6_2", cpf}};
        return out;
      }
    out.ok = false;
    out.message = {"Não existe alimentando "_cp.str() + (brazil ? "no Brasil" : "no exterior") + " com esse número."_cp.str(),
                   "ou o código "_cp.str() + (code < 10 ? "0" : "") + std::to_string(code) + " não está correto!"_cp.str()};
    return out;
  }
  for (const Person& p : people)
    if (p.number == number) return out;
  out.ok = false;
  out.message = {"Não existe dependente ou alimentando com esse número."_cp.str()};
  return out;
}

ListCheckOut TES_MES(const ListCheckIn& in, const ListLookups&) {
  ListCheckOut out;
  const auto* date = std::get_if<Date>(&in.value);
  if (!date || date->empty()) return out;
  const int code = int_of(in.get ? in.get("CODIDEPEN") : GetValue{});
  const int year = date->year();
  const bool young_code = code == 21 || code == 24 || code == 41;
  const bool student_code = code == 22 || code == 25;
  if (!young_code && !student_code) return out;
  const int bound = young_code ? 1991 : 1988;
  if (student_code && 2013 - year < 21) {
    out.message = {"ATENÇÃO! O código para essa idade mesmo sendo"_cp.str(),
                   "universitário ou escola técnica deve ser  21"_cp.str()};
  } else if (year < bound) {
    if (code == 21 || code == 24)
      out.message = {"ATENÇÃO! Ou o código está  errado ou essa pessoa "_cp.str(),
                     "não pode mais ser dependente. Se for estudante  "_cp.str(),
                     "universitário ou escola técnica mude para código"_cp.str(),
                     "22 ou 25. Se for incapaz troque código para 23 "};
    else if (student_code)
      out.message = {"ATENÇ~´AO! Utrapassou a idade de ser dependente."_cp.str()};
  }
  return out;
}

// Where the condition box opens when the cell's row is not known.
constexpr int kBoxRowUnknown = 10;

ListCheckOut VAL_COD(const ListCheckIn& in, const ListLookups&) {
  ListCheckOut out;
  const int v = int_of(in.value);
  if (in.field == "I2R_05") {
    if (v >= 1 && v <= 6) return out;
    // Under the cell, or 6 rows above it near the bottom of the screen.
    const int cursor = in.cursor_row > 0 ? in.cursor_row : kBoxRowUnknown;
    const int row = cursor > 18 ? cursor - 6 : cursor + 1;
    out.box = ChoiceBox{{"1 - P.Único/Posseiro"_cp.str(), "2 - Condomino       ", "3 - Parceiro        ",
                         "4 - Arrendatário    "_cp.str(), "5 - Prop.Comum Casal", "6 - Outros          ",
                         "DIGITE UM DOS NROS."},
                        row, 20, "123456"};
    return out;
  }
  if ((v >= 10 && v <= 17) || v == 19) return out;
  out.box = ChoiceBox{{"0 - Agricultura - Cultivo do solo         ", "1 - Pecuária    - Criação/Engorda animais "_cp.str(),
                       "2 - Ext./exploração vegetal e animal      "_cp.str(),
                       "3 - Exploração (api,avi,cuni,pisci)cultura"_cp.str(),
                       "4 - Cultura de pequenos animais           ",
                       "5 - Captura e venda in natura do pescado  ",
                       "6 - Transformação de prod. agricula/pecuar"_cp.str(),
                       "7 - Cultivo de Florestas                  ",
                       "9 - Outras                                ", "DIGITE UM DOS NUMEROS ACIMA"},
                      10, 12, "012345679"};
  return out;
}

ListCheckOut VAL_PART(const ListCheckIn& in, const ListLookups&) {
  ListCheckOut out;
  if (items::value_number(in.value) > Decimal(100)) {
    out.ok = false;
    out.message = {"Confira a participação digitada. Não pode ser mais que 100%!"_cp.str()};
  }
  return out;
}

ListCheckOut TES_SIT(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  const int v = int_of(in.value);
  if (v < 0 || v > 4) {
    out.message = {" Informe os Codigos  ", "0 - Bem inalterado   ", "1 - Alienação a vista"_cp.str(),
                   "2 - Aquisição a vista"_cp.str(), "3 - Alienação a prazo"_cp.str(),
                   "4 - Aquisição a prazo"_cp.str()};
    out.value = Decimal(0);
    return out;
  }
  // A sale or a purchase goes into the cash book when the rural months are
  // kept there: a sale is a receipt, a purchase an expense.
  if (v == 0 || !l.totals_only || l.totals_only() || !l.ask) return out;
  static const std::string kinds[] = {"Alienação a vista"_cp.str(), "Aquisição a vista"_cp.str(),
                                      "Alienação a prazo"_cp.str(), "Aquisição a prazo"_cp.str()};
  if (l.ask({"Lança essa "_cp.str() + kinds[v - 1] + " no livro caixa?"}))
    out.cash_book = v == 1 || v == 3 ? 'C' : 'D';
  return out;
}

// A field of the row, the cell being left taking its typed value.
GetValue row_value(const ListCheckIn& in, std::string_view field) {
  if (field == in.field) return in.value;
  return in.get ? in.get(field) : GetValue{};
}

// The tax of accumulated income taxed exclusively at source (kind "N"),
// by the monthly base of the months it covers; 0 for the annual adjustment.
ListCheckOut accumulated_tax(const ListCheckIn& in, bool months_required) {
  ListCheckOut out;
  if (trim(items::value_text(row_value(in, "TIPOCR"))) != "N") {
    out.sets = {{"I1_20", Decimal(0)}};
    return out;
  }
  const Decimal months = items::value_number(row_value(in, "I1_21"));
  if (months <= Decimal(0)) {
    if (months_required) {
      out.ok = false;
      out.message = {"É necessário informar a quantidade de meses"_cp.str()};
    }
    return out;
  }
  if (int_of(row_value(in, "I1_36")) == 0) {
    out.ok = false;
    out.message = {"É necessário informar o mes do recebimento"_cp.str()};
    return out;
  }
  struct Bracket {
    const char* above;
    const char* rate;
    const char* deduction;
  };
  static constexpr Bracket kBrackets[] = {{"4271.59", "0.275", "9486.91"},
                                          {"3418.59", "0.225", "6923.95"},
                                          {"2563.91", "0.15", "3847.22"},
                                          {"1710.78", "0.075", "1539.70"}};
  const Decimal net = items::value_number(row_value(in, "I1_4")) - items::value_number(row_value(in, "I1_6")) -
                      items::value_number(row_value(in, "I1_12"));
  const Decimal base = net / months;
  Decimal tax(0);
  for (const Bracket& b : kBrackets)
    if (base > Decimal::val(b.above)) {
      tax = (net * Decimal::val(b.rate) - Decimal::val(b.deduction) * months / Decimal(12)).trunc(2);
      break;
    }
  out.sets = {{"I1_20", tax}};
  return out;
}

ListCheckOut CALC_RAA(const ListCheckIn& in, const ListLookups&) { return accumulated_tax(in, false); }
ListCheckOut CALC_RAA_MESES(const ListCheckIn& in, const ListLookups&) { return accumulated_tax(in, true); }

ListCheckOut VERAA(const ListCheckIn& in, const ListLookups&) {
  const std::string kind = trim(items::value_text(in.value));
  if (kind != "S" && kind != "N") {
    ListCheckOut out;
    out.ok = false;
    out.message = {"Informe com S (sim) se deseja lançar os rendimentos no Ajuste Anual"_cp.str(),
                   "ou N (Não) se deseja lançar os rendimentos no Tributado na Fonte  "_cp.str()};
    return out;
  }
  return accumulated_tax(in, false);
}

// The result of a rural property abroad from its receipts and expenses in
// the country's currency and that currency's US$ rate; the cell being left
// takes its typed value. A zero rate gives 0 results.
ListCheckOut CALUCRO(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  const Decimal receipts = items::value_number(row_value(in, "RECEXT"));
  const Decimal expenses = items::value_number(row_value(in, "DESEXT"));
  const Decimal rate = items::value_number(row_value(in, "VALUSE"));
  Decimal result(0), opc_us(0);
  if (rate != Decimal(0)) {
    result = ((receipts - expenses) / rate).round(2);
    opc_us = (receipts / rate * Decimal::val("0.20")).round(2);
  }
  const Decimal dollar = l.dollar_rate ? l.dollar_rate() : Decimal(0);
  out.sets = {{"RESUS", result}, {"OPC20US", opc_us}, {"OPC20RS", (opc_us * dollar).round(2)}};
  return out;
}

bool s_or_n(const ListCheckIn& in) {
  const std::string v = trim(items::value_text(in.value));
  return v == "S" || v == "N";
}

// The heirs' share flag of an estate's asset.
ListCheckOut ANEXHER(const ListCheckIn& in, const ListLookups& l) {
  ListCheckOut out;
  if (!s_or_n(in)) {
    out.ok = false;
    out.message = {"Informe com 'S'(Sim) ou 'N'(Não) para digitar o percentual de cada herdeiro"_cp.str()};
    return out;
  }
  if (trim(items::value_text(in.value)) == "N") return out;
  bool heirs = false;
  if (l.people)
    for (const Person& p : l.people()) heirs = heirs || p.code == 100;
  if (!heirs) out.message = {"Cadastre antes os nomes e CPF/CNPJ dos herdeiros"};
  else out.heir_shares = true;
  return out;
}

// The unit of a property's area: S square metres, N hectares; blank only
// while the form is first drawn.
ListCheckOut VERUNI(const ListCheckIn& in, const ListLookups&) {
  ListCheckOut out;
  if (s_or_n(in) || (in.drawing && trim(items::value_text(in.value)).empty())) return out;
  out.ok = false;
  out.message = {"Informe com S (sim) se a unidade de medida do imóvel é M2"_cp.str(),
                 "ou N (Não) se a unidade de medida do imóvel é Ha   "_cp.str()};
  return out;
}

// Whether the property is registered in a registry office.
ListCheckOut VE_REGIS(const ListCheckIn& in, const ListLookups&) {
  ListCheckOut out;
  if (s_or_n(in)) return out;
  out.ok = false;
  out.message = {"Informe com 'S'(Sim) ou 'N'(Não) se o imóvel está  registrado em Cartório!"_cp.str()};
  return out;
}

const std::map<std::string, ListCheck>& checks() {
  static const std::map<std::string, ListCheck> m = {
      {"TES_COD", TES_COD},   {"TES_PAIS", TES_PAIS}, {"CONF_DEP", CONF_DEP}, {"TES_MES", TES_MES},
      {"VAL_COD", VAL_COD},   {"VAL_PART", VAL_PART}, {"TES_SIT", TES_SIT},   {"VERAA", VERAA},
      {"CALC_RAA", CALC_RAA}, {"CALC_RAA_MESES", CALC_RAA_MESES}, {"CALUCRO", CALUCRO},
      {"ANEXHER", ANEXHER},   {"VERUNI", VERUNI},     {"VE_REGIS", VE_REGIS},
  };
  return m;
}

}  // namespace

const ListCheck* list_check(const std::string& name) {
  auto it = checks().find(name);
  return it == checks().end() ? nullptr : &it->second;
}

std::vector<std::string> list_check_names() {
  std::vector<std::string> names;
  for (const auto& [name, check] : checks()) names.push_back(name);
  return names;
}

RuralAbroadTotals SOMAREC(storage::WorkArea& area) {
  RuralAbroadTotals t;
  if (!area.used()) return t;
  const std::uint32_t at = area.recno();
  for (storage::DbfStatus st = area.go_top(); st && !area.eof(); st = area.skip()) {
    if (area.deleted() || trim(std::string(area.get_text("ATV_BRASIL"))) != "N") continue;
    t.result += area.get_number("RESUS");
    t.opc_us += area.get_number("OPC20US");
    t.opc_rs += area.get_number("OPC20RS");
  }
  if (at) area.go(at);
  return t;
}

namespace {

// The month the rural cash book opens on: the lookups' month, else the
// current date's month within 2013 (January before it, December after it).
int cash_book_month(const ItemCheckSetup& setup, const ListLookups& l) {
  const int month = l.cash_book_month ? l.cash_book_month() : 0;
  if (month >= 1 && month <= 12) return month;
  const Date today = setup.today ? setup.today() : Date();
  if (today.empty() || today.year() > 2013) return 12;
  return today.year() < 2013 ? 1 : today.month();
}

// Runs one list check on the cell being left: its box, the value it puts in
// place of the typed one (or the code chosen from a table or a box), the
// other fields it stores and what it opens.
bool run_list_check(const std::string& name, const ListCheck& check, const ItemCheckSetup& setup,
                    const ListLookups& lookups, items::EditContext& c) {
  ListCheckIn in;
  in.list = c.list.code;
  in.list_name = c.list.name;
  in.field = c.column ? c.column->field : std::string();
  in.value = c.value;
  in.cursor_row = c.row;
  in.get = items::row_reader(c.area);
  ListCheckOut out = check(in, lookups);
  if (!out.message.empty() && setup.show) setup.show(out.message);
  if (!out.ok) return false;
  if (out.value) c.value = *out.value;
  if (!out.choose.empty() && lookups.choose) {
    if (auto chosen = lookups.choose(out.choose, items::value_text(c.value))) {
      if (std::holds_alternative<Decimal>(c.value)) c.value = items::value_number(*chosen);
      else c.value = *chosen;
    }
  }
  if (out.box) {
    // Without a choice box the choices are shown and the cell stays.
    if (!lookups.pick) {
      if (setup.show) setup.show(out.box->lines);
      return false;
    }
    auto key = lookups.pick(*out.box);
    if (!key) return false;
    int digit = *key - '0';
    c.value = Decimal(in.field == "I2R_07" ? 10 + digit : digit);
  }
  for (const auto& [field, value] : out.sets) {
    if (!items::field_def(c.area, field)) continue;
    c.editor.F_TROCA(field, value);
    c.refresh_all = true;
  }
  if (name == "CALUCRO" && lookups.write) {
    const RuralAbroadTotals t = SOMAREC(c.area);
    const char* picture = "@Ez 999,999,999.99";
    const int top = c.list.window.top, left = c.list.window.left;
    lookups.write(top + 18, left + 23, TRANSFORM(t.result, picture));
    lookups.write(top + 18, left + 63, TRANSFORM(t.opc_us, picture));
    lookups.write(top + 19, left + 63, TRANSFORM(t.opc_rs, picture));
  }
  if (out.heir_shares) {
    const int property = int_of(in.get("I7_6"));
    if (lookups.add_heir_shares) lookups.add_heir_shares(property);
    if (lookups.heir_shares) lookups.heir_shares(property);
    c.refresh_all = true;
  }
  if (out.cash_book && lookups.cash_book) {
    lookups.cash_book(cash_book_month(setup, lookups), out.cash_book);
    c.refresh_all = true;
  }
  return true;
}

}  // namespace

void install_list_checks(items::Registry& registry, const ItemCheckSetup& setup, ListLookups lookups) {
  for (const auto& [name, check] : checks())
    registry.add_check(name, [name, check, setup, lookups](items::EditContext& c) {
      return run_list_check(name, check, setup, lookups, c);
    });
  // The code of an estate's asset: its property number and form first, then
  // the code as in any assets list.
  registry.add_check("VEJA_IMOV", [setup, lookups](items::EditContext& c) {
    number_properties(c);
    if (lookups.property_form) {
      lookups.property_form(c.area, int_of(c.value));
      c.refresh_all = true;
    }
    return run_list_check("TES_COD", checks().at("TES_COD"), setup, lookups, c);
  });
  // The name of a person: a new person is created with it and numbered
  // (NRODEPEN) at once, so payments can refer to them.
  registry.add_check("NUMERA_PESSOA", [](items::EditContext& c) {
    if (!c.editor.F_TROCA(c.value)) return false;
    number_people(c.area);
    c.refresh_all = true;
    return true;
  });
  // Del on a person: what the person has elsewhere is named and deleted
  // with them once confirmed; the people after are numbered again.
  registry.add_action("EXCLUI_PESSOA", [setup, lookups](items::EditContext& c) {
    if (c.editor.LAPPEND || c.area.eof()) return items::ActionResult::Stay;
    const int code = static_cast<int>(c.area.get_number("CODIDEPEN").to_long());
    const PeopleAreas areas = [&c](int n) { return c.editor.area(n); };
    const PersonData found = code < 98 ? person_data(areas, std::string(c.area.get_text("CPFDEPEN"))) : PersonData{};
    std::vector<std::string> question;
    if (found.any()) {
      // The kinds named whole: a line too long for the box goes on after a
      // comma instead of being cut inside a word.
      constexpr std::size_t kBoxLine = 72;
      std::string line = "Esse dependente tem "_cp.str();
      const std::string kinds = person_data_text(found);
      for (std::size_t at = 0; at < kinds.size();) {
        std::size_t end = kinds.find(", ", at);
        end = end == std::string::npos ? kinds.size() : end + 2;
        const std::string kind = kinds.substr(at, end - at);
        if (line.size() + trim(kind).size() > kBoxLine && !trim(line).empty()) {
          question.push_back(trim(line));
          line.clear();
        }
        line += kind;
        at = end;
      }
      question.push_back(line);
      question.push_back("que também serão retirados. Exclui mesmo assim? "_cp.str());
    } else {
      question = {"Confirma a Exclusão desse "_cp.str() +
                  (code < 98 ? "Dependente" : code < 100 ? "Alimentando" : "Herdeiro") + "?"};
    }
    if (!lookups.ask || !lookups.ask(question)) return items::ActionResult::Refresh;
    const std::uint32_t recno = c.area.recno();
    const storage::DbfStatus st = remove_person(areas, recno);
    if (!st) {
      if (setup.show) setup.show({st.message});
      return items::ActionResult::Refresh;
    }
    // The cursor on the next row, or the previous one at the end.
    c.area.go(recno);
    c.area.skip(1);
    if (c.area.eof()) c.area.go_bottom();
    return items::ActionResult::Refresh;
  });
}

void number_properties(items::EditContext& c) {
  using items::each_row;
  using items::whole;
  storage::WorkArea& wa = c.area;
  if (!items::field_def(wa, "I7_6")) return;
  const bool new_row = c.editor.LAPPEND || wa.eof();
  if (!new_row && whole(wa, "I7_6") != 0) return;
  // On the append row the asset is created first, so that it is numbered too.
  if (new_row && !c.editor.F_TROCA("I7_6", Decimal(0))) return;
  int highest = 0;
  each_row(wa, [&] { highest = std::max(highest, whole(wa, "I7_6")); });
  each_row(wa, [&] {
    if (whole(wa, "I7_6") != 0 || !c.editor.lock(wa)) return;
    wa.replace_number("I7_6", Decimal(++highest));
    wa.commit();
    wa.unlock();
  });
  c.refresh_all = true;
}

}  // namespace tx::entry
