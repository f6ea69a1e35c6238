// The redo journal of a declaration save, and the lock that keeps two
// terminals from loading or saving one taxpayer at the same time.
//
// A save never edits the shared tables before the whole new declaration is
// safe on disk: the rows of every table being written are first gathered in
// one journal file of the data folder ("IMPJ" + CPF + ".JNL"), written under
// its name and flushed once; its last 8 bytes are a checksum of the rest, so
// a journal cut short is known as torn and dropped (it never reached the
// tables: they are touched only after its flush). Then
// each table gets the taxpayer's rows replaced by the journal's; the tables
// are flushed, each changed file once and all at the same time; the journal
// is removed. Whoever loads, saves or looks up that
// taxpayer next - on any terminal - first replays a journal it finds, which
// is harmless when the replay already happened (replacing a taxpayer's rows
// by the same rows twice leaves the same rows). So after a crash, kill or
// full disk at any moment of a save, the next load sees either the old
// declaration (no journal yet) or the new one (journal replayed), never a mix.
//
// Interface
//   JournalTable{number, scoped, fields, rows}
//                       one table's new rows for the taxpayer, in the layout
//                       `fields`; `scoped` (tables 15-19) replaces only the
//                       rows of the journal's ATV_BRASIL
//   Journal{cpf, atv, tables}
//   journal_bytes(j) / parse_journal(bytes)   the file's contents; a torn or
//                       foreign file parses as nothing
//   journal_path(folder, cpf)                 program path in the data folder
//   write_journal(path, j, error)             written in place + one fsync
//   read_journal(path)                        nothing when absent or torn
//
//   TaxpayerLock        a write lock on one byte of the folder's lock file
//                       "IMPCPF14.LCK" at an offset given by the CPF, so
//                       different taxpayers never wait for each other;
//                       try_lock() is one try (Busy / Acquired / Error), the
//                       waiting belongs to the caller; the lock goes with the
//                       object (and with the process, should it die).
//                       A shared one (`shared`) is a read lock on that byte:
//                       readers of a taxpayer never wait for each other, only
//                       for a save; it opens the lock file only for reading
//                       and, when the folder has none yet, holds nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.hpp"
#include "storage/field.hpp"

namespace tx::entry {

struct JournalTable {
  int number = 0;
  bool scoped = false;
  std::vector<storage::FieldDef> fields;
  std::vector<std::string> rows;  // each: the field bytes in order, no deletion flag
};

struct Journal {
  std::string cpf;
  std::string atv = " ";
  std::vector<JournalTable> tables;
};

std::string journal_bytes(const Journal& j);
std::optional<Journal> parse_journal(std::string_view bytes);
std::string journal_path(const std::string& folder, const std::string& cpf);
bool write_journal(const std::string& path, const Journal& j, std::string* error);
std::optional<Journal> read_journal(const std::string& path);

class TaxpayerLock {
 public:
  TaxpayerLock(const std::string& folder, const std::string& cpf, bool shared = false);
  ~TaxpayerLock();
  TaxpayerLock(const TaxpayerLock&) = delete;
  TaxpayerLock& operator=(const TaxpayerLock&) = delete;

  platform::LockResult try_lock();
  bool held() const { return held_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  long long offset_ = 0;
  bool held_ = false;
  bool shared_ = false;
  std::string error_;
};

}  // namespace tx::entry
