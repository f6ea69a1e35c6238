// The backup commands of the menu (71-78) in the command table: the places
// come from the globals and the terminal's folder list, the work and its
// screens from backup/, and what changed goes back into the globals. A
// restore first closes this terminal's own declaration tables (it refuses
// while any terminal, this one included, has them open) and reopens the
// register after. A zip of one folder (75) sets ULTBACK to today at once;
// `completed` tells MENUSELECT whether 71, 73 and 74 succeeded.
#pragma once

namespace tx::shell {

class Program;

void install_backup_commands(Program& p);

}  // namespace tx::shell
