// Moving or copying one taxpayer from one data folder to another through
// both folders' taxpayer locks and journals, so that a crash at any moment
// leaves the taxpayer whole in exactly one place (a copy: the origin
// untouched and the destination old or new).
//
// Parts: All ("Tudo": tables 01-20 but 09), Income ("Só Ir": 01-14 and 20
// but 09), Rural ("Só AAR": 15-19, every place of activity). The
// destination's register row receives every field of the origin's but
// CONJUNTA (kept, blank on a new row) and NUSUAT.
//
//   transfer_taxpayer(origin, destination, cpf, request, code)
//     Refused: the taxpayer not registered in the origin, open on another
//     terminal in either folder. Skipped (code): the CPF registered in the
//     destination and `overwrite` false; a Rural part the origin does not
//     have. Under the CPF's lock in both folders:
//       0. a move of this CPF cut short into the destination is settled;
//       1. "Sobrepõe": the destination's rows of the CPF (the part's tables
//          and the register row) are kept in "IMPS" + CPF + ".BAK" of the
//          destination, which restore_overwritten() puts back;
//       2. copy: the destination's journal of the CPF holds the origin's
//          rows, and is applied - done;
//       3. move: the same journal is written as "IMPM" + CPF + ".JNL" with
//          "IMPM" + CPF + ".ORI" (origin folder and part) beside it, where
//          nothing applies it; then the commit: for All the origin's
//          register row is deleted and marked moved away (NUSUAT "TR":
//          recovery never brings it back); for a part, the origin's journal
//          that empties the part (Rural: and clears TEMRURAL and ATV_BRASIL)
//          is written; then the origin's journal (All), the rename of IMPM
//          into the destination's live journal, and both journals applied.
//   settle_transfers(destination)
//     every move into the folder cut short is settled: committed (the
//     origin's register row gone, or the origin holds none of the part's
//     rows) - carried on into the destination; not - the waiting files
//     dropped, the taxpayer stays in the origin. The program runs it when
//     it starts on a folder and before a transfer into it.
//   restore_overwritten(store, cpf, found)
//     the rows a "Sobrepõe" replaced put back (as a save would), the
//     backup kept.
//
// `on_write` (test hook) counts every change of a shared file in both
// folders from 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"

namespace tx::entry {

enum class TransferParts { All, Income, Rural };

struct TransferRequest {
  TransferParts parts = TransferParts::All;
  bool move = false;
  bool overwrite = false;
};

enum class TransferCode { Done, Skipped };

StoreResult transfer_taxpayer(DeclarationStore& origin, DeclarationStore& destination, const std::string& cpf,
                              const TransferRequest& request, TransferCode& code,
                              const std::function<void(int)>& on_write = {});
StoreResult settle_transfers(DeclarationStore& destination, const std::function<void(int)>& on_write = {});
StoreResult restore_overwritten(DeclarationStore& store, const std::string& cpf, bool& found);
std::vector<int> transfer_tables(TransferParts parts);

}  // namespace tx::entry
