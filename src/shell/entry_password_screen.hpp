// The entry password on the screen: the question at start and the two
// menu commands (Opções / Senha).
//
//   ask_entry_password(p)  at start, when the installation asks it: a panel
//                at the bottom (rows 19-23), the hidden entry at row 21,
//                column 30; three attempts, each wrong one (Esc included:
//                it never skips the question) beeps and shows "Senha
//                inválida!"; false after the third (the program ends). A
//                right one puts the check value in ULT_SENIR.
//   POE_TIRA_SEN(p, 1)     switch the request on (only once a password was
//                set) or off (with the current password)
//   POE_TIRA_SEN(p, 2)     change (or set the first) password: current one
//                (two attempts), new one (two attempts, not the current
//                one), repeated (two attempts); saved at once
//   read_hidden(p, row, col)  up to 6 characters without echo; Enter ends,
//                Esc gives what was typed so far as an empty answer; none
//                when the console went away
#pragma once

#include <optional>
#include <string>

namespace tx::shell {

class Program;

bool ask_entry_password(Program& p);
void POE_TIRA_SEN(Program& p, int mode);
std::optional<std::string> read_hidden(Program& p, int row, int col);
void install_password_commands(Program& p);

}  // namespace tx::shell
