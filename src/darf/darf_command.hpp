// The DARFs of a folder without the screen, for the office's monthly runs:
//
//   tx2014 --darf [--pasta PASTA] --tipo 1|2|3|4|5 [--de N --ate N]
//          --pagamento dd/mm/aaaa [--pdf ARQ | --impressora FILA | --texto ARQ]
//          [CPF ...]
//
// Kind 1 quotas (default: all of each declaration), 2 carnê-leão of the
// holder and of every dependant, 3 capital gains, 4 variable income
// (months, default 1 to 12), 5 the late-delivery fine. Every taxpayer
// named, or every one of the folder's register (default folder: the
// program's, DVE2014 or the current one), is read through the declaration
// store in a working folder of this run and recomputed; nothing is saved.
// Each DARF is one line on standard output, fields separated by ";":
//   CPF;código;período;vencimento;pagamento;principal;multa %;multa;
//   juros %;juros;total
// (CPF 999.999.999-99, dates dd/mm/aaaa, amounts 1.234,56); a taxpayer with
// nothing to pay is one line "CPF;sem DARF;<why>". The DARFs are printed on
// the plain sheet (two copies each) into a text file, a PDF, or a print
// queue (as PDF). Failures (a CPF not in the folder, a declaration open on a
// terminal, a refused load) and the closing count go to standard error, as
// does the stale-SELIC warning; once the print is written (or taken by the
// queue), a line says where. Before anything is computed, a payment date the
// SELIC register and the due dates do not cover, and an output that cannot
// be made (a file of the program, a folder missing or not writable, a queue
// missing or stopped) are refused with status 2. Exit 0, 1 when any taxpayer failed or was
// skipped or the print failed, 2 for bad usage.
//
//   PedidoDarf             what the command line asks
//   le_pedido(args, p)     args[0] is "--darf"; none when usable, else why
//                          not (UTF-8; empty: only the usage is due)
//   kUsoDarf               the usage text
//   executa(p, tabelas, relogio, trabalho)   the run over the command's
//                          tables (their working folder `trabalho`, a Linux
//                          path, is the run's own); the exit status
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "darf/darf_compute.hpp"
#include "platform/clock.hpp"
#include "storage/tables.hpp"

namespace tx::darf {

enum class SaidaDarf { Nenhuma, Texto, Pdf, Impressora };

struct PedidoDarf {
  std::string pasta;  // code page 850, "" for the program folder
  Escolha escolha;
  SaidaDarf saida = SaidaDarf::Nenhuma;
  std::string destino;
  std::vector<std::string> cpfs;
};

extern const char* const kUsoDarf;
std::optional<std::string> le_pedido(const std::vector<std::string>& args, PedidoDarf& p);
int executa(const PedidoDarf& p, storage::Tables& tabelas, platform::Clock& relogio, const std::string& trabalho);

}  // namespace tx::darf
