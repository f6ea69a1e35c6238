#include "entry/store/declaration_store.hpp"

#include <algorithm>
#include <array>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/store/reading_tables.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"
#include "storage/record_check.hpp"

namespace tx::entry {

using storage::DbfCode;
using storage::DbfStatus;
using storage::WorkArea;

namespace {

constexpr int kLast = 20;

bool rural_table(int n) { return n >= 15 && n <= 19; }

std::string two(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

std::string hhmmss(long s) {
  s %= 86400;
  return two(static_cast<int>(s / 3600)) + ":" + two(static_cast<int>(s / 60 % 60)) + ":" +
         two(static_cast<int>(s % 60));
}

// The record into the first row of working area `area` (32: the titular's
// carnê-leão row), the row appended when there is none and `create`.
DbfStatus store_record_row(storage::Tables& t, const DeclarationRecord& rec, int area, bool create) {
  WorkArea& wa = t.area(area);
  if (!wa.used()) return {};
  wa.clear_filter();
  wa.go_top();
  if (area == 32)
    while (!wa.eof() && !TRIM(wa.get_text("CPFDEPEN")).empty()) wa.skip();
  if (wa.eof()) {
    if (!create) return {};
    DbfStatus s = wa.append_blank();
    if (!s) return s;
  }
  DbfStatus s = area == 32 ? rec.store_into(wa, {"CPFDEPEN", "NUSUAT"}) : rec.store_into(wa, {"NUSUAT"});
  return s ? wa.commit() : s;
}

}  // namespace

std::string cpf_key(std::string_view cpf) {
  std::string k(cpf.substr(0, std::min<std::size_t>(cpf.size(), 11)));
  k.resize(11, ' ');
  return k;
}

std::vector<int> DeclarationStore::saved_tables(bool rural) {
  std::vector<int> v;
  for (int n = 2; n <= (rural ? 19 : 14); ++n)
    if (n != 9 && n != 13) v.push_back(n);
  v.push_back(20);
  return v;
}

// The work of one call: the waits, the write counter and the lock.
class StoreWork {
 public:
  explicit StoreWork(DeclarationStore& s)
      : s_(s), t_(s.tables_), waiter_(s.tables_.host(), s.settings_.wait_seconds) {}

  std::string folder() const { return t_.places.LOCARQ; }
  bool other_place = false;  // load_rows skipped rural rows of the other place
  void hook() {
    if (s_.on_write) s_.on_write(++writes_);
  }

  StoreResult wait(const std::function<DbfStatus()>& f) { return waiter_.wait(f); }
  detail::Waiter& waiter() { return waiter_; }

  StoreResult lock(TaxpayerLock& lk) {
    return wait([&] { return detail::taxpayer_attempt(lk); });
  }

  StoreResult open_master(WorkArea& m) {
    return wait([&] { return detail::open_folder_table(t_, m, 9, false); });
  }
  StoreResult open_exclusive(WorkArea& wa, int n) {
    return wait([&] { return detail::open_folder_table(t_, wa, n, true, replaying_); });
  }
  StoreResult lock_record(WorkArea& m) {
    return wait([&] { return m.lock_record(); });
  }

  // The register row of `cpf` becomes current (`found`); a damaged row of
  // it is an error.
  StoreResult seek_master(WorkArea& m, const std::string& cpf, bool& found) {
    found = false;
    std::vector<std::uint32_t> rows;
    DbfStatus st = detail::taxpayer_rows(m, cpf, false, rows);
    if (st && !rows.empty()) {
      st = m.go(rows.front());
      found = static_cast<bool>(st);
    }
    if (!st) return {StoreCode::Error, st.message};
    return StoreResult::ok();
  }

  // A changed table's files, to be flushed before the journal goes.
  void flush(int n) {
    std::string file = t_.table_path(n);
    unflushed_.push_back(platform::locate(file + ".DBF"));
    const storage::CatalogueEntry* e = storage::catalogue_entry(n);
    std::string dir = file.substr(0, file.size() - storage::base_name(file).size());
    for (std::size_t k = 0; e && k < e->indexes.size(); ++k)
      unflushed_.push_back(
          platform::locate(dir + storage::index_file_name(n, static_cast<int>(k), t_.terminal()) + ".CDX"));
  }

  // Every changed file flushed once, all at the same time, so that the disk
  // serves them in one go.
  StoreResult flush_changed() {
    std::sort(unflushed_.begin(), unflushed_.end());
    unflushed_.erase(std::unique(unflushed_.begin(), unflushed_.end()), unflushed_.end());
    std::string failed = detail::flush_files(unflushed_);
    unflushed_.clear();
    if (!failed.empty()) return {StoreCode::Error, "Não foi possível gravar no disco: "_cp + failed};
    return StoreResult::ok();
  }

