// The import of the official program's declaration files without the
// screen, for the start of an office's season:
//
//   tx2014 --importa [--pasta PASTA] [--substitui] ARQUIVO|PASTA ...
//
// Each file named, and every ".DEC", ".DBK" or ".BAK" file of each folder
// named, is read and checked whole, then its taxpayer written into the data
// folder (--pasta, default the program's) through the declaration store: a
// file of 2013 starts a new taxpayer's declaration, a file of 2014 brings
// the declaration whole and replaces an existing taxpayer only with
// --substitui; a declaration open on a terminal is never touched. One line
// per file, printed after its taxpayer was written (CPF, name, what was
// done or why not), then the count. Exit status: 0 when every file was
// imported, 1 when any was not, 2 for bad usage.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

// `args` from "--importa" on (the arguments as given, UTF-8).
int importa_command(const std::vector<std::string>& args);

}  // namespace tx::shell
