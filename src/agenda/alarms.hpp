// Today's alarms of one operator, announced once each when due.
//
//   Alarms a;
//   a.load(table, operator, today, now_minutes)   ENCHEAG: reads the agenda
//        (table 72, opened on its own, so a list running over the agenda's
//        work area is never moved) from its first record to its last, and
//        keeps the operator's entries
//        of today with the alarm on (AVISAG) whose time (HORAG "hhmm") is
//        not earlier than the minute of the load; returns how many are
//        pending. An alarm already announced is never kept again, so a
//        reload after the agenda was edited does not repeat it.
//   a.due(now_minutes)   VE_AGEN: every pending alarm whose time has come
//        (time <= now), in time order, removed from the pending ones - so
//        an alarm is announced even when no key was pressed in its minute,
//        and never twice
//   a.pending()          the alarms still waiting, in time order
//   announcement(alarm, now_minutes)  "ATENÇÃO - hh:mm text" (code page 850)
//   minutes_of(hhmm)     "1430" -> 870; none for anything that is not a time
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "storage/dbf_table.hpp"

namespace tx::agenda {

struct Alarm {
  int minute = 0;     // minutes since midnight
  std::string text;   // ANOTAG, trimmed
  std::string key;    // what identifies the entry (time, day, text)
};

class Alarms {
 public:
  int load(storage::DbfTable& table, const std::string& operator_name, Date today, int now_minutes);
  std::vector<Alarm> due(int now_minutes);
  const std::vector<Alarm>& pending() const { return pending_; }

 private:
  std::vector<Alarm> pending_;
  std::set<std::string> announced_;
  Date day_;
};

std::string announcement(const Alarm& a, int now_minutes);
std::optional<int> minutes_of(std::string_view hhmm);

}  // namespace tx::agenda
