/*
 * Runs the remittance command without the screen. It checks the arguments, opens the shared
 * command folder, and builds a request from the folder's tables, the payer lookup and today's
 * date. It then calls GERA_BOLETO and turns the result into messages and an exit status.
 */
#include "shell/remessa_cli.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "office/billing/remittance.hpp"
#include "shell/billing_payers.hpp"
#include "shell/command_folder.hpp"

namespace tx::shell {

int remessa_cli(const std::vector<std::string>& args) {
  std::string saida;
  // The only accepted argument is one --saida followed by a name; a second --saida, a missing name
  // or any other word prints the usage and gives 2.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--saida" && i + 1 < args.size() && saida.empty()) {
      saida = from_utf8(args[++i]);
    } else {
      std::fputs(kUsoRemessa, stderr);
      return 2;
    }
  }
  CommandFolder place;
  // When the folder cannot be opened, its own status is the exit status.
  if (!place.open("", "tx2014-remessa")) return place.status;
  using office::billing::Resultado;
  office::billing::PedidoRemessa pedido{place.tables->places.ARQDEF, saida, busca_sacado(*place.tables),
                                        cpf_do_sacado_ok, place.clock.DATE()};
  const Resultado r = office::billing::GERA_BOLETO(*place.tables, pedido);
  // Refused slips are reported first, whatever the outcome.
  for (const std::string& linha : r.recusados) std::fprintf(stderr, "tx2014: %s\n", to_utf8(linha).c_str());
  switch (r.estado) {
    case Resultado::Estado::Gerado:
      std::printf("Arquivo %s gerado com sucesso.\n", to_utf8(r.arquivo).c_str());
      std::printf("%d boleto(s) no arquivo, %zu pendente(s)\n", r.enviados, r.recusados.size());
      return r.recusados.empty() ? 0 : 1;
    case Resultado::Estado::NadaAGerar:
      std::fprintf(stderr, "tx2014: %s\n", to_utf8(r.erro).c_str());
      return 1;
    case Resultado::Estado::Falhou:
      break;
  }
  std::fprintf(stderr, "tx2014: %s\n", to_utf8(r.erro).c_str());
  return 2;
}

}  // namespace tx::shell