  StoreResult apply_master(const Journal& j, const JournalTable& jt) {
    if (jt.rows.empty()) return StoreResult::ok();
    WorkArea m(9);
    StoreResult r = open_master(m);
    if (!r) return r;
    bool found = false;
    r = seek_master(m, j.cpf, found);
    if (!r) return r;
    if (found) {
      r = lock_record(m);
    } else {
      hook();
      r = wait([&] { return m.append_blank(); });
    }
    if (!r) return r;
    std::string nusuat(m.get_text("NUSUAT"));
    hook();
    DbfStatus st = detail::write_row(m, jt.fields, jt.rows.front());
    if (st) st = m.replace_text("NUSUAT", nusuat);  // the open marker is not the journal's
    if (st) st = m.commit();
    m.unlock();
    m.close();
    if (!st) return {StoreCode::Error, st.message};
    flush(9);
    return StoreResult::ok();
  }

  StoreResult apply(const Journal& j) {
    for (const JournalTable& jt : j.tables) {
      if (jt.number == 9) {
        StoreResult r = apply_master(j, jt);
        if (!r) return r;
        continue;
      }
      WorkArea wa(jt.number);
      StoreResult r = open_exclusive(wa, jt.number);
      if (!r) return r;
      t_.host().status("Salvando IMP"_cp + two(jt.number));
      bool changed = false;
      DbfStatus st = detail::replace_rows(wa, jt, j.cpf, j.atv, [this] { hook(); }, changed);
      DbfStatus closed = wa.close();
      if (st) st = closed;
      if (!st) return {StoreCode::Error, st.message};
      if (changed) flush(jt.number);
    }
    t_.host().status("");
    return flush_changed();
  }

  // Temporary files of this CPF's journal left by a writer that was killed
  // before its rename: whoever holds the taxpayer's lock is the only one
  // who may be writing one, so any found now is litter.
  void sweep_journal_temps(const std::string& cpf) {
    std::string name = storage::base_name(journal_path(folder(), cpf));
    for (const auto& f : platform::list(folder(), name + ".~tx*", platform::ListKind::Files))
      platform::remove_file(folder() + f);
  }

  // Completes an interrupted save of `cpf` (the caller holds its lock).
  StoreResult replay(const std::string& cpf) {
    sweep_journal_temps(cpf);
    std::string path = journal_path(folder(), cpf);
    if (!platform::exists(path)) return StoreResult::ok();
    std::optional<Journal> j = read_journal(path);
    if (j && cpf_key(j->cpf) == cpf) {
      // The save was cut short, perhaps by a power failure that kept some
      // writes and lost others: the indexes of its tables are built anew.
      replaying_ = true;
      StoreResult r = apply(*j);
      replaying_ = false;
      if (!r) return r;
    }
    // A torn journal never reached the tables: it is dropped like a done one.
    platform::remove_file(path);
    return StoreResult::ok();
  }

  // The taxpayer's rows of folder table n appended to its working copy
  // (tables 15-19: only those of the place of activity `atv`).
  StoreResult load_rows(int n, const std::string& cpf, const std::string& atv) {
    WorkArea src(n);
    StoreResult r = open_exclusive(src, n);
    if (!r) return r;
    r = copy_rows(src, n, cpf, atv);
    src.close();
    return r;
  }

  // The same from folder table `src`, held open by the caller.
  StoreResult copy_rows(WorkArea& src, int n, const std::string& cpf, const std::string& atv) {
    WorkArea& dst = t_.area(n + 20);
    const auto& fields = src.table().header().fields;
    std::vector<std::uint32_t> rows;
    DbfStatus st = detail::taxpayer_rows(src, cpf, false, rows);
    for (std::size_t k = 0; st && k < rows.size(); ++k) {
      st = src.go(rows[k]);
      if (!st) break;
      if (rural_table(n) && std::string(src.get_text("ATV_BRASIL")) != atv) {
        other_place = true;
        continue;
      }
      st = dst.append_blank();
      if (st) st = detail::write_row(dst, fields, detail::row_bytes(src.table()));
    }
    if (!st) return {StoreCode::Error, st.message};
    st = dst.commit();
    if (!st) return {StoreCode::Error, st.message};
    dst.go_top();
    return StoreResult::ok();
  }

