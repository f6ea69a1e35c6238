/*
 * Reorganises a data folder in a fixed order. Interrupted journals are looked at through a
 * short-lived DeclarationStore, and rows past each table's count are taken back. Tables 1 to 20
 * are then all opened exclusively and held before any is packed, so one busy table stops the work
 * with nothing packed. erase_working_files runs separately: it clears this terminal's working
 * copies in areas 21 to 40, and keeps the table files when working table 29 holds a CPF.
 */
#include "maintenance/reorganise.hpp"

#include <memory>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_housekeeping.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"
#include "storage/table_repair.hpp"

namespace tx::maintenance {

namespace {

// Folder tables 1 to 20; their working copies use the same numbers plus 20.
constexpr int kFirst = 1, kLast = 20;

std::string table_name(storage::Tables& t, int n) { return storage::base_name(t.table_path(n)); }

}  // namespace

ReorganiseOutcome reorganise_folder(storage::Tables& tables,
                                    const std::function<void(const std::string& table)>& progress) {
  ReorganiseOutcome o;
  // Saves, removals and CPF changes cut short are completed first, so that
  // packing never takes a row a journal still needs.
  {
    // Own clock and settings with a 2-second wait, independent of any screen's context.
    platform::Clock clock;
    entry::StoreSettings settings;
    settings.wait_seconds = 2;
    entry::DeclarationStore store(tables, clock, settings);
    // Each CPF returned by pending_journals becomes a failed line naming the journal file IMPJ +
    // CPF + .JNL.
    for (const std::string& cpf : entry::pending_journals(store))
      o.failed.push_back("IMPJ" + cpf + ".JNL: " + "gravação interrompida não completada"_cp);
  }
  // Whole rows past a table's count first: until then it cannot be opened.
  recover_folder_rows(tables.places.LOCARQ, o);
  // Every table held alone before any is touched.
  std::vector<std::unique_ptr<storage::WorkArea>> held;
  for (int n = kFirst; n <= kLast; ++n) {
    auto wa = std::make_unique<storage::WorkArea>(n);
    storage::DbfStatus st = entry::detail::open_folder_table(tables, *wa, n, true);
    if (st) {
      held.push_back(std::move(wa));
      continue;
    }
    // Busy releases every table held so far and returns with refused set and done still 0, before
    // any pack has run.
    if (st.code == storage::DbfCode::Busy) {
      for (auto& h : held) h->close();
      o.refused = true;
      o.refusal = "A tabela "_cp + table_name(tables, n) +
                  " está em uso em outro terminal. Fique só em um terminal, saindo do programa nos demais."_cp;
      return o;
    }
    // Any other open failure is recorded and the loop goes on; that table is simply not packed.
    o.failed.push_back(table_name(tables, n) + ": " + st.message);
  }
  for (auto& wa : held) {
    const std::string name = table_name(tables, wa->number());
    if (progress) progress(name);
    storage::DbfStatus st = wa->pack();
    // close runs even after a failed pack so the table is released. The pack's error wins, and a
    // close error counts only when the pack succeeded.
    storage::DbfStatus closed = wa->close();
    if (st) st = closed;
    if (st) ++o.done;
    else o.failed.push_back(name + ": " + st.message);
  }
  return o;
}

void recover_folder_rows(const std::string& folder, ReorganiseOutcome& o) {
  std::string dir = folder;
  // A separator is added only when missing, so "X" and "X/" build the same file paths.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  for (const std::string& name : platform::list(folder, "*.DBF", platform::ListKind::Files)) {
    std::uint32_t rows = 0;
    std::string error;
    // A failed recovery is listed in failed, a recovery of one or more rows in recovered, and zero
    // rows adds nothing.
    if (!storage::recover_rows(platform::locate(dir + name), rows, error))
      o.failed.push_back(name + ": " + error);
    else if (rows > 0)
      o.recovered.push_back(name + ": " + std::to_string(rows) + " registro(s) além do cabeçalho recuperado(s)"_cp);
  }
}

int erase_working_files(storage::Tables& tables) {
  const std::string work = tables.places.LOCTRAB;
  // No working folder configured, or none on disk: nothing is erased and 0 is returned.
  if (work.empty() || !platform::is_dir(work)) return 0;
  // An unfinished session lives in the working copies: their rows stay.
  std::string marker = tables.table_path(29);
  bool unfinished = false;
  if (!marker.empty() && platform::exists(marker + ".DBF")) {
    storage::DbfTable t;
    // If the exclusive open fails, unfinished stays false and the table files are erased along
    // with the indexes.
    if (t.open(platform::locate(marker + ".DBF"), storage::DbfTable::Mode::Exclusive)) {
      // Scans from record 1 and stops at the first live row with a non-blank CPF.
      for (std::uint32_t r = 1; r <= t.record_count() && !unfinished; ++r)
        unfinished = t.go(r) && !t.deleted() && !TRIM(t.get_text("CPF")).empty();
    }
  }
  int erased = 0;
  for (int n = kFirst; n <= kLast; ++n) {
    const int area = n + 20;
    const storage::CatalogueEntry* e = storage::catalogue_entry(area);
    if (!e) continue;
    // The area is closed before its files are removed.
    tables.area(area).close();
    std::vector<std::string> files;
    for (std::size_t k = 0; k < e->indexes.size(); ++k)
      files.push_back(storage::index_file_name(area, static_cast<int>(k), tables.terminal()) + ".CDX");
    if (!unfinished) {
      const std::string base = storage::table_file_name(area, tables.terminal());
      files.push_back(base + ".DBF");
      files.push_back(base + ".FPT");
    }
    for (const std::string& f : files) {
      // A name of four characters or fewer has an empty base and is skipped.
      if (f.size() <= 4) continue;
      const std::string path = work + f;
      // Counts only files that existed and were removed.
      if (platform::exists(path) && platform::remove_file(path)) ++erased;
    }
  }
  return erased;
}

}  // namespace tx::maintenance
