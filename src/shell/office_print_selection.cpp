/*
 * Gathers on the screen everything the office reports of the print selection need before printing:
 * first the scope of taxpayers, then, for each report kind (QUEIMP 12, 14, 15 or 13), its own
 * questions, all filled into one print::OfficePrintRequest whose reg member carries the register's
 * options. register_questions, label_settings and month_choice each return false as soon as the
 * operator leaves a box, and office_print_selection then stops without printing. The finished
 * request goes to print::print_office inside print_through_route. When nothing was printed, the
 * outcome's message is split into lines and shown in a notice.
 */
#include "shell/office_print_selection.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "print/office_print.hpp"
#include "shell/choice_box.hpp"
#include "shell/print_commands.hpp"
#include "shell/program.hpp"

namespace tx::shell {

namespace {

// A number asked in a one-field box; none after Esc.
std::optional<int> ask_number(Program& p, std::string_view question, int preset, int low, int high) {
  // The box edits a Decimal, so the preset is wrapped in one and the answer is read back through
  // std::get<Decimal>.
  screen::Variable v = Decimal(preset);
  screen::MensOptions o;
  o.top = 12;
  o.column = "C";
  o.variable = &v;
  o.width = 2;
  o.picture = "@z 99";
  bool confirmed = false;
  // confirmed holds whether the last value the check saw lay in [low, high]. Esc before any check,
  // or a value outside the range, leaves it false and the result is nullopt; e.g. with low 1 and
  // high 12, typing 13 gives nullopt.
  o.valid = [&](const screen::Variable& x) {
    const long n = std::get<Decimal>(x).to_long();
    confirmed = n >= low && n <= high;
    return confirmed;
  };
  p.screen.MENS(4, question, o);
  // Even an in-range value is dropped when the screen reports quitting.
  if (!confirmed || p.screen.quitting()) return std::nullopt;
  return static_cast<int>(std::get<Decimal>(v).to_long());
}

// Only a string answer is a real choice; any other alternative becomes an empty string, which
// every caller treats as giving up.
std::string yes_no(Program& p, const std::vector<std::string>& lines) {
  auto a = p.screen.AVISOSN(lines, 2);
  return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
}

bool label_settings(Program& p, print::LabelSettings& l) {
  // Each question edits its setting through a pointer, so the loop fills the LabelSettings in
  // place; values answered before an Esc stay changed in l.
  const std::pair<const char*, int*> fields[] = {
      {"Informe a distância da margem esquerda ", &l.margin},
      {"Informe a distância do inicio da folha ", &l.first_line},
      {"Informe o número de linhas da etiqueta ", &l.height},
      {"Informe o número de linhas da página   ", &l.sheet_lines},
  };
  for (const auto& [question, value] : fields) {
    auto n = ask_number(p, from_utf8(question), *value, 0, 99);
    if (!n) return false;
    *value = *n;
  }
  // Height and sheet lines are raised to at least 5 after the questions, so a height of 0 becomes
  // 5, while margin and first line may stay 0.
  l.height = std::max(l.height, 5);
  l.sheet_lines = std::max(l.sheet_lines, 5);
  return true;
}

// choice_box returns the picked row counted from 1, or below 1 when left. The second row shows the
// current start month, e.g. month 3 as "Somente o Mês 03".
bool month_choice(Program& p, print::RegisterOptions& o) {
  const int choice = choice_box(p.screen,
                                {"Imprimir", " Todos os meses    ", " Somente o Mês "_cp + STRZERO(Decimal(o.month_from), 2) + "  ",
                                 " Faixa de meses    "},
                                "Selecione");
  if (choice < 1) return false;
  o.month_choice = choice;
  if (choice == 1) {
    o.month_from = 1;
    o.month_to = 12;
    return true;
  }
  // Choice 2 prints only the start month (from and to equal). Choice 3 then asks an end month no
  // earlier than the start, so a start of 4 allows 4 to 12.
  auto first = ask_number(p, "Informe o mês"_cp.str(), o.month_from, 1, 12);
  if (!first) return false;
  o.month_from = o.month_to = *first;
  if (choice == 3) {
    auto last = ask_number(p, "Informe o mês final"_cp.str(), 12, *first, 12);
    if (!last) return false;
    o.month_to = *last;
  }
  return true;
}

// The register's questions; false when the operator gave up.
bool register_questions(Program& p, print::RegisterOptions& o, bool single) {
  if (o.labels) {
    // Labels start from the terminal's stored settings. On the "NAO DOS" file they are asked again
    // and written back to p.g; otherwise fixed values (height 6, 60 lines) replace them.
    o.label = {p.g.MARESQ, p.g.INIFOL, p.g.LINETI, p.g.NRO_LIN};
    if (o.nao_dos) {
      // Only leaving this question matters here; the yes or no answer itself is not kept.
      if (yes_no(p, {"Reduz os caracteres para imprimir etiquetas?"}).empty()) return false;
      if (!label_settings(p, o.label)) return false;
      p.g.MARESQ = o.label.margin;
      p.g.INIFOL = o.label.first_line;
      p.g.LINETI = o.label.height;
      p.g.NRO_LIN = o.label.sheet_lines;
    } else {
      o.label = {0, 0, 6, 60};
    }
  }
  // A print of one taxpayer asks no order, status range, tax filter or summary question.
  if (single) return true;
  const int order = choice_box(p.screen,
                               {"Informe a ordem de impressão"_cp.str(), "(1) por CPF                  ",
                                "(2) pelo nome                ", "(3) pelo Status              ",
                                "(4) pelo Mês do Nascimento   "_cp.str(), "(5) pelo valor do imposto    ",
                                "(6) pelo valor cobrado       "},
                               "Ordem de impressão"_cp.str());
  if (order < 1) return false;
  o.order = order;
  // Order 4 (birth month) also needs the month choice, and leaving it cancels the print.
  if (order == 4 && !month_choice(p, o)) return false;
  const std::string all = yes_no(p, {"Sim - Todos os Estatus", "Não - Uma faixa de Estatus"_cp.str()});
  if (all.empty()) return false;
  // "S" means every status; otherwise a range whose end cannot be below its start, e.g. from 10
  // allows 10 to 99.
  o.all_status = all == "S";
  if (!o.all_status) {
    auto from = ask_number(p, "Do estatus ", 1, 1, 99);
    if (!from) return false;
    auto to = ask_number(p, "ao ", 99, *from, 99);
    if (!to) return false;
    o.status_from = *from;
    o.status_to = *to;
  }
  const int tax = choice_box(p.screen,
                             {"Informe com quais impostos ", "1) Independe o imposto ", "2) Apenas os isentos   ",
                              "3) Somente c/devolução "_cp.str(), "4) Somente c/Imposto   "},
                             "Impostos");
  if (tax < 1) return false;
  o.tax = tax;
  // Summary versus complete register is asked only for the list, not labels, and only when it is
  // ordered by CPF, name or status.
  if (!o.labels && order <= 3) {
    const std::string s = yes_no(p, {"Selecione escolhendo: ", "Sim para o Cadastro resumido   ",
                                      "Não para o Cadastro completo  "_cp.str()});
    if (s.empty()) return false;
    o.summary = s == "S";
  }
  return true;
}

}  // namespace

void office_print_selection(Program& p) {
  auto scope = choose_print_scope(p);
  if (!scope || p.screen.quitting()) return;
  // scope->first holds the batches, each pairing a folder with its CPFs, and scope->second whether
  // a single taxpayer was chosen.
  const bool single = scope->second;
  print::OfficePrintRequest req;
  req.QUEIMP = p.g.QUEIMP;
  req.batches = scope->first;
  req.today = p.today();
  req.time = p.clock_.TIME();
  req.terminal = p.g.NUSU;
  req.fees.VAL_SEG = p.g.VAL_SEG;
  req.fees.VAL_BYTE = p.g.VAL_BYTE;
  req.fees.VAL_MIN = p.g.VAL_MIN;
  print::RegisterOptions& o = req.reg;
  o.one_taxpayer = single;
  // Labels are printed only for the register (QUEIMP 12) with QUEMOD 1. A blank printer name
  // counts as the "NAO DOS" file too.
  o.labels = req.QUEIMP == 12 && p.g.QUEMOD == 1;
  o.nao_dos = TRIM(p.g.NOMEIMP) == "NAO DOS" || p.g.NOMEIMP.empty();
  static constexpr const char* kScope[] = {"", "INDIVIDUAL", "PARCIAL", "TOTAL", "TODAS PASTAS", "GRUPO"};
  // QUECON is clamped to 1..5, so the empty first entry is never used; e.g. QUECON 0 reads
  // "INDIVIDUAL" and 3 reads "TOTAL". TOTAL and TODAS PASTAS also get the closing total.
  o.scope = kScope[std::clamp(p.g.QUECON, 1, 5)];
  o.closing_total = p.g.QUECON == 3 || p.g.QUECON == 4;
  if (req.QUEIMP == 12 && !register_questions(p, o, single)) return;
  if (req.QUEIMP == 14) {
    // Diskette labels: the settings asked for kinds 1 and 2 on the "NAO DOS" file.
    req.disk_kind = std::clamp(p.g.QUEMOD, 1, 4);
    // The diskette label is 9 lines high for kind 1 and 6 otherwise, on 60-line pages. Kinds 1 and
    // 2 on the "NAO DOS" file start from the terminal's settings and ask them again, but the
    // answers are not stored back in p.g.
    o.label = {0, 0, req.disk_kind == 1 ? 9 : 6, 60};
    if (o.nao_dos && req.disk_kind <= 2) {
      o.label = {p.g.MARESQ, p.g.INIFOL, p.g.LINETI, p.g.NRO_LIN};
      if (!label_settings(p, o.label)) return;
    }
  }
  if (req.QUEIMP == 15) {
    const std::string all = yes_no(p, {"Relatório de todos os usuários?"_cp.str()});
    if (all.empty()) return;
    // "N" asks for one user name, preset with the terminal's NOMEAG padded to 22 characters; a
    // blank name stops the print.
    if (all == "N") {
      screen::Variable v = PADR(p.g.NOMEAG, 22);
      screen::MensOptions m;
      m.top = 12;
      m.column = "C";
      m.variable = &v;
      m.width = 22;
      p.screen.MENS(4, "Nome do usuário:"_cp.str(), m);
      req.user = TRIM(std::get<std::string>(v));
      if (req.user.empty()) return;
    }
  }
  if (req.QUEIMP == 13) {
    screen::Variable v = std::string(40, ' ');
    screen::MensOptions m;
    m.top = 12;
    m.column = "C";
    m.variable = &v;
    m.width = 40;
    // The responsible person may be left blank; only quitting stops here.
    p.screen.MENS(4, "Informe nome do Responsavel: ", m);
    if (p.screen.quitting()) return;
    req.responsible = TRIM(std::get<std::string>(v));
  }
  print::OfficePrintOutcome out;
  // For one taxpayer, the first CPF of the first batch is handed to the route; otherwise an empty
  // string is passed, and the guards keep empty batches from being indexed.
  const std::string cpf = single && !req.batches.empty() && !req.batches[0].second.empty() ? req.batches[0].second[0] : "";
  print_through_route(
      p,
      [&](print::PrintSink& sink) {
        // The callback keeps the outcome for the notice below and tells the route whether anything
        // was printed.
        sink.set_dividers('-');
        out = print::print_office(p.tables, sink, req);
        return out.printed > 0;
      },
      cpf);
  // With nothing printed, the message is split at each newline into notice lines; e.g. "a\nb"
  // gives "a" and "b", and a trailing newline adds an empty last line.
  if (out.printed == 0 && !out.message.empty()) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
      const std::size_t nl = out.message.find('\n', at);
      lines.push_back(out.message.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    p.screen.AVISOSN(lines);
  }
}

}  // namespace tx::shell