  // The rows of working copy n stamped with the CPF (and `atv`) and taken
  // into `jt` in the order the save writes them.
  StoreResult gather_rows(int n, const std::string& cpf, const std::string& atv, JournalTable& jt) {
    auto fail = [](const DbfStatus& st) { return StoreResult{StoreCode::Error, st.message}; };
    WorkArea& wa = t_.area(n + 20);
    DbfStatus st;
    if (!wa.used()) {
      st = detail::open_working(t_, n, false);
      if (!st) return fail(st);
    }
    // A list may be running over the copy (Alt-W): its filter, order and
    // place are given back as they were.
    const std::string filter = wa.filter_text();
    const std::uint32_t at = wa.recno();
    wa.clear_filter();
    jt = JournalTable{n, rural_table(n), wa.table().header().fields, {}};
    std::vector<std::pair<std::string, std::string>> rows;  // sort key, bytes
    // Natural order: stamping the CPF moves rows within the copy's own order.
    int order = wa.order();
    wa.set_order(0);
    std::vector<std::uint32_t> recnos;
    for (DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) recnos.push_back(wa.recno());
    for (std::uint32_t recno : recnos) {
      st = wa.go(recno);
      if (!st) return fail(st);
      st = wa.replace_text("CPF", cpf);
      if (st && rural_table(n)) st = wa.replace_text("ATV_BRASIL", atv);
      if (st && n == 7 && wa.get_number("TIPO_BEM") != Decimal(4) && TRIM(wa.get_text("CPFALIEN")).empty())
        st = wa.replace_text("CPFALIEN", cpf);
      if (!st) return fail(st);
      std::string key = n == 2   ? DTOS(wa.get_date("DT_LC"))
                        : n == 6 ? STR(wa.get_number("I6_3"), 4)
                        : n == 4 ? STR(wa.get_number("I7_0"), 6)
                        : n == 5 ? STR(wa.get_number("I8_0"), 6)
                                 : "";
      rows.emplace_back(std::move(key), detail::row_bytes(wa.table()));
    }
    wa.commit();
    wa.set_order(order);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& r : rows) jt.rows.push_back(std::move(r.second));
    if (!filter.empty()) wa.set_filter(filter);
    if (at && at <= wa.reccount()) wa.go(at);
    else wa.go_top();
    return StoreResult::ok();
  }

  // The journal written, applied to the folder's tables and removed (the
  // caller holds the taxpayer's lock).
  StoreResult save_journal(const Journal& j) {
    std::string path = journal_path(folder(), j.cpf);
    std::string error;
    hook();
    if (!write_journal(path, j, &error))
      return {StoreCode::Error, "Não foi possível salvar a declaração: "_cp + error};
    StoreResult r = apply(j);
    if (!r) {
      r.message += "\nA gravação será completada na próxima abertura desse contribuinte."_cp.str();
      return r;
    }
    hook();
    platform::remove_file(path);
    return StoreResult::ok();
  }

  // ORDEM of the register row back to 0 (leaving without saving).
  StoreResult clear_order(const std::string& cpf) {
    WorkArea m(9);
    StoreResult r = open_master(m);
    if (!r) return r;
    bool found = false;
    r = seek_master(m, cpf, found);
    if (!r || !found || m.get_number("ORDEM") == Decimal()) return r;
    r = lock_record(m);
    if (!r) return r;
    DbfStatus st = m.replace_number("ORDEM", Decimal());
    if (st) st = m.commit();
    m.unlock();
    m.close();
    if (!st) return {StoreCode::Error, st.message};
    return StoreResult::ok();
  }

  // ESTATUS of the register row (after an export to the official program).
  StoreResult set_status(const std::string& cpf, int status) {
    WorkArea m(9);
    StoreResult r = open_master(m);
    if (!r) return r;
    bool found = false;
    r = seek_master(m, cpf, found);
    if (!r) return r;
    if (!found) return {StoreCode::Error, "Contribuinte não cadastrado: "_cp + cpf};
    r = lock_record(m);
    if (!r) return r;
    DbfStatus st = m.replace_number("ESTATUS", Decimal(status));
    if (st) st = m.commit();
    m.unlock();
    m.close();
    if (!st) return {StoreCode::Error, st.message};
    return StoreResult::ok();
  }

  // NUSUAT of the register row: `value`; with `only_if_ours` only while the
  // row still holds this terminal.
  StoreResult set_open_marker(const std::string& cpf, const std::string& value, bool only_if_ours) {
    WorkArea m(9);
    StoreResult r = open_master(m);
    if (!r) return r;
    bool found = false;
    r = seek_master(m, cpf, found);
    if (!r || !found) return r;
    std::string now = TRIM(m.get_text("NUSUAT"));
    if (only_if_ours && now != t_.places.NUSU) return StoreResult::ok();
    if (now == TRIM(value)) return StoreResult::ok();
    r = lock_record(m);
    if (!r) return r;
    hook();
    DbfStatus st = m.replace_text("NUSUAT", value);
    if (st) st = m.commit();
    m.unlock();
    m.close();
    if (!st) return {StoreCode::Error, st.message};
    return StoreResult::ok();
  }

