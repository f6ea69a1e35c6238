// tx2014 --exporta-lista TIPO [--pasta PASTA] [--saida ARQUIVO]
//                            [--codificacao utf8|850]
// One of the text lists of a data folder (maintenance/list_export.hpp):
// TIPO bens, dividas, pagamentos, cadastro, bens-rurais, dividas-rurais,
// imoveis-rurais (or 1 to 7); the file as the screen names it in the
// current folder unless --saida names another; UTF-8 unless 850 is asked.
// Exit 0 when written, 1 when the folder or the file failed, 2 for bad usage.
#pragma once

#include <string>
#include <vector>

namespace tx::shell {

int exporta_lista(const std::vector<std::string>& args);

}  // namespace tx::shell
