// The printing commands without the screen.
//
//   tx2014 --imprime [--pasta PASTA] [--selecao QUEIMP[,QUEPAG]]
//                    [--pdf ARQ | --impressora FILA | --texto ARQ] [CPF ...]
//       prints the taxpayers named (default: every one of the folder, in CPF
//       order; folder default: the program's) - the declaration, all pages,
//       unless --selecao says otherwise (QUEIMP 1 or 2, QUEPAG 1-11) - into
//       the text file (default "NAO-DOS.TXT" in the current folder), a PDF
//       file, or a CUPS queue (sent as PDF). One line per taxpayer and a
//       closing count; a declaration open on a terminal is skipped and
//       named. Exit 0 when every taxpayer printed, 1 when any failed or was
//       skipped (or the output failed), 2 for bad usage.
//   tx2014 --imprime-arquivo ARQ [96] [pre] [sel]
//       the print program over a print file: "pre" previews it on the
//       terminal, "sel" offers the CUPS destinations and "Arquivo PDF";
//       without "sel" the default destination, else the PDF file ARQ with
//       ".PDF". Exit 0 when printed or saved, 1 when not (message on
//       standard error), 2 for bad usage.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int imprime(const std::vector<std::string>& args);
int imprime_arquivo(const std::vector<std::string>& args);

}  // namespace tx::shell
