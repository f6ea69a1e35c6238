// The questions of the monthly reports and of the form prints.
//
// ESCOLHE_COMO(host, kind, choice) - the months to print: "Imprimir" with
// " Todos os meses", " Somente o Mês NN" and " Faixa de meses" (" do mês NN
// ao NN"); a single month asks the month (1-12), a range the first and the
// last (the last not before the first); then, unless a single month was
// chosen, "Avança página em cada mês ?"; when the first month is not January
// "Calcula e Imprime saldo anterior ?"; for the rural cash book (kind
// kRuralCashBook) "Deseja imprimir o Resumo de Todos os meses?". False when
// the operator gave up (Esc) at any step.
//
// AJUS_FIN(host, sink) - the alignment pause of a form print: a blank at the
// current line, a beep, and "Pausa p/ um ajuste fino. " / "Tecle Sim para
// mais pausa"; true when the operator wants to go on pausing.
//
// MonthHost: the choice among lines (as the print program's), a yes/no
// question ("S", "N" or "" for Esc), a month asked (none for Esc) and the
// beep; the shell gives the screen's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/print_sink.hpp"

namespace tx::print {

inline constexpr int kRuralCashBook = 4;

struct MonthChoice {
  int first = 1;
  int last = 12;
  bool page_per_month = false;
  bool previous_balance = false;
  bool summary = false;  // rural cash book: the summary of every month
};

struct MonthHost {
  std::function<int(const std::vector<std::string>& lines, const std::string& title)> choose;
  std::function<std::string(const std::string& question)> yes_no;
  std::function<std::optional<int>(const std::string& question, int preset)> month;
  std::function<void()> beep;
};

bool ESCOLHE_COMO(const MonthHost& host, int kind, MonthChoice& choice);
bool AJUS_FIN(const MonthHost& host, PrintSink& sink);

}  // namespace tx::print
