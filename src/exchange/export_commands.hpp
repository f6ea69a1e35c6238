// The export on the screen: the commands of the main menu's "Envia p/
// Receita" and the automatic export when a declaration is left.
//
//   export_command(ctx, 61)  the folder checked ("Preencha abaixo em Pasta
//       do IRPF a pasta do programa da receita" when there is none), the
//       warning "Evite o envio da declaração com o IRPF da Receita aberto. ",
//       one CPF asked as the opening of a declaration asks it (chooser), and
//       its declaration exported (PREPARA)
//   export_command(ctx, 62)  the same checks; the taxpayers of the folder
//       marked in the list "Selecione os contribuintes para enviar para a
//       receita." (IMPRE "S"); the warning "Evite enviar várias declarações
//       com o IRPF da Receita aberto"; each marked taxpayer in the
//       register's order, "Abandona a transferência para a receita? " when
//       Esc is waiting between two of them
//   export_command(ctx, 63)  as 62 for every taxpayer of the folder
//   export_on_leaving(ctx, cpf)  after the final save of a declaration
//       (the caller decides by OPTTRAN / SOESTE): the warning of 61, the
//       status line "Transferindo os dados para o programa da Receita....",
//       the export of what was just saved; nothing without an official folder
//   repair_command(ctx)  RECUP_INDICE after its question, with its report
//
// Every declaration is loaded afresh through the declaration store, read
// only; the open declaration and its working copies are never the ones the
// export works on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/session/declara.hpp"
#include "exchange/export_run.hpp"
#include "platform/clock.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::exchange {

struct ExportContext {
  ExportContext(screen::Screen& s, storage::Tables& t, platform::Clock& c) : screen(s), tables(t), clock(c) {}
  screen::Screen& screen;
  storage::Tables& tables;
  platform::Clock& clock;
  ExportSettings settings;
  std::string NOMEAG;
  int STATRAVA = 0;
  Decimal dollar;                         // the office's dollar rate
  std::vector<std::string> data_folders;  // where the repair looks for taxpayers
  // The chooser of command 61: fills the declaration context as the
  // opening of a declaration does.
  std::function<void(entry::DeclaraContext&)> chooser;
};

void export_command(ExportContext& ctx, int command);
void export_on_leaving(ExportContext& ctx, const std::string& cpf);
void repair_command(ExportContext& ctx);

}  // namespace tx::exchange
