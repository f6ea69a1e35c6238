/*
 * Reads, stores and checks the issuer settings kept in the first record of the settings table.
 * le_emitente reads from an area the caller already opened, and returns defaults when the area is
 * closed or empty. grava_emitente opens the table if needed and selects it. It then writes under a
 * record lock, or appends a record, and restores the previous selection. falta_no_emitente counts
 * digits only, so masked input such as "12345-6" passes as 6 digits.
 */
#include "office/billing/issuer.hpp"

#include <cctype>

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::office::billing {

// The cast to unsigned char keeps code page 850 accented bytes from reaching isdigit as negative
// values. For example, "1234-5" becomes "12345".
std::string so_digitos(std::string_view text) {
  std::string d;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) d += c;
  return d;
}

Emitente le_emitente(storage::WorkArea& wa) {
  Emitente e;
  // A closed area or an empty table returns the defaults: bank "341" and BOL_NOSNRO 0.
  if (!wa.used()) return e;
  wa.go_top();
  if (wa.eof()) return e;
  e.BOL_BANCO = wa.trimmed("BOL_BANCO");
  if (e.BOL_BANCO.empty()) e.BOL_BANCO = "341";
  e.BOL_AGENCI = wa.trimmed("BOL_AGENCI");
  e.BOL_CONTA = wa.trimmed("BOL_CONTA");
  e.BOL_NOME = wa.trimmed("BOL_NOME");
  e.BOL_CNPJ = wa.trimmed("BOL_CNPJ");
  e.BOL_CPF = wa.trimmed("BOL_CPF");
  e.BOL_CARTEI = wa.trimmed("BOL_CARTEI");
  e.BOL_NOSNRO = static_cast<long>(wa.get_number("BOL_NOSNRO").to_long());
  return e;
}

bool grava_emitente(storage::Tables& tables, const Emitente& e, std::string& erro) {
  storage::WorkArea& wa = tables.area(kTabelaDefine);
  const bool abriu = !wa.used();
  if (abriu && !tables.ABERTURA(kTabelaDefine)) {
    erro = "Não foi possível abrir a tabela de configuração."_cp.str();
    return false;
  }
  const int antes = tables.selected();
  tables.SELECT(kTabelaDefine);
  wa.go_top();
  // An empty table gets a new record; otherwise the first record must be locked, and a failed lock
  // yields the in-use message.
  bool ok = wa.eof() ? tables.ADD_REC() : tables.REC_LOCK();
  if (ok) {
    // The && chain stops at the first failed replace, so commit runs only after every field was
    // written.
    ok = wa.replace_text("BOL_BANCO", e.BOL_BANCO.empty() ? "341" : e.BOL_BANCO).is_ok() &&
         wa.replace_text("BOL_AGENCI", e.BOL_AGENCI).is_ok() && wa.replace_text("BOL_CONTA", e.BOL_CONTA).is_ok() &&
         wa.replace_text("BOL_NOME", e.BOL_NOME).is_ok() && wa.replace_text("BOL_CNPJ", e.BOL_CNPJ).is_ok() &&
         wa.replace_text("BOL_CPF", e.BOL_CNPJ.empty() ? e.BOL_CPF : std::string()).is_ok() &&
         wa.replace_text("BOL_CARTEI", e.BOL_CARTEI).is_ok() && wa.commit().is_ok();
    // Unlocks whether or not the writes succeeded, before the selection is restored.
    wa.unlock();
    if (!ok) erro = "Não foi possível gravar a configuração do boleto."_cp.str();
  } else {
    erro = "Configuração em uso em outro terminal. Tente novamente."_cp.str();
  }
  tables.SELECT(antes);
  if (abriu) wa.close();
  return ok;
}

std::string falta_no_emitente(const Emitente& e) {
  if (so_digitos(e.BOL_AGENCI).size() != 4) return "Configure a agência do emitente (4 dígitos)."_cp.str();
  if (so_digitos(e.BOL_CONTA).size() != 6) return "Configure a conta corrente do emitente (6 dígitos)."_cp.str();
  if (TRIM(e.BOL_NOME).empty()) return "Configure o nome do cedente."_cp.str();
  // Either identification is enough: a 14-digit CNPJ or an 11-digit CPF.
  if (so_digitos(e.BOL_CNPJ).size() != 14 && so_digitos(e.BOL_CPF).size() != 11)
    return "Configure o CNPJ ou o CPF do emitente."_cp.str();
  if (so_digitos(e.BOL_CARTEI).size() != 3) return "Configure a carteira do emitente (3 dígitos)."_cp.str();
  return {};
}

}  // namespace tx::office::billing
