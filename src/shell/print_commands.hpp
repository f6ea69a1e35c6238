// The printing commands of the main menu and the printer set-up of the
// terminal, over the print subsystem:
//
//   45,1  ESC_IMP: the printer types (list 33); the type under the cursor
//         when the list is left becomes the terminal's, the menu is rebuilt
//   45,2  MUDA_PORTA: "Seleção da porta da impressora" (only for a type
//         other than "NAO DOS")
//   51    SELECIONA: whom (QUECON: one CPF, the marked ones, all of the
//         folder, all of every folder, a saved group), the selection's
//         questions (FAZIMP), the readiness of a port (PRONTO), the print
//         job, and IMP_TXT(1) for a "NAO DOS" file; Esc between pages asks
//         "Abandona a impressão ?" and a confirmed cancel stops the batch
//         and hands nothing to the print program
//   52    IMP_TXT(2): the last "NAO DOS" file again through the print program
//   and the start-up's printer step (CRIA_SEQ: the terminal's record,
//   created with its defaults, into the globals).
//
// For reports of their own (the DARFs):
//   choose_taxpayer(p)    the print's chooser of one CPF (QUECON 1); none
//                         when the operator gave up
//   print_through_route(p, write, cpf)  the terminal's print route opened
//                         (a port's readiness asked), `write` on the sink,
//                         the output finished and a "NAO DOS" file handed to
//                         the print program (`cpf` the single taxpayer's,
//                         empty for many); false when nothing was printed
//
// A group is a file ARQDEF + name + ".grp" with one CPF a line; its name is
// refused unless it is plain (letters, digits, blank, "-", "_").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/month_choice.hpp"
#include "print/print_program.hpp"
#include "print/print_sink.hpp"
#include "screen/screen.hpp"

namespace tx::shell {

class Program;

void install_print_commands(Program& program);

std::optional<std::string> choose_taxpayer(Program& p);
bool print_through_route(Program& p, const std::function<bool(print::PrintSink&)>& write, const std::string& cpf);
// Whom the selection prints (QUECON): the folders and their CPFs in print
// order, and whether it is one taxpayer; none when the operator gave up.
std::optional<std::pair<std::vector<std::pair<std::string, std::vector<std::string>>>, bool>> choose_print_scope(
    Program& p);

// A taxpayer of a folder's register (read only, deleted rows left out).
struct RegisteredTaxpayer {
  std::string cpf, name;
  bool marked = false;  // IMPRE "S"
};
std::vector<RegisteredTaxpayer> folder_register(const std::string& folder);

// The print program's questions on this screen: the choice box, a file
// name asked in a small window, the messages in a box.
void print_program_host(screen::Screen& screen, print::ProgramHost& host);

// The questions of the monthly reports and form prints on this screen
// (ESCOLHE_COMO, AJUS_FIN of print/month_choice.hpp).
void month_host(screen::Screen& screen, print::MonthHost& host);

// The CPFs of a group file's text (one per line; blanks and other
// characters around the digits ignored; lines without 11 digits skipped).
std::vector<std::string> group_cpfs(const std::string& text);

}  // namespace tx::shell