 private:
  DeclarationStore& s_;
  storage::Tables& t_;
  detail::Waiter waiter_;
  int writes_ = 0;
  bool replaying_ = false;  // completing an interrupted save
  std::vector<std::string> unflushed_;  // Linux paths of files changed by apply()
};

DeclarationStore::DeclarationStore(storage::Tables& tables, platform::Clock& clock, StoreSettings settings)
    : tables_(tables), clock_(clock), settings_(std::move(settings)) {}

DeclarationStore::~DeclarationStore() = default;

StoreResult DeclarationStore::replay(const std::string& cpf) {
  StoreWork w(*this);
  std::string key = cpf_key(cpf);
  if (!platform::exists(journal_path(w.folder(), key))) return StoreResult::ok();
  // The replay takes the tables alone: this store's shared hold goes first.
  if (reading_) reading_->close_folder();
  TaxpayerLock lk(w.folder(), key);
  StoreResult r = w.lock(lk);
  if (!r) return r;
  return w.replay(key);
}

MasterInfo DeclarationStore::find(const std::string& cpf) {
  MasterInfo info;
  std::string key = cpf_key(cpf);
  replay(key);
  StoreWork w(*this);
  // A store that reads keeps the register open; any other opens it here.
  WorkArea own(9);
  WorkArea* held = nullptr;
  if (reading_) {
    StoreResult r;
    held = reading_->folder_table(9, w.waiter(), r);
    if (!held) {
      info.error = r.message;
      return info;
    }
  } else if (StoreResult r = w.open_master(own); !r) {
    info.error = r.message;
    return info;
  }
  WorkArea& m = held ? *held : own;
  std::vector<std::uint32_t> rows;
  DbfStatus st = detail::taxpayer_rows(m, key, false, rows);
  if (st && rows.empty()) {
    // Not under its key: a row whose damaged CPF can only be this one is
    // looked for, so that a damaged register is never taken for a new
    // taxpayer.
    m.set_order(0);
    for (st = m.go_top(); st && !m.eof(); st = m.skip()) {
      std::string_view have = m.get_text("CPF");
      if (!storage::cpf_key_sound(have) && storage::cpf_may_be(have, key)) {
        st = DbfStatus::fail(DbfCode::Damaged,
                             storage::damage_message(m.alias(), m.recno(), {"CPF", "CPF inválido"_cp.str()}));
        break;
      }
    }
  }
  if (!st) {
    info.error = st.message;
  } else if (!rows.empty() && m.go(rows.front())) {
    info.found = true;
    info.NUSUAT = TRIM(m.get_text("NUSUAT"));
    info.NOMECONTR = TRIM(m.get_text("NOMECONTR"));
    info.ESTATUS = static_cast<int>(m.get_number("ESTATUS").to_long());
  }
  own.close();
  return info;
}

std::string DeclarationStore::recovery_cpf() {
  std::string file = tables_.table_path(29);
  if (file.empty() || !platform::exists(file + ".DBF")) return {};
  WorkArea& wa = tables_.area(29);
  // After a read the area holds this store's copy in memory, not the
  // terminal's: the terminal's is read from its file.
  bool was_open = wa.used() && !reading_;
  if (!was_open) {
    storage::DbfTable t;
    if (!t.open(platform::locate(file + ".DBF"), storage::DbfTable::Mode::Exclusive)) return {};
    for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
      if (t.go(n) && !t.deleted()) {
        std::string c = TRIM(t.get_text("CPF"));
        if (!c.empty()) return cpf_key(c);
      }
    }
    return {};
  }
  for (DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) {
    std::string c = TRIM(wa.get_text("CPF"));
    if (!c.empty()) return cpf_key(c);
  }
  return {};
}

// The copies of a store that reads are its own, in memory: they stay open
// for its next load.
void DeclarationStore::close_working() {
  if (!reading_) tables_.FECHA_PROV();
}

void DeclarationStore::release_folder() {
  if (reading_) reading_->close_folder();
}

namespace {

// What every load sets before reading.
void start_load(OpenDeclaration& d, Source source, platform::Clock& clock, const StoreSettings& settings) {
  d.cpf = cpf_key(d.cpf);
  d.source = source;
  d.loaded = false;
  d.marked_open = false;
  d.read_only = false;
  d.rec.DEFAULTS(clock.DATE());
  d.rec.set_text("CPF", d.cpf);
  d.rec.set_text("NOMEAG", settings.NOMEAG);
  d.started = clock.now();
  d.saved_ms = clock.monotonic_ms();
}

// The titular's carnê-leão row and the rural main record from the copies
// into the record.
void finish_load(storage::Tables& t, OpenDeclaration& d, const StoreSettings& settings) {
  WorkArea& monthly = t.area(32);
  for (DbfStatus m = monthly.go_top(); m && !monthly.eof(); m = monthly.skip())
    if (TRIM(monthly.get_text("CPFDEPEN")).empty()) {
      d.rec.load_from(monthly, {"CPF", "CPFDEPEN"});
      break;
    }
  WorkArea& rural = t.area(35);
  rural.go_top();
  if (!rural.eof()) d.rec.load_from(rural, {"CPF", "ATV_BRASIL"});

  d.rec.set_text("CPF", d.cpf);
  d.rec.set_text("NOMEAG", settings.NOMEAG);
  d.loaded_status = d.rec.integer("ESTATUS");
}

}  // namespace

