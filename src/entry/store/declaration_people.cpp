/*
 * Keeps the people list of an open declaration consistent with the rest of it. It numbers people
 * who have no number, reports which other tables name a CPF, and removes a person with everything
 * that is theirs. Every walk goes through each_live, which visits live records in record order and
 * puts the area back where it was. Areas come from a PeopleAreas lookup, and a missing one reads
 * as empty. remove_person deletes the CPF's rows first, then the person, then renumbers the list,
 * rewrites payments and heirs' shares that refer to people by number, and commits every area in
 * use.
 */
#include "entry/store/declaration_people.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/xbase.hpp"

namespace tx::entry {

namespace {

// Work-area numbers are the table number plus 20: area 22 holds table 02, area 40 holds table 20.
constexpr int kIncomeArea = 22;     // table 02: income lines
constexpr int kPaymentsArea = 26;   // table 06
constexpr int kGainsArea = 27;      // table 07: capital gains and variable income
constexpr int kCostsArea = 28;      // table 08: cost lines of a gain
constexpr int kMonthlyArea = 32;    // table 12: carnê-leão rows of the dependants
constexpr int kSharesArea = 40;     // table 20: heirs' shares

int whole(const storage::WorkArea& wa, const char* field) {
  return static_cast<int>(wa.get_number(field).to_long());
}

// Keeps only the digits, so a punctuated CPF and a bare one compare equal; a blank CPF gives "".
std::string digits(std::string_view s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// Calls `f` on every live record of an open area, in record order; the area
// is left where it stood. Stops at the first failed status `f` returns.
storage::DbfStatus each_live(storage::WorkArea& wa, const std::function<storage::DbfStatus()>& f) {
  storage::DbfStatus st;
  if (!wa.used()) return st;
  const std::uint32_t at = wa.recno();
  const std::uint32_t n = wa.reccount();
  // The count is taken before the walk, so records that `f` appends are not visited; a failed
  // status from `f` ends the loop and is returned.
  for (std::uint32_t r = 1; st && r <= n; ++r) {
    // A failed move ends the walk early but still returns the last status, which is success.
    if (!wa.go(r) || wa.eof()) break;
    if (wa.deleted()) continue;
    st = f();
  }
  // With no current record at the start (recno 0), the area is left on the last record visited.
  if (at) wa.go(at);
  return st;
}

storage::DbfStatus erase(storage::WorkArea& wa) { return wa.delete_record(); }

// An area that is not there is an empty one.
storage::WorkArea& area(const PeopleAreas& t, int number) {
  static storage::WorkArea none;
  storage::WorkArea* wa = t ? t(number) : nullptr;
  return wa ? *wa : none;
}

}  // namespace

PeopleAreas areas_of(storage::Tables& t) {
  return [&t](int n) { return &t.area(n); };
}

// Two passes: the first collects the numbers in use, the second numbers each row that has 0.
// Example: live rows with 0, 2, 0 take 1, 2, 3. Rows with 0, 1 take 2, 1, because position 1 is
// taken and the highest number in use is 1.
void number_people(storage::WorkArea& wa) {
  if (!wa.used()) return;
  std::set<int> taken;
  int highest = 0;
  each_live(wa, [&] {
    const int n = whole(wa, "NRODEPEN");
    if (n) taken.insert(n);
    highest = std::max(highest, n);
    return storage::DbfStatus{};
  });
  int position = 0;
  bool changed = false;
  each_live(wa, [&] {
    ++position;
    // Position counts every live row, numbered or not, so a new row gets its place in the list
    // when that number is free.
    if (whole(wa, "NRODEPEN") != 0) return storage::DbfStatus{};
    int n = position;
    if (taken.count(n)) n = ++highest;
    taken.insert(n);
    highest = std::max(highest, n);
    changed = true;
    return wa.replace_number("NRODEPEN", Decimal(n));
  });
  if (changed) wa.commit();
}

PersonData person_data(const PeopleAreas& t, const std::string& cpf) {
  PersonData d;
  const std::string wanted = digits(cpf);
  // Without this, an empty wanted CPF would match every row whose CPF field is blank.
  if (wanted.empty()) return d;
  storage::WorkArea& income = area(t, kIncomeArea);
  each_live(income, [&] {
    const std::string kind = TRIM(std::string(income.get_text("I1_1")));
    if ((kind == "D" || kind == "A") && digits(income.get_text("I1_8")) == wanted) {
      // A line with a nonzero I1_4 counts as company income, otherwise as exempt; different lines
      // can set both flags.
      if (income.get_number("I1_4") != Decimal()) d.company = true;
      else d.exempt = true;
    }
    return storage::DbfStatus{};
  });
  storage::WorkArea& monthly = area(t, kMonthlyArea);
  each_live(monthly, [&] {
    if (digits(monthly.get_text("CPFdepen")) == wanted) d.individuals = true;
    return storage::DbfStatus{};
  });
  storage::WorkArea& gains = area(t, kGainsArea);
  each_live(gains, [&] {
    if (digits(gains.get_text("CPFALIEN")) == wanted) d.gains = true;
    if (digits(gains.get_text("CPF_DEPE")) == wanted) d.variable = true;
    return storage::DbfStatus{};
  });
  return d;
}

std::string person_data_text(const PersonData& d) {
  std::string s;
  if (d.company) s += "Rend. P.Juridica, ";
  if (d.individuals) s += "Rend. P.Fisica, ";
  if (d.exempt) s += "Rend. Isentos, ";
  if (d.gains) s += "Ganho Capital, ";
  if (d.variable) s += "Rend. Variavel ";
  return s;
}

// An area not in use, or a recno that is not a live row, returns success and deletes nothing.
storage::DbfStatus remove_person(const PeopleAreas& t, std::uint32_t recno) {
  storage::WorkArea& people = area(t, kPeopleArea);
  storage::DbfStatus st;
  if (!people.used() || !people.go(recno) || people.eof() || people.deleted()) return st;
  const std::string cpf = digits(people.get_text("CPFDEPEN"));
  const int number = whole(people, "NRODEPEN");

  // What is the person's own, by the CPF.
  if (!cpf.empty()) {
    storage::WorkArea& income = area(t, kIncomeArea);
    st = each_live(income, [&] {
      return digits(income.get_text("I1_8")) == cpf ? erase(income) : storage::DbfStatus{};
    });
    storage::WorkArea& monthly = area(t, kMonthlyArea);
    if (st) st = each_live(monthly, [&] {
      return digits(monthly.get_text("CPFdepen")) == cpf ? erase(monthly) : storage::DbfStatus{};
    });
    storage::WorkArea& gains = area(t, kGainsArea);
    // BEM_NRO of the deleted gains, used below to find their cost lines; rows with TIPO_BEM 4 are
    // not taken here and are only matched by CPF_DEPE.
    std::vector<int> sales;  // BEM_NRO of the person's capital gains
    if (st) st = each_live(gains, [&] {
      if (digits(gains.get_text("CPFALIEN")) == cpf && whole(gains, "TIPO_BEM") != 4) {
        sales.push_back(whole(gains, "BEM_NRO"));
        return erase(gains);
      }
      return digits(gains.get_text("CPF_DEPE")) == cpf ? erase(gains) : storage::DbfStatus{};
    });
    storage::WorkArea& costs = area(t, kCostsArea);
    if (st && !sales.empty()) st = each_live(costs, [&] {
      // A cost line goes only when RVAR_NRO is 0 and its BEM_NRO is one of the deleted sales.
      const bool theirs = whole(costs, "RVAR_NRO") == 0 &&
                          std::find(sales.begin(), sales.end(), whole(costs, "BEM_NRO")) != sales.end();
      return theirs ? erase(costs) : storage::DbfStatus{};
    });
  }

  // The person goes; everybody after is numbered again in list order, and
  // what refers to people by number (payments, heirs' shares) follows: the
  // deleted person's rows go, the others take their person's new number.
  if (st) st = people.go(recno);
  if (st) st = erase(people);
  std::map<int, int> renumbered;  // old number -> new
  int position = 0;
  // Maps each remaining old number to its new list position and clears every NRODEPEN, so
  // number_people then gives positions 1, 2, ... Example: with people 1, 2, 3, removing 2 gives
  // {1→1, 3→2}.
  if (st) st = each_live(people, [&] {
    const int old = whole(people, "NRODEPEN");
    if (old) renumbered[old] = ++position;
    else ++position;
    return people.replace_number("NRODEPEN", Decimal());
  });
  if (st) st = people.commit();
  if (!st) return st;
  // Runs only after the commit above; its own result is not checked.
  number_people(people);
  for (const auto& [number_of, field] : {std::pair{kPaymentsArea, "I6_6"}, std::pair{kSharesArea, "NRODEPEN"}}) {
    storage::WorkArea& refs = area(t, number_of);
    if (st) st = each_live(refs, [&, field = field] {
      const int n = whole(refs, field);
      if (n == 0) return storage::DbfStatus{};
      // A person who had no number (0) removes no references; references of 0 were already
      // skipped.
      if (number > 0 && n == number) return erase(refs);
      auto it = renumbered.find(n);
      // A number with no entry in the map, or one that keeps its value, is left untouched, so no
      // write happens.
      if (it == renumbered.end() || it->second == n) return storage::DbfStatus{};
      return refs.replace_number(field, Decimal(it->second));
    });
  }
  // Every area in use is committed, whether or not it was written to.
  for (int n : {kIncomeArea, kMonthlyArea, kGainsArea, kCostsArea, kPaymentsArea, kSharesArea})
    if (st && area(t, n).used()) st = area(t, n).commit();
  return st;
}

}  // namespace tx::entry
