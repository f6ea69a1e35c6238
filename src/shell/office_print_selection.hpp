// The print selection's office reports (QUEIMP 9 notes, 11 fees, 12 the
// register, 15 the users' report) on the screen: whom (the selection's
// scope), the register's questions - the label settings ("Configura a
// etiqueta") for labels on the "NAO DOS" file, "Ordem de impressão" with the
// month choice for the birth month, the status range, "Impostos", summary or
// complete list - or the user of the users' report, then the print through
// the terminal's route and the print program (print/office_print.hpp).
#pragma once

namespace tx::shell {

class Program;
void office_print_selection(Program& p);

}  // namespace tx::shell
