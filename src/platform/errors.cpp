/*
 * Turns errno values into operator messages run through the code-page literal. Related causes
 * share one text (ENOSPC with EDQUOT, EACCES with EPERM), and every other value keeps strerror's
 * text. disk_full tests the same ENOSPC/EDQUOT pair as the first case.
 */
#include "platform/errors.hpp"

#include <cerrno>
#include <cstring>

#include "base/codepage.hpp"

namespace tx::platform {

bool disk_full(int err) { return err == ENOSPC || err == EDQUOT; }

std::string error_text(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return "disco cheio (não há espaço para gravar)"_cp.str();
    case EROFS: return "pasta somente para leitura"_cp.str();
    case EACCES:
    case EPERM: return "sem permissão de acesso (pasta ou arquivo somente para leitura?)"_cp.str();
    case ENOENT: return "não encontrado"_cp.str();
    case EISDIR: return "é uma pasta, não um arquivo"_cp.str();
    case ENOTDIR: return "parte do caminho não é uma pasta"_cp.str();
    case EIO: return "erro de leitura ou gravação no disco"_cp.str();
    case EFBIG: return "arquivo maior que o permitido"_cp.str();
    case ENAMETOOLONG: return "nome longo demais"_cp.str();
    // Codes without a case of their own get the C library's text, which is not converted to the
    // code page.
    default: return std::strerror(err);
  }
}

}  // namespace tx::platform
