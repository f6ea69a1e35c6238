// The people of the open declaration (working copy of table 03: dependants
// with codes 1 to 97, alimony receivers 98 and 99, heirs 100) and what
// refers to them in the other working copies. No screen.
//
// Interface
//   number_people(wa)      NRODP's numbering: every person without a number
//                          (NRODEPEN 0) gets its position in the list
//                          (record order, 1, 2, ...), or the number after
//                          the highest in use when that position is taken.
//                          Payments (I6_6) and the heirs' shares refer to
//                          people by this number.
//   person_data(t, cpf)    what a dependant's CPF has in the other tables:
//                          company income (lines "D" or "A" with an amount),
//                          exempt income (such lines without one), income
//                          from individuals (carnê-leão rows), capital gains
//                          (CPFALIEN) and variable income (CPF_DEPE)
//   person_data_text(d)    the kinds found, as the deletion question names
//                          them ("Rend. P.Juridica, " ...)
//   remove_person(t, recno)  deletes the person standing at `recno` and
//                          what is theirs: every income line, carnê-leão
//                          row, capital gain (with its cost lines) and
//                          variable-income row of the person's CPF, and the
//                          payments and heirs' shares of the person's
//                          number; everybody left is numbered again from 1
//                          in list order, and the payments and shares of
//                          the people after it take their new numbers (one
//                          down). False with the table's message when a
//                          write failed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "storage/tables.hpp"

namespace tx::entry {

inline constexpr int kPeopleArea = 23;  // working copy of table 03

// The working copies by work-area number (null or not open: nothing there).
using PeopleAreas = std::function<storage::WorkArea*(int area)>;
PeopleAreas areas_of(storage::Tables& t);

void number_people(storage::WorkArea& people);

struct PersonData {
  bool company = false, individuals = false, exempt = false, gains = false, variable = false;
  bool any() const { return company || individuals || exempt || gains || variable; }
};
PersonData person_data(const PeopleAreas& t, const std::string& cpf);
std::string person_data_text(const PersonData& d);

storage::DbfStatus remove_person(const PeopleAreas& t, std::uint32_t recno);

}  // namespace tx::entry
