// The declaration check without the screen, for offices that check a whole
// folder before the deadline:
//
//   tx2014 --confere [--pasta PASTA] [CPF ...]
//
// Checks the taxpayers named (every one of the folder's register when none
// is; default folder: the program's) as the office menu's check does: each
// declaration is loaded into working copies of this run alone, its totals
// computed, the rules run, and the findings replace that taxpayer's findings
// in the folder's notes under the same locks. A declaration open on a
// terminal is not checked and is named. Prints, per taxpayer, the CPF, the
// name and the three counters, then one line per finding (code, grade, text
// with its suffix, page); at the end the count of declarations OK, with
// findings and not checked. Exit status: 0 when no declaration has errors
// and every one was checked, 1 when one has errors or was not checked, 2
// for bad usage (or a folder that is not there).
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

// `args` from "--confere" on (the arguments as given, UTF-8).
int confere_command(const std::vector<std::string>& args);

}  // namespace tx::shell
