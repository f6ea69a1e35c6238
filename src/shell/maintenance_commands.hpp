// The main menu's housekeeping entries: "Exclusão" (removing taxpayers,
// only their rural activity, recovering them), "Transfere declaração",
// "Reindexar Dados", "Mudar CPF", "copia Parte declaração" and "eXporta
// Arquivo" (src/maintenance/).
#pragma once

namespace tx::shell {

class Program;
void install_maintenance_commands(Program& program);

}  // namespace tx::shell
