// EXCLUI and DES_DELETA: the screens of removing taxpayers from the current
// data folder and of taking the removed ones back.
//
//   EXCLUI(ctx, 1)  "Exclusão de toda a declaração": list 51 (column "Elim.")
//                   with every taxpayer unmarked first (the register locked
//                   while the marks are cleared); the marked ones, after
//                   {"Confirma a Exclusão de n contribuinte(s)?", "da pasta
//                   ..."}, are removed whole, in CPF order, the progress box
//                   naming each with the status line "Excluindo os dados...";
//                   a taxpayer open on another terminal is left and named at
//                   the end with the reason
//   EXCLUI(ctx, 2)  "Exclusão apenas da Atividade Rural": the same, listing
//                   only taxpayers with rural activity when there are any,
//                   and removing only that part
//   EXCLUI(ctx, 3)  DES_DELETA: {"Recupera nnn contribuinte(s)"} answered
//                   "S" recovers every removed taxpayer; those whose CPF was
//                   registered again stay removed and are named
//   An empty register: "Não háregistro para ser selecionado".
//   The register (area 9) is reopened at the end. Returns true when any
//   taxpayer was removed or recovered (the caller forgets its current one).
#pragma once

#include <string>

#include "entry/store/declaration_store.hpp"
#include "platform/clock.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::maintenance {

struct ScreenContext {
  screen::Screen& screen;
  storage::Tables& tables;
  platform::Clock& clock;
  entry::StoreSettings settings;
  std::string folder;  // the current folder as the operator knows it
};

bool EXCLUI(ScreenContext& c, int kind);
bool DES_DELETA(ScreenContext& c);

}  // namespace tx::maintenance
