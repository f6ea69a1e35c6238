// The reorganisation of a folder without the screen, the repair the damage
// messages send the operator to ("use a reorganização ou restaure a cópia"):
//
//   tx2014 --reorganiza [PASTA]     (default: the current folder)
//
// Only a folder of the program (a data folder or the program folder) is
// reorganised; any other is refused (2) with nothing touched. Each table
// first gets back the whole records past the count its header gives (the
// count lowered behind the program; storage/table_repair.hpp), one line per
// table that had any; then, with every table held alone (one in use on a
// terminal stops the run before any index is touched, 1), the folder's index
// files are erased, and in a data folder the 20 declaration tables are opened
// alone once, which builds every index anew from the rows (deleted records
// go). A closing line gives the counts; 0 when every table was mended.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int reorganiza(const std::vector<std::string>& args);

}  // namespace tx::shell
