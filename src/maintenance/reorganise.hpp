// REORG: a data folder's tables packed (deleted rows go for good) and every
// index built anew, after a power failure, a copy from another machine or a
// new installation.
//
// Journals of saves, removals or CPF changes cut short are applied first.
// A table whose header was lowered behind the program (whole rows past its
// count) cannot be opened: those rows are taken back before anything else.
// The operator must be alone: every declaration table 01-20 of the folder is
// first opened exclusively and held; one that another terminal holds stops
// the whole work before anything changed ("A tabela IMPnn14 está em uso em
// outro terminal ..."). A table that cannot be opened for another reason (a
// damaged file) is reported and the others go on. Each held table is then
// packed, which builds each of its indexes from the records (a missing or
// damaged index file was already built anew by the exclusive opening).
//
//   reorganise_folder(tables, progress) -> outcome   over tables.places.LOCARQ
//   recover_folder_rows(folder, outcome)   every table of `folder` gets back
//                                  its whole rows past its count (done first
//                                  by reorganise_folder; a command calls it
//                                  before it opens a folder it would refuse)
//   erase_working_files(tables)    this terminal's own working copies in
//                                  LOCTRAB ("TMP_nn" + NUSU, and their
//                                  indexes), never another terminal's; the
//                                  copies of an unfinished session (this
//                                  terminal's register copy holds a CPF) keep
//                                  their rows and lose only their indexes
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/tables.hpp"

namespace tx::maintenance {

struct ReorganiseOutcome {
  bool refused = false;               // another terminal holds a table: nothing done
  std::string refusal;                // why (code page 850)
  int done = 0;                       // tables packed and indexed
  std::vector<std::string> failed;    // "IMPnn14: reason" (code page 850)
  std::vector<std::string> recovered; // "IMPnn14: n registro(s) ..." rows past a count taken back
};

ReorganiseOutcome reorganise_folder(storage::Tables& tables,
                                    const std::function<void(const std::string& table)>& progress = {});
void recover_folder_rows(const std::string& folder, ReorganiseOutcome& o);
int erase_working_files(storage::Tables& tables);

}  // namespace tx::maintenance
