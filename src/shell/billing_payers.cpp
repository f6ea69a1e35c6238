/*
 * Builds the register lookups for billing payers. nas_pastas first asks no_cadastro for the CPF in
 * the current data folder. If it is not found there, LOCARQ is pointed at each other folder from
 * the folder-list table in turn until one finds it. Finally LOCARQ and the register's open state
 * are put back. The reader lambda from busca_sacado or busca_pagador picks the fields a found row
 * yields.
 */
#include "shell/billing_payers.hpp"

#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "shell/config_record.hpp"
#include "shell/identifiers.hpp"

namespace tx::shell {

namespace {

constexpr int kRegister = 9;

// Reads the register row of `cpf` in the folder `tables` points at now.
template <class Leitura>
auto no_cadastro(storage::Tables& t, const std::string& cpf, Leitura le) -> decltype(le(t.area(kRegister))) {
  storage::WorkArea& wa = t.area(kRegister);
  // The register is opened only if it was closed and closed only if opened here, so a caller's
  // open register stays open; a failed open or an unfound CPF gives an empty result.
  const bool abriu = !wa.used();
  if (abriu && !t.ABERTURA(kRegister)) return std::nullopt;
  decltype(le(wa)) achado;
  wa.seek(cpf);
  if (wa.found()) achado = le(wa);
  if (abriu) wa.close();
  return achado;
}

// The current data folder first, then the other folders of the terminal's
// list; the current folder is restored.
template <class Leitura>
auto nas_pastas(storage::Tables& tables, const std::string& cpf, Leitura le) -> decltype(le(tables.area(kRegister))) {
  if (auto s = no_cadastro(tables, cpf, le)) return s;
  std::vector<std::string> pastas;
  storage::WorkArea& lista = tables.area(kFolderListTable);
  const bool abriu = !lista.used();
  // When the folder list cannot be opened, only the current folder is searched.
  if (!abriu || tables.ABERTURA(kFolderListTable)) {
    for (lista.go_top(); !lista.eof(); lista.skip()) pastas.push_back(lista.trimmed("DIRETOR"));
    if (abriu) lista.close();
  }
  const std::string atual = tables.places.LOCARQ;
  const bool aberto = tables.area(kRegister).used();
  decltype(le(tables.area(kRegister))) achado;
  for (const std::string& p : pastas) {
    // Skipped: empty entries, missing folders and the current folder itself, compared
    // case-insensitively with either separator; e.g. "C:\DADOS" matches LOCARQ "c:\dados\".
    if (p.empty() || !platform::is_dir(p) || UPPER(p + "\\") == UPPER(atual) || UPPER(p + "/") == UPPER(atual))
      continue;
    // The register is closed before LOCARQ changes, so the next open reads the new folder's table.
    if (tables.area(kRegister).used()) tables.area(kRegister).close();
    tables.places.LOCARQ = p + "\\";
    achado = no_cadastro(tables, cpf, le);
    if (achado) break;
  }
  // LOCARQ is set back only when another folder was tried, and the register is reopened only if it
  // was open on entry.
  if (tables.places.LOCARQ != atual) {
    if (tables.area(kRegister).used()) tables.area(kRegister).close();
    tables.places.LOCARQ = atual;
    if (aberto) tables.ABERTURA(kRegister);
  }
  return achado;
}

}  // namespace

office::billing::BuscaSacado busca_sacado(storage::Tables& tables) {
  // tables is captured by reference, so the returned lookup must not outlive it.
  return [&tables](const std::string& cpf) {
    return nas_pastas(tables, cpf, [](storage::WorkArea& wa) -> std::optional<office::billing::Sacado> {
      return office::billing::Sacado{wa.trimmed("TIPOEND"), wa.trimmed("ENDERECO"),  wa.trimmed("NUMERO"),
                                     wa.trimmed("BAIRRO"),  wa.trimmed("CEP"),       wa.trimmed("MUNICIPIO"),
                                     wa.trimmed("UF")};
    });
  };
}

std::function<std::optional<office::billing::Pagador>(const std::string&)> busca_pagador(storage::Tables& tables) {
  return [&tables](const std::string& cpf) {
    return nas_pastas(tables, cpf, [&cpf](storage::WorkArea& wa) -> std::optional<office::billing::Pagador> {
      return office::billing::Pagador{cpf, wa.trimmed("NOMECONTR"), wa.get_number("VALOREC")};
    });
  };
}

// A blank CPF fails before the check-digit test.
bool cpf_do_sacado_ok(const std::string& cpf) { return !TRIM(cpf).empty() && check_cpf(cpf, true).ok; }

}  // namespace tx::shell
