/*
 * Menu screens that remove marked taxpayers or recover removed ones. EXCLUI clears every IMPRE
 * mark, lets the operator mark rows in catalogue list 51, confirms the count, then hands the
 * CPF-ordered list to remove_taxpayers. Kind 3 goes straight to DES_DELETA, which counts the
 * recoverable taxpayers, confirms and calls recover_taxpayers. Both close register area 9 before
 * the store works, call done to close the progress box and reopen the register, and show at most
 * twelve lines per list afterwards.
 */
#include "maintenance/removal_screen.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "maintenance/removal_run.hpp"

namespace tx::maintenance {

namespace {

// Area of the register table, whose IMPRE and TEMRURAL fields drive the marks and the rural
// filter.
constexpr int kRegister = 9;

// Only the suffix: 0 or 1 gives "" and 2 or more gives "s".
std::string plural(std::size_t n) { return n > 1 ? "s" : ""; }

bool answered_yes(screen::Screen& s, const std::vector<std::string>& question) {
  auto a = s.AVISOSN(question, 2);
  return std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
}

// Every taxpayer unmarked, under a lock of the whole register; false when
// the register holds nobody.
bool clear_marks(storage::Tables& t) {
  storage::WorkArea& reg = t.area(kRegister);
  // The register is opened on demand, and a failed open counts as an empty register.
  if (!reg.used() && !t.ABERTURA(kRegister)) return false;
  reg.clear_filter();
  reg.go_top();
  // The filter is dropped first so the emptiness check sees every row, not just a filtered subset.
  if (reg.eof()) return false;
  t.SELECT(kRegister);
  // When the file lock is refused the old marks stay as they are, yet the caller still goes on to
  // the list.
  if (!t.FIL_LOCK()) return true;
  for (auto st = reg.go_top(); st && !reg.eof(); st = reg.skip())
    if (TRIM(reg.get_text("IMPRE")) != "N") reg.replace_text("IMPRE", "N");
  reg.commit();
  reg.unlock();
  reg.go_top();
  return true;
}

// Returns at the first rural taxpayer, leaving the area on that row or at end of file.
bool any_rural(storage::WorkArea& reg) {
  for (auto st = reg.go_top(); st && !reg.eof(); st = reg.skip())
    if (TRIM(reg.get_text("TEMRURAL")) == "S") return true;
  return false;
}

void tell(ScreenContext& c, const std::string& heading, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::vector<std::string> box{heading};
  // At most 12 lines are listed: with 15 lines the box shows the heading, 12 lines and "... e mais
  // 3".
  for (std::size_t k = 0; k < lines.size() && k < 12; ++k) box.push_back(lines[k]);
  if (lines.size() > 12) box.push_back("... e mais " + std::to_string(lines.size() - 12));
  c.screen.AVISOSN(box);
}

Progress progress_box(ScreenContext& c, std::string_view status) {
  // c is captured by reference and status as a view, so the callback must not outlive c; both
  // callers pass string literals.
  return [&c, status](const Taxpayer& t) {
    c.tables.host().progress(masked_cpf(t.cpf) + " " + t.name + "\n" + c.folder);
    c.tables.host().status(status);
  };
}

// Area 9 is closed and opened again whether or not it was already closed, so the register is open
// afterwards.
void done(ScreenContext& c) {
  c.tables.host().progress_close();
  c.tables.host().status("");
  c.tables.area(kRegister).close();
  c.tables.ABERTURA(kRegister);
}

}  // namespace

bool EXCLUI(ScreenContext& c, int kind) {
  if (kind == 3) return DES_DELETA(c);
  if (!clear_marks(c.tables)) {
    c.screen.AVISOSN("Não háregistro para ser selecionado"_cp.str());
    return false;
  }
  items::ItemEditor editor(c.screen, [&c](int n) { return &c.tables.area(n); });
  items::register_catalogue(editor);
  items::ListDescriptor list = items::catalogue_list(51);
  list.title = kind == 1 ? "Exclusão de toda a declaração"_cp.str() : "Exclusão apenas da Atividade Rural"_cp.str();
  // The rural filter is set only when some taxpayer has rural activity; otherwise the list shows
  // everyone.
  if (kind == 2 && any_rural(c.tables.area(kRegister))) list.filter = "TEMRURAL=\"S\"";
  editor.EDITA(list);
  // Quitting the program during the list leaves without removing anything.
  if (c.screen.quitting()) return false;
  // The marks are read back from the table itself after the editor wrote them.
  const std::vector<Taxpayer> marked = marked_taxpayers(c.tables);
  if (marked.empty()) return false;
  if (!answered_yes(c.screen, {"Confirma a Exclusão de "_cp + std::to_string(marked.size()) + " contribuinte" +
                                   plural(marked.size()) + "?",
                               "da pasta " + c.folder}))
    return false;
  // Stays closed until done reopens it, after all removals.
  c.tables.area(kRegister).close();
  entry::DeclarationStore store(c.tables, c.clock, c.settings);
  const RemovalOutcome o =
      remove_taxpayers(store, marked, kind == 1 ? entry::Removal::Whole : entry::Removal::Rural,
                       progress_box(c, kind == 1 ? "Excluindo os dados..." : "Excluindo os dados da Atividade Rural..."));
  done(c);
  tell(c, "Não foram excluídos:"_cp.str(), o.refused);
  // True when at least one taxpayer was removed, even if others were refused.
  return o.done > 0;
}

bool DES_DELETA(ScreenContext& c) {
  std::vector<entry::RemovedTaxpayer> removed;
  c.tables.area(kRegister).close();
  entry::DeclarationStore store(c.tables, c.clock, c.settings);
  entry::StoreResult r = entry::removed_taxpayers(store, removed);
  std::size_t count = 0;
  // Recreated entries are not counted because recover_taxpayers skips them; with 3 removed, 1 of
  // them recreated, the question offers 2.
  for (const auto& t : removed) count += t.recreated ? 0 : 1;
  bool go = false;
  if (!r) {
    c.screen.AVISOSN(r.message);
  } else if (count == 0) {
    c.screen.AVISOSN("Não há declaração para ser recuperada"_cp.str());
  } else {
    go = answered_yes(c.screen, {"Recupera " + STR(Decimal(static_cast<int>(count)), 3) + " contribuinte" + plural(count)});
  }
  RemovalOutcome o;
  if (go) o = recover_taxpayers(store, progress_box(c, "Recuperando os dados..."));
  // done runs on every path, so the register is reopened even when the listing failed or the
  // answer was no.
  done(c);
  if (!go) return false;
  tell(c, "Não foram recuperados:"_cp.str(), o.refused);
  tell(c, "CPF cadastrado de novo nesta pasta: os dados excluídos continuam excluídos"_cp.str(), o.recreated);
  return o.done > 0;
}

}  // namespace tx::maintenance
