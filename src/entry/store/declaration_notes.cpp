/*
 * Replaces a taxpayer's check findings in the notes table, in two places. In the open
 * declaration's working copy they are deleted and the new ones appended. In the folder table each
 * row is rewritten in place under the taxpayer lock and its own record lock. Rows with CODERR 0
 * are the operator's own and are never touched; whether any exist decides if the separator row
 * goes before the findings. Both paths build the same row list with rows_to_write and store each
 * row with write_note.
 */
#include "entry/store/declaration_notes.hpp"

#include <cstdint>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_tables.hpp"

namespace tx::entry {

using storage::DbfCode;
using storage::DbfStatus;
using storage::WorkArea;

namespace {

// Table number of the notes in the data folder; kWorkingNotes is the work area of the open
// declaration's copy.
constexpr int kNotes = 11;
constexpr int kWorkingNotes = 31;

// The rows a run writes: the separator first when the taxpayer has notes of
// his own.
std::vector<NoteRow> rows_to_write(bool own_notes, const std::vector<NoteRow>& findings, const NoteRow& separator) {
  std::vector<NoteRow> rows;
  // With no findings nothing is written, not even the separator, so a separator never stands
  // alone.
  if (findings.empty()) return rows;
  if (own_notes) rows.push_back(separator);
  rows.insert(rows.end(), findings.begin(), findings.end());
  return rows;
}

// The fields are written in turn, and the first failure skips the rest and is returned.
DbfStatus write_note(WorkArea& wa, const std::string& cpf, const NoteRow& n) {
  DbfStatus st = wa.replace_text("CPF", cpf);
  if (st) st = wa.replace_text("OBSERV", n.OBSERV);
  if (st) st = wa.replace_number("CODERR", Decimal(n.CODERR));
  if (st) st = wa.replace_number("PAGINA", Decimal(n.PAGINA));
  return st;
}

NoteRow read_note(const WorkArea& wa) {
  return {std::string(wa.get_text("OBSERV")), static_cast<int>(wa.get_number("CODERR").to_long()),
          static_cast<int>(wa.get_number("PAGINA").to_long())};
}

StoreResult failed(const DbfStatus& st) { return {StoreCode::Error, st.message}; }

}  // namespace

DbfStatus replace_working_findings(storage::Tables& tables, const std::string& cpf,
                                   const std::vector<NoteRow>& findings, const NoteRow& separator) {
  WorkArea& wa = tables.area(kWorkingNotes);
  // The working copy is opened on demand when the area is not in use yet.
  if (!wa.used()) {
    DbfStatus st = detail::open_working(tables, kNotes, false);
    if (!st) return st;
  }
  // The caller's filter and order are saved and put back at the end, so the loop can see every row
  // whatever view the area had.
  const std::string filter = wa.filter_text();
  const int order = wa.order();
  wa.clear_filter();
  wa.set_order(0);
  bool own = false;
  DbfStatus st;
  // Every row with a nonzero CODERR is deleted, a separator written by an earlier run included.
  for (DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) {
    if (wa.get_number("CODERR").is_zero()) {
      own = true;
      continue;
    }
    st = wa.delete_record();
    if (!st) break;
  }
  // Appending is skipped altogether when a deletion above has already failed.
  for (const NoteRow& n : rows_to_write(own, findings, separator)) {
    if (!st) break;
    st = wa.append_blank();
    if (st) st = write_note(wa, cpf_key(cpf), n);
  }
  if (st) st = wa.commit();
  wa.set_order(order);
  if (!filter.empty()) wa.set_filter(filter);
  wa.go_top();
  return st;
}

StoreResult replace_folder_findings(DeclarationStore& store, const std::string& cpf,
                                    const std::vector<NoteRow>& findings, const NoteRow& separator,
                                    std::vector<NoteRow>* after) {
  storage::Tables& t = store.tables();
  const std::string key = cpf_key(cpf);
  // An interrupted save of this taxpayer is completed before his notes are read.
  StoreResult r = store.replay(key);
  if (!r) return r;
  detail::Waiter waiter(t.host(), store.settings().wait_seconds);
  TaxpayerLock lock(t.places.LOCARQ, key);
  // The taxpayer lock and the table open both go through waiter.wait, whose StoreResult ends the
  // call on failure.
  r = waiter.wait([&] { return detail::taxpayer_attempt(lock); });
  if (!r) return r;

  WorkArea wa(kNotes);
  r = waiter.wait([&] { return detail::open_folder_table(t, wa, kNotes, false); });
  if (!r) return r;
  // His rows, deleted ones too: old findings and deleted rows are the
  // places the new findings go.
  wa.set_hide_deleted(false);
  std::vector<std::uint32_t> findings_at, free_at;
  bool own = false;
  // The walk relies on the table's order keeping a CPF's rows together after seek, and stops at
  // the first row of another CPF.
  for (DbfStatus m = wa.seek(key); m && !wa.eof() && wa.get_text("CPF") == key; m = wa.skip()) {
    if (wa.deleted()) free_at.push_back(wa.recno());
    else if (wa.get_number("CODERR").is_zero()) own = true;
    else findings_at.push_back(wa.recno());
  }
  const std::vector<NoteRow> rows = rows_to_write(own, findings, separator);
  // Old findings come first, then deleted rows. With findings at 5 and 7, a deleted row at 9 and
  // one row to write, row 5 is written, 7 is deleted and 9 is left; with four rows, 5, 7 and 9 are
  // written and one is appended.
  std::vector<std::uint32_t> slots = findings_at;
  slots.insert(slots.end(), free_at.begin(), free_at.end());
  DbfStatus st;
  std::size_t written = 0;
  for (std::size_t i = 0; i < slots.size() && r && st; ++i) {
    const bool live = i < findings_at.size();
    const bool write = i < rows.size();
    if (!write && !live) break;  // his deleted rows stay as they are
    st = wa.go(slots[i]);
    if (!st) break;
    r = waiter.wait([&] { return wa.lock_record(); });
    if (!r) break;
    if (write) {
      // A reused deleted slot is recalled before the note is written into it.
      if (wa.deleted()) st = wa.recall();
      if (st) st = write_note(wa, key, rows[i]);
      if (st) ++written;
    } else {
      st = wa.delete_record();
    }
    if (st) st = wa.commit();
    // Each row is committed and unlocked before the next one is locked, so only one record lock is
    // ever held at a time.
    wa.unlock();
  }
  // Appending starts after the rows already written into slots, so no row is stored twice.
  for (std::size_t i = written; r && st && i < rows.size(); ++i) {
    r = waiter.wait([&] { return wa.append_blank(); });
    if (!r) break;
    st = write_note(wa, key, rows[i]);
    if (st) st = wa.commit();
    wa.unlock();
  }
  if (r && st && after) {
    after->clear();
    // after lists only live rows, read back in table order.
    wa.set_hide_deleted(true);
    for (DbfStatus m = wa.seek(key); m && !wa.eof() && wa.get_text("CPF") == key; m = wa.skip())
      after->push_back(read_note(wa));
  }
  // The table is always closed. A wait failure is reported first, then a write failure, then a
  // close failure.
  DbfStatus closed = wa.close();
  if (!r) return r;
  if (!st) return failed(st);
  if (!closed) return failed(closed);
  return StoreResult::ok();
}

}  // namespace tx::entry
