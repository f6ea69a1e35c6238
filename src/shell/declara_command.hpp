// Command 11 of the main menu ("&Declaração (Alt I)"): the declaration of a
// taxpayer opened for entry, with the program's terminal, folders,
// settings, operator and last CPF, the folder list on F7 and the other
// folders searched for a CPF missing from the current one. The last CPF
// chosen goes back into the terminal's configuration record.
//
// declara_context(p, c) fills the declaration's context from the program
// (also for the chooser of other commands); when the declaration is left
// with its final save, the automatic export to the official program runs
// as the terminal's OPTTRAN / SOESTE say.
#pragma once

namespace tx::entry {
struct DeclaraContext;
}

namespace tx::shell {

class Program;

void run_declaration(Program& p, int option);
void declara_context(Program& p, entry::DeclaraContext& c);

}  // namespace tx::shell
