/*
 * Carries out the folder-level taxpayer operations: removal, the list of removed taxpayers,
 * recovery, CPF change and applying leftover journals. Each one works through a HousekeepingWork
 * that replays pending journals, takes TaxpayerLocks, opens the register table and writes
 * journals. Every changing operation keeps one order: replay, lock, inspect the register rows,
 * build a Journal, make the single flushed register change that decides where the taxpayer now is,
 * leave the locked scope, then replay so the journal reaches the other tables. Where the journal
 * is written relative to that register change differs by operation, as each function shows.
 */
#include "entry/store/declaration_housekeeping.hpp"

#include <algorithm>
#include <map>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/store/housekeeping_work.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"

namespace tx::entry {

using storage::DbfStatus;
using storage::WorkArea;

using namespace detail;

// The CPF is normalised by cpf_key once, and that key is used for the replay, the lock, the
// register lookup and the journal alike.
StoreResult remove_taxpayer(DeclarationStore& store, const std::string& cpf, Removal kind,
                            const std::function<void(int)>& on_write) {
  HousekeepingWork w(store, on_write);
  const std::string key = cpf_key(cpf);
  // Completing a journal left by an earlier interrupted save or operation first means the rows
  // inspected below are the taxpayer's current ones.
  StoreResult r = w.replay(key);
  if (!r) return r;
  Journal j;
  {
    // The lock and the register work area live in this scope, so both are released before the
    // closing replay.
    TaxpayerLock lk(w.folder(), key);
    r = w.lock(lk);
    if (!r) return r;
    WorkArea m(kRegister);
    std::vector<std::uint32_t> rows;
    r = w.open_register(m, key, false, rows);
    if (!r) return r;
    // A CPF with no live register row is refused before any journal exists.
    if (rows.empty()) return {StoreCode::Error, "Contribuinte não cadastrado: "_cp + key};
    for (std::uint32_t row : rows) {
      if (DbfStatus st = m.go(row); !st) return HousekeepingWork::fail(st);
      // Every register row of the CPF goes through free_of_others, and the first refusal stops the
      // removal with nothing written.
      if (r = w.free_of_others(m); !r) return r;
    }
    j.cpf = key;
    // Each table of the removal kind gets an entry with no rows; replaying it replaces the
    // taxpayer's rows in that table by none.
    for (int n : removal_tables(kind)) j.tables.push_back(JournalTable{n, false, {}, {}});
    if (kind == Removal::Whole) {
      // The taxpayer leaves the folder here; the rows follow by the journal.
      for (std::uint32_t row : rows) {
        // Every register row of the CPF is deleted, so removed_taxpayers later finds no live row
        // for this key.
        r = w.change_row(m, row, [&] { return m.delete_record(); });
        if (!r) return r;
      }
    } else {
      // The register row without the rural activity, in the same journal
      // as the rural rows it no longer has.
      if (DbfStatus st = m.go(rows.front()); !st) return HousekeepingWork::fail(st);
      // The register row is copied as raw bytes with its own field layout and edited only inside
      // the journal; the file row changes only when the journal is replayed.
      JournalTable reg{kRegister, false, m.table().header().fields, {detail::row_bytes(m.table())}};
      set_field(reg, "TEMRURAL", "N");
      set_field(reg, "ATV_BRASIL", "");
      j.tables.insert(j.tables.begin(), std::move(reg));
    }
    // The register is closed before the journal is written, while the taxpayer lock is still held.
    m.close();
    r = w.write(j);
    if (!r) return r;
  }
  // With the lock released, this replay applies the journal just written, the same way an
  // interrupted save is completed.
  return w.replay(key);
}

// Scans the whole register, deleted rows included; the std::map keyed by CPF yields each CPF once
// and in order, and a later deleted row overwrites the name of an earlier one.
StoreResult removed_taxpayers(DeclarationStore& store, std::vector<RemovedTaxpayer>& out) {
  out.clear();
  HousekeepingWork w(store, {});
  WorkArea m(kRegister);
  StoreResult r = w.open(m, kRegister, false);
  if (!r) return r;
  std::map<std::string, RemovedTaxpayer> removed;
  std::map<std::string, bool> live;
  m.clear_filter();
  // Deleted rows must be visible, since they are what is being listed.
  m.set_hide_deleted(false);
  m.set_order(0);
  for (DbfStatus st = m.go_top(); st && !m.eof(); st = m.skip()) {
    const std::string key = cpf_key(std::string(m.get_text("CPF")));
    // Rows with a blank CPF are neither live nor removed taxpayers.
    if (TRIM(key).empty()) continue;
    if (!m.deleted()) {
      live[key] = true;
      continue;
    }
    // Deleted rows marked kMovedAway are not listed; recover_taxpayer also passes over them when
    // it picks the row to recall.
    if (TRIM(m.get_text("NUSUAT")) == kMovedAway) continue;
    removed[key] = RemovedTaxpayer{key, TRIM(m.get_text("NOMECONTR")), false};
  }
  m.close();
  for (auto& [key, t] : removed) {
    // recreated is decided only after the scan, because a live row of the CPF may come before or
    // after its deleted ones.
    t.recreated = live.count(key) > 0;
    out.push_back(t);
  }
  return StoreResult::ok();
}

StoreResult recover_taxpayer(DeclarationStore& store, const std::string& cpf, RecoverCode& code,
                             const std::function<void(int)>& on_write) {
  HousekeepingWork w(store, on_write);
  const std::string key = cpf_key(cpf);
  // NotRemoved stays the answer when the CPF has no register row, or only deleted rows marked
  // kMovedAway.
  code = RecoverCode::NotRemoved;
  StoreResult r = w.replay(key);
  if (!r) return r;
  {
    TaxpayerLock lk(w.folder(), key);
    r = w.lock(lk);
    if (!r) return r;
    WorkArea m(kRegister);
    std::vector<std::uint32_t> rows;
    r = w.open_register(m, key, true, rows);
    if (!r) return r;
    std::uint32_t last_deleted = 0;
    // Deleted rows stay visible so that deleted() can be read on each row found.
    m.set_hide_deleted(false);
    for (std::uint32_t row : rows) {
      if (DbfStatus st = m.go(row); !st) return HousekeepingWork::fail(st);
      if (!m.deleted()) {
        code = RecoverCode::Recreated;  // registered again: its old rows stay deleted
        return StoreResult::ok();
      }
      // The highest record number wins: with deleted rows at 4 and 9, row 9 is the one recalled. A
      // value of 0 means none was found.
      if (TRIM(m.get_text("NUSUAT")) != kMovedAway) last_deleted = std::max(last_deleted, row);
    }
    if (last_deleted == 0) return StoreResult::ok();
    // Every row of the CPF, in record order, becomes the journal's rows:
    // applied, each one is written back into its own place and recalled.
    Journal j;
    j.cpf = key;
    for (int n : removal_tables(Removal::Whole)) {
      JournalTable jt;
      // A table with no rows for the CPF is left out of the journal, so the replay leaves that
      // table as it is.
      r = w.rows_of(n, key, true, jt);
      if (!r) return r;
      if (!jt.rows.empty()) j.tables.push_back(std::move(jt));
    }
    // The journal is on disk before the recall, so once the register row is live again its rows
    // are sure to follow.
    r = w.write(j);
    if (!r) return r;
    // The taxpayer is back in the folder here; the journal brings its rows.
    r = w.change_row(m, last_deleted, [&] { return m.recall(); });
    if (!r) return r;
    m.close();
    // Recovered is set only after the recall has succeeded.
    code = RecoverCode::Recovered;
  }
  return w.replay(key);
}

StoreResult change_cpf(DeclarationStore& store, const std::string& old_cpf, const std::string& new_cpf,
                       const std::function<void(int)>& on_write) {
  HousekeepingWork w(store, on_write);
  const std::string from = cpf_key(old_cpf), to = cpf_key(new_cpf);
  // Two inputs that normalise to the same key are refused with the same message used when the new
  // CPF already exists.
  if (from == to) return {StoreCode::Error, "CPF novo já  existente. Não é possível a troca"_cp};
  StoreResult r = w.replay(from);
  if (r) r = w.replay(to);
  if (!r) return r;
  {
    // Both locks are taken in CPF order, smaller key first, so two operations on the same pair
    // never each hold one lock while trying for the other.
    TaxpayerLock first(w.folder(), std::min(from, to)), second(w.folder(), std::max(from, to));
    r = w.lock(first);
    if (r) r = w.lock(second);
    if (!r) return r;
    WorkArea m(kRegister);
    std::vector<std::uint32_t> rows;
    // The new CPF must have no live register row; the same work area is then reused to find the
    // old CPF's rows.
    r = w.open_register(m, to, false, rows);
    if (!r) return r;
    if (!rows.empty()) return {StoreCode::Error, "CPF novo já  existente. Não é possível a troca"_cp};
    r = w.register_rows(m, from, false, rows);
    if (!r) return r;
    if (rows.empty()) return {StoreCode::Error, "CPF original não encontrado. Confira o número digitado"_cp};
    // Only the first register row of the old CPF is checked here and renamed below.
    if (DbfStatus st = m.go(rows.front()); !st) return HousekeepingWork::fail(st);
    if (r = w.free_of_others(m); !r) return r;

    Journal moved, emptied;
    moved.cpf = to;
    emptied.cpf = from;
    for (int n : removal_tables(Removal::Whole)) {
      // The old CPF's journal empties every table the moved journal fills.
      emptied.tables.push_back(JournalTable{n, false, {}, {}});
      JournalTable jt;
      r = w.rows_of(n, from, false, jt);
      if (!r) return r;
      for (std::string& bytes : jt.rows) {
        // Every row takes the new CPF; CPFALIEN changes only where it equalled the old CPF, so a
        // row naming another person keeps that person.
        set_field(jt.fields, bytes, "CPF", to);
        if (field_of(jt.fields, bytes, "CPFALIEN") == from) set_field(jt.fields, bytes, "CPFALIEN", to);
      }
      moved.tables.push_back(std::move(jt));
    }
    // The moved rows are safe on disk before the register row is renamed, and the old rows are
    // emptied only after it.
    r = w.write(moved);
    if (!r) return r;
    // The taxpayer takes its new CPF here.
    r = w.change_row(m, rows.front(), [&] { return m.replace_text("CPF", to); });
    if (!r) return r;
    m.close();
    r = w.write(emptied);
    if (!r) return r;
  }
  // Replaying the new CPF first brings its rows in before the old CPF's journal empties them; an
  // error from the first replay skips the second.
  r = w.replay(to);
  if (r) r = w.replay(from);
  return r;
}

std::vector<std::string> pending_journals(DeclarationStore& store) {
  std::vector<std::string> failed;
  const std::string folder = store.tables().places.LOCARQ;
  // Every journal file of the data folder is visited, whatever CPF it names.
  for (const std::string& f : platform::list(folder, "IMPJ*.JNL", platform::ListKind::Files)) {
    // "IMPJ" and ".JNL" are four characters each, so "IMPJ12345678901.JNL" (19 characters) gives
    // substr(4, 11), the eleven CPF characters.
    const std::string cpf = f.substr(4, f.size() - 8);
    // A name whose middle is not 11 characters is reported without any replay; the short-circuit
    // keeps replay from running on it.
    if (cpf.size() != 11 || !store.replay(cpf)) failed.push_back(cpf);
  }
  return failed;
}

}  // namespace tx::entry
