// The work shared by the housekeeping of whole taxpayers (removal,
// recovery, new CPF, transfer between folders): the waits, the taxpayer's
// lock, the register row changed under its record lock and flushed, the
// journals written, and the test hook's write counter. Internal to the
// store room.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_housekeeping.hpp"
#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"

namespace tx::entry::detail {

using storage::DbfStatus;
using storage::WorkArea;

inline constexpr int kRegister = 9;
// The open marker NUSUAT of a register row deleted because its taxpayer
// moved to another folder: recovery leaves it alone.
inline constexpr std::string_view kMovedAway = "TR";

// One operation on one folder: the waits, the write counter and the register.
class HousekeepingWork {
 public:
  HousekeepingWork(DeclarationStore& s, const std::function<void(int)>& on_write)
      : s_(s), t_(s.tables()), waiter_(t_.host(), s.settings().wait_seconds), on_write_(on_write) {}

  std::string folder() const { return t_.places.LOCARQ; }
  void hook() {
    if (on_write_) on_write_(++writes_);
  }
  StoreResult wait(const std::function<DbfStatus()>& f) { return waiter_.wait(f); }
  static StoreResult fail(const DbfStatus& st) { return {StoreCode::Error, st.message}; }

  // A pending save of the CPF completed, under the lock the store takes
  // itself; the test hook counts its writes too.
  StoreResult replay(const std::string& key) {
    auto saved = s_.on_write;
    if (on_write_) s_.on_write = [this](int) { hook(); };
    StoreResult r = s_.replay(key);
    s_.on_write = saved;
    return r;
  }

  StoreResult lock(TaxpayerLock& lk) {
    return wait([&] { return taxpayer_attempt(lk); });
  }

  StoreResult open(WorkArea& wa, int n, bool exclusive) {
    return wait([&] { return open_folder_table(t_, wa, n, exclusive); });
  }

  // The register opened (shared) in `m` and the CPF's rows in it.
  StoreResult open_register(WorkArea& m, const std::string& key, bool with_deleted,
                            std::vector<std::uint32_t>& rows) {
    StoreResult r = open(m, kRegister, false);
    return r ? register_rows(m, key, with_deleted, rows) : r;
  }

  // Refused while the register's current row is open on another terminal.
  StoreResult free_of_others(const WorkArea& m) {
    const std::string n = TRIM(m.get_text("NUSUAT"));
    if (!n.empty() && n != t_.places.NUSU)
      return {StoreCode::Busy, "A declaração está aberta no terminal "_cp + n + "."};
    return StoreResult::ok();
  }

  // The register's rows of the CPF: the live ones, or every one.
  StoreResult register_rows(WorkArea& m, const std::string& key, bool with_deleted,
                            std::vector<std::uint32_t>& rows) {
    DbfStatus st = taxpayer_rows(m, key, with_deleted, rows);
    return st ? StoreResult::ok() : fail(st);
  }

  void flush_register() {
    std::string file = t_.table_path(kRegister);
    flush_file(platform::locate(file + ".DBF"));
    const storage::CatalogueEntry* e = storage::catalogue_entry(kRegister);
    std::string dir = file.substr(0, file.size() - storage::base_name(file).size());
    for (std::size_t k = 0; e && k < e->indexes.size(); ++k)
      flush_file(
          platform::locate(dir + storage::index_file_name(kRegister, static_cast<int>(k), t_.terminal()) + ".CDX"));
  }

  // A row of the register changed under its record lock and flushed.
  StoreResult change_row(WorkArea& m, std::uint32_t recno, const std::function<DbfStatus()>& change) {
    DbfStatus st = m.go(recno);
    if (!st) return fail(st);
    StoreResult r = wait([&] { return m.lock_record(); });
    if (!r) return r;
    hook();
    st = change();
    if (st) st = m.commit();
    m.unlock();
    if (!st) return fail(st);
    flush_register();
    return StoreResult::ok();
  }

  // The journal, live (the next access to the CPF applies it) or under
  // another name of the folder (`path`), where nothing applies it.
  StoreResult write(const Journal& j, const std::string& path = {}) {
    std::string error;
    hook();
    if (!write_journal(path.empty() ? journal_path(folder(), j.cpf) : path, j, &error))
      return {StoreCode::Error, "Não foi possível gravar o diário da operação: "_cp + error};
    return StoreResult::ok();
  }

  // Every row of the CPF in table n (the live ones, or every one), in
  // record order, as a journal table that replaces them all.
  StoreResult rows_of(int n, const std::string& key, bool with_deleted, JournalTable& jt) {
    WorkArea wa(n);
    StoreResult r = open(wa, n, true);
    if (!r) return r;
    std::vector<std::uint32_t> rows;
    if (DbfStatus st = taxpayer_rows(wa, key, with_deleted, rows); !st) return fail(st);
    std::sort(rows.begin(), rows.end());
    jt = JournalTable{n, false, wa.table().header().fields, {}};
    wa.set_hide_deleted(false);
    for (std::uint32_t row : rows) {
      if (DbfStatus st = wa.go(row); !st) return fail(st);
      jt.rows.push_back(row_bytes(wa.table()));
    }
    wa.close();
    return StoreResult::ok();
  }

  storage::Tables& tables() { return t_; }

 private:
  DeclarationStore& s_;
  storage::Tables& t_;
  Waiter waiter_;
  std::function<void(int)> on_write_;
  int writes_ = 0;
};

inline std::vector<int> removal_tables(Removal kind) {
  std::vector<int> v;
  for (int n = 1; n <= 20; ++n)
    if (n != kRegister && (kind == Removal::Whole || (n >= 15 && n <= 19))) v.push_back(n);
  return v;
}

// Where a field lies in a row of `fields` (npos when it has none).
inline std::size_t field_at(const std::vector<storage::FieldDef>& fields, std::string_view name, std::size_t& len) {
  std::size_t at = 0;
  for (const auto& f : fields) {
    len = static_cast<std::size_t>(f.len);
    if (f.name == name) return at;
    at += len;
  }
  return std::string::npos;
}

// A character field of a row, blank-padded.
inline void set_field(const std::vector<storage::FieldDef>& fields, std::string& row, std::string_view name,
               std::string_view value) {
  std::size_t len = 0;
  const std::size_t at = field_at(fields, name, len);
  if (at == std::string::npos || at + len > row.size()) return;
  std::string v(value.substr(0, len));
  v.resize(len, ' ');
  row.replace(at, len, v);
}

inline void set_field(JournalTable& jt, std::string_view name, std::string_view value) {
  set_field(jt.fields, jt.rows.front(), name, value);
}

inline std::string field_of(const std::vector<storage::FieldDef>& fields, const std::string& row, std::string_view name) {
  std::size_t len = 0;
  const std::size_t at = field_at(fields, name, len);
  if (at == std::string::npos || at + len > row.size()) return {};
  return row.substr(at, len);
}



}  // namespace tx::entry::detail
