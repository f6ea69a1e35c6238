// The office's settings of the "Opções" menu kept in the settings record:
// the amounts charged for the work (VAL_DECL: "Valor a cobrar"), the saving
// mode (TIP_GRAV 1-3: automatic every n minutes, manual with Alt-W, only at
// the end), and the status that locks a declaration against changes
// (MUDA_ESTATUS 3: "Status para travar alteração"); " Alterar situação "
// (MUDA_ESTATUS 1) opens list 52 over the register.
#pragma once

namespace tx::shell {

class Program;
void install_office_settings(Program& program);
// Opções > status da Declaração: 1 " Alterar situação ", 3 " Trava
// alteração  " (2, the status register, is the office tools').
void status_option(Program& p, int option);

}  // namespace tx::shell
