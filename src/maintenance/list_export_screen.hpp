// EXPORTA(kind): "eXporta Arquivo" of the main menu. Asks the code page
// (UTF-8 or 850), writes the list (list_export.hpp) into this terminal's
// working folder and says {"Criado arquivo " + name + " na pasta", folder},
// or why it could not.
#pragma once

#include "maintenance/removal_screen.hpp"

namespace tx::maintenance {

void EXPORTA(ScreenContext& c, int kind, const std::string& working_folder, const std::string& shown_folder);

}  // namespace tx::maintenance
