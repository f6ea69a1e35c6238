// The export to the official program from the program: the "Envia p/
// Receita" commands 61-63 and 68 of the main menu, the automatic export
// after a declaration is left, and the commands without the screen:
//
//   tx2014 --exporta [--pasta PASTA] [--destino PASTA] [CPF ...]
//       exports the taxpayers named (or every one of the data folder) into
//       the official program's folder (--destino, default the terminal's
//       ROTAJAVA; none is an error, never the root folder): each
//       declaration loaded read only; one open on a terminal is skipped and
//       named; one line per taxpayer and a count; 0 when every one was
//       exported, 1 when any was not, 2 for bad usage
//   tx2014 --repara-indice [--pasta PASTA] [--destino PASTA]
//       the index of the official program's folder made again from its
//       declaration folders (the taxpayers looked up in the data folder and
//       the terminal's folder list), with the repair's report
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

class Program;

void install_export_commands(Program& p);
// After the final save of a declaration: exported when OPTTRAN is 1, or 2
// with the declaration's status equal to SOESTE.
void export_on_leaving(Program& p, const std::string& cpf, int status);

int exporta(const std::vector<std::string>& args);
int repara_indice(const std::vector<std::string>& args);

}  // namespace tx::shell
