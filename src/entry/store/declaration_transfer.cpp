/*
 * Copies or moves one taxpayer's declaration between two data folders, and settles moves that were
 * cut short. transfer_taxpayer replays pending saves in both folders and locks the taxpayer in
 * both. It gathers the origin's register row and table rows into a Journal, and keeps the
 * destination's overwritten rows in a backup. A copy writes that journal straight into the
 * destination. A move writes it under a waiting name and records the origin, empties the origin,
 * and only then renames the waiting file to the destination's journal. settle_one reads those
 * files to finish or drop a move, and restore_overwritten writes the backup back.
 */
#include "entry/store/declaration_transfer.hpp"

#include <fstream>

#include "entry/store/housekeeping_work.hpp"

namespace tx::entry {

using namespace detail;

namespace {

// The key has 11 characters, so each of these names has 4 + 11 + 4 = 19 characters, which
// settle_transfers relies on.
std::string waiting_path(const std::string& folder, const std::string& key) {
  return folder + "IMPM" + key + ".JNL";
}
std::string origin_path(const std::string& folder, const std::string& key) {
  return folder + "IMPM" + key + ".ORI";
}
std::string backup_path(const std::string& folder, const std::string& key) {
  return folder + "IMPS" + key + ".BAK";
}

// The letter stored on the origin file's second line; settle_one reads it back.
char part_letter(TransferParts p) { return p == TransferParts::All ? 'T' : p == TransferParts::Income ? 'I' : 'R'; }

// A counter shared by the work on both folders, for the test hook.
std::function<void(int)> shared_counter(const std::function<void(int)>& on_write, int& count) {
  // Both the hook and the count are captured by reference, so numbering goes on across the work on
  // both folders.
  if (!on_write) return {};
  return [&on_write, &count](int) { on_write(++count); };
}

// The other folder's tables and store, as this terminal sees it.
struct OtherFolder {
  // The members are built in this order, so the tables exist before the store that refers to them.
  // Only LOCARQ differs from the store it copies.
  platform::Clock clock;
  storage::Tables tables;
  DeclarationStore store;
  OtherFolder(DeclarationStore& like, const std::string& folder)
      : tables(like.tables().host()), store(tables, clock, like.settings()) {
    tables.places = like.tables().places;
    tables.places.LOCARQ = folder;
  }
};

// Whether the taxpayer still has, in the origin, what a move takes away.
StoreResult still_in_origin(HousekeepingWork& a, const std::string& key, TransferParts parts, bool& still) {
  still = false;
  // For a whole move, a live register row in the origin means the move's commit never happened.
  if (parts == TransferParts::All) {
    WorkArea m(kRegister);
    StoreResult r = a.open(m, kRegister, false);
    if (!r) return r;
    std::vector<std::uint32_t> rows;
    r = a.register_rows(m, key, false, rows);
    still = !rows.empty();
    return r;
  }
  for (int n : transfer_tables(parts)) {
    JournalTable jt;
    StoreResult r = a.rows_of(n, key, false, jt);
    if (!r) return r;
    if (!jt.rows.empty()) {
      still = true;
      break;
    }
  }
  return StoreResult::ok();
}

// A journal with each moved table and no rows; writing it removes the taxpayer's rows from those
// tables.
Journal emptied(const std::string& key, TransferParts parts) {
  Journal j;
  j.cpf = key;
  for (int n : transfer_tables(parts)) j.tables.push_back(JournalTable{n, false, {}, {}});
  return j;
}

// A move of `key` into the destination cut short, settled (see the header).
StoreResult settle_one(DeclarationStore& destination, const std::string& key, const std::function<void(int)>& hook) {
  const std::string folder = destination.tables().places.LOCARQ;
  const std::string waiting = waiting_path(folder, key), origin_file = origin_path(folder, key);
  // With no waiting file there is nothing to finish, and a stray origin file is removed.
  if (!platform::exists(waiting)) {
    if (platform::exists(origin_file)) platform::remove_file(origin_file);
    return StoreResult::ok();
  }
  std::string origin, parts_text;
  {
    std::ifstream in(platform::locate(origin_file));
    std::getline(in, origin);
    std::getline(in, parts_text);
  }
  HousekeepingWork b(destination, hook);
  if (origin.empty() || parts_text.empty()) {
    // Never committed: the origin is written before the commit.
    platform::remove_file(waiting);
    platform::remove_file(origin_file);
    return StoreResult::ok();
  }
  const TransferParts parts = parts_text[0] == 'T' ? TransferParts::All
                              : parts_text[0] == 'I' ? TransferParts::Income
                                                     : TransferParts::Rural;
  OtherFolder other(destination, origin);
  HousekeepingWork a(other.store, hook);
  StoreResult r = a.replay(key);
  if (!r) return r;
  {
    TaxpayerLock la(a.folder(), key), lb(b.folder(), key);
    r = a.lock(la);
    if (r) r = b.lock(lb);
    if (!r) return r;
    bool still = false;
    r = still_in_origin(a, key, parts, still);
    if (!r) return r;
    // The origin still holds the taxpayer, so the commit never happened: the waiting rows are
    // dropped and the origin keeps everything.
    if (still) {
      platform::remove_file(waiting);
      platform::remove_file(origin_file);
      return StoreResult::ok();
    }
    // The register row may be deleted while the tables still hold rows, so the origin's emptying
    // is done again.
    if (parts == TransferParts::All) {
      r = a.write(emptied(key, parts));
      if (!r) return r;
    }
    b.hook();
    std::string error;
    // The waiting file becomes the destination's journal, and the replay below carries it out.
    if (!platform::rename_file(waiting, journal_path(folder, key), true, &error))
      return {StoreCode::Error, "Não foi possível completar a transferência: "_cp + error};
    platform::remove_file(origin_file);
  }
  r = a.replay(key);
  if (r) r = b.replay(key);
  return r;
}

}  // namespace

// Every table from 1 to 20 except the register. Rural covers 15 to 19 and Income covers the
// others.
std::vector<int> transfer_tables(TransferParts parts) {
  std::vector<int> v;
  for (int n = 1; n <= 20; ++n) {
    const bool rural = n >= 15 && n <= 19;
    if (n == kRegister) continue;
    if (parts == TransferParts::All || (parts == TransferParts::Rural) == rural) v.push_back(n);
  }
  return v;
}

StoreResult transfer_taxpayer(DeclarationStore& origin, DeclarationStore& destination, const std::string& cpf,
                              const TransferRequest& request, TransferCode& code,
                              const std::function<void(int)>& on_write) {
  code = TransferCode::Skipped;
  int count = 0;
  const auto hook = shared_counter(on_write, count);
  HousekeepingWork a(origin, hook), b(destination, hook);
  // Folders that differ only in letter case count as the same folder.
  if (storage::upper_path(a.folder()) == storage::upper_path(b.folder()))
    return {StoreCode::Error, "ATENÇÃO! As Pastas não podem ser iguais"_cp};
  const std::string key = cpf_key(cpf);
  // Any earlier move of this key is settled and pending saves on both sides are replayed, so the
  // rows read below are final.
  StoreResult r = settle_one(destination, key, hook);
  if (r) r = a.replay(key);
  if (r) r = b.replay(key);
  if (!r) return r;
  {
    TaxpayerLock la(a.folder(), key), lb(b.folder(), key);
    r = a.lock(la);
    if (r) r = b.lock(lb);
    if (!r) return r;

    // The origin's register row.
    WorkArea ma(kRegister);
    std::vector<std::uint32_t> rows_a;
    r = a.open_register(ma, key, false, rows_a);
    if (!r) return r;
    if (rows_a.empty()) return {StoreCode::Error, "Contribuinte não cadastrado na pasta de origem: "_cp + key};
    if (DbfStatus st = ma.go(rows_a.front()); !st) return HousekeepingWork::fail(st);
    if (r = a.free_of_others(ma); !r) return r;
    // The incoming register row leaves NUSUAT and CONJUNTA blank.
    JournalTable reg{kRegister, false, ma.table().header().fields, {row_bytes(ma.table())}};
    set_field(reg, "NUSUAT", "");
    set_field(reg, "CONJUNTA", "");

    // The destination's, when it has one.
    Journal backup;
    backup.cpf = key;
    {
      WorkArea mb(kRegister);
      std::vector<std::uint32_t> rows_b;
      r = b.open_register(mb, key, false, rows_b);
      if (!r) return r;
      if (!rows_b.empty()) {
        // The destination has the taxpayer and overwriting was not asked, so `code` stays Skipped.
        if (!request.overwrite) return StoreResult::ok();  // "Não - Salta o CPF"
        if (DbfStatus st = mb.go(rows_b.front()); !st) return HousekeepingWork::fail(st);
        if (r = b.free_of_others(mb); !r) return r;
        JournalTable old{kRegister, false, mb.table().header().fields, {row_bytes(mb.table())}};
        set_field(old, "NUSUAT", "");
        // The destination keeps its own CONJUNTA.
        set_field(reg, "CONJUNTA", field_of(old.fields, old.rows.front(), "CONJUNTA"));
        backup.tables.push_back(std::move(old));
      }
    }

    Journal incoming;
    incoming.cpf = key;
    incoming.tables.push_back(std::move(reg));
    bool any = false;
    for (int n : transfer_tables(request.parts)) {
      JournalTable jt;
      r = a.rows_of(n, key, false, jt);
      if (!r) return r;
      any = any || !jt.rows.empty();
      incoming.tables.push_back(std::move(jt));
      if (!backup.tables.empty()) {
        JournalTable old;
        r = b.rows_of(n, key, false, old);
        if (!r) return r;
        backup.tables.push_back(std::move(old));
      }
    }
    // A rural move with no rural rows is skipped before anything is written.
    if (request.parts == TransferParts::Rural && !any) return StoreResult::ok();  // no rural activity to take

    // The destination's overwritten rows go to the IMPS file before any of them change.
    if (!backup.tables.empty()) {
      r = b.write(backup, backup_path(b.folder(), key));
      if (!r) return r;
    }
    if (!request.move) {
      r = b.write(incoming);
      if (!r) return r;
    } else {
      // The move's order matters: the origin file, then the waiting rows, then the commit, then
      // the rename. A crash before the commit leaves the origin whole, and one after it leaves a
      // waiting file that settle_one renames.
      const std::string waiting = waiting_path(b.folder(), key), origin_file = origin_path(b.folder(), key);
      std::string error;
      b.hook();
      if (!platform::atomic_replace(origin_file, a.folder() + "\n" + part_letter(request.parts) + "\n", &error))
        return {StoreCode::Error, "Não foi possível gravar "_cp + origin_file + ": " + error};
      r = b.write(incoming, waiting);
      if (!r) return r;
      // The commit: from here on the taxpayer belongs to the destination.
      if (request.parts == TransferParts::All) {
        // The origin's register row is marked kMovedAway and deleted before its tables are
        // emptied.
        r = a.change_row(ma, rows_a.front(), [&] {
          DbfStatus st = ma.replace_text("NUSUAT", std::string(kMovedAway));
          return st ? ma.delete_record() : st;
        });
        if (r) r = a.write(emptied(key, request.parts));
      } else {
        Journal leaving = emptied(key, request.parts);
        // A rural move also clears TEMRURAL and ATV_BRASIL in the origin's register row, which is
        // written first.
        if (request.parts == TransferParts::Rural) {
          JournalTable left{kRegister, false, ma.table().header().fields, {row_bytes(ma.table())}};
          set_field(left, "TEMRURAL", "N");
          set_field(left, "ATV_BRASIL", "");
          leaving.tables.insert(leaving.tables.begin(), std::move(left));
        }
        r = a.write(leaving);
      }
      if (!r) return r;
      b.hook();
      if (!platform::rename_file(waiting, journal_path(b.folder(), key), true, &error))
        return {StoreCode::Error, "Não foi possível completar a transferência: "_cp + error};
      platform::remove_file(origin_file);
    }
    ma.close();
    code = TransferCode::Done;
  }
  // The journals written under the locks are carried out in both folders.
  r = a.replay(key);
  if (r) r = b.replay(key);
  return r;
}

StoreResult settle_transfers(DeclarationStore& destination, const std::function<void(int)>& on_write) {
  const std::string folder = destination.tables().places.LOCARQ;
  for (const std::string& f : platform::list(folder, "IMPM*.JNL", platform::ListKind::Files)) {
    // Names other than 19 characters are not waiting files of a key; characters 4 to 14 are the
    // CPF.
    if (f.size() != 19) continue;
    int count = 0;
    StoreResult r = settle_one(destination, cpf_key(f.substr(4, 11)), shared_counter(on_write, count));
    if (!r) return r;
  }
  return StoreResult::ok();
}

StoreResult restore_overwritten(DeclarationStore& store, const std::string& cpf, bool& found) {
  const std::string key = cpf_key(cpf);
  const std::string folder = store.tables().places.LOCARQ;
  const std::string backup = backup_path(folder, key);
  found = platform::exists(backup);
  if (!found) return StoreResult::ok();
  std::optional<Journal> j = read_journal(backup);
  // A backup that cannot be read, or one for another CPF, is refused before anything is written.
  if (!j || cpf_key(j->cpf) != key) return {StoreCode::Error, "Cópia dos dados sobrepostos danificada: "_cp + backup};
  HousekeepingWork w(store, {});
  StoreResult r = w.replay(key);
  if (!r) return r;
  {
    TaxpayerLock lk(w.folder(), key);
    r = w.lock(lk);
    if (!r) return r;
    WorkArea m(kRegister);
    std::vector<std::uint32_t> rows;
    r = w.open_register(m, key, false, rows);
    // The register row, when present, must pass free_of_others before the backup is written over
    // the taxpayer.
    if (r && !rows.empty() && m.go(rows.front())) r = w.free_of_others(m);
    if (!r) return r;
    m.close();
    r = w.write(*j);
    if (!r) return r;
  }
  return w.replay(key);
}

}  // namespace tx::entry
