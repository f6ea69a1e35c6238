#include "shell/office_tools.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/list_folders.hpp"
#include "office/billing/billing_screens.hpp"
#include "office/selic/selic_dialog.hpp"
#include "shell/billing_payers.hpp"
#include "screen/calculator.hpp"
#include "shell/folders.hpp"
#include "shell/office_settings.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

void folder_list(Program& p) {
  items::ItemEditor editor(p.screen, [&p](int n) { return &p.tables.area(n); });
  FolderRoutines folders(p.screen, p.tables, p.g);
  // The list's own check shapes the value; here "S" switches to the folder
  // at once and a folder name must exist or be created.
  items::add_folder_checks(editor.registry);
  const items::Check shape = *editor.registry.check("TROCA_NAO");
  editor.registry.add_check("TROCA_NAO", [&, shape](items::EditContext& c) {
    if (!std::holds_alternative<std::string>(c.value) || !c.column) return true;
    const bool ok = shape(c);
    const std::string v = std::get<std::string>(c.value);
    if (c.column->field != "SELEC") return folders.valid_folder_name(v);
    if (!ok) {
      p.screen.AVISOSN("Digite S de sim ou N de não"_cp.str());
      return false;
    }
    if (UPPER(ALLTRIM(v)) != "S") return true;
    // On the append row the entry is made first, so that the switch marks
    // it and not another one (an entry without a folder is the program's).
    if (c.area.eof() && !editor.ADIC_REG()) return false;
    return folders.TROCASIM(1);
  });
  items::ListDescriptor list = items::folder_list();
  editor.EDITA(list);
}

// The status register (list 29 on table 66, shared by the terminals).
void status_register(Program& p) {
  storage::WorkArea& area = p.tables.area(items::kStatusTable);
  const bool opened = !area.used();
  if (opened && !p.tables.ABERTURA(items::kStatusTable)) return;
  items::ItemEditor editor(p.screen, [&p](int n) { return &p.tables.area(n); });
  editor.EDITA(items::catalogue_list(29));
  if (opened) area.close();
}

}  // namespace

void install_office_tools(Program& program) {
  screen::install_calculator(program.screen);
  install_office_settings(program);
  program.set_command(15, [](Program& p, int) { folder_list(p); });
  // Opções > status da Declaração.
  program.set_command(27, [](Program& p, int o) {
    if (o == 2) status_register(p);
    else status_option(p, o);
  });
  // Opções > Local de trabalho; Envia p/ Receita > Local do programa da Receita.
  program.set_command(21, [](Program& p, int) { FolderRoutines(p.screen, p.tables, p.g).SELAREA(1); });
  program.set_command(67, [](Program& p, int) { FolderRoutines(p.screen, p.tables, p.g).SELAREA(2); });
  // Opções > cadastro SELIC: one month of the register.
  program.set_command(28, [](Program& p, int) { office::selic::CAD_UFIR(p.screen, p.tables, p.today()); });
  // Opções > Boletos: the issuer, one slip at a time and the remittance file.
  program.set_command(33, [](Program& p, int o) {
    const office::billing::Vizinhos v{busca_pagador(p.tables), busca_sacado(p.tables), cpf_do_sacado_ok};
    switch (o) {
      case 1: office::billing::CONF_BOLETO(p.screen, p.tables); break;
      case 2: office::billing::UNICO_BOL(p.screen, p.tables, v, p.today()); break;
      case 5: office::billing::GERA_ARQUIVO(p.screen, p.tables, v, p.today()); break;
      default: p.not_available();
    }
  });
}

}  // namespace tx::shell
