/*
 * Runs the DARF command without the screen. The arguments are parsed into a PedidoDarf and its CPF
 * list goes through cpf_arguments. The folder is opened through CommandFolder, and darf::executa
 * then gets its tables, clock and work. A parse error exits with 2, after the message when there
 * is one and the usage text.
 */
#include "shell/darf_cli.hpp"

#include <cstdio>

#include "darf/darf_command.hpp"
#include "shell/command_folder.hpp"

namespace tx::shell {

int darf_cli(const std::vector<std::string>& args) {
  darf::PedidoDarf pedido;
  if (auto erro = darf::le_pedido(args, pedido)) {
    if (!erro->empty()) std::fprintf(stderr, "tx2014: %s\n", erro->c_str());
    std::fputs(darf::kUsoDarf, stderr);
    return 2;
  }
  std::optional<std::vector<std::string>> named = cpf_arguments(pedido.cpfs);
  if (!named) return 2;
  pedido.cpfs = std::move(*named);
  CommandFolder place;
  if (!place.open(pedido.pasta, "tx2014-darf", true)) return place.status;
  return darf::executa(pedido, *place.tables, place.clock, place.work);
}

}  // namespace tx::shell
