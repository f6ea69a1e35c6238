#include "entry/store/declaration_housekeeping.hpp"

#include <algorithm>
#include <map>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_journal.hpp"
#include "entry/store/declaration_tables.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"

namespace tx::entry {

using storage::DbfStatus;
using storage::WorkArea;

namespace {

constexpr int kRegister = 9;

// One removal or recovery: the waits, the write counter and the register.
class RemovalWork {
 public:
  RemovalWork(DeclarationStore& s, const std::function<void(int)>& on_write)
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
    return wait([&] { return detail::taxpayer_attempt(lk); });
  }

  StoreResult open(WorkArea& wa, int n, bool exclusive) {
    return wait([&] { return detail::open_folder_table(t_, wa, n, exclusive); });
  }

  // The register's rows of the CPF: the live ones, or every one.
  StoreResult register_rows(WorkArea& m, const std::string& key, bool with_deleted,
                            std::vector<std::uint32_t>& rows) {
    DbfStatus st = detail::taxpayer_rows(m, key, with_deleted, rows);
    return st ? StoreResult::ok() : fail(st);
  }

  void flush_register() {
    std::string file = t_.table_path(kRegister);
    detail::flush_file(platform::locate(file + ".DBF"));
    const storage::CatalogueEntry* e = storage::catalogue_entry(kRegister);
    std::string dir = file.substr(0, file.size() - storage::base_name(file).size());
    for (std::size_t k = 0; e && k < e->indexes.size(); ++k)
      detail::flush_file(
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

  StoreResult write(const Journal& j) {
    std::string error;
    hook();
    if (!write_journal(journal_path(folder(), j.cpf), j, &error))
      return {StoreCode::Error, "Não foi possível gravar o diário da operação: "_cp + error};
    return StoreResult::ok();
  }

  storage::Tables& tables() { return t_; }

 private:
  DeclarationStore& s_;
  storage::Tables& t_;
  detail::Waiter waiter_;
  std::function<void(int)> on_write_;
  int writes_ = 0;
};

std::vector<int> removal_tables(Removal kind) {
  std::vector<int> v;
  for (int n = 1; n <= 20; ++n)
    if (n != kRegister && (kind == Removal::Whole || (n >= 15 && n <= 19))) v.push_back(n);
  return v;
}

// Where a field lies in a row of `fields` (npos when it has none).
std::size_t field_at(const std::vector<storage::FieldDef>& fields, std::string_view name, std::size_t& len) {
  std::size_t at = 0;
  for (const auto& f : fields) {
    len = static_cast<std::size_t>(f.len);
    if (f.name == name) return at;
    at += len;
  }
  return std::string::npos;
}

// A character field of a row, blank-padded.
void set_field(const std::vector<storage::FieldDef>& fields, std::string& row, std::string_view name,
               std::string_view value) {
  std::size_t len = 0;
  const std::size_t at = field_at(fields, name, len);
  if (at == std::string::npos || at + len > row.size()) return;
  std::string v(value.substr(0, len));
  v.resize(len, ' ');
  row.replace(at, len, v);
}

void set_field(JournalTable& jt, std::string_view name, std::string_view value) {
  set_field(jt.fields, jt.rows.front(), name, value);
}

std::string field_of(const std::vector<storage::FieldDef>& fields, const std::string& row, std::string_view name) {
  std::size_t len = 0;
  const std::size_t at = field_at(fields, name, len);
  if (at == std::string::npos || at + len > row.size()) return {};
  return row.substr(at, len);
}

StoreResult open_elsewhere(const std::string& nusuat) {
  return {StoreCode::Busy, "A declaração está aberta no terminal "_cp + nusuat + "."};
}

}  // namespace

StoreResult remove_taxpayer(DeclarationStore& store, const std::string& cpf, Removal kind,
                            const std::function<void(int)>& on_write) {
  RemovalWork w(store, on_write);
  const std::string key = cpf_key(cpf);
  StoreResult r = w.replay(key);
  if (!r) return r;
  Journal j;
  {
    TaxpayerLock lk(w.folder(), key);
    r = w.lock(lk);
    if (!r) return r;
    WorkArea m(kRegister);
    r = w.open(m, kRegister, false);
    if (!r) return r;
    std::vector<std::uint32_t> rows;
    r = w.register_rows(m, key, false, rows);
    if (!r) return r;
    if (rows.empty()) return {StoreCode::Error, "Contribuinte não cadastrado: "_cp + key};
    for (std::uint32_t row : rows) {
      if (DbfStatus st = m.go(row); !st) return RemovalWork::fail(st);
      const std::string nusuat = TRIM(m.get_text("NUSUAT"));
      if (!nusuat.empty() && nusuat != w.tables().places.NUSU) return open_elsewhere(nusuat);
    }
    j.cpf = key;
    for (int n : removal_tables(kind)) j.tables.push_back(JournalTable{n, false, {}, {}});
    if (kind == Removal::Whole) {
      // The taxpayer leaves the folder here; the rows follow by the journal.
      for (std::uint32_t row : rows) {
        r = w.change_row(m, row, [&] { return m.delete_record(); });
        if (!r) return r;
      }
    } else {
      // The register row without the rural activity, in the same journal
      // as the rural rows it no longer has.
      if (DbfStatus st = m.go(rows.front()); !st) return RemovalWork::fail(st);
      JournalTable reg{kRegister, false, m.table().header().fields, {detail::row_bytes(m.table())}};
      set_field(reg, "TEMRURAL", "N");
      set_field(reg, "ATV_BRASIL", "");
      j.tables.insert(j.tables.begin(), std::move(reg));
    }
    m.close();
    r = w.write(j);
    if (!r) return r;
  }
  return w.replay(key);
}

StoreResult removed_taxpayers(DeclarationStore& store, std::vector<RemovedTaxpayer>& out) {
  out.clear();
  RemovalWork w(store, {});
  WorkArea m(kRegister);
  StoreResult r = w.open(m, kRegister, false);
  if (!r) return r;
  std::map<std::string, RemovedTaxpayer> removed;
  std::map<std::string, bool> live;
  m.clear_filter();
  m.set_hide_deleted(false);
  m.set_order(0);
  for (DbfStatus st = m.go_top(); st && !m.eof(); st = m.skip()) {
    const std::string key = cpf_key(std::string(m.get_text("CPF")));
    if (TRIM(key).empty()) continue;
    if (!m.deleted()) {
      live[key] = true;
      continue;
    }
    removed[key] = RemovedTaxpayer{key, TRIM(m.get_text("NOMECONTR")), false};
  }
  m.close();
  for (auto& [key, t] : removed) {
    t.recreated = live.count(key) > 0;
    out.push_back(t);
  }
  return StoreResult::ok();
}

StoreResult recover_taxpayer(DeclarationStore& store, const std::string& cpf, RecoverCode& code,
                             const std::function<void(int)>& on_write) {
  RemovalWork w(store, on_write);
  const std::string key = cpf_key(cpf);
  code = RecoverCode::NotRemoved;
  StoreResult r = w.replay(key);
  if (!r) return r;
  {
    TaxpayerLock lk(w.folder(), key);
    r = w.lock(lk);
    if (!r) return r;
    WorkArea m(kRegister);
    r = w.open(m, kRegister, false);
    if (!r) return r;
    std::vector<std::uint32_t> rows;
    r = w.register_rows(m, key, true, rows);
    if (!r) return r;
    std::uint32_t last_deleted = 0;
    m.set_hide_deleted(false);
    for (std::uint32_t row : rows) {
      if (DbfStatus st = m.go(row); !st) return RemovalWork::fail(st);
      if (!m.deleted()) {
        code = RecoverCode::Recreated;  // registered again: its old rows stay deleted
        return StoreResult::ok();
      }
      last_deleted = std::max(last_deleted, row);
    }
    if (last_deleted == 0) return StoreResult::ok();
    // Every row of the CPF, in record order, becomes the journal's rows:
    // applied, each one is written back into its own place and recalled.
    Journal j;
    j.cpf = key;
    for (int n : removal_tables(Removal::Whole)) {
      WorkArea wa(n);
      r = w.open(wa, n, true);
      if (!r) return r;
      std::vector<std::uint32_t> all;
      if (DbfStatus st = detail::taxpayer_rows(wa, key, true, all); !st) return RemovalWork::fail(st);
      std::sort(all.begin(), all.end());
      JournalTable jt{n, false, wa.table().header().fields, {}};
      wa.set_hide_deleted(false);
      for (std::uint32_t row : all) {
        if (DbfStatus st = wa.go(row); !st) return RemovalWork::fail(st);
        jt.rows.push_back(detail::row_bytes(wa.table()));
      }
      wa.close();
      if (!jt.rows.empty()) j.tables.push_back(std::move(jt));
    }
    r = w.write(j);
    if (!r) return r;
    // The taxpayer is back in the folder here; the journal brings its rows.
    r = w.change_row(m, last_deleted, [&] { return m.recall(); });
    if (!r) return r;
    m.close();
    code = RecoverCode::Recovered;
  }
  return w.replay(key);
}

StoreResult change_cpf(DeclarationStore& store, const std::string& old_cpf, const std::string& new_cpf,
                       const std::function<void(int)>& on_write) {
  RemovalWork w(store, on_write);
  const std::string from = cpf_key(old_cpf), to = cpf_key(new_cpf);
  if (from == to) return {StoreCode::Error, "CPF novo já  existente. Não é possível a troca"_cp};
  StoreResult r = w.replay(from);
  if (r) r = w.replay(to);
  if (!r) return r;
  {
    TaxpayerLock first(w.folder(), std::min(from, to)), second(w.folder(), std::max(from, to));
    r = w.lock(first);
    if (r) r = w.lock(second);
    if (!r) return r;
    WorkArea m(kRegister);
    r = w.open(m, kRegister, false);
    if (!r) return r;
    std::vector<std::uint32_t> rows;
    r = w.register_rows(m, to, false, rows);
    if (!r) return r;
    if (!rows.empty()) return {StoreCode::Error, "CPF novo já  existente. Não é possível a troca"_cp};
    r = w.register_rows(m, from, false, rows);
    if (!r) return r;
    if (rows.empty()) return {StoreCode::Error, "CPF original não encontrado. Confira o número digitado"_cp};
    if (DbfStatus st = m.go(rows.front()); !st) return RemovalWork::fail(st);
    const std::string nusuat = TRIM(m.get_text("NUSUAT"));
    if (!nusuat.empty() && nusuat != w.tables().places.NUSU) return open_elsewhere(nusuat);

    Journal moved, emptied;
    moved.cpf = to;
    emptied.cpf = from;
    for (int n : removal_tables(Removal::Whole)) {
      emptied.tables.push_back(JournalTable{n, false, {}, {}});
      WorkArea wa(n);
      r = w.open(wa, n, true);
      if (!r) return r;
      std::vector<std::uint32_t> live;
      if (DbfStatus st = detail::taxpayer_rows(wa, from, false, live); !st) return RemovalWork::fail(st);
      std::sort(live.begin(), live.end());
      JournalTable jt{n, false, wa.table().header().fields, {}};
      for (std::uint32_t row : live) {
        if (DbfStatus st = wa.go(row); !st) return RemovalWork::fail(st);
        std::string bytes = detail::row_bytes(wa.table());
        set_field(jt.fields, bytes, "CPF", to);
        if (field_of(jt.fields, bytes, "CPFALIEN") == from) set_field(jt.fields, bytes, "CPFALIEN", to);
        jt.rows.push_back(std::move(bytes));
      }
      wa.close();
      moved.tables.push_back(std::move(jt));
    }
    r = w.write(moved);
    if (!r) return r;
    // The taxpayer takes its new CPF here.
    r = w.change_row(m, rows.front(), [&] { return m.replace_text("CPF", to); });
    if (!r) return r;
    m.close();
    r = w.write(emptied);
    if (!r) return r;
  }
  r = w.replay(to);
  if (r) r = w.replay(from);
  return r;
}

std::vector<std::string> pending_journals(DeclarationStore& store) {
  std::vector<std::string> failed;
  const std::string folder = store.tables().places.LOCARQ;
  for (const std::string& f : platform::list(folder, "IMPJ*.JNL", platform::ListKind::Files)) {
    const std::string cpf = f.substr(4, f.size() - 8);
    if (cpf.size() != 11 || !store.replay(cpf)) failed.push_back(cpf);
  }
  return failed;
}

}  // namespace tx::entry