// The register row of `d.cpf` in `master` and every table's rows of it into
// the copies (areas n + 20): `fresh(n)` gives copy n empty, `rows(n, atv)`
// fills it.
static StoreResult fill_copies(StoreWork& w, storage::Tables& t, OpenDeclaration& d, Source source, WorkArea& master,
                        const std::function<DbfStatus(int)>& fresh,
                        const std::function<StoreResult(int, const std::string&)>& rows) {
  auto fail = [&](const DbfStatus& st) { return StoreResult{StoreCode::Error, st.message}; };
  std::string master_row;
  std::vector<storage::FieldDef> master_fields;
  bool found = false;
  StoreResult r = w.seek_master(master, d.cpf, found);
  if (!r) return r;
  if (found) {
    d.rec.load_from(master, {"CPF", "NOMEAG"});
    master_row = detail::row_bytes(master.table());
    master_fields = master.table().header().fields;
  }
  t.host().status(source == Source::New ? "Criando os dados."_cp.str() : "Reprocessando..."_cp.str());
  if (source == Source::New) d.rec.LIMPVAR();
  std::string atv = d.rec.text("ATV_BRASIL");
  if (atv.empty()) atv = " ";
  for (int n = 1; n <= kLast; ++n) {
    if (n == 13) continue;
    DbfStatus st = fresh(n);
    if (!st) return fail(st);
    WorkArea& dst = t.area(n + 20);
    if (n == 9) {
      st = dst.append_blank();
      if (st && !master_row.empty()) st = detail::write_row(dst, master_fields, master_row);
      if (st && master_row.empty()) st = d.rec.store_into(dst);
      if (st) st = dst.replace_text("CPF", d.cpf);
      if (st) st = dst.commit();
      if (!st) return fail(st);
      continue;
    }
    if (source == Source::New) continue;
    r = rows(n, atv);
    if (!r) {
      t.host().status("");
      return r;
    }
  }
  t.host().status("");
  WorkArea& main = t.area(21);
  main.go_top();
  if (source == Source::Existing && !main.eof()) d.rec.load_from(main, {"CPF", "NOMEAG"});
  // Whether the rural place not shown has rows of its own (a recovered
  // sitting does not know: blank).
  d.rec.set_text("ATV_OUTRA", w.other_place ? "S" : "N");
  return StoreResult::ok();
}

StoreResult DeclarationStore::INIC_VAR(OpenDeclaration& d, Source source, bool mark_open) {
  // The terminal's working copies take the areas the reading copies held.
  reading_.reset();
  StoreWork w(*this);
  start_load(d, source, clock_, settings_);

  TaxpayerLock lk(w.folder(), d.cpf);
  StoreResult r = w.lock(lk);
  if (!r) return r;
  r = w.replay(d.cpf);
  if (!r) return r;
  close_working();

  auto fail = [&](const DbfStatus& st) { return StoreResult{StoreCode::Error, st.message}; };
  if (source == Source::Recovery) {
    for (int n = 1; n <= kLast; ++n) {
      if (n == 13) continue;
      DbfStatus st = detail::open_working(tables_, n, false);
      if (!st) return fail(st);
    }
    WorkArea& reg = tables_.area(29);
    reg.go_top();
    d.rec.load_from(reg, {"CPF", "NOMEAG"});
    WorkArea& main = tables_.area(21);
    main.go_top();
    if (!main.eof()) d.rec.load_from(main, {"CPF", "NOMEAG"});
  } else {
    WorkArea m(9);
    r = w.open_master(m);
    if (!r) return r;
    r = fill_copies(
        w, tables_, d, source, m, [&](int n) { return detail::open_working(tables_, n, true); },
        [&](int n, const std::string& atv) { return w.load_rows(n, d.cpf, atv); });
    m.close();
    if (!r) {
      // Nothing of a declaration that could not be read whole is kept:
      // the working copies are no unfinished session to recover.
      detail::open_working(tables_, 9, true);
      close_working();
      return r;
    }
  }
  finish_load(tables_, d, settings_);
  if (mark_open) {
    r = w.set_open_marker(d.cpf, tables_.places.NUSU, false);
    if (!r) return r;
    d.marked_open = true;
  }
  d.loaded = true;
  return StoreResult::ok();
}

