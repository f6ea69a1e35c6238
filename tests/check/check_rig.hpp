// A declaration for the check's tests: a data folder, terminal 01 with its
// working copies open and empty, and a record that no rule finds anything
// in. A case adds the values and rows of its family and reads the findings.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../entry/declaration_fixture.hpp"
#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "check/catalogue.hpp"
#include "check/engine.hpp"
#include "entry/store/declaration_tables.hpp"

namespace tx::check::testing {

using entry::testing::Office;
using entry::testing::Terminal;

using Row = std::map<std::string, std::string>;
// A finding as the tests write it: the code and the suffix (UTF-8).
using Found = std::pair<int, std::string>;

// A company that pays the titular, with its CNPJ as the lists punctuate it.
inline const std::string kCnpj = "12.345.678/0001-95";
inline const std::string kCpfPunctuated = "123.456.789-09";

// A value of a record, by the field's kind ("dd/mm/yyyy" for a date, "S"
// for a true logical).
inline void set_value(entry::DeclarationRecord& rec, const std::string& name, const std::string& value) {
  const screen::GetValue now = rec.value(name);
  if (std::holds_alternative<Decimal>(now)) rec.set_number(name, Decimal::val(value));
  else if (std::holds_alternative<Date>(now)) rec.set_date(name, CTOD(value));
  else if (std::holds_alternative<bool>(now)) rec.set_logical(name, value == "S");
  else rec.set_text(name, from_utf8(value));
}

struct CheckRig {
  Office office;
  Terminal term{office, "01"};
  entry::DeclarationRecord rec;

  CheckRig() {
    for (int n = 1; n <= 20; ++n)
      if (n != 13) EXPECT_TRUE(entry::detail::open_working(term.t, n, true)) << n;
    rec.DEFAULTS(Date::ymd(2014, 4, 15));
    for (const auto& [name, value] : clean()) set(name, value);
  }

  // The values of a declaration without findings.
  static Row clean() {
    return {{"NOMECONTR", "FULANO DE TAL"}, {"ENDERECO", "RUA DAS FLORES"}, {"CEP", "01001-000"},
            {"MUNICIPIO", "SAO PAULO"},     {"UF", "SP"},                   {"CODMUNI", "7107"},
            {"TITULO", "123456789012"},     {"RECIBOANT", "123456789012"},  {"EBRASIL", "S"},
            {"EXTERIOR", "N"},              {"EMAIL", "fulano@exemplo.com.br"}, {"OUTRDES", "1000"},
            {"NASCIMENTO", "10/05/1960"},   {"CODAT", "11"},                {"RETIFICA", "N"}};
  }

  void set(const std::string& name, const std::string& value) { set_value(rec, name, value); }
  void set(const Row& values) {
    for (const auto& [n, v] : values) set(n, v);
  }
  void add(int table, const Row& values) { entry::testing::add_row(term.t, table, values); }

  std::vector<Found> run() {
    const CheckData data(rec, term.t);
    std::vector<Found> out;
    for (const Finding& f : run_rules(data)) out.emplace_back(f.code, to_utf8(f.suffix));
    return out;
  }
};

}  // namespace tx::check::testing
