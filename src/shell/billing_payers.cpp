#include "shell/billing_payers.hpp"

#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"
#include "shell/identifiers.hpp"

namespace tx::shell {

namespace {

constexpr int kRegister = 9;

// The payer in the register of the folder `tables` points at now.
std::optional<office::billing::Sacado> no_cadastro(storage::Tables& t, const std::string& cpf) {
  storage::WorkArea& wa = t.area(kRegister);
  const bool abriu = !wa.used();
  if (abriu && !t.ABERTURA(kRegister)) return std::nullopt;
  std::optional<office::billing::Sacado> s;
  wa.seek(cpf);
  if (wa.found()) {
    s = office::billing::Sacado{wa.trimmed("TIPOEND"), wa.trimmed("ENDERECO"),  wa.trimmed("NUMERO"),
                                wa.trimmed("BAIRRO"),  wa.trimmed("CEP"),       wa.trimmed("MUNICIPIO"),
                                wa.trimmed("UF")};
  }
  if (abriu) wa.close();
  return s;
}

}  // namespace

office::billing::BuscaSacado busca_sacado(storage::Tables& tables) {
  return [&tables](const std::string& cpf) -> std::optional<office::billing::Sacado> {
    if (auto s = no_cadastro(tables, cpf)) return s;
    // The other folders of the terminal's list.
    std::vector<std::string> pastas;
    storage::WorkArea& lista = tables.area(kFolderListTable);
    const bool abriu = !lista.used();
    if (!abriu || tables.ABERTURA(kFolderListTable)) {
      for (lista.go_top(); !lista.eof(); lista.skip()) pastas.push_back(lista.trimmed("DIRETOR"));
      if (abriu) lista.close();
    }
    const std::string atual = tables.places.LOCARQ;
    std::optional<office::billing::Sacado> achado;
    for (const std::string& p : pastas) {
      if (p.empty() || !platform::is_dir(p)) continue;
      const std::string pasta = p + "\\";
      if (UPPER(pasta) == UPPER(atual)) continue;
      if (tables.area(kRegister).used()) tables.area(kRegister).close();
      tables.places.LOCARQ = pasta;
      achado = no_cadastro(tables, cpf);
      if (achado) break;
    }
    if (tables.places.LOCARQ != atual) {
      if (tables.area(kRegister).used()) tables.area(kRegister).close();
      tables.places.LOCARQ = atual;
    }
    return achado;
  };
}

bool cpf_do_sacado_ok(const std::string& cpf) { return !TRIM(cpf).empty() && check_cpf(cpf, true).ok; }

}  // namespace tx::shell