StoreResult DeclarationStore::read(OpenDeclaration& d) {
  start_load(d, Source::Existing, clock_, settings_);
  d.read_only = true;
  StoreResult r = replay(d.cpf);
  if (!r) return r;
  if (!reading_) reading_ = std::make_unique<detail::ReadingTables>(tables_);
  if (!reading_->ok()) return {StoreCode::Error, "Não foi possível criar a pasta de trabalho."_cp};
  StoreWork w(*this);
  TaxpayerLock lk(w.folder(), d.cpf, true);
  r = w.lock(lk);
  if (!r) return r;
  WorkArea* m = reading_->folder_table(9, w.waiter(), r);
  if (!m) return r;
  r = fill_copies(
      w, tables_, d, Source::Existing, *m, [&](int n) { return reading_->fresh_copy(n); },
      [&](int n, const std::string& atv) {
        StoreResult opened;
        WorkArea* src = reading_->folder_table(n, w.waiter(), opened);
        return src ? w.copy_rows(*src, n, d.cpf, atv) : opened;
      });
  if (!r) return r;
  finish_load(tables_, d, settings_);
  d.loaded = true;
  return StoreResult::ok();
}

namespace {
// Seconds from one moment to a later one (0 when it is not later or the
// start is unknown).
long seconds_between(const platform::Moment& from, const platform::Moment& to) {
  if (from.date.empty()) return 0;
  const long s = (to.date - from.date) * 86400L + to.seconds - from.seconds;
  return s < 0 ? 0 : s;
}
}  // namespace

void DeclarationStore::stop_clock(OpenDeclaration& d, const platform::Moment& at) {
  if (d.clock_stopped) return;
  const long total = d.rec.number("TEM_USO").to_long() + seconds_between(d.started, at);
  d.rec.set_number("TEM_USO", Decimal(std::min(total, 999999L)));
  d.started = at;
  d.clock_stopped = true;
}

void DeclarationStore::start_clock(OpenDeclaration& d) {
  if (!d.clock_stopped) return;
  d.started = clock_.now();
  d.clock_stopped = false;
}

long DeclarationStore::VETEMPO(OpenDeclaration& d, int log) {
  platform::Moment now = clock_.now();
  const long since = d.clock_stopped ? 0 : seconds_between(d.started, now);
  long total = d.rec.number("TEM_USO").to_long() + since;
  if (log == 3) {
    WorkArea& u = tables_.area(73);
    bool opened = u.used() || tables_.ABERTURA(73);
    if (opened && u.append_blank()) {
      u.replace_text("NOMEAG", settings_.NOMEAG);
      u.replace_text("CPF", d.cpf);
      u.replace_text("NOMECONTR", d.rec.text("NOMECONTR"));
      u.replace_date("DATAUSO", now.date);
      u.replace_text("INIUSO", hhmmss(d.started.seconds));
      u.replace_text("FIMUSO", hhmmss(now.seconds));
      u.replace_text("TEMUSO", hhmmss(since));
      u.commit();
      u.unlock();
    }
  }
  return std::min(total, 999999L);
}

long DeclarationStore::VETAMHO() {
  long long size = 0;
  for (int n = 21; n <= 34; ++n) {
    WorkArea& wa = tables_.area(n);
    if (!wa.used()) continue;
    const auto& h = wa.table().header();
    size += static_cast<long long>(h.record_len) * wa.reccount() + h.header_len + 1;
  }
  return static_cast<long>(std::min<long long>(size, 999999));
}

void DeclarationStore::darf_counters(OpenDeclaration& d) {
  Decimal zero;
  int nrcleao = 0;
  Decimal dfcleao;
  WorkArea& monthly = tables_.area(32);
  for (DbfStatus m = monthly.go_top(); m && !monthly.eof(); m = monthly.skip())
    for (int m = 1; m <= 12; ++m) {
      Decimal v = monthly.get_number("I2_7" + two(m));
      if (v > zero) {
        ++nrcleao;
        dfcleao += v;
      }
    }
  std::array<Decimal, 13> gain{}, rvar{};
  int ng = 0, nrv = 0;
  WorkArea& ops = tables_.area(27);
  for (DbfStatus m = ops.go_top(); m && !ops.eof(); m = ops.skip()) {
    int kind = static_cast<int>(ops.get_number("TIPO_BEM").to_long());
    int rv = static_cast<int>(ops.get_number("RVAR_NRO").to_long());
    if (kind >= 1 && kind <= 3) {
      if (ops.get_number("VAL_ALI") <= ops.get_number("CUS_ATUAL") || ops.get_number("VAL_TRIBU") == zero) {
        ++ng;
        continue;
      }
      for (int m = 1; m <= 12; ++m) {
        Decimal due = ops.get_number("IMP_DEV" + two(m));
        gain[m] += due - ops.get_number("IMP_PAG" + two(m));
        if (due > zero) ++ng;
      }
    } else if (rv > 24 && TRIM(ops.get_text("DAY_TRADE")).empty()) {
      for (int m = 1; m <= 12; ++m) {
        Decimal v = ops.get_number("REC_MES" + two(m));
        if (rv == 25) {
          rvar[m] += v;
          if (v > zero) ++nrv;
        } else {
          rvar[m] -= v;
        }
      }
    }
  }
  auto sum = [&](const std::array<Decimal, 13>& months, int counter, const char* df, const char* nr) {
    Decimal total;
    int count = 0;
    for (int m = 1; m <= 12; ++m)
      if (months[m] > zero) {
        total += months[m];
        ++count;
      }
    if (count == 0 && counter > 0) count = -1;
    d.rec.set_number(df, total);
    d.rec.set_number(nr, Decimal(count));
  };
  d.rec.set_number("NRCLEAO", Decimal(nrcleao));
  d.rec.set_number("DFCLEAO", dfcleao);
  sum(gain, ng, "DFGCAPIT", "NRGCAPIT");
  sum(rvar, nrv, "DFRVARIV", "NRRVARIV");
  d.rec.set_number("NRQUOTA", d.rec.number("QTD_QUOTA"));
  d.rec.set_number("DFQUOTA", d.rec.number("I13_37"));
}

