#include "shell/maintenance_commands.hpp"

#include "maintenance/cpf_change_screen.hpp"
#include "maintenance/list_export_screen.hpp"
#include "maintenance/reindex_screen.hpp"
#include "maintenance/removal_screen.hpp"
#include "shell/identifiers.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

maintenance::ScreenContext context(Program& p) {
  entry::StoreSettings s;
  s.NOMEAG = p.g.NOMEAG;
  s.STATRAVA = p.g.STATRAVA;
  return {p.screen, p.tables, p.clock_, s, p.g.LOCARQ};
}

}  // namespace

void install_maintenance_commands(Program& program) {
  // Declaração > Exclusão: the whole declaration, only the rural part, recovery.
  program.set_command(16, [](Program& p, int o) {
    if (o < 1 || o > 3) return;
    maintenance::ScreenContext c = context(p);
    if (maintenance::EXCLUI(c, o)) p.g.CPF = std::string(11, ' ');
  });
  // Opções > Reindexar Dados.
  program.set_command(29, [](Program& p, int) {
    maintenance::ScreenContext c = context(p);
    maintenance::REINDEXA(c);
  });
  // Opções > Mudar CPF.
  program.set_command(30, [](Program& p, int) {
    maintenance::ScreenContext c = context(p);
    maintenance::MUDA_CPF(c, [](std::string_view cpf) {
      IdCheck k = check_cpf(cpf, true);
      return k.ok ? std::vector<std::string>{} : k.message;
    });
    p.g.CPF = std::string(11, ' ');
  });
  // Opções > eXporta Arquivo.
  program.set_command(32, [](Program& p, int o) {
    maintenance::ScreenContext c = context(p);
    maintenance::EXPORTA(c, o, p.g.LOCTRAB);
  });
}

}  // namespace tx::shell
