// REINDEXA: "Reindexar Dados" of the main menu. After the warning (answered
// "S") the register is closed, this terminal's working files are erased
// (reorganise.hpp: an unfinished session keeps its rows) and the current
// data folder is reorganised, the status line naming each table; a table
// another terminal holds stops it before anything changed and says so, a
// damaged one is named at the end. The register is opened again.
#pragma once

#include "maintenance/removal_screen.hpp"

namespace tx::maintenance {

void REINDEXA(ScreenContext& c);

}  // namespace tx::maintenance
