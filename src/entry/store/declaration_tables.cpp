/*
 * The table work the declaration store builds on: opening folder tables and this terminal's
 * working copies, carrying rows between layouts by field name, replacing one taxpayer's rows in
 * place, flushing files and retrying what another terminal holds. replace_rows collects the
 * taxpayer's record numbers through taxpayer_rows, deleted ones included, and sorts them into live
 * and free slots. It writes nothing when the table already holds the journal's rows byte for byte.
 * Otherwise it hands the slots to fill_slots, which puts each journal row in through write_row.
 * Waiter::wait wraps any single attempt, such as a table opening or taxpayer_attempt, and repeats
 * it only while that attempt reports Busy.
 */
#include "entry/store/declaration_tables.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"
#include "storage/field_convert.hpp"
#include "storage/record_check.hpp"
#include "storage/layout.hpp"

namespace tx::entry::detail {

using storage::DbfCode;
using storage::DbfStatus;

// The waiting line is shown once, on the first Busy, and cleared on every exit after that. An
// answer other than Busy ends the wait at once as Error.
StoreResult Waiter::wait(const std::function<DbfStatus()>& attempt) {
  int pauses = 0;
  bool shown = false;
  for (;;) {
    DbfStatus st = attempt();
    if (st) {
      if (shown) host_.status("");
      return StoreResult::ok();
    }
    if (st.code != DbfCode::Busy) {
      if (shown) host_.status("");
      return {StoreCode::Error, st.message};
    }
    if (!shown) host_.status("Aguardando outro Terminal carregar dados..."_cp);
    shown = true;
    if (host_.esc_waiting()) {
      host_.status("");
      return {StoreCode::Cancelled, "Operação cancelada pelo operador."_cp};
    }
    // Pauses are counted before each pause, so with seconds_ = 3 the seventh Busy answer, after 6
    // half-second pauses, returns Busy. With seconds_ = 0 only Esc ends the wait.
    if (seconds_ > 0 && pauses >= seconds_ * 2) {
      host_.status("");
      return {StoreCode::Busy, st.message.empty() ? "Arquivo em uso por outro terminal"_cp.str() : st.message};
    }
    host_.pause_half_second();
    ++pauses;
  }
}

namespace {

// The path with its last base_name characters cut off, so the folder keeps its trailing separator
// and a file name can be appended to it directly.
std::string folder_of(const std::string& program_path) {
  return program_path.substr(0, program_path.size() - storage::base_name(program_path).size());
}

}  // namespace

// The folder must exist already; unlike open_working, this never creates it. Each catalogue index
// k gets its own CDX, named from the table number, k and this terminal.
DbfStatus open_folder_table(storage::Tables& t, storage::WorkArea& wa, int number, bool exclusive,
                            bool rebuild_indexes, bool check_shared) {
  wa.close();
  std::string file = t.table_path(number);
  const storage::CatalogueEntry* e = storage::catalogue_entry(number);
  if (file.empty() || !e) return DbfStatus::fail(DbfCode::Invalid, "Tabela desconhecida");
  std::string dir = folder_of(file);
  if (!platform::is_dir(dir))
    return DbfStatus::fail(DbfCode::NotFound, "Pasta não localizada: "_cp + dir);
  // A declaration table missing from a data folder is never made anew (the
  // taxpayers' rows it held would be saved as none).
  if (!platform::exists(file + ".DBF") && !t.create_missing(number, file, false))
    return DbfStatus::fail(DbfCode::NotFound, t.last_error().empty() ? "Não foi possível criar "_cp + file
                                                                      : t.last_error());
  std::vector<storage::OrderSpec> orders;
  for (std::size_t k = 0; k < e->indexes.size(); ++k)
    orders.push_back({platform::create_path(dir + storage::index_file_name(number, static_cast<int>(k), t.terminal()) +
                                            ".CDX"),
                      e->indexes[k].key});
  storage::OpenOptions options;
  options.rebuild = rebuild_indexes;
  options.cpf_key = true;
  // A shared opening (the register) builds only indexes that are missing,
  // unless it holds the table for a whole command (`check_shared`).
  options.check_when_shared = check_shared;
  auto mode = exclusive ? storage::DbfTable::Mode::Exclusive : storage::DbfTable::Mode::Shared;
  DbfStatus st = wa.open_indexed(platform::locate(file + ".DBF"), mode, storage::upper_path(storage::base_name(file)),
                                 orders, options);
  if (!st) return st;
  // Deleted rows are hidden and the first index becomes the order, so the area is left ready for a
  // seek by CPF.
  wa.set_hide_deleted(true);
  return wa.set_order(1);
}

DbfStatus empty_copy(storage::WorkArea& wa) {
  // Emptied by deleting its rows: the copy and its index are kept, so a
  // load costs no rebuild; once deleted rows pile up the copy is zapped.
  wa.clear_filter();
  wa.clear_scope();
  wa.set_hide_deleted(true);
  DbfStatus st;
  // The count includes deleted records. A copy of 401 records is zapped, while one of 400 has each
  // of its live rows deleted.
  if (wa.reccount() > 400) {
    st = wa.zap();
  } else {
    // Record order, and the record numbers are collected before any deletion, so deleting rows
    // cannot disturb the skip through them.
    wa.set_order(0);
    std::vector<std::uint32_t> live;
    for (DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) live.push_back(wa.recno());
    for (std::uint32_t r : live)
      if (st) st = wa.go(r), st = st ? wa.delete_record() : st;
    if (st) st = wa.commit();
  }
  if (!st) return st;
  st = wa.set_order(wa.order_count() > 0 ? 1 : 0);
  wa.go_top();
  return st;
}

// The area is the table number plus 20, so table 07 goes to area 27. A non-empty folder keeps the
// file's base name but replaces its directory.
DbfStatus open_working(storage::Tables& t, int number, bool fresh, const std::string& folder) {
  int area = number + 20;
  storage::WorkArea& wa = t.area(area);
  wa.close();
  std::string file = t.table_path(area);
  if (!folder.empty() && !file.empty()) file = folder + storage::base_name(file);
  const storage::CatalogueEntry* e = storage::catalogue_entry(area);
  const auto* layout = storage::table_layout(number);
  if (file.empty() || !e || !layout) return DbfStatus::fail(DbfCode::Invalid, "Tabela desconhecida");
  std::string dir = folder_of(file);
  if (!platform::is_dir(dir) && !platform::make_dirs(dir))
    return DbfStatus::fail(DbfCode::NotFound, "Pasta de trabalho não localizada: "_cp + dir);
  std::string idx = dir + storage::index_file_name(area, 0, t.terminal()) + ".CDX";
  bool created = false;
  // A new DBF loses any index left from an earlier file. `created` then tells add_order to build
  // the index from the new table.
  if (!platform::exists(file + ".DBF")) {
    platform::remove_file(idx);
    DbfStatus st = storage::DbfTable::create(platform::create_path(file + ".DBF"), *layout);
    if (!st) return st;
    created = true;
  }
  auto open = [&]() -> DbfStatus {
    DbfStatus st = wa.open(platform::locate(file + ".DBF"), storage::DbfTable::Mode::Exclusive,
                           storage::upper_path(storage::base_name(file)));
    if (st && !e->indexes.empty()) st = wa.add_order(platform::create_path(idx), e->indexes[0].key, created);
    return st;
  };
  DbfStatus st = open();
  // Only a fresh opening remakes a copy that failed to open. Busy is never remade, because another
  // holder has the file.
  if (!st && st.code != DbfCode::Busy && fresh) {
    // A damaged copy about to be emptied anyway is made again.
    wa.close();
    platform::remove_file(idx);
    st = storage::DbfTable::create(platform::create_path(file + ".DBF"), *layout);
    if (st) st = open();
  }
  if (!st) return st;
  wa.set_hide_deleted(true);
  // A copy created just now is empty already, so only an older one goes through empty_copy.
  if (fresh && !created) return empty_copy(wa);
  st = wa.set_order(e->indexes.empty() ? 0 : 1);
  wa.go_top();
  return st;
}

// Drops the leading deletion-flag byte of the xBase record, so only field bytes are compared or
// stored.
std::string row_bytes(const storage::DbfTable& table) {
  std::string_view r = table.record_bytes();
  return std::string(r.substr(1));
}

// Offsets follow the source layout's widths. With CPF(11) and NOME(60), NOME comes from bytes 11
// to 70. A field that the table lacks is skipped but still advances the offset.
DbfStatus write_row(storage::WorkArea& wa, const std::vector<storage::FieldDef>& fields, std::string_view bytes) {
  std::size_t at = 0;
  for (const auto& f : fields) {
    // The min guards against a short row: fields past its end get empty or partial bytes instead
    // of throwing.
    std::string_view raw = bytes.substr(std::min(at, bytes.size()), static_cast<std::size_t>(f.len));
    at += static_cast<std::size_t>(f.len);
    const storage::DbfTable& t = wa.table();
    int j = t.field_index(f.name);
    if (j < 0) continue;  // a field this table does not have
    DbfStatus st = storage::carry_field(wa, t.field(j), f, raw);
    if (!st) return st;
  }
  return {};
}

DbfStatus taxpayer_rows(storage::WorkArea& wa, const std::string& cpf, bool with_deleted,
                        std::vector<std::uint32_t>& out) {
  out.clear();
  auto damaged = [&](std::uint32_t recno, const storage::RecordDamage& d) {
    return DbfStatus::fail(DbfCode::Damaged, storage::damage_message(wa.alias(), recno, d));
  };
  // Damage the index build met: rows of this CPF, or whose CPF is damaged
  // but can only be this one.
  if (wa.damaged_count() > wa.damaged().size())
    return DbfStatus::fail(DbfCode::Damaged, "Dados danificados na tabela "_cp + wa.alias() + ": " +
                                                 std::to_string(wa.damaged_count()) +
                                                 " registros:\nuse a reorganização ou restaure a cópia"_cp);
  for (const auto& d : wa.damaged()) {
    DbfStatus st = wa.go(d.recno);
    if (!st) return st;
    std::string_view key = wa.get_text("CPF");
    if (key == cpf || storage::cpf_may_be(key, cpf)) return damaged(d.recno, d.damage);
  }
  wa.clear_filter();
  wa.set_hide_deleted(!with_deleted);
  DbfStatus st = wa.set_order(1);
  if (st) st = wa.seek(cpf);
  while (st && !wa.eof()) {
    std::string_view key = wa.get_text("CPF");
    // The scan ends at the first key that differs. Only a key that could be this CPF is treated as
    // damage.
    if (key != cpf) {
      // Under this CPF's key in the index but not in the record: the record
      // changed behind its index.
      if (storage::cpf_may_be(key, cpf)) st = damaged(wa.recno(), {"CPF", "CPF inválido"_cp.str()});
      break;
    }
    if (auto d = wa.damage()) {
      st = damaged(wa.recno(), *d);
      break;
    }
    out.push_back(wa.recno());
    st = wa.skip();
  }
  // The area goes back to hiding deleted rows, whatever `with_deleted` asked for.
  wa.set_hide_deleted(true);
  return st;
}

DbfStatus replace_rows(storage::WorkArea& wa, const JournalTable& jt, const std::string& cpf,
                       const std::string& atv, const std::function<void()>& before_write, bool& changed) {
  changed = false;
  std::vector<std::uint32_t> rows;
  DbfStatus st = taxpayer_rows(wa, cpf, true, rows);
  if (!st) return st;
  std::vector<RowSlot> pool;
  // Deleted rows of the CPF become free slots. For a scoped table, live rows of another ATV_BRASIL
  // stay out of the pool, so they are neither overwritten nor deleted.
  for (std::uint32_t r : rows) {
    st = wa.go(r);
    if (!st) return st;
    if (wa.deleted()) pool.push_back({r, false});
    else if (!jt.scoped || wa.get_text("ATV_BRASIL") == atv) pool.push_back({r, true});
  }
  // The rows are the journal's already, byte for byte and where the save
  // would put them (a recomputation that left this table as it was): the
  // table's files are left alone, so they need no flush either. Memo fields
  // hold block numbers of two different memo files: always written.
  auto same_layout = [&] {
    const auto& have = wa.table().header().fields;
    if (have.size() != jt.fields.size()) return false;
    for (std::size_t i = 0; i < have.size(); ++i)
      if (have[i].name != jt.fields[i].name || have[i].type != jt.fields[i].type || have[i].len != jt.fields[i].len ||
          have[i].dec != jt.fields[i].dec || have[i].type == 'M')
        return false;
    return true;
  };
  // Example: a journal with 2 rows and a pool of 5 live, 9 live and 12 deleted. Record 5 is
  // compared with row 0 and 9 with row 1; 12 must be a free slot. If they all match, the table is
  // left alone. A pool smaller than the journal is always written.
  if (same_layout()) {
    std::vector<RowSlot> in_order = pool;
    std::sort(in_order.begin(), in_order.end(), [](const RowSlot& a, const RowSlot& b) { return a.recno < b.recno; });
    bool same = true;
    for (std::size_t k = 0; same && k < in_order.size(); ++k) {
      if (k >= jt.rows.size()) {
        same = !in_order[k].live;
        continue;
      }
      same = in_order[k].live;
      if (same) st = wa.go(in_order[k].recno);
      if (!st) return st;
      same = same && row_bytes(wa.table()) == jt.rows[k];
    }
    if (same && in_order.size() >= jt.rows.size()) {
      wa.set_hide_deleted(true);
      return st;
    }
  }
  // Deleted records must be visible for go and recall to reach the free slots.
  wa.set_hide_deleted(false);
  // `changed` stays false only when the journal is empty and no live row existed to delete.
  changed = !jt.rows.empty() || std::any_of(pool.begin(), pool.end(), [](const RowSlot& p) { return p.live; });
  st = fill_slots(wa, std::move(pool), jt.rows.size(),
                  [&](std::size_t k) { return write_row(wa, jt.fields, jt.rows[k]); }, before_write);
  if (st) st = wa.commit();
  wa.set_hide_deleted(true);
  return st;
}

// Example: 3 rows and slots 4 (live) and 7 (deleted). Row 0 goes into 4, row 1 into 7 (recalled)
// and row 2 is appended. Live slots left over are deleted, while leftover free slots stay
// untouched.
DbfStatus fill_slots(storage::WorkArea& wa, std::vector<RowSlot> slots, std::size_t rows,
                     const std::function<DbfStatus(std::size_t row)>& write, const std::function<void()>& before_write) {
  std::sort(slots.begin(), slots.end(), [](const RowSlot& a, const RowSlot& b) { return a.recno < b.recno; });
  DbfStatus st;
  std::size_t k = 0;
  for (; st && k < rows; ++k) {
    if (before_write) before_write();
    if (k < slots.size()) {
      st = wa.go(slots[k].recno);
      if (st && wa.deleted()) st = wa.recall();
    } else {
      st = wa.append_blank();
    }
    if (st) st = write(k);
  }
  for (; st && k < slots.size(); ++k) {
    if (!slots[k].live) continue;
    if (before_write) before_write();
    st = wa.go(slots[k].recno);
    if (st) st = wa.delete_record();
  }
  return st;
}

// The file is opened read-only just to reach its data; fdatasync pushes it to disk, and the
// descriptor is closed whatever the result.
bool flush_file(const std::string& linux_path) {
  int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string flush_files(const std::vector<std::string>& linux_paths) {
  // Results are kept as chars rather than vector<bool>, so each thread writes its own byte and not
  // shared bits.
  std::vector<char> ok(linux_paths.size(), 0);
  std::vector<std::thread> flushing;
  flushing.reserve(linux_paths.size());
  for (std::size_t i = 0; i < linux_paths.size(); ++i)
    flushing.emplace_back([&, i] { ok[i] = flush_file(linux_paths[i]); });
  for (auto& t : flushing) t.join();
  // The first failure in list order is reported, even if several flushes failed.
  for (std::size_t i = 0; i < linux_paths.size(); ++i)
    if (!ok[i]) return linux_paths[i];
  return {};
}

// A held lock maps to Busy, so Waiter retries it. Any other failure maps to IoError, which the
// Waiter turns into Error at once.
DbfStatus taxpayer_attempt(TaxpayerLock& lock) {
  switch (lock.try_lock()) {
    case platform::LockResult::Acquired: return {};
    case platform::LockResult::Busy: return DbfStatus::fail(DbfCode::Busy, "Contribuinte em uso por outro terminal"_cp);
    default:
      return DbfStatus::fail(DbfCode::IoError, "Não foi possível reservar o contribuinte: "_cp + lock.error());
  }
}

}  // namespace tx::entry::detail
