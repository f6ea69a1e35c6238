// Main-menu command 12 ("Lancamentos") for one taxpayer: the dialog
// "Lancamentos" with the menu "Lancamentos para " + the name - "Lancar"
// (the posting form FAZLANC), "Transferir" (LANCAVAL, then a box with what
// was transferred and what was kept and why), "Visualizar" (the taxpayer's
// postings in list 25), "Modificar" (the chart in list 28), "Sair".
//
// The form checks the account as it is typed and the whole posting on
// " Confirma ? " ("Sim" keeps it, "Não" goes back to the fields, "Fim"
// leaves); each posting kept is written at once into table 13, so nothing
// typed is lost when the program stops.
//
// Interface
//   LANCAMEN(screen, store, cpf, name, ctx)   the command over the store's
//                                             tables
#pragma once

#include <string>

#include "entry/store/declaration_store.hpp"
#include "office/postings/transfer.hpp"
#include "screen/screen.hpp"

namespace tx::office::postings {

void LANCAMEN(screen::Screen& scr, entry::DeclarationStore& store, const std::string& cpf, const std::string& name,
              const TransferContext& ctx);

}  // namespace tx::office::postings
