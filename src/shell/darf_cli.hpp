// tx2014 --darf: the DARFs of a folder without the screen
// (darf/darf_command.hpp), in the folder setup every command shares
// (command_folder.hpp).
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int darf_cli(const std::vector<std::string>& args);

}  // namespace tx::shell
