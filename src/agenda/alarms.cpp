/*
 * Keeps one operator's alarms for today. load fills the pending list from the agenda table and
 * skips keys already announced. due moves each alarm whose minute has come out of that list and
 * records its key. The announced set outlives reloads on the same day and is cleared only when
 * load sees a new day.
 */
#include "agenda/alarms.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::agenda {

// Accepts only four digits after trimming, with hours 0-23 and minutes 0-59: "1430" gives 14*60+30
// = 870, while "2460" or "14:3" give none.
std::optional<int> minutes_of(std::string_view hhmm) {
  const std::string t = ALLTRIM(hhmm);
  if (t.size() != 4 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int h = (t[0] - '0') * 10 + (t[1] - '0'), m = (t[2] - '0') * 10 + (t[3] - '0');
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

int Alarms::load(storage::DbfTable& area, const std::string& operator_name, Date today, int now_minutes) {
  if (day_ != today) announced_.clear();  // a new day
  day_ = today;
  pending_.clear();
  if (!area.is_open()) return 0;
  const std::string who = ALLTRIM(operator_name);
  const std::uint32_t count = area.record_count();
  for (std::uint32_t r = 1; r <= count; ++r) {
    if (!area.go(r) || area.deleted()) continue;
    if (!area.get_logical("AVISAG") || area.get_date("DATAG") != today) continue;
    if (ALLTRIM(area.get_text("NOMEAG")) != who) continue;
    auto minute = minutes_of(area.get_text("HORAG"));
    if (!minute || *minute < now_minutes) continue;
    Alarm a{*minute, ALLTRIM(area.get_text("ANOTAG")), ""};
    // The key joins the minute and the trimmed text, e.g. "870|Reunião"; an entry already
    // announced under that key is left out.
    a.key = std::to_string(a.minute) + "|" + a.text;
    if (!announced_.count(a.key)) pending_.push_back(std::move(a));
  }
  // Stable sort: entries of the same minute keep their table order.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Alarm& x, const Alarm& y) { return x.minute < y.minute; });
  return static_cast<int>(pending_.size());
}

std::vector<Alarm> Alarms::due(int now_minutes) {
  std::vector<Alarm> out;
  auto it = pending_.begin();
  while (it != pending_.end()) {
    if (it->minute <= now_minutes) {
      announced_.insert(it->key);
      out.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

std::string announcement(const Alarm& a, int now_minutes) {
  const int h = now_minutes / 60, m = now_minutes % 60;
  std::string hhmm = std::string(1, static_cast<char>('0' + h / 10)) + static_cast<char>('0' + h % 10) + ":" +
                     static_cast<char>('0' + m / 10) + static_cast<char>('0' + m % 10);
  return "ATENÇÃO - "_cp + hhmm + " " + a.text;
}

}  // namespace tx::agenda
