#include "shell/maintenance_commands.hpp"

#include "base/codepage.hpp"
#include "maintenance/cpf_change_screen.hpp"
#include "maintenance/list_export_screen.hpp"
#include "maintenance/part_copy_screen.hpp"
#include "maintenance/reindex_screen.hpp"
#include "maintenance/transfer_screen.hpp"
#include "maintenance/removal_screen.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"
#include "shell/folders.hpp"
#include "shell/identifiers.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

// A folder as the operator reads it: a Linux path without its final "/"
// (code page 850).
std::string shown(const std::string& folder) {
  std::string f = platform::map_path(folder);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return from_utf8(f);
}

maintenance::ScreenContext context(Program& p) {
  entry::StoreSettings s;
  s.NOMEAG = p.g.NOMEAG;
  s.STATRAVA = p.g.STATRAVA;
  return {p.screen, p.tables, p.clock_, s, shown(p.g.LOCARQ)};
}

std::vector<std::string> cpf_check(std::string_view cpf) {
  IdCheck k = check_cpf(cpf, true);
  return k.ok ? std::vector<std::string>{} : k.message;
}

// The destination of a transfer becomes the current folder, added to the
// terminal's folder list when it is not there.
void switch_to(Program& p, const std::string& folder) {
  FolderRoutines folders(p.screen, p.tables, p.g);
  storage::WorkArea& list = p.tables.area(kFolderListTable);
  if (!list.used() && !p.tables.ABERTURA(kFolderListTable, true)) return;
  const std::string wanted = BAR_FORA(folder);
  bool found = false;
  for (list.go_top(); !list.eof(); list.skip()) {
    if (BAR_FORA(list.trimmed("DIRETOR")) == wanted) {
      found = true;
      break;
    }
  }
  if (!found && !folders.add_folder(wanted)) return;
  folders.TROCASIM(1);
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
    maintenance::MUDA_CPF(c, cpf_check, [&p](const std::string& from, const std::string& to) {
      if (p.g.ULT_CPF == from) {
        p.g.ULT_CPF = to;
        write_config(p.tables, p.g, {"ULT_CPF"});
      }
    });
    p.g.CPF = std::string(11, ' ');
  });
  // Opções > copia Parte declaração.
  program.set_command(31, [](Program& p, int o) {
    maintenance::ScreenContext c = context(p);
    maintenance::TRANF_PARTE(c, o, cpf_check);
  });
  // Opções > Transfere declaração.
  program.set_command(22, [](Program& p, int) {
    maintenance::ScreenContext c = context(p);
    const std::string destination = maintenance::TRANOME(c, BAR_DIR(p.g.ROTADOANO));
    if (!destination.empty()) switch_to(p, destination);
  });
  // Opções > eXporta Arquivo.
  program.set_command(32, [](Program& p, int o) {
    maintenance::ScreenContext c = context(p);
    maintenance::EXPORTA(c, o, p.g.LOCTRAB, shown(p.g.LOCTRAB));
  });
}

}  // namespace tx::shell
