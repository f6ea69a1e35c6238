// Declaration files of the official program written by the tests from the
// record layout (positions 1-based, fixed width, CR LF), never taken from
// the official program: a rich declaration of 2014 and last year's of the
// same family.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tx::exchange::testing {

// One record: blanks with values put at their positions.
struct Rec {
  // Each record starts as 2000 blanks.
  std::string s;
  // The type goes at position 1 and the CPF at position 3, so an 11-digit CPF fills 3 to 13 and
  // fields start at 14.
  explicit Rec(std::string_view type, std::string_view cpf = "") : s(2000, ' ') { at(1, type).at(3, cpf); }
  Rec& at(int pos, std::string_view v) {
    // Replacing v.size() characters with v keeps the record at 2000 characters as long as the
    // value ends inside it.
    s.replace(static_cast<std::size_t>(pos - 1), v.size(), v);
    return *this;
  }
  // 13 digits, the last two cents: amount(123450) is 1.234,50.
  Rec& amount(int pos, long long cents) {
    std::string d = std::to_string(cents);
    // Zero-pads to 13 digits, so amount(p, 1500000) writes 0000001500000, which the import reads
    // as 15000.00.
    return at(pos, std::string(13 - d.size(), '0') + d);
  }
  std::string line() const {
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

// Lines end in CR LF and the file ends with a T9 record unless trailer is false, which lets a test
// build a file that lacks it.
inline std::string file_of(const std::vector<Rec>& recs, bool trailer = true) {
  std::string out;
  for (const Rec& r : recs) out += r.line() + "\r\n";
  if (trailer) out += "T9\r\n";
  return out;
}

inline Rec header(std::string_view year, std::string_view receipt = "1234567890",
                  std::string_view previous = "") {
  // IRPF at 1, four blanks at 5, the year at 9, the receipt at 165 and the previous receipt at
  // 204; an empty receipt leaves both blank.
  return Rec("IRPF").at(5, "    ").at(9, year).at(165, receipt).at(204, previous);
}

constexpr std::string_view kCpf = "11144477735";
// Used as the dependant's CPF in records 25 and 97 and as the payee of one type-26 record.
constexpr std::string_view kDependantCpf = "52998224725";

// Identification: JOÃO (Windows-1252 0xC3) at "RUA DAS FLORES" ...
inline Rec identification(std::string_view year) {
  Rec r("16", kCpf);
  // The test expects the 0xC3 bytes in JO\xC3O and S\xC3O PAULO to be stored as JOAO and SAO
  // PAULO.
  r.at(14, "JO\xC3O DA SILVA").at(74, "RUA").at(89, "DAS FLORES").at(129, "120").at(135, "APTO 3")
      .at(156, "CENTRO").at(175, "01001000").at(183, "0").at(184, "7107").at(188, "S\xC3O PAULO").at(228, "SP")
      .at(236, "joao@example.com").at(348, "0011").at(352, "033334444").at(361, "15061970").at(382, "225")
      .at(385, "11").at(387, "1").at(388, "S").at(404, "001").at(407, "1234").at(413, "000000012345").at(428, "S");
  // Only the 2014 layout gets values at positions 389, 391, 411 and 454.
  if (year == "2014") r.at(389, "N").at(391, "S").at(411, "N").at(454, "A");
  return r;
}

// A family's declaration of 2014: salary, a dependant, payments, assets, a debt.
inline std::string rich_2014() {
  std::vector<Rec> r{header("2014", "1234567890", "9876543210"), identification("2014")};
  // The import test reads 1500000 at 14 as I13_31 15000.00 and 25000 at 79 as I13_33 250.00.
  r.push_back(Rec("17", kCpf).amount(14, 1500000).amount(79, 25000));
  r.push_back(Rec("18", kCpf));
  // The date 31122013 at 140 is expected back as DT_LC 20131231.
  r.push_back(Rec("21", kCpf).at(14, "12345678000195").at(28, "EMPRESA A\xC7O LTDA").amount(88, 9000000)
                  .amount(101, 800000).amount(114, 0).amount(127, 1200000).at(140, "31122013"));
  r.push_back(Rec("23", kCpf).amount(27, 50000).amount(79, 120000));
  r.push_back(Rec("24", kCpf).amount(27, 700000).amount(40, 3000));
  r.push_back(Rec("25", kCpf).at(14, "00001").at(19, "21").at(21, "MARIA DA SILVA").at(81, "10052005")
                  .at(89, kDependantCpf).at(100, "0"));
  r.push_back(Rec("26", kCpf).at(14, "01").at(16, "00001").at(21, "12345678000195").at(35, "ESCOLA X")
                  .amount(106, 400000).amount(119, 0).at(133, "D"));
  r.push_back(Rec("26", kCpf).at(14, "10").at(16, "00000").at(21, "52998224725").at(35, "DR. M\xC9" "DICO")
                  .amount(106, 150000).amount(119, 10000).at(133, "T"));
  r.push_back(Rec("27", kCpf).at(14, "11").at(16, "0").at(17, "105").at(20, "APARTAMENTO NA RUA A")
                  .amount(532, 20000000).amount(545, 20000000).at(558, "RUA A").at(598, "10").at(684, "01001000")
                  .at(693, "SP").at(699, "SAO PAULO").at(739, "1").at(740, "MATR 55").at(820, "0000001205")
                  .at(831, "0"));
  r.push_back(Rec("27", kCpf).at(14, "21").at(16, "1").at(17, "249").at(20, "CARRO").amount(532, 3000000)
                  .amount(545, 2500000));
  r.push_back(Rec("27", kCpf).at(14, "61").at(16, "0").at(20, "CONTA CORRENTE").amount(532, 0).amount(545, 0));
  // A type-27 record with code 00, which the import test expects to continue the asset before it.
  r.push_back(Rec("27", kCpf).at(14, "00").at(16, "0").at(20, "CONTINUACAO").amount(532, 0).amount(545, 0));
  r.push_back(Rec("28", kCpf).at(14, "11").at(16, "FINANCIAMENTO").amount(528, 5000000).amount(541, 4000000));
  r.push_back(Rec("31", kCpf).at(19, "T").at(20, "12345678000195").at(34, "BANCO").amount(94, 33300));
  r.push_back(Rec("97", kCpf).at(19, "D").at(20, "12345678000195").at(34, "FONTE").amount(94, 1000)
                  .at(107, kDependantCpf).at(118, "1").at(119, "BOLSA"));
  return file_of(r);
}

// Last year's declaration of the same family.
inline std::string family_2013() {
  // Only a receipt is given, so the header has no previous receipt.
  std::vector<Rec> r{header("2013", "1111111111"), identification("2013")};
  r.push_back(Rec("17", kCpf).amount(14, 999900));
  r.push_back(Rec("21", kCpf).at(14, "12345678000195").at(28, "EMPRESA").amount(88, 8000000));
  r.push_back(Rec("25", kCpf).at(14, "00001").at(19, "21").at(21, "MARIA").at(81, "10052005").at(89, kDependantCpf));
  // PEDRO, born in 1987, is the dependant the import is expected to remove, passing his FACULDADE
  // payment to the titular.
  r.push_back(Rec("25", kCpf).at(14, "00002").at(19, "22").at(21, "PEDRO").at(81, "01021987"));
  r.push_back(Rec("25", kCpf).at(14, "00003").at(19, "21").at(21, "ANA").at(81, "01022008"));
  r.push_back(Rec("26", kCpf).at(14, "01").at(16, "00002").at(21, "12345678000195").at(35, "FACULDADE").at(133, "D"));
  r.push_back(Rec("26", kCpf).at(14, "01").at(16, "00003").at(21, "12345678000195").at(35, "ESCOLA").at(133, "D"));
  r.push_back(Rec("27", kCpf).at(14, "11").at(16, "0").at(20, "CASA").amount(532, 7000000).amount(545, 8000000));
  r.push_back(Rec("27", kCpf).at(14, "45").at(16, "0").at(20, "POUPANCA").amount(532, 100).amount(545, 8000000));
  // This asset ends at zero, so it is not carried into this year.
  r.push_back(Rec("27", kCpf).at(14, "61").at(16, "0").at(20, "VENDIDO").amount(532, 5000).amount(545, 0));
  r.push_back(Rec("27", kCpf).at(14, "21").at(16, "0").at(20, "MOTO").amount(532, 900000).amount(545, 700000));
  r.push_back(Rec("28", kCpf).at(14, "11").at(16, "EMPRESTIMO").amount(528, 100000).amount(541, 50000));
  return file_of(r);
}

}  // namespace tx::exchange::testing
