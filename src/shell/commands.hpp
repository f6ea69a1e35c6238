// Commands the program runs without its screen, for operators, support and
// scripts. Each prints plain UTF-8 lines and returns the exit status.
//
//   tx2014 --verifica-tabelas [PASTA]   checks every table and index file
//                                       of a folder (default: the current
//                                       one); 0 only when all are sound
//   tx2014 --recalcula [--pasta PASTA] [CPF ...]
//                                       recomputes and saves the taxpayers
//                                       named (or every one of the folder;
//                                       default folder: the program's), one
//                                       line each with the model in force,
//                                       the tax due in each model, the
//                                       balance and its quotas, then a
//                                       count. A declaration open on a
//                                       terminal, or protected, is skipped
//                                       and reported; 0 only when every
//                                       taxpayer was recomputed and saved.
//   tx2014 --darf ...                   the DARFs of a folder (darf/darf_command.hpp)
//   tx2014 --confere [--pasta PASTA] [CPF ...]
//                                       the declaration check of the
//                                       taxpayers (confere_command.hpp)
//   tx2014 --exporta ... / --repara-indice ...   the export to the
//                                       official program (export_command.hpp)
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

// Returns -1 when argv names no such command (the program then starts its
// screen), else the command's exit status.
int run_command(const std::vector<std::string>& args);

int verifica_tabelas(const std::string& folder);
int recalcula(const std::string& folder, const std::vector<std::string>& cpfs);

}  // namespace tx::shell
