#include "shell/reorganise_command.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "maintenance/reorganise.hpp"
#include "shell/command_folder.hpp"

namespace tx::shell {

int reorganiza(const std::vector<std::string>& args) {
  std::string folder;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) {
      folder = from_utf8(args[++i]);
    } else {
      std::fprintf(stderr, "uso: tx2014 --reorganiza [--pasta PASTA]\n");
      return 2;
    }
  }
  CommandFolder cmd;
  if (!cmd.open(folder, "tx2014-reorganiza")) return cmd.status;
  storage::Tables& tables = *cmd.tables;
  tables.FECHA_TUDO();
  const maintenance::ReorganiseOutcome o = maintenance::reorganise_folder(tables);
  if (o.refused) {
    std::fprintf(stderr, "%s\n", to_utf8(o.refusal).c_str());
    return 1;
  }
  for (const auto& f : o.failed) std::fprintf(stderr, "erro: %s\n", one_line(f).c_str());
  std::printf("%d tabela(s) reorganizada(s), %zu com erro\n", o.done, o.failed.size());
  return o.failed.empty() ? 0 : 1;
}

}  // namespace tx::shell
