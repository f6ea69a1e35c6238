// The backup and the restore without the screen.
//
//   tx2014 --backup [--pasta PASTA | --todas] --destino PASTA
//     the zip IMPZIP14.zip of the data folder (PASTA, else the program
//     folder) into --destino; with --todas every folder of the terminals'
//     folder lists, each into the same path under --destino
//   tx2014 --restaura ARQUIVO|PASTA [--pasta PASTA]
//     a zip archive (or a folder holding IMPZIP14.zip, or a plain copy of
//     the tables) into the data folder (PASTA, else the program folder),
//     refused while any terminal has that folder open
//   A backup that succeeded moves every terminal's ULTBACK (the reminder's
//   date) forward to today.
//   One line per folder, a closing count; exit 0 only when every folder
//   succeeded, 1 otherwise, 2 for bad usage. Failures on standard error.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int backup_cli(const std::vector<std::string>& args);
int restaura_cli(const std::vector<std::string>& args);

}  // namespace tx::shell
