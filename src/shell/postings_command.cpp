/*
 * Binds main-menu command 12 to the postings of one taxpayer. The CPF is chosen first, and the
 * declaration store looks up its master record. A TransferContext then supplies the identifier
 * checks, the add question, today's date and, when table 51 exists and opens, its SELIC rates.
 * office::postings::LANCAMEN runs last.
 */
#include "shell/postings_command.hpp"

#include "base/codepage.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "office/postings/postings_screen.hpp"
#include "platform/paths.hpp"
#include "shell/identifiers.hpp"
#include "shell/print_commands.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

// Number of the table the SELIC rates are read from.
constexpr int kSelic = 51;

void LANCAMEN(Program& p) {
  auto cpf = choose_taxpayer(p);
  if (!cpf || cpf->empty()) return;
  entry::StoreSettings settings;
  settings.NOMEAG = p.g.NOMEAG;
  settings.STATRAVA = p.g.STATRAVA;
  entry::DeclarationStore store(p.tables, p.clock_, settings);
  const entry::MasterInfo info = store.find(*cpf);
  if (!info.found) {
    // A lookup error from the store is shown as it is; without one, a generic not-found notice is
    // shown.
    p.screen.AVISOSN(info.error.empty() ? "Contribuinte não encontrado na pasta"_cp.str() : info.error);
    return;
  }
  office::postings::TransferContext ctx;
  ctx.ids.cpf = [](std::string_view d) { return check_cpf(d, true).ok; };
  ctx.ids.cnpj = [](std::string_view d) { return check_cgc(d, true).ok; };
  ctx.ids.punctuate = [](std::string_view n) { return CONTAPONTO(n); };
  // Only an "S" answer counts as yes; Esc or "N" give false.
  ctx.ask_add = [&p](const std::vector<std::string>& q) {
    auto a = p.screen.AVISOSN(q, 2);
    return std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
  };
  ctx.today = p.today();
  // The rates are copied into ctx.selic and the table is closed at once. When the table is
  // missing, the postings run without SELIC rates.
  if (platform::exists(p.tables.table_path(kSelic) + ".DBF") && p.tables.ABERTURA(kSelic)) {
    ctx.selic = entry::taxas_selic(p.tables.area(kSelic));
    p.tables.area(kSelic).close();
  }
  office::postings::LANCAMEN(p.screen, store, *cpf, info.NOMECONTR, ctx);
}

}  // namespace

void install_postings_command(Program& program) {
  program.set_command(12, [](Program& p, int) { LANCAMEN(p); });
}

}  // namespace tx::shell
