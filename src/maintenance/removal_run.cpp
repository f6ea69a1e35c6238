/*
 * Screen-free work behind removal and recovery. marked_taxpayers reads the marked CPFs from
 * register table 9. remove_taxpayers and recover_taxpayers walk a list one CPF at a time through
 * the store. Each result is either counted in done or turned into a masked-CPF-and-name line in
 * refused or recreated. One taxpayer's failure does not stop the rest.
 */
#include "maintenance/removal_run.hpp"

#include <algorithm>

#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"

namespace tx::maintenance {

std::string masked_cpf(const std::string& cpf) {
  // Fewer than 11 characters come back trimmed and unmasked; otherwise only the first 11 are used,
  // so 12345678901 becomes 123.456.789-01.
  if (cpf.size() < 11) return TRIM(cpf);
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

namespace {
std::string named(const Taxpayer& t) { return masked_cpf(t.cpf) + " " + t.name; }
}  // namespace

std::vector<Taxpayer> marked_taxpayers(storage::Tables& tables) {
  std::vector<Taxpayer> out;
  storage::WorkArea m(9);
  // A register that cannot be opened yields an empty list, which EXCLUI treats as nothing marked.
  if (!entry::detail::open_folder_table(tables, m, 9, false)) return out;
  m.set_order(0);
  for (auto st = m.go_top(); st && !m.eof(); st = m.skip())
    if (TRIM(m.get_text("IMPRE")) == "S" && !TRIM(m.get_text("CPF")).empty())
      out.push_back({entry::cpf_key(std::string(m.get_text("CPF"))), TRIM(m.get_text("NOMECONTR"))});
  m.close();
  // Sorting by CPF and then dropping adjacent equal CPFs keeps one entry per CPF.
  std::sort(out.begin(), out.end(), [](const Taxpayer& a, const Taxpayer& b) { return a.cpf < b.cpf; });
  out.erase(std::unique(out.begin(), out.end(), [](const Taxpayer& a, const Taxpayer& b) { return a.cpf == b.cpf; }),
            out.end());
  return out;
}

RemovalOutcome remove_taxpayers(entry::DeclarationStore& store, const std::vector<Taxpayer>& list,
                                entry::Removal kind, const Progress& progress) {
  RemovalOutcome o;
  for (const Taxpayer& t : list) {
    if (progress) progress(t);
    entry::StoreResult r = entry::remove_taxpayer(store, t.cpf, kind);
    if (r) ++o.done;
    else o.refused.push_back(named(t) + ": " + r.message);
  }
  return o;
}

RemovalOutcome recover_taxpayers(entry::DeclarationStore& store, const Progress& progress) {
  RemovalOutcome o;
  std::vector<entry::RemovedTaxpayer> removed;
  entry::StoreResult r = entry::removed_taxpayers(store, removed);
  if (!r) {
    o.refused.push_back(r.message);
    return o;
  }
  for (const auto& rt : removed) {
    Taxpayer t{rt.cpf, rt.name};
    // An entry already flagged recreated is reported without a progress call and without calling
    // recover_taxpayer.
    if (rt.recreated) {
      o.recreated.push_back(named(t));
      continue;
    }
    if (progress) progress(t);
    entry::RecoverCode code;
    r = entry::recover_taxpayer(store, t.cpf, code);
    if (!r) o.refused.push_back(named(t) + ": " + r.message);
    else if (code == entry::RecoverCode::Recreated) o.recreated.push_back(named(t));
    else if (code == entry::RecoverCode::Recovered) ++o.done;
  }
  return o;
}

}  // namespace tx::maintenance
