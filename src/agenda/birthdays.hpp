// The month's birthdays of every folder's taxpayers into the agenda.
//
//   NIVER_MES(agenda, folders, operator, month, year) -> n
//     for every folder of the list that holds a register (IMP0914), every
//     taxpayer born in `month` gets an entry of `operator` on the birthday
//     in `year` (29 February on the 28th in a year without it), time "0000",
//     text "Aniversario de " + name, no alarm. `agenda` is table 72 open in
//     its work area; each entry is added under the table's append lock.
//     Running it twice adds the birthdays twice, as the office expects.
//   birthday_message(n)  "  2 contribuintes fazem aniversário nesse mês" ...
#pragma once

#include <string>
#include <vector>

#include "storage/tables.hpp"

namespace tx::agenda {

int NIVER_MES(storage::Tables& tables, int agenda_area, const std::vector<std::string>& folders,
              const std::string& operator_name, int month, int year);
std::string birthday_message(int n);

}  // namespace tx::agenda
