// The agenda (command 14): AGENDE and its five functions.
//
//   AgendaPlaces  the operator (NOMEAG, changed by "Cria ou escolhe
//                 usuário"), the terminal, the agenda's day (DATCALEN) and
//                 the calendar's reference day (HOJE), today, the time now
//                 ("hhmm"), the folder list (for the birthdays)
//   AGENDE(screen, tables, places, reload)  a dialog "Agenda - " + NOMEAG
//                 with the functions "Marca um evento", "Agenda com
//                 horário", "Cria ou escolhe usuário", "Lista todos eventos",
//                 "Exclui eventos" and "Sair"; Esc or "Sair" leave. After
//                 every function `reload` (today's alarms) runs.
//   MARCAEVENTO(screen, tables, places, function)  one function:
//     1 the operator's entries of DATCALEN (F1 the calendar, F2 the month's
//       birthdays; the list again until Esc); a new entry gets the operator,
//       the day and the time now
//     2 the same with the time column; new entries ring (AVISAG)
//     3 the operator's name (empty: "USUARIO DO TERMINAL " + terminal)
//     4 every entry of the operator (F1 text order, F2 time and day)
//     5 the operator's entries before DATCALEN deleted under the table's
//       lock, and how many were ("Excluidos  2 compromissos")
//   deletion_message(n)  "Sem compromissos anteriores a essa data",
//                 "Excluido  1 compromisso", "ExcluidoS  2 compromissoS"
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "screen/screen.hpp"
#include "storage/tables.hpp"

namespace tx::agenda {

inline constexpr int kAgendaTable = 72;

struct AgendaPlaces {
  std::string NOMEAG, NUSU = "00";
  Date DATCALEN, HOJE, today;
  std::string now_hhmm = "0000";
  std::vector<std::string> folders;
};

void AGENDE(screen::Screen& screen, storage::Tables& tables, AgendaPlaces& places,
            const std::function<void()>& reload);
void MARCAEVENTO(screen::Screen& screen, storage::Tables& tables, AgendaPlaces& places, int function);
std::string deletion_message(int n);
std::string default_operator(const std::string& nusu);

}  // namespace tx::agenda
