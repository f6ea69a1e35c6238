/*
 * Adds the month's birthdays to the agenda. born_in reads one folder's taxpayer register and
 * returns the names born in that month with their birthday in the given year. NIVER_MES appends
 * one agenda record per name, folder by folder. A folder without a register that can be resolved
 * and opened adds nothing.
 */
#include "agenda/birthdays.hpp"

#include "agenda/calendar_days.hpp"
#include "base/codepage.hpp"
#include "base/decimal.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"

namespace tx::agenda {

namespace {

struct Born {
  std::string name;
  Date day;
};

std::vector<Born> born_in(const std::string& folder, int month, int year) {
  std::vector<Born> out;
  const std::string sep = folder.empty() || folder.back() == '\\' || folder.back() == '/' ? "" : "\\";
  auto path = platform::resolve(folder + sep + "IMP0914.DBF");
  if (!path) return out;
  storage::DbfTable reg;
  if (!reg.open(*path, storage::DbfTable::Mode::Shared)) return out;
  for (std::uint32_t r = 1; r <= reg.record_count(); ++r) {
    if (!reg.go(r) || reg.deleted()) continue;
    const Date born = reg.get_date("NASCIMENTO");
    if (born.empty() || born.month() != month) continue;
    if (auto day = birthday_in(born, year)) out.push_back({ALLTRIM(reg.get_text("NOMECONTR")), *day});
  }
  return out;
}

}  // namespace

int NIVER_MES(storage::Tables& tables, int agenda_area, const std::vector<std::string>& folders,
              const std::string& operator_name, int month, int year) {
  storage::WorkArea& ag = tables.area(agenda_area);
  if (!ag.used()) return 0;
  int n = 0;
  for (const std::string& folder : folders) {
    for (const Born& b : born_in(folder, month, year)) {
      tables.SELECT(agenda_area);
      // When an append fails, the count so far is returned and the remaining birthdays are not
      // added; records already written stay.
      if (!tables.ADD_REC(5)) return n;
      ag.replace_text("NOMEAG", operator_name);
      ag.replace_text("HORAG", "0000");
      ag.replace_date("DATAG", b.day);
      ag.replace_text("ANOTAG", "Aniversario de " + b.name);
      ag.replace_logical("AVISAG", false);
      ag.commit();
      ag.unlock();
      ++n;
    }
  }
  return n;
}

std::string birthday_message(int n) {
  if (n == 0) return "Nenhum contribuinte faz aniversário nesse mês"_cp.str();
  return STR(Decimal(n), 3) + " contribuinte" + (n == 1 ? " faz" : "s fazem") + " aniversário nesse mês"_cp;
}

}  // namespace tx::agenda
