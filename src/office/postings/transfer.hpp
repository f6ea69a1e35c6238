// The transfer of a taxpayer's postings into the declaration (LANCAVAL).
//
// The declaration is loaded through the declaration store as an opening
// loads it and marked open on this terminal, so no other terminal opens it
// meanwhile; a declaration already open elsewhere is refused ("A declaração
// está aberta no terminal NN."). Each posting not yet transferred is checked
// as the posting form checks it (posting_checks) and written into the
// working copies or the record where its account points (destinations):
// amounts on a company-income line add to what the line holds; a carnê-leão
// item gets the amount in each month of its range and its total is the sum
// of the twelve months (a new dated item carries the first day of the
// posting's first month as its date, so it reaches the cash book); a field
// that already holds a value asks whether to add or to replace. The
// declaration is then recomputed and saved through the store (taxpayer lock
// and journal, as a save from the screens), and only then are the postings
// written marked transferred. A posting refused - a missing or title
// account, a line the program computes, a payer missing for a page-1 line
// that needs it - stays untransferred with its reason among the notes.
//
// Interface
//   TransferContext   the identifier rules, the add-or-replace question
//                     (true: add), the day, the SELIC register
//   TransferResult    ok (false: nothing was written, `message` says why),
//                     transferred, kept, notes (code page 850)
//   LANCAVAL(store, chart, postings, cpf, ctx)   marks the postings it
//                     wrote LANCADO in `postings`; the caller keeps them
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "office/postings/chart.hpp"
#include "office/postings/posting_checks.hpp"
#include "tax/carne_leao.hpp"

namespace tx::office::postings {

struct TransferContext {
  IdRules ids;
  std::function<bool(const std::vector<std::string>& question)> ask_add;
  Date today;
  std::vector<tax::TaxaSelic> selic;
};

struct TransferResult {
  bool ok = false;
  std::string message;
  int transferred = 0;
  int kept = 0;
  std::vector<std::string> notes;
};

TransferResult LANCAVAL(entry::DeclarationStore& store, const Chart& chart, std::vector<Posting>& postings,
                        const std::string& cpf, const TransferContext& ctx);

}  // namespace tx::office::postings
