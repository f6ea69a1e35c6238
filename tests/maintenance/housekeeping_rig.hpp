// Shared by the housekeeping tests: a folder the declaration store made,
// with two taxpayers (one with rural activity), and its rows read back.
#pragma once

#include <gtest/gtest.h>

#include "../entry/declaration_fixture.hpp"

namespace tx::maintenance::testing {

using namespace tx::entry;
using namespace tx::entry::testing;



inline const std::string kCpf = "12345678909";
inline const std::string kOther = "98765432100";

// The ASSERTs here return only from this helper, so a calling test keeps running after one of them
// fails unless it checks for a fatal failure itself.
inline void create_taxpayer(Terminal& term, const std::string& cpf, const std::string& name, int assets, bool rural) {
  OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, Source::New, true));
  d.rec.set_text("NOMECONTR", name);
  add_row(term.t, 2, {{"I1_1", "J"}, {"I1_2", "EMPRESA " + name}, {"I1_4", "1000.50"}});
  add_row(term.t, 3, {{"NOMEDEPEN", "FILHO " + name}, {"CODIDEPEN", "21"}});
  // One row is added per asset, so the number of rows equals `assets`: three for kCpf and two for
  // kOther in SetUp.
  for (int k = 1; k <= assets; ++k) add_row(term.t, 4, {{"I7_0", std::to_string(k)}, {"I7_2", name + " BEM " + std::to_string(k)}});
  add_row(term.t, 5, {{"I8_0", "1"}, {"I8_2", "DIVIDA"}});
  // Only a rural taxpayer gets the two flags and one row each in tables 16 and 17, which is what
  // SetUp's check on whole[6] relies on.
  if (rural) {
    d.rec.set_text("TEMRURAL", "S");
    d.rec.set_text("ATV_BRASIL", "S");
    add_row(term.t, 16, {{"I2R_01", "SITIO " + name}});
    add_row(term.t, 17, {{"I8R_0", "1"}, {"I8R_1", "TRATOR"}});
  }
  // Nothing reaches the folder until SALVATUDO saves the open declaration and the rows added to
  // the terminal.
  StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << r.message;
}

using Snapshot = std::vector<std::vector<std::string>>;

// The seven lists keep a fixed order that tests index into: 0 is the table 9 row, 3 the table 4
// rows, and 5 and 6 the tables 16 and 17 rows. Whole snapshots are compared with EXPECT_EQ, so
// that order must not change.
inline Snapshot declaration(const Office& o, const std::string& cpf) {
  return {folder_rows(o, 9, cpf, {"NOMECONTR", "TEMRURAL", "ATV_BRASIL"}),
          folder_rows(o, 2, cpf, {"I1_2", "I1_4"}),
          folder_rows(o, 3, cpf, {"NOMEDEPEN"}),
          folder_rows(o, 4, cpf, {"I7_0", "I7_2"}),
          folder_rows(o, 5, cpf, {"I8_0", "I8_2"}),
          folder_rows(o, 16, cpf, {"ATV_BRASIL", "I2R_01"}),
          folder_rows(o, 17, cpf, {"ATV_BRASIL", "I8R_1"})};
}

// Gives one line per table with its rows joined by "; ", for use in failure messages.
inline std::string show(const Snapshot& s) {
  std::string out;
  for (auto& t : s) {
    for (auto& r : t) out += r + "; ";
    out += "\n";
  }
  return out;
}

// Returns true only when none of the seven tables has a row under the CPF.
inline bool empty(const Snapshot& s) {
  for (auto& t : s)
    if (!t.empty()) return false;
  return true;
}

struct Folder : ::testing::Test {
  Office o;
  Snapshot whole, other;
  // Each test gets a fresh Office. kOther is created before kCpf, and both snapshots are taken
  // afterwards as the baselines the tests compare against.
  void SetUp() override {
    Terminal a(o, "01");
    create_taxpayer(a, kOther, "BELTRANO", 2, false);
    create_taxpayer(a, kCpf, "FULANO", 3, true);
    whole = declaration(o, kCpf);
    other = declaration(o, kOther);
    // A wrong starting count would make the row counts that later tests expect meaningless.
    ASSERT_EQ(whole[3].size(), 3u);
    ASSERT_EQ(whole[6].size(), 1u);
  }
};

}  // namespace tx::maintenance::testing
