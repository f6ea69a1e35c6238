// tx2014 --remessa [--saida ARQUIVO]: the bank's remittance file of the
// pending billing slips, without the screen, in the folder setup every
// command shares (command_folder.hpp).
//
// The file goes to ARQUIVO, or beside the program as "C" + yymmdd + letter
// + ".txt". Exit status: 0 the file was written with every pending slip;
// 1 nothing to send, or some slips were left out (their payers named on
// standard error; they stay pending); 2 the file could not be written (every
// slip stays pending), the issuer is not configured, or the arguments are
// wrong.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int remessa_cli(const std::vector<std::string>& args);

inline constexpr const char* kUsoRemessa = "uso: tx2014 --remessa [--saida ARQUIVO]\n";

}  // namespace tx::shell
