// Keying a whole declaration as an operator does: the program's own key
// handling on the headless console, from the taxpayer chooser (Alt-I) to the
// screens and back to the menu bar, with the office's code tables in the
// program folder. A scenario keys one or more sittings and then reads the
// figures the screens showed and the totals saved in the data folder.
//
//   Scenario s;                      a data folder and terminal 01
//   s.sitting(keys)                  Alt-I, the CPF, then `keys`; a new
//                                    taxpayer is included first; the last
//                                    screen is kept (s.screen), and the
//                                    screens at each {Snap} (s.snaps)
//   figure(page, label)              the amount shown right of a label
//   s.saved(fields)                  the fields of the taxpayer's main row
//                                    (table 01) as saved
//   s.rows(table, fields)            a table's rows of the taxpayer as saved
//
// The key scripts use the headless console's names ({Enter}, {F4}, {Tick},
// {Snap} ...). An amount is typed as its whole digits ("4000") or with its
// decimal comma ("4000,50").
//
// kLeave ends a sitting: back to the menu bar and "Sai" (save and leave).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "base/decimal.hpp"
#include "declara_sitting.hpp"
#include "declaration_fixture.hpp"
#include "storage/dbf_table.hpp"
#include "storage/workarea.hpp"

namespace tx::entry::testing {

inline constexpr const char* kScenarioCpf = "52998224725";
// The identification of a new taxpayer: no rural activity, the name, the
// birth date; back to the menu bar.
inline const std::string kIdentification = "{F6}{Tick}NJOSE DA SILVA{Enter}10051980{Esc}{Tick}{Tick}{Esc}";
inline const std::string kLeave = "{Esc}{Tick}{Esc}{Tick}{Alt-T}{Tick}{Tick}{Tick}";
// A box closed with Enter; the ticks keep the keys after it from being
// taken by the keyboard flush before the box.
inline const std::string kBox = "{Tick}{Enter}{Tick}";

// One row of the payments list, from the payee's name to the non-deductible
// part; the cursor goes on to the first column of the next row. Person 0
// (the titular) is told in a box to be left 0.
inline std::string payment(const std::string& payee, int code, int person, const std::string& paid,
                           const std::string& not_deductible = "") {
  std::string k = payee + "{Enter}" + std::to_string(code) + "{Enter}" + kBox + std::to_string(person) + "{Enter}{Tick}";
  if (person == 0) k += "{Enter}{Tick}";
  k += "{Right}" + paid + "{Enter}{Tick}";
  if (!not_deductible.empty()) k += not_deductible + "{Enter}{Tick}";
  return k + "{Down}{Ctrl-Home}{Home}";
}

// The amount shown right after `label` on the same line of a screen text
// (UTF-8, as the headless console gives it), looked for in the `width`
// characters after the label, with two decimals: "60.000,00" gives
// "60000.00"; no amount there "0.00"; a label not on the screen "?".
inline std::string figure(const std::string& page, const std::string& label, std::size_t width = 26) {
  const std::size_t at = page.find(label);
  if (at == std::string::npos) return "?";
  const std::size_t from = at + label.size();
  std::size_t end = page.find('\n', from);
  if (end == std::string::npos) end = page.size();
  // Characters, not bytes: box-drawing letters are three bytes.
  std::size_t stop = from;
  for (std::size_t n = 0; stop < end && n < width; ++n) {
    ++stop;
    while (stop < end && (static_cast<unsigned char>(page[stop]) & 0xC0) == 0x80) ++stop;
  }
  static const std::regex amount(R"(-?\d{1,3}(\.\d{3})*,\d\d)");
  std::smatch m;
  const std::string window = page.substr(from, stop - from);
  if (!std::regex_search(window, m, amount)) return "0.00";
  std::string digits;
  for (char c : m.str())
    if (c != '.') digits += c == ',' ? '.' : c;
  return Decimal::val(digits).str(2);
}

// The line of a screen text that holds `text` (empty when none).
inline std::string line_with(const std::string& page, const std::string& text) {
  const std::size_t at = page.find(text);
  if (at == std::string::npos) return {};
  const std::size_t b = page.rfind('\n', at);
  const std::size_t e = page.find('\n', at);
  return page.substr(b == std::string::npos ? 0 : b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
}

struct Scenario {
  Office office;
  Terminal term{office, "01"};
  std::string screen;               // the last sitting's last screen (UTF-8)
  std::vector<std::string> snaps;   // the screens its {Snap}s kept
  bool registered = false;

  Scenario() { install_code_tables(); }

  // One sitting: Alt-I, the CPF, the inclusion of a new taxpayer (the
  // identification opens) or the menu bar of a registered one; then `keys`.
  // The keys should end with the declaration left ({Alt-T}) for the saved
  // figures; a sitting whose keys run out with the declaration open leaves
  // it as a terminal that went away would.
  const std::string& sitting(const std::string& keys, int temp_sal = 99) {
    const std::string open = registered
                                 ? std::string("{Alt-I}") + kScenarioCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}"
                                 : std::string("{Alt-I}") + kScenarioCpf + "{Tick}S{Tick}{Tick}{Tick}{Esc}";
    Sitting s(term, open + keys, temp_sal);
    s.run();
    screen = s.last_screen();
    snaps = s.con->snaps();
    if (std::getenv("TX_SCENARIO_SHOW")) {
      for (const auto& snap : snaps) std::cerr << snap << "\n";
      std::cerr << screen << "\n";
    }
    registered = true;
    return screen;
  }

  // The taxpayer's main row (table 01) as saved.
  std::map<std::string, Decimal> saved(const std::vector<std::string>& fields) {
    std::map<std::string, Decimal> out;
    const auto rows = folder_rows(office, 1, kScenarioCpf, fields);
    if (rows.empty()) return out;
    std::size_t start = 0;
    for (const auto& f : fields) {
      const std::size_t bar = rows[0].find('|', start);
      out[f] = Decimal::val(rows[0].substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      start = bar == std::string::npos ? rows[0].size() : bar + 1;
    }
    return out;
  }
  std::vector<std::string> rows(int table, const std::vector<std::string>& fields) {
    return folder_rows(office, table, kScenarioCpf, fields);
  }

 private:
  // The code tables the scenarios type codes from (the office's copies in
  // the program folder): relationships, payments, assets and debts.
  void install_code_tables() {
    using storage::FieldDef;
    struct Table {
      const char* file;
      std::vector<FieldDef> fields;
      std::vector<std::pair<int, const char*>> rows;
    };
    const Table tables[] = {
        {"CODEPEN.DBF",
         {{"CODDEP", 'N', 2, 0}, {"DESCRICAO", 'C', 60, 0}},
         {{11, "Conjuge"}, {21, "Filho(a) ou enteado(a), ate 21 anos"}, {22, "Filho(a) universitario"}}},
        {"DESPESA.DBF",
         {{"CODDES", 'N', 2, 0}, {"DESCDOA", 'C', 60, 0}},
         {{1, "Instrucao no Brasil"},
          {10, "Medicos no Brasil"},
          {26, "Planos de saude no Brasil"},
          {30, "Pensao alimenticia judicial"},
          {36, "Previdencia complementar"},
          {50, "Contribuicao patronal - empregado domestico"},
          {99, "Outros"}}},
        {"CODBENS.DBF",
         {{"CODBEM", 'N', 2, 0}, {"DESCBENS", 'C', 80, 0}, {"DESPBEM", 'C', 40, 0}},
         {{11, "Apartamento"}, {31, "Acoes"}, {61, "Deposito em conta corrente"}}},
        {"CODDIVI.DBF", {{"CODDIV", 'N', 2, 0}, {"DESCDIV", 'C', 80, 0}}, {{11, "Estabelecimentos bancarios"}}},
        {"CODABENS.DBF", {{"CODBEM", 'N', 2, 0}, {"DESCBENS", 'C', 80, 0}}, {{1, "Terra nua"}, {11, "Trator"}}},
        {"STATUS.DBF", {{"COD", 'N', 2, 0}, {"DESCRICAO", 'C', 30, 0}}, {{2, "EM DIGITACAO"}, {9, "A ENVIAR"}}},
    };
    for (const Table& t : tables) {
      const std::string path = (office.root / "PROG" / t.file).string();
      ASSERT_TRUE(storage::DbfTable::create(path, t.fields)) << t.file;
      storage::WorkArea wa;
      ASSERT_TRUE(wa.open(path, storage::DbfTable::Mode::Exclusive, t.file));
      for (const auto& [code, text] : t.rows) {
        ASSERT_TRUE(wa.append_blank());
        ASSERT_TRUE(wa.replace_number(t.fields[0].name, Decimal(code)));
        ASSERT_TRUE(wa.replace_text(t.fields[1].name, text));
      }
      ASSERT_TRUE(wa.commit());
      wa.close();
    }
  }
};

}  // namespace tx::entry::testing
