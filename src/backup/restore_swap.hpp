// Replacing a folder's tables by a restored set, so that a restore stopped
// at any moment leaves the old tables or the new ones, never a mix.
//
//   restore_into(target, fill, options)
//     target   the data folder (Linux path; created when missing)
//     fill     puts the new files into the staging folder it is given
//              (archive_read.hpp) and says what it did
//   1. the folder is held (folder_locks.hpp FolderHold): refused while any
//      terminal has it open or saves into it; a restore left unfinished
//      there is finished first (below);
//   2. the staging folder "<target>/.tx2014-restaura/novo" is filled; it must
//      hold the register; declaration tables it lacks are created empty;
//      every table is checked by the table engine (storage/verify.hpp) -
//      anything damaged refuses the restore and the folder is untouched;
//   3. the list of new files is written, flushed, into "PRONTO" in the
//      staging folder: from here on the restore goes forward;
//   4. each table of the folder is moved aside into ".../antigo" and the new
//      one renamed into its place; old tables the new set lacks and the
//      declaration tables' index files (rebuilt at the next opening) are
//      moved aside too;
//   5. "PRONTO" is removed, then what was moved aside.
//
//   finish_interrupted(target)  what a stopped restore left: with "PRONTO"
//     the swap is completed, without it the staging folder is removed (the
//     old tables never moved) - only by one who can hold the folder: while
//     another holds it (a restore under way) nothing is touched. Run by
//     every restore, and at start-up and by
//     the commands before they use a folder. False (with the reason) only
//     when files could not be moved.
//
//   kStaging  ".tx2014-restaura"
#pragma once

#include <functional>
#include <string>

#include "backup/backup_options.hpp"

namespace tx::backup {

inline constexpr const char* kStaging = ".tx2014-restaura";

Outcome restore_into(const std::string& target, const std::function<Outcome(const std::string&)>& fill,
                     const Options& options);

bool finish_interrupted(const std::string& target, std::string* error = nullptr);

}  // namespace tx::backup