namespace {

// Renumbers 1, 2, 3 ... in the working copy's order, then x 10 when the
// largest product still fits the field's 4 digits.
DbfStatus renumber(WorkArea& wa, const char* field) {
  if (!wa.used()) return {};
  std::vector<std::uint32_t> recs;
  for (DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip()) recs.push_back(wa.recno());
  long step = static_cast<long>(recs.size()) * 10 <= 9999 ? 10 : 1;
  if (static_cast<long>(recs.size()) > 9999)
    return DbfStatus::fail(DbfCode::Invalid, "Mais de 9999 itens: não cabem na numeração"_cp);
  // The copy's index is not unique, so rows may pass through a number another
  // row still holds; they are visited by record number, not by the index.
  long k = 0;
  for (std::uint32_t r : recs) {
    wa.go(r);
    DbfStatus st = wa.replace_number(field, Decimal(++k * step));
    if (!st) return st;
  }
  return wa.commit();
}

}  // namespace

StoreResult DeclarationStore::SALVATUDO(OpenDeclaration& d, bool final) {
  if (!d.loaded) return {StoreCode::Error, "Nenhuma declaração aberta."_cp};
  if (d.read_only) return {StoreCode::Error, "Declaração aberta somente para leitura."_cp};
  if (settings_.STATRAVA > 0 && d.loaded_status == settings_.STATRAVA)
    return {StoreCode::Protected,
            "Declaração com Status de proteção contra alteração.\nLogo não é permitido salvar qualquer modificação!"_cp};
  StoreWork w(*this);
  auto fail = [&](const DbfStatus& st) { return StoreResult{StoreCode::Error, st.message}; };
  const bool rural = d.rec.yes("TEMRURAL");
  std::string atv = d.rec.text("ATV_BRASIL");
  if (atv.empty()) atv = " ";

  // The record into the working copies, the numbering and the stamps.
  DbfStatus st = renumber(tables_.area(24), "I7_0");
  if (st) st = renumber(tables_.area(25), "I8_0");
  if (!st) return fail(st);
  darf_counters(d);
  d.rec.set_number("TEM_USO", Decimal(VETEMPO(d, 1)));
  Decimal indgas = d.rec.number("INDGAS");
  if (indgas < Decimal::val("-99.99")) d.rec.set_number("INDGAS", Decimal::val("-99.99"));
  if (indgas > Decimal(1000)) d.rec.set_number("INDGAS", Decimal(999));
  if (d.rec.number("SALDO") < Decimal::val("-99999999.99")) d.rec.set_number("SALDO", Decimal::val("-99999999.99"));
  d.rec.set_text("CPF", d.cpf);

  auto one_row = [&](int area, bool create) { return store_record_row(tables_, d.rec, area, create); };
  st = one_row(21, true);
  if (st) st = one_row(29, true);
  if (st) st = one_row(32, false);
  if (st && rural) st = one_row(35, true);
  if (!st) return fail(st);
  d.rec.set_number("TAM_USO", Decimal(VETAMHO()));
  st = one_row(21, true);
  if (!st) return fail(st);

  Journal j;
  j.cpf = d.cpf;
  j.atv = atv;
  // The register row: tax withheld of titular and dependants together, and
  // the tax paid without the withholding on accumulated income.
  {
    DeclarationRecord master = d.rec;
    master.set_number("I13_27", d.rec.number("I13_27") + d.rec.number("I13_28"));
    master.set_number("I13_35", d.rec.number("I13_35") - d.rec.number("I13_34"));
    WorkArea& reg = tables_.area(29);
    reg.go_top();
    st = master.store_into(reg, {"NUSUAT"});
    JournalTable jt{9, false, reg.table().header().fields, {detail::row_bytes(reg.table())}};
    st = d.rec.store_into(reg, {"NUSUAT"});
    if (st) st = reg.commit();
    if (!st) return fail(st);
    j.tables.push_back(std::move(jt));
  }
  std::vector<int> order{1};
  for (int n : saved_tables(rural)) order.push_back(n);
  for (int n : order) {
    JournalTable jt;
    StoreResult r = w.gather_rows(n, d.cpf, atv, jt);
    if (!r) return r;
    j.tables.push_back(std::move(jt));
  }

  // Into the folder, under the taxpayer's lock.
  {
    if (!platform::is_dir(w.folder()))
      return {StoreCode::Error, "Pasta não localizada: "_cp + w.folder()};
    TaxpayerLock lk(w.folder(), d.cpf);
    StoreResult r = w.lock(lk);
    if (!r) return r;
    w.sweep_journal_temps(d.cpf);
    r = w.save_journal(j);
    if (!r) return r;
    r = final ? w.set_open_marker(d.cpf, "  ", true) : w.set_open_marker(d.cpf, tables_.places.NUSU, false);
    if (!r) return r;
  }
  if (final) {
    VETEMPO(d, 3);
    // Nothing left to recover: the register copy is emptied and every
    // working copy closed.
    detail::open_working(tables_, 9, true);
    close_working();
    d.loaded = false;
  }
  d.started = clock_.now();
  d.saved_ms = clock_.monotonic_ms();
  return StoreResult::ok();
}

