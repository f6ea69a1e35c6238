// The checks of a posting, as one table of rules run by one engine: the
// account (it must be in the chart, be a detailed account and have a
// destination the program does not compute), the months, and what the
// account asks the posting to carry. The posting form and the transfer run
// the same checks.
//
// Interface
//   IdRules                 the check digits of a CPF and of a CNPJ and the
//                           punctuation of either (the shell gives the
//                           identifier checks)
//   check_account(chart, code) -> PostingCheck   the account of a code
//                           typed in the form (VE_CONTA)
//   check_months(account, first, last)           VEDAT
//   check_posting(chart, posting, ids)           every rule, first failure
//   PostingCheck            ok, the message, the account found
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "office/postings/chart.hpp"
#include "office/postings/posting.hpp"

namespace tx::office::postings {

struct IdRules {
  std::function<bool(std::string_view)> cpf;   // check digits of a CPF
  std::function<bool(std::string_view)> cnpj;  // check digits of a CNPJ
  std::function<std::string(std::string_view)> punctuate;  // CPF or CNPJ with its punctuation
};

struct PostingCheck {
  bool ok = true;
  std::string message;  // code page 850
  std::optional<Account> account;
};

PostingCheck check_account(const Chart& chart, std::string_view code);
PostingCheck check_months(const Account& a, int first, int last);
PostingCheck check_posting(const Chart& chart, const Posting& p, const IdRules& ids);

}  // namespace tx::office::postings
