/*
 * Asks the operator which months a monthly report covers and which options go with it, filling the
 * caller's MonthChoice in place, and runs the alignment pause of the form prints. Every prompt
 * goes through the MonthHost callbacks. ESCOLHE_COMO returns false as soon as a required callback
 * is missing or a prompt is abandoned, and then leaves the choice only partly updated.
 */
#include "print/month_choice.hpp"

#include <cstdio>

#include "base/codepage.hpp"

namespace tx::print {

namespace {
// Zero-pads a month to two digits for the menu texts, for example 3 becomes "03".
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
}  // namespace

bool ESCOLHE_COMO(const MonthHost& host, int kind, MonthChoice& c) {
  if (!host.choose || !host.yes_no || !host.month) return false;
  const int how = host.choose({"Imprimir", " Todos os meses", " Somente o Mês "_cp.str() + two(c.first),
                               " Faixa de meses", " do mês "_cp.str() + two(c.first) + " ao " + two(c.last)},
                              "Selecione");
  // Item 1 means all months and item 2 means a single month; any higher item falls through to the
  // range branch, so both range lines ask for a range.
  if (how < 1) return false;
  // The flags are cleared first so that an answer from an earlier call cannot survive a question
  // that is skipped this time.
  c.page_per_month = c.previous_balance = c.summary = false;
  if (how == 1) {
    c.first = 1;
    c.last = 12;
  } else if (how == 2) {
    auto m = host.month("Informe o mês"_cp.str(), c.first);
    if (!m) return false;
    c.first = c.last = *m;
  } else {
    auto a = host.month("Do mês"_cp.str(), c.first);
    if (!a) return false;
    std::optional<int> b;
    do {
      // The last month is offered as the later of the first month and the previous last, and it is
      // asked again until it is not before the first; for example, from month 5 an answer of 3
      // repeats the question.
      b = host.month("Ao mês"_cp.str(), std::max(*a, c.last));
      if (!b) return false;
    } while (*b < *a);
    c.first = *a;
    c.last = *b;
  }
  auto ask = [&](const std::string& q, bool& into) {
    const std::string a = host.yes_no(q);
    // Any answer other than "S" or "N", including the "" that Esc returns, abandons the whole
    // choice.
    if (a != "S" && a != "N") return false;
    into = a == "S";
    return true;
  };
  if (c.first != c.last && !ask("Avança página em cada mês ?"_cp.str(), c.page_per_month)) return false;
  if (c.first != 1 && !ask("Calcula e Imprime saldo anterior ?", c.previous_balance)) return false;
  if (kind == kRuralCashBook && !ask("Deseja imprimir o Resumo de Todos os meses?", c.summary)) return false;
  return true;
}

bool AJUS_FIN(const MonthHost& host, PrintSink& sink) {
  sink.say(sink.QLIN, 0, " ");
  if (host.beep) host.beep();
  // Returns true only when a yes_no callback exists and the operator answers "S"; without that
  // callback the pause ends at once.
  return host.yes_no && host.yes_no("Pausa p/ um ajuste fino. \nTecle Sim para mais pausa") == "S";
}

}  // namespace tx::print
