// One posting of a taxpayer (a row of table 13).
#pragma once

#include <string>

#include "base/decimal.hpp"

namespace tx::office::postings {

inline constexpr int kPostingsTable = 13;

struct Posting {
  std::string CPF;
  std::string CDCONTA;    // 4 digits
  std::string DESCONTA;   // description or name, 60 characters
  Decimal VALODESP;
  int NROITEM = 0;
  std::string NROCGCCPF;  // the other party's CPF or CNPJ
  bool LANCADO = false;   // transferred
  int MESINI = 0, MESFIM = 0;
  std::string CPFDEPEN;   // the dependant's CPF
};

}  // namespace tx::office::postings
