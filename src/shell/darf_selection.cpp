/*
 * Runs the DARF dialog on a ContextoDarf filled from the program's globals, with the last CPF
 * trimmed. The taxpayer chooser and the printing through the terminal's route are passed as
 * callbacks. After PREP_DARF returns, the due dates and dollar rate are copied back into the
 * globals and CVALDOLAR is rebuilt from the rate. The background is redrawn only while the program
 * still runs.
 */
#include "shell/darf_selection.hpp"

#include "base/xbase.hpp"
#include "darf/darf_dialog.hpp"
#include "shell/config_record.hpp"
#include "shell/print_commands.hpp"
#include "shell/program.hpp"

namespace tx::shell {

void run_darf_selection(Program& p) {
  darf::ContextoDarf c(p.screen, p.tables, p.clock_);
  c.ARQDEF = p.g.ARQDEF;
  c.LOCARQ = p.g.LOCARQ;
  c.QUECON = p.g.QUECON;
  c.QUEMOD = p.g.QUEMOD;
  c.NRO_VIAS = p.g.NRO_VIAS;
  c.DAT_VENC = p.g.DAT_VENC;
  c.NVALDOLAR = p.g.NVALDOLAR;
  c.ULT_CPF = TRIM(p.g.ULT_CPF);
  c.escolhe_cpf = [&p] { return choose_taxpayer(p); };
  c.imprime = [&p](const std::vector<darf::Darf>& darfs, const darf::OpcoesImpressao& o, const std::string& cpf) {
    return print_through_route(p, [&](print::PrintSink& s) { return darf::FAZ_DARF(s, darfs, o); }, cpf);
  };
  darf::PREP_DARF(c);
  p.g.DAT_VENC = c.DAT_VENC;
  p.g.NVALDOLAR = c.NVALDOLAR;
  p.g.CVALDOLAR = STR(c.NVALDOLAR, 6, 4);
  if (p.running()) p.draw_background();
}

}  // namespace tx::shell
