/*
 * Wires the agenda's alarms into the program through one AlarmState that install_agenda shares,
 * via a shared_ptr, with every hook it sets. load_alarms must run first: until it has, check
 * returns at once. check is chained after the screen's wait hook and the console's tick, and is
 * also exposed as check_alarms. When the minute changes it reloads the table, then announces what
 * is due. Command 14 runs the agenda screen, then copies the changed places back into the globals.
 */
#include "shell/agenda_command.hpp"

#include <memory>

#include "agenda/agenda_screen.hpp"
#include "agenda/alarms.hpp"
#include "base/xbase.hpp"
#include "platform/beep.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"
#include "shell/folders.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

struct AlarmState {
  agenda::Alarms alarms;
  bool loaded = false;
  // Set while due alarms are announced, so any check reached from inside those beeps and dialogs
  // returns at once instead of ringing again.
  bool ringing = false;
  int minute = -1;  // the minute of the last look
};

// Whole minutes of the clock's SECONDS(); e.g. 3725 seconds gives minute 62.
int minute_now(Program& p) { return static_cast<int>(p.clock_.SECONDS() / 60); }

// ENCHEAG: today's alarms still to ring from `from` (a minute) on.
void load(Program& p, AlarmState& st, int from) {
  storage::DbfTable table;
  auto path = platform::resolve(p.tables.table_path(agenda::kAgendaTable) + ".DBF");
  if (path) table.open(*path, storage::DbfTable::Mode::Shared);
  // When the path does not resolve the table is passed unopened; NTEMAGEN takes load's result
  // until check replaces it with the pending count.
  p.g.NTEMAGEN = st.alarms.load(table, p.g.NOMEAG, p.today(), from);
  st.loaded = true;
}

// VE_AGEN.
void check(Program& p, AlarmState& st) {
  // Nothing happens before load_alarms, while alarms are ringing, or once the program has stopped
  // running.
  if (!st.loaded || st.ringing || !p.running()) return;
  const int now = minute_now(p);
  if (now != st.minute) {
    // Read again from the last minute looked at, so none in between is lost.
    load(p, st, st.minute < 0 || st.minute > now ? now : st.minute);
    st.minute = now;
  }
  std::vector<agenda::Alarm> due = st.alarms.due(now);
  if (due.empty()) return;
  st.ringing = true;
  for (const agenda::Alarm& a : due) {
    platform::BEEP_ERRO(p.console);
    p.screen.AVISOSN(agenda::announcement(a, now));
  }
  st.ringing = false;
  p.g.NTEMAGEN = static_cast<int>(st.alarms.pending().size());
}

// With no folder listed for the terminal, the agenda gets only p.g.ROTADOANO.
std::vector<std::string> folders(Program& p) {
  std::vector<std::string> listed = listed_folders(p.tables);
  return listed.empty() ? std::vector<std::string>{p.g.ROTADOANO} : listed;
}

void AGENDE(Program& p, const std::shared_ptr<AlarmState>& st) {
  agenda::AgendaPlaces places;
  places.NOMEAG = p.g.NOMEAG.empty() ? agenda::default_operator(p.g.NUSU) : p.g.NOMEAG;
  places.NUSU = p.g.NUSU;
  places.DATCALEN = p.g.DATCALEN.empty() ? p.today() : p.g.DATCALEN;
  places.HOJE = p.g.HOJE.empty() ? p.today() : p.g.HOJE;
  places.today = p.today();
  const std::string t = p.clock_.TIME();
  // TIME() is cut to hhmm by dropping the separator; e.g. "14:05:33" gives "1405".
  places.now_hhmm = t.substr(0, 2) + t.substr(3, 2);
  places.folders = folders(p);
  agenda::AGENDE(p.screen, p.tables, places, [&] { load(p, *st, minute_now(p)); });
  p.g.DATCALEN = places.DATCALEN;
  p.g.HOJE = places.HOJE;
  // A changed operator is written to the config and its own alarms are loaded in place of the old
  // operator's.
  if (places.NOMEAG != p.g.NOMEAG) {
    p.g.NOMEAG = places.NOMEAG;
    write_config(p.tables, p.g, {"NOMEAG"});
    load(p, *st, minute_now(p));
  }
}

}  // namespace

void install_agenda(Program& p) {
  auto st = std::make_shared<AlarmState>();
  p.subsystems.load_alarms = [st](Program& q) {
    st->minute = minute_now(q);
    load(q, *st, st->minute);
  };
  p.subsystems.check_alarms = [st](Program& q) { check(q, *st); };
  // The earlier hooks are kept and called first, so the check is added to them rather than
  // replacing them; p is captured by reference and must outlive the hooks.
  auto before_wait = p.screen.on_wait;
  p.screen.on_wait = [st, before_wait, &p] {
    if (before_wait) before_wait();
    check(p, *st);
  };
  auto tick = p.console.on_tick;
  p.console.on_tick = [st, tick, &p] {
    if (tick) tick();
    check(p, *st);
  };
  p.set_command(14, [st](Program& q, int) { AGENDE(q, st); });
}

}  // namespace tx::shell
