// Command 51 with "Darfes" chosen to print (QUEIMP 5): the DARF dialog of
// the darf subsystem (darf_dialog.hpp) with the program's folders, print
// selection, due-date table and last CPF, the print's taxpayer chooser, and
// the terminal's print route (preview and print program for "NAO DOS"). The
// due dates, the dollar rate and the last CPF it changes come back into the
// program's globals.
#pragma once

namespace tx::shell {

class Program;

void run_darf_selection(Program& p);

}  // namespace tx::shell
