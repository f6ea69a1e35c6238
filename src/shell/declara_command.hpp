// Command 11 of the main menu ("&Declaração (Alt I)"): the declaration of a
// taxpayer opened for entry, with the program's terminal, folders,
// settings, operator and last CPF, the folder list on F7 and the other
// folders searched for a CPF missing from the current one. The last CPF
// chosen goes back into the terminal's configuration record.
//
// declaration_context(p, c) fills a DeclaraContext with the program's
// terminal, folders, settings, operator, last CPF and routines (command 11);
// the print selection's chooser and the export's command 61 use it too.
// When the declaration is left with its final save, the automatic export to
// the official program runs as the terminal's OPTTRAN / SOESTE say.
#pragma once

#include "entry/session/declara.hpp"

namespace tx::shell {

class Program;

void declaration_context(Program& p, entry::DeclaraContext& c);
void run_declaration(Program& p, int option);
// Command 13 ("&Conferência"): the declaration check of a chosen taxpayer.
void run_check(Program& p, int option);

}  // namespace tx::shell
