// The agenda in the program: command 14 (AGENDE), today's alarms loaded at
// start and after every agenda function, and the alarm check - after every
// key of the main loop and, through the screen's waits and the entry
// fields' ticks, once a second whatever is open (a declaration, a dialog,
// a menu). The agenda table is read again when the minute changes, so an
// alarm another terminal added for this operator rings too; each alarm
// rings once ("ATENÇÃO - hh:mm text", with the error tone) when its time
// has come, even if no key was pressed in its minute.
#pragma once

namespace tx::shell {

class Program;

void install_agenda(Program& p);

}  // namespace tx::shell
