// Commands the program runs without its screen, for operators, support and
// scripts. Each prints plain UTF-8 lines and returns the exit status.
//
//   tx2014 --verifica-tabelas [PASTA]   checks every table and index file
//                                       of a folder (default: the current
//                                       one): each damaged record is named,
//                                       and in a data folder every
//                                       declaration table must be there; a
//                                       file held by a running terminal is
//                                       told as in use; 0 only when all are
//                                       read and sound; a folder that is
//                                       missing or not the program's (no
//                                       register, no CONFIG/DEFINE) is
//                                       refused (2)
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
//                                       A folder without the register is
//                                       refused (2) before anything is
//                                       written; a damaged one (a table
//                                       missing, an unreadable register) fails
//                                       (1) the same way; a damaged row stops
//                                       its taxpayer only.
//   tx2014 --darf ...                   the DARFs of a folder (darf/darf_command.hpp)
//   tx2014 --confere [--pasta PASTA] [CPF ...]
//                                       the declaration check of the
//                                       taxpayers (confere_command.hpp)
//   tx2014 --exporta ... / --repara-indice ...   the export to the
//                                       official program (export_command.hpp)
//   tx2014 --reorganiza [PASTA]         the repair of a damaged folder
//                                       (reorganise_command.hpp)
//   tx2014 --ajuda                      the list of commands (usage_text)
// An option that is none of these (nor --headless-script) is refused with
// the list on standard error and status 2, before any screen starts.
// Every command over a folder's taxpayers takes it through CommandFolder
// (command_folder.hpp): the same refusals, its own working folder, CPFs
// only as 11 digits; their lines are written as each taxpayer is done.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

// Returns -1 when argv names no such command (the program then starts its
// screen), else the command's exit status.
int run_command(const std::vector<std::string>& args);
std::string usage_text();

int verifica_tabelas(const std::string& folder);
int recalcula(const std::string& folder, const std::vector<std::string>& cpfs);

}  // namespace tx::shell
