// TRANOME(1): "Transfere declaração" of the main menu - taxpayers moved or
// copied from one data folder to another through the declaration store
// (entry/store/declaration_transfer.hpp).
//
// The warning to be alone; the origin (proposed: the current year's folder)
// and the destination folders, refused and asked again when equal
// ("ATENÇÃO! As Pastas não podem ser iguais"), when the origin is missing
// ("Pasta de  origem " + path + " inexistente !!") or lacks a table 01-11
// ("Não encontrado o Arquivo " + name); a missing destination is created.
// Then "Parcial"/"Total ", "Copiar"/"Mover", "Tudo"/"Só Ir"/"Só AAR"
// (Esc ends any of them); partial: list 51 over the origin's register
// (column "Trans"; "Sem contribuintes para transferencia" when empty, and
// the notice when nobody was marked); "Encontrando CPF iguais" Sim
// (overwrite, the destination's rows kept for restoring) / Não (skip). Each
// taxpayer in CPF order ("Só AAR": those with rural activity) with the
// progress box ("Copiando"/"Movendo" + " os dados...") and Esc asking
// "Abandona a transferência dos dados?". A summary names those skipped or
// refused. Returns the destination when "Muda para a nova Pasta?" was
// answered "S" (the caller switches), else "".
#pragma once

#include <string>

#include "maintenance/removal_screen.hpp"

namespace tx::maintenance {

std::string TRANOME(ScreenContext& c, const std::string& proposed_origin);

}  // namespace tx::maintenance
