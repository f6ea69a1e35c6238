// Main-menu command 12 ("&Lancamentos"): the taxpayer chosen as for a print
// of one taxpayer, then the postings of office/postings for it, with the
// identifier checks, the add-or-replace question and the SELIC register of
// this program.
#pragma once

namespace tx::shell {

class Program;
void install_postings_command(Program& program);

}  // namespace tx::shell
