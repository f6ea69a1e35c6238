// What the commands over a folder's taxpayers share beyond their folders
// (command_folder.hpp): the installation's settings (protected status,
// dollar rate) and SELIC register read from the program folder and the list
// of CPFs to work on (the texts of their lines: command_folder.hpp).
//
//   CommandRun run;
//   if (!run.open(folder, "tx2014-recalcula")) return run.status;  // told on stderr
//   run.wanted(cpfs)  the CPFs named (each must be a CPF: cpf_arguments;
//                     status 2 otherwise), or every one of
//                     the data folder's register in CPF order (register rows
//                     too damaged to tell whose they are in `damaged`);
//                     none, after the error was printed, when the register
//                     cannot be read (status 1)
//   with_backslash(p) the path with one final "\"
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "shell/command_folder.hpp"
#include "tax/balanco.hpp"

namespace tx::shell {

struct CommandRun : CommandFolder {
  int STATRAVA = 0;
  Decimal dollar;
  std::vector<tax::TaxaSelic> selic;
  std::vector<std::string> damaged;  // code page 850, by wanted()

  bool open(const std::string& folder, const std::string& scratch_prefix, bool in_memory = false);
  std::optional<std::vector<std::string>> wanted(const std::vector<std::string>& cpfs);
};

std::string with_backslash(std::string p);

}  // namespace tx::shell
