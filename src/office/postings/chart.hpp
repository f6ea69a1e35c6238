// The chart of accounts (table 62, CONTAS): each account names the page and
// line of the declaration its amounts go to and what a posting on it must
// carry.
//
//   Account        CDCONTA (4 digits), NMDESCRICA, detailed (CDSTATUS "S")
//                  or a title ("N"), PAGINA, LINHA, and whether a posting
//                  needs a CPF (TEMCPF), a CNPJ (TEMCGC), a month range
//                  (LIVROCX), a description of its own (TEMDESCR)
//   Chart::read(tables)   the accounts of the program folder's table 62
//                  (opened shared and closed again when it was closed);
//                  empty when the table cannot be opened
//   Chart::find(code)     the account of a code ("1.001" or "1001"); none
//                  when it is not in the chart
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/tables.hpp"

namespace tx::office::postings {

inline constexpr int kChartTable = 62;

struct Account {
  std::string CDCONTA;
  std::string NMDESCRICA;
  bool detailed = true;
  int PAGINA = 0;
  int LINHA = 0;
  bool TEMCPF = false, TEMCGC = false, LIVROCX = false, TEMDESCR = false;
};

// The digits of an account code as the chart keeps them (4 digits).
std::string account_code(std::string_view typed);

class Chart {
 public:
  static Chart read(storage::Tables& tables);
  std::optional<Account> find(std::string_view code) const;
  const std::vector<Account>& accounts() const { return accounts_; }
  std::vector<Account>& accounts() { return accounts_; }

 private:
  std::vector<Account> accounts_;
};

}  // namespace tx::office::postings
