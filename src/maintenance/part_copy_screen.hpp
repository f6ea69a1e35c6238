// TRANF_PARTE(part): "copia Parte declaração" of the main menu. Asks the
// origin and the destination CPF (checked by `check`), confirms with the
// part's text and both names, asks whether the destination's rows of the
// part stay (" Sim - Acrecente os novos dados ") or go first, copies through
// the store (entry/store/declaration_part_copy.hpp) and says "Dados
// transferidos" or why not.
#pragma once

#include "maintenance/cpf_change_screen.hpp"

namespace tx::maintenance {

void TRANF_PARTE(ScreenContext& c, int part, const CpfCheck& check);

}  // namespace tx::maintenance