StoreResult DeclarationStore::switch_rural(OpenDeclaration& d, const std::string& from, const std::string& to) {
  if (!d.loaded) return {StoreCode::Error, "Nenhuma declaração aberta."_cp};
  StoreWork w(*this);
  auto place = [](const std::string& v) { return v.empty() ? std::string(" ") : v.substr(0, 1); };
  auto fail = [](const DbfStatus& st) { return StoreResult{StoreCode::Error, st.message}; };
  // A declaration loaded for reading only refills its copies and saves nothing.
  const bool reading = d.read_only && reading_;
  if (d.read_only && !TRIM(from).empty()) return {StoreCode::Error, "Declaração aberta somente para leitura."_cp};
  TaxpayerLock lk(w.folder(), d.cpf, reading);
  StoreResult r = w.lock(lk);
  if (!r) return r;
  if (!TRIM(from).empty()) {
    if (d.rec.yes("TEMRURAL")) {
      DbfStatus st = store_record_row(tables_, d.rec, 35, true);
      if (!st) return fail(st);
    }
    Journal j;
    j.cpf = d.cpf;
    j.atv = place(from);
    for (int n = 15; n <= 19; ++n) {
      JournalTable jt;
      r = w.gather_rows(n, d.cpf, j.atv, jt);
      if (!r) return r;
      j.tables.push_back(std::move(jt));
    }
    r = w.save_journal(j);
    if (!r) return r;
  }
  for (int n = 15; n <= 19; ++n) {
    DbfStatus st = reading ? reading_->fresh_copy(n) : detail::open_working(tables_, n, true);
    if (!st) return fail(st);
    if (reading) {
      WorkArea* src = reading_->folder_table(n, w.waiter(), r);
      if (src) r = w.copy_rows(*src, n, d.cpf, place(to));
    } else {
      r = w.load_rows(n, d.cpf, place(to));
    }
    if (!r) return r;
  }
  d.rec.set_text("ATV_OUTRA", w.other_place ? "S" : "N");
  // The rural main record of the new place; a place with none starts blank.
  WorkArea& rural = tables_.area(35);
  rural.go_top();
  if (rural.eof()) {
    DbfStatus st = rural.append_blank();
    if (st) st = rural.replace_text("CPF", d.cpf);
    if (st) st = rural.replace_text("ATV_BRASIL", place(to));
    if (st) st = rural.commit();
    if (!st) return fail(st);
  }
  d.rec.load_from(rural, {"CPF", "ATV_BRASIL"});
  return StoreResult::ok();
}

StoreResult DeclarationStore::set_status(const std::string& cpf, int status) {
  StoreWork w(*this);
  return w.set_status(cpf_key(cpf), status);
}

StoreResult DeclarationStore::discard(OpenDeclaration& d) {
  if (d.read_only) {
    d.loaded = false;
    return StoreResult::ok();
  }
  StoreWork w(*this);
  StoreResult r;
  if (d.marked_open) r = w.set_open_marker(d.cpf, "  ", true);
  if (r) r = w.clear_order(d.cpf);
  detail::open_working(tables_, 9, true);
  close_working();
  d.loaded = false;
  return r;
}

}  // namespace tx::entry
