/*
 * Keeps a fixed-length record file open behind a single-record buffer. open locks the file, reads
 * and checks its header, finds the memo file when there are memo fields, and positions on the
 * first record or at the end. The get_ and set_ methods read and edit that buffer by field, and
 * go, go_eof, append_blank, commit and close write an edited buffer back through flush. Shared
 * opens reread the count from the file, need a record lock before changes are written, and
 * serialize appends with the header lock. Exclusive opens read from a mapping or a read window and
 * leave the header update to commit; zap and pack need them.
 */
#include "storage/dbf_table.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_lock.hpp"
#include "storage/dbf_io.hpp"
#include "storage/table_repair.hpp"
#include "platform/errors.hpp"
#include "platform/paths.hpp"

// Texts are code page 850 bytes (\x82 é, \x87 ç, \xa0 á, \xa2 ó, \xc6 ã).
namespace tx::storage {

namespace {

// Message for a busy failure on the file as a whole, used by open, append_blank and lock_file.
constexpr const char* kInUse = "Arquivo em uso por outro terminal";
// Bytes read at a time, both for the read window of an exclusive open and for each chunk that pack
// copies.
constexpr std::size_t kWindowBytes = 32 * 1024;
// Tables opened alone up to this size are read through a read-only mapping
// of the file: the system's file cache itself, without a copy or a system
// call per record. Larger tables are read record by record.
constexpr std::uint64_t kMapLimit = 256ull << 20;
// The header lock is held only for the few writes of one append; a try that
// keeps failing this long means something else is wrong.
constexpr int kHeaderLockTries = 20000;
// With 20000 tries this waits about two seconds, plus the time the tries themselves take, before
// take_header_lock gives up.
constexpr useconds_t kHeaderLockPauseUs = 100;

// Only ASCII a to z are raised; bytes above 127, such as the accented code page 850 letters, pass
// unchanged.
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Today's date in the machine's local time zone, used whenever no date is given.
Date machine_date() {
  std::time_t t = std::time(nullptr);
  std::tm tm {};
  localtime_r(&t, &tm);
  return Date::ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

DbfStatus busy(std::string_view text) { return DbfStatus::fail(DbfCode::Busy, std::string(text)); }
DbfStatus invalid(std::string text) { return DbfStatus::fail(DbfCode::Invalid, std::move(text)); }

// Polls instead of blocking: Acquired returns true, Error returns false at once, and Busy sleeps
// and tries again until the tries run out.
bool take_header_lock(int fd) {
  for (int i = 0; i < kHeaderLockTries; ++i) {
    platform::LockResult r = platform::try_header_lock(fd);
    if (r == platform::LockResult::Acquired) return true;
    if (r == platform::LockResult::Error) return false;
    usleep(kHeaderLockPauseUs);
  }
  return false;
}

// 128-bit unsigned type, so that magnitudes above 64 bits can still be rounded and printed.
__extension__ typedef unsigned __int128 u128;

// Digits of u with dec decimals, least significant first; returns the count.
template <typename U>
int digits_reversed(U u, int dec, char* buf) {
  int n = 0;
  int digits = 0;
  // The loop runs at least once and goes on until all dec decimals and one integer digit are out:
  // 5 with dec 2 gives "50.0", read backwards "0.05", and 0 with dec 0 gives "0".
  do {
    // The point goes in after exactly dec digits; with dec 0 no point is written.
    if (digits == dec && dec > 0) buf[n++] = '.';
    buf[n++] = static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
    ++digits;
  } while (u != 0 || digits <= dec);
  return n;
}

// Formats v rounded half away from zero to dec decimals, right aligned into
// out[0..width); false when it does not fit. Amounts below about 1.8e9 take
// only 64-bit arithmetic (the record hot path).
bool format_number(Decimal v, int width, int dec, char* out) {
  Decimal::raw_t raw = v.raw();
  bool neg = raw < 0;
  u128 mag = neg ? static_cast<u128>(-raw) : static_cast<u128>(raw);
  std::uint64_t step = 1;
  // step is ten to the power of the number of scale decimals being dropped; when dec is at or
  // above the scale it stays 1 and nothing is rounded away.
  for (int i = dec; i < Decimal::kScale; ++i) step *= 10;
  constexpr std::uint64_t kMax64 = ~std::uint64_t{0};
  // Half away from zero on the magnitude; 64-bit division when it fits.
  u128 units = mag <= kMax64 - step ? (static_cast<std::uint64_t>(mag) + step / 2) / step : (mag + step / 2) / step;
  // A value that rounds to zero prints without a minus sign, so -0.004 at two decimals gives
  // "0.00".
  if (units == 0) neg = false;
  char buf[64];
  int n = units <= kMax64
              ? digits_reversed(static_cast<std::uint64_t>(units), dec, buf)
              : digits_reversed(units, dec, buf);
  // The sign goes at the far end of the reversed buffer, so it lands left of the digits.
  if (neg) buf[n++] = '-';
  // Too wide fails without touching out: width 5 with dec 2 cannot hold 123.45, which needs six
  // characters.
  if (n > width) return false;
  // Pads on the left with spaces, then copies the reversed digits from the right edge inward.
  std::memset(out, ' ', static_cast<std::size_t>(width - n));
  for (int i = 0; i < n; ++i) out[width - 1 - i] = buf[i];
  return true;
}

// Drops spaces and NUL bytes from both ends, so a field padded with either reads the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Closing commits pending changes, but the status of that commit is lost here; a caller that needs
// it calls close itself.
DbfTable::~DbfTable() { close(); }

// Replaces the table's extension, in lower case when the extension starts with a lower-case
// letter: "data/cli.dbf" gives "data/cli.fpt" and "data/CLI.DBF" gives "data/CLI.FPT". A path with
// no dot in its last part, like "dir.v/CLI", gets ".FPT" added.
std::string DbfTable::memo_path_for(const std::string& table_path) {
  auto slash = table_path.rfind('/');
  auto dot = table_path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return table_path + ".FPT";
  std::string ext = table_path.substr(dot + 1);
  bool lower = !ext.empty() && ext[0] >= 'a' && ext[0] <= 'z';
  return table_path.substr(0, dot + 1) + (lower ? "fpt" : "FPT");
}

// Makes an empty table: the fields are checked, the memo file is made first when any field has
// type M, and then the header with a zero count and the end marker is written atomically. A
// missing date takes the machine date.
DbfStatus DbfTable::create(const std::string& path, const std::vector<FieldDef>& fields, Date today, bool replace) {
  if (DbfStatus s = validate_dbf_fields(fields); !s) return s;
  if (today.empty()) today = machine_date();
  bool memo = std::any_of(fields.begin(), fields.end(),
                          [](const FieldDef& f) { return upper_ascii(f.type) == 'M'; });
  // Without replace, an existing path fails with EEXIST before anything is written;
  // write_file_atomically still refuses if the file appears before its rename.
  if (!replace && ::access(path.c_str(), F_OK) == 0)
    return DbfStatus::fail(DbfCode::IoError, "Arquivo " + path + " j\xa0 existe", EEXIST);
  if (memo) {
    if (DbfStatus s = MemoFile::create(memo_path_for(path)); !s) return s;
  }
  std::string bytes = build_dbf_header(fields, 0, today);
  bytes.push_back(static_cast<char>(kDbfEofMarker));
  DbfStatus s = write_file_atomically(path, bytes, replace);
  // A failed table write removes the memo file just made, except on EEXIST, where the memo file is
  // left as it is.
  if (!s && memo && s.sys_errno != EEXIST) ::unlink(memo_path_for(path).c_str());
  return s;
}

// Only an exclusive open maps: nobody else changes the file, and our own
// writes reach the mapping through the shared file cache. The mapping goes
// before anything shortens or replaces the file.
void DbfTable::map_file() {
  unmap_file();
  std::uint64_t size = file_size();
  // No mapping for a shared open, an empty file or one above kMapLimit; read_record then reads
  // from the descriptor.
  if (!exclusive() || size == 0 || size > kMapLimit) return;
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
  // A failed mapping is not an error: reads fall back to the window and pread paths.
  if (p == MAP_FAILED) return;
  ::madvise(p, size, MADV_RANDOM);
  map_ = static_cast<const char*>(p);
  map_len_ = size;
}

// Leaves map_ null and map_len_ zero, so a second call does nothing.
void DbfTable::unmap_file() {
  if (map_) ::munmap(const_cast<char*>(map_), map_len_);
  map_ = nullptr;
  map_len_ = 0;
}

// Returns every per-open field to its closed state. It closes neither fd_ nor the memo file, so
// callers close them first; path_ and mode_ are kept.
void DbfTable::reset_state() {
  unmap_file();
  fd_ = -1;
  read_only_ = false;
  read_only_errno_ = 0;
  header_ = DbfHeader{};
  names_.clear();
  count_ = recno_ = 0;
  eof_ = true;
  rec_.clear();
  dirty_ = pending_append_ = header_dirty_ = date_written_ = false;
  window_.clear();
  win_first_ = win_n_ = last_read_ = 0;
  file_locked_ = false;
  locked_.clear();
}

// A table that could only be opened for reading says why: the folder or the
// file cannot be written.
DbfStatus DbfTable::read_only_refusal() const {
  // read_only_errno_ is the errno of the read-write open that failed, saved by open_once.
  return DbfStatus::fail(DbfCode::IoError,
                         "Arquivo " + path_ + " n\xc6o pode ser gravado: " + platform::error_text(read_only_errno_),
                         read_only_errno_);
}

DbfStatus DbfTable::io_error(const char* what) const {
  // errno is saved first, because building the message may change it.
  int e = errno;
  return DbfStatus::fail(DbfCode::IoError, std::string(what) + " " + path_ + ": " + platform::error_text(e), e);
}

// Tries open_once up to five times while it reports that the name was given to a new file after
// its open; five replacements in a row return the busy failure. A successful exclusive open is
// also mapped.
DbfStatus DbfTable::open(const std::string& path, Mode mode) {
  close();
  // A pack elsewhere may rename a new file over the name between our open and
  // our lock; the lock then sits on a file nobody else will open, so try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    bool replaced = false;
    DbfStatus s = open_once(path, mode, replaced);
    if (s && exclusive()) map_file();
    if (!replaced) return s;
  }
  return busy(kInUse);
}

// One open attempt; replaced is set only when the locked file is no longer the one the path names.
DbfStatus DbfTable::open_once(const std::string& path, Mode mode, bool& replaced) {
  reset_state();
  path_ = path;
  mode_ = mode;
  // Read-write is tried first even for reading, so that a shared open can write records later.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Only a Shared open falls back to reading; an Exclusive open on a file it cannot write fails
  // here. read_only_errno_ keeps the first errno for read_only_refusal.
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM) && mode == Mode::Shared) {
    read_only_errno_ = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    read_only_ = fd >= 0;
  }
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT)
      return DbfStatus::fail(DbfCode::NotFound, "Arquivo " + path + " n\xc6o localizado!", e);
    return DbfStatus::fail(DbfCode::IoError, "Arquivo " + path + " n\xc6o pode ser aberto: " + platform::error_text(e), e);
  }
  platform::LockResult lr = platform::try_open_lock(fd, mode == Mode::Exclusive);
  if (lr != platform::LockResult::Acquired) {
    // errno is saved before close can change it.
    int e = errno;
    ::close(fd);
    if (lr == platform::LockResult::Busy) return busy(kInUse);
    return DbfStatus::fail(DbfCode::IoError, "Arquivo " + path + " n\xc6o pode ser bloqueado: " + platform::error_text(e), e);
  }
  struct stat mine {}, named {};
  // Compares device and inode of the locked descriptor with what the name points to now; a
  // mismatch or a failed stat means the name moved, and open tries again.
  if (::fstat(fd, &mine) != 0 || ::stat(path.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
      mine.st_dev != named.st_dev) {
    ::close(fd);
    replaced = true;
    return busy(kInUse);
  }
  fd_ = fd;
  // From here on, every failure goes through give_up, so the descriptor, the memo file and the
  // state are released together.
  auto give_up = [this](DbfStatus s) {
    ::close(fd_);
    memo_.close();
    reset_state();
    return s;
  };
  if (DbfStatus s = load_header(); !s) return give_up(std::move(s));
  if (header_.has_memo_fields()) {
    std::string want = memo_path_for(path);
    auto slash = want.rfind('/');
    // The memo file is found in the table's folder without regard to case, so "CLI.FPT" also finds
    // "cli.fpt". It is opened for writing unless the table itself is read-only.
    std::string found = find_sibling_nocase(path, slash == std::string::npos ? want : want.substr(slash + 1));
    DbfStatus s = found.empty()
        ? DbfStatus::fail(DbfCode::NotFound, "Arquivo de memo " + want + " n\xc6o localizado!")
        : memo_.open(found, !read_only_);
    if (!s) return give_up(std::move(s));
  }
  build_name_index();
  // The buffer holds one record plus the end marker, so writing record_len + 1 bytes for the last
  // record also ends the file.
  rec_.assign(header_.record_len + 1u, ' ');
  rec_[header_.record_len] = static_cast<char>(kDbfEofMarker);
  // Positions on record 1, or at the end of an empty table; failing to read record 1 fails the
  // whole open.
  DbfStatus first = count_ > 0 ? go(1) : go_eof();
  if (!first) return give_up(std::move(first));
  return first;
}

// Reads the fixed prefix to learn the header length, then the whole header, then checks the header
// against the file size; each failure gets the path added to its message.
DbfStatus DbfTable::load_header() {
  char prefix[kDbfPrefixSize];
  if (!pread_full(fd_, prefix, sizeof prefix, 0))
    return DbfStatus::fail(DbfCode::Damaged, "Arquivo danificado: cabe\x87""alho incompleto: " + path_);
  DbfHeader h;
  if (DbfStatus s = parse_dbf_prefix({prefix, sizeof prefix}, h); !s) {
    s.message += ": " + path_;
    return s;
  }
  std::string bytes(h.header_len, '\0');
  if (!pread_full(fd_, bytes.data(), bytes.size(), 0))
    return DbfStatus::fail(DbfCode::Damaged, "Arquivo danificado: cabe\x87""alho incompleto: " + path_);
  if (DbfStatus s = parse_dbf_header(bytes, h); !s) {
    s.message += ": " + path_;
    return s;
  }
  if (DbfStatus s = check_dbf_size(h, file_size()); !s) {
    s.message += ": " + path_;
    return s;
  }
  // Whole records past the count: the count was lowered behind the program.
  // Shared, another terminal may have appended between the count read above
  // and the size: look again under the header lock, which an append holds
  // until its record is counted.
  DbfStatus past = rows_past_count(fd_, h, file_size());
  // Only a Damaged result is checked again, and only in Shared mode; exclusive opens and other
  // failures stand.
  if (!past && past.code == DbfCode::Damaged && mode_ == Mode::Shared) {
    if (!take_header_lock(fd_)) return busy(kInUse);
    unsigned char b[4];
    // The count is the little-endian 32-bit value at bytes 4 to 7: bytes 10 27 00 00 in hex give
    // 10000. If this read fails, the earlier count is kept.
    if (pread_full(fd_, b, 4, 4)) h.record_count = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
    past = check_dbf_size(h, file_size());
    if (past) past = rows_past_count(fd_, h, file_size());
    // The header lock is released on both outcomes, before the result is examined.
    platform::unlock_header(fd_);
  }
  if (!past) {
    past.message += ": " + path_;
    return past;
  }
  header_ = std::move(h);
  count_ = header_.record_count;
  return DbfStatus::ok();
}

// Pairs each field name with its index, sorted by name for the binary search in field_index.
void DbfTable::build_name_index() {
  names_.clear();
  for (int i = 0; i < field_count(); ++i) names_.emplace_back(field(i).name, i);
  std::sort(names_.begin(), names_.end());
}

int DbfTable::field_index(std::string_view name) const {
  // Empty names and names over 10 bytes never match, and the length check keeps the copy within
  // buf.
  if (name.empty() || name.size() > 10) return -1;
  char buf[10];
  // The argument's ASCII letters are raised and then compared with the names as stored; -1 means
  // no such field.
  for (std::size_t i = 0; i < name.size(); ++i) buf[i] = upper_ascii(name[i]);
  std::string_view key(buf, name.size());
  auto it = std::lower_bound(names_.begin(), names_.end(), key,
                             [](const auto& e, std::string_view k) { return std::string_view(e.first) < k; });
  if (it == names_.end() || it->first != key) return -1;
  return it->second;
}

DbfStatus DbfTable::close() {
  if (fd_ < 0) return DbfStatus::ok();
  // Commits first, then closes even when the commit failed, and returns the commit's status.
  DbfStatus s = commit();
  // The mapping is removed before its descriptor is closed.
  unmap_file();
  ::close(fd_);  // drops every lock this open held
  memo_.close();
  reset_state();
  return s;
}

// Size of the open descriptor; 0 when the table is closed or fstat fails.
std::uint64_t DbfTable::file_size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::uint32_t DbfTable::record_count() {
  // Shared opens reread the count from the file on every call, because other terminals append;
  // exclusive opens trust count_. A failed read keeps the previous count.
  if (fd_ >= 0 && !exclusive()) {
    unsigned char b[4];
    if (pread_full(fd_, b, 4, 4))
      count_ = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
  }
  header_.record_count = count_;
  return count_;
}

// Blanks only the record bytes; the end marker after them stays.
void DbfTable::blank_record() {
  std::memset(rec_.data(), ' ', header_.record_len);
}

// Moves past the last record: pending edits are written first, a shared open refreshes the count,
// and recno_ becomes count + 1 with a blank buffer, so with 10 records recno_ is 11.
DbfStatus DbfTable::go_eof() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (DbfStatus s = flush(); !s) return s;
  if (!exclusive()) record_count();
  blank_record();
  recno_ = count_ + 1;
  eof_ = true;
  return DbfStatus::ok();
}

DbfStatus DbfTable::go(std::uint32_t recno) {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (DbfStatus s = flush(); !s) return s;
  // A number beyond the known count makes a shared open read the count again, so records another
  // terminal appended can be reached.
  if (recno > count_ && !exclusive()) record_count();
  // Record 0, or any number past the count, leaves the table at the end and fails.
  if (recno == 0 || recno > count_) {
    go_eof();
    return invalid("Registro " + std::to_string(recno) + " fora do arquivo " + path_);
  }
  if (DbfStatus s = read_record(recno); !s) {
    // go_eof blanks whatever the failed read left in the buffer.
    go_eof();
    return s;
  }
  recno_ = recno;
  eof_ = false;
  return DbfStatus::ok();
}

// Reads one record into rec_ from the mapping, from the read window, or with a single pread, in
// that order.
DbfStatus DbfTable::read_record(std::uint32_t recno) {
  const std::size_t rl = header_.record_len;
  if (map_) {
    std::uint64_t off = header_.record_offset(recno);
    // A record past the mapped length, in a file grown by appends, is found by mapping again;
    // above kMapLimit the old mapping stays and the read falls through.
    if (off + rl > map_len_ && file_size() <= kMapLimit) map_file();  // grown by appends
    if (map_ && off + rl <= map_len_) {
      std::memcpy(rec_.data(), map_ + off, rl);
      last_read_ = recno;
      return DbfStatus::ok();
    }
  }
  // Only an exclusive open reads ahead, since no other terminal can change records behind the
  // window.
  if (exclusive()) {
    if (recno >= win_first_ && recno < win_first_ + win_n_) {
      std::memcpy(rec_.data(), window_.data() + (recno - win_first_) * rl, rl);
      last_read_ = recno;
      return DbfStatus::ok();
    }
    // A window only for moves to a neighbour; a jump reads the one record.
    bool sequential = last_read_ != 0 && (recno == last_read_ + 1 || recno + 1 == last_read_);
    // Records per window: 32768 divided by the record length, at least 1.
    std::uint32_t per = static_cast<std::uint32_t>(std::max<std::size_t>(1, kWindowBytes / rl));
    if (sequential && per > 1) {
      // Windows are aligned to multiples of per. With record length 100, per is 327, so record 400
      // starts a window at (399 / 327) * 327 + 1 = 328; with 500 records it holds min(327, 500 -
      // 328 + 1) = 173.
      std::uint32_t first = ((recno - 1) / per) * per + 1;
      std::uint32_t n = std::min<std::uint32_t>(per, count_ - first + 1);
      window_.resize(std::size_t(n) * rl);
      if (pread_full(fd_, window_.data(), window_.size(), header_.record_offset(first))) {
        win_first_ = first;
        win_n_ = n;
        std::memcpy(rec_.data(), window_.data() + (recno - first) * rl, rl);
        last_read_ = recno;
        return DbfStatus::ok();
      }
      // A failed window read forgets the window and tries the single record read below.
      win_first_ = win_n_ = 0;
    }
  }
  // pread_full may fail at the end of the file without setting errno, so errno is cleared first to
  // tell a short file from an I/O error.
  errno = 0;
  if (!pread_full(fd_, rec_.data(), rl, header_.record_offset(recno))) {
    // A short read, or a file too short for the record, counts as damage; anything else is an I/O
    // error.
    if (errno == 0 || file_size() < header_.record_offset(recno) + rl)
      return DbfStatus::fail(DbfCode::Damaged,
                             "Arquivo danificado: registro " + std::to_string(recno) + " incompleto: " + path_);
    return io_error("Erro ao ler");
  }
  last_read_ = recno;
  return DbfStatus::ok();
}

// today_, when set, overrides the machine date for every date this table writes.
Date DbfTable::update_date() const { return today_.empty() ? machine_date() : today_; }

// Rewrites bytes 1 to 7, the update date and the record count from count_. The prefix is read
// first, so put_dbf_count_and_date starts from the file's own bytes, and byte 0 is never written.
DbfStatus DbfTable::write_header_prefix() {
  char prefix[kDbfPrefixSize];
  if (!pread_full(fd_, prefix, sizeof prefix, 0)) return io_error("Erro ao ler");
  put_dbf_count_and_date(prefix, count_, update_date());
  if (!pwrite_full(fd_, prefix + 1, 7, 1)) return io_error("Erro ao gravar");
  return DbfStatus::ok();
}

// Writes the edited buffer back to its record. At the end there is no record, so edits there are
// dropped; a shared open needs the record locked first.
DbfStatus DbfTable::flush() {
  if (fd_ < 0 || !dirty_) return DbfStatus::ok();
  if (eof_) {
    dirty_ = false;
    return DbfStatus::ok();
  }
  if (!record_locked(recno_))
    return invalid("Registro " + std::to_string(recno_) + " n\xc6o est\xa0 bloqueado: " + path_);
  const std::size_t rl = header_.record_len;
  const bool appended = pending_append_;
  // A pending append also writes the end marker after the record.
  std::size_t n = appended ? rl + 1 : rl;
  if (!pwrite_full(fd_, rec_.data(), n, header_.record_offset(recno_))) return io_error("Erro ao gravar");
  if (appended) {
    // The count follows the record at once, so a program stopped at any
    // moment leaves every written record counted.
    unsigned char c[4] = {static_cast<unsigned char>(count_), static_cast<unsigned char>(count_ >> 8),
                          static_cast<unsigned char>(count_ >> 16), static_cast<unsigned char>(count_ >> 24)};
    if (!pwrite_full(fd_, c, 4, 4)) return io_error("Erro ao gravar");
  }
  // Keeps the read window in step with what was just written.
  if (recno_ >= win_first_ && recno_ < win_first_ + win_n_)
    std::memcpy(window_.data() + (recno_ - win_first_) * rl, rec_.data(), rl);
  dirty_ = false;
  pending_append_ = false;
  // Exclusive: the header's date and count are written once, by commit. Shared: only the date,
  // once per open, because append_blank has already written the count.
  if (exclusive()) {
    header_dirty_ = true;
  } else if (!date_written_) {
    char prefix[kDbfPrefixSize] = {};
    // The zero count in this scratch prefix never reaches the file; only the three date bytes at
    // offset 1 go out.
    put_dbf_count_and_date(prefix, 0, update_date());
    if (!pwrite_full(fd_, prefix + 1, 3, 1)) return io_error("Erro ao gravar");
    date_written_ = true;
  }
  return DbfStatus::ok();
}

// Drops unwritten edits and reloads the current record. A pending append, which only exclusive
// opens leave, is undone by lowering the count, and the table goes to the end.
DbfStatus DbfTable::reread() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (pending_append_) {
    // The appended record was never written: the table shrinks back.
    --count_;
    dirty_ = pending_append_ = false;
    return go_eof();
  }
  dirty_ = false;
  if (eof_) return go_eof();
  // Emptying the window makes an exclusive open without a mapping read the record again with
  // pread.
  win_first_ = win_n_ = 0;
  return read_record(recno_);
}

// Writes pending edits, then the header if flush or an append marked it; header_dirty_ is cleared
// only once that write succeeded.
DbfStatus DbfTable::commit() {
  if (fd_ < 0) return DbfStatus::ok();
  if (DbfStatus s = flush(); !s) return s;
  if (header_dirty_) {
    if (DbfStatus s = write_header_prefix(); !s) return s;
    header_dirty_ = false;
  }
  return DbfStatus::ok();
}

// Adds a blank record at the end and makes it current. It fails on a read-only open, after a
// failed flush, or when the count already stands at 0xFFFFFFFE.
DbfStatus DbfTable::append_blank() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (read_only_) return read_only_refusal();
  if (DbfStatus s = flush(); !s) return s;
  if (count_ == 0xFFFFFFFEu) return invalid("Arquivo " + path_ + " cheio");
  // Exclusive appends raise the count only in memory: the record, its end marker and the new count
  // go out at the next flush, and the date at commit.
  if (exclusive()) {
    // Written by the next flush, together with the end marker.
    ++count_;
    recno_ = count_;
    eof_ = false;
    blank_record();
    dirty_ = pending_append_ = header_dirty_ = true;
    return DbfStatus::ok();
  }
  // The header lock serializes appends among terminals: the count is read, the record written and
  // the count raised before another appender can read it.
  if (!take_header_lock(fd_)) return busy(kInUse);
  DbfStatus st = DbfStatus::ok();
  record_count();
  std::uint32_t n = count_ + 1;
  bool took_record = false;
  // Under a file lock the new record needs no lock of its own.
  if (!file_locked_) {
    platform::LockResult lr = platform::try_record_lock(fd_, n);
    if (lr == platform::LockResult::Busy) st = busy(kInUse);
    else if (lr == platform::LockResult::Error) st = io_error("Erro ao bloquear");
    took_record = lr == platform::LockResult::Acquired;
  }
  if (st) {
    blank_record();
    // The record and end marker go first and the count after, so a count never covers a record
    // that is not in the file.
    if (!pwrite_full(fd_, rec_.data(), header_.record_len + 1u, header_.record_offset(n))) {
      st = io_error("Erro ao gravar");
    } else {
      count_ = n;
      if (DbfStatus h = write_header_prefix(); !h) st = h;
      date_written_ = true;
    }
    // On failure the new record's lock is released; on success it stays listed, so the caller can
    // edit the record at once.
    if (!st && took_record) platform::unlock_record(fd_, n);
    if (st && took_record) locked_.push_back(n);
  }
  platform::unlock_header(fd_);
  if (!st) {
    // The blank record overwrote the buffer, so it is restored from the current record, or blanked
    // again at the end.
    if (eof_) blank_record();
    else (void)read_record(recno_);  // the buffer held the blank record
    return st;
  }
  recno_ = n;
  eof_ = false;
  dirty_ = false;
  return DbfStatus::ok();
}

// ---- locks -------------------------------------------------------------

bool DbfTable::record_locked(std::uint32_t recno) const {
  if (exclusive() || file_locked_) return true;
  return std::find(locked_.begin(), locked_.end(), recno) != locked_.end();
}

// Locks one record for this terminal; a record already covered succeeds at once. locked_ lists
// only records locked one by one.
DbfStatus DbfTable::lock_record(std::uint32_t recno) {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (record_locked(recno)) return DbfStatus::ok();
  platform::LockResult lr = platform::try_record_lock(fd_, recno);
  if (lr == platform::LockResult::Busy) return busy("Registro em uso por outro terminal");
  if (lr == platform::LockResult::Error) return io_error("Erro ao bloquear");
  locked_.push_back(recno);
  return DbfStatus::ok();
}

// After the file lock, record_locked is true for every record.
DbfStatus DbfTable::lock_file() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (file_locked()) return DbfStatus::ok();
  platform::LockResult lr = platform::try_file_lock(fd_);
  if (lr == platform::LockResult::Busy) return busy(kInUse);
  if (lr == platform::LockResult::Error) return io_error("Erro ao bloquear");
  file_locked_ = true;
  return DbfStatus::ok();
}

// Forgets a record listed in locked_; numbers not listed are ignored. The system lock is released
// only when there is no file lock and the open is not exclusive.
void DbfTable::unlock_record(std::uint32_t recno) {
  auto it = std::find(locked_.begin(), locked_.end(), recno);
  if (it == locked_.end()) return;
  locked_.erase(it);
  if (!file_locked_ && fd_ >= 0 && !exclusive()) platform::unlock_record(fd_, recno);
}

void DbfTable::unlock_all() {
  // One platform call releases the file lock and the record locks together.
  if (fd_ >= 0 && !exclusive() && (file_locked_ || !locked_.empty())) platform::unlock_records(fd_);
  file_locked_ = false;
  locked_.clear();
}

// ---- fields ------------------------------------------------------------

DbfStatus DbfTable::unknown_field(std::string_view name) const {
  return invalid("Campo " + std::string(name) + " inexistente em " + path_);
}

// The checks every setter shares, in order: table open, index in range, file writable, a current
// record, and a matching type unless type is 0.
DbfStatus DbfTable::writable_field(int i, char type) const {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (i < 0 || i >= field_count()) return invalid("Campo inexistente em " + path_);
  if (read_only_) return read_only_refusal();
  if (eof_) return invalid("Fim de arquivo: nenhum registro para gravar em " + path_);
  if (type != 0 && field(i).type != type)
    return invalid("Tipo de dado incompat\xa1vel com o campo " + field(i).name);
  return DbfStatus::ok();
}

// An unknown name gives an empty view; the view points into the record buffer and changes with it.
std::string_view DbfTable::get_text(std::string_view name) const {
  int i = field_index(name);
  return i < 0 ? std::string_view{} : raw(i);
}

Decimal DbfTable::get_number(int i) const {
  std::string_view s = trim(raw(i));
  // A blank field reads as zero.
  if (s.empty()) return Decimal{};
  // Bytes that are not a number read as zero, never as the part of them
  // that looks like one; record_check.hpp tells such a record damaged.
  if (auto d = Decimal::parse(s)) return *d;
  return Decimal{};
}
Decimal DbfTable::get_number(std::string_view name) const {
  int i = field_index(name);
  return i < 0 ? Decimal{} : get_number(i);
}

// The raw field bytes are handed to STOD.
Date DbfTable::get_date(int i) const { return STOD(raw(i)); }
Date DbfTable::get_date(std::string_view name) const {
  int i = field_index(name);
  return i < 0 ? Date{} : get_date(i);
}

bool DbfTable::get_logical(int i) const {
  // T, t, Y and y read as true; a blank or any other byte reads as false.
  char c = raw(i).empty() ? ' ' : raw(i)[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}
bool DbfTable::get_logical(std::string_view name) const {
  int i = field_index(name);
  return i >= 0 && get_logical(i);
}

// The field holds the memo block number as decimal digits, possibly padded; a blank field means no
// memo and leaves out empty.
DbfStatus DbfTable::get_memo(int i, std::string& out) const {
  out.clear();
  if (i < 0 || i >= field_count() || field(i).type != 'M') return invalid("Campo memo inexistente em " + path_);
  std::string_view s = trim(raw(i));
  if (s.empty()) return DbfStatus::ok();
  std::uint64_t block = 0;
  for (char c : s) {
    // The bound is checked before each multiply, so block stays within 64 bits; the check after
    // the loop catches the last digit, as "4294967296" passes the loop and fails there.
    if (c < '0' || c > '9' || block > 0xFFFFFFFFu)
      return DbfStatus::fail(DbfCode::Damaged, "Arquivo danificado: bloco de memo inv\xa0lido em " + path_);
    block = block * 10 + static_cast<unsigned>(c - '0');
  }
  if (block > 0xFFFFFFFFu)
    return DbfStatus::fail(DbfCode::Damaged, "Arquivo danificado: bloco de memo inv\xa0lido em " + path_);
  return memo_.read(static_cast<std::uint32_t>(block), out);
}
DbfStatus DbfTable::get_memo(std::string_view name, std::string& out) const {
  int i = field_index(name);
  if (i < 0) {
    out.clear();
    return unknown_field(name);
  }
  return get_memo(i, out);
}

// Copies bytes into the field's place in the buffer, cutting at the field length and padding with
// spaces: "AB" in a field of length 5 gives "AB   ". The file changes only at the next flush.
DbfStatus DbfTable::set_raw(int i, std::string_view bytes) {
  if (DbfStatus s = writable_field(i, 0); !s) return s;
  const FieldDef& f = field(i);
  char* p = rec_.data() + header_.offsets[static_cast<std::size_t>(i)];
  std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(f.len));
  std::memcpy(p, bytes.data(), n);
  std::memset(p + n, ' ', static_cast<std::size_t>(f.len) - n);
  dirty_ = true;
  return DbfStatus::ok();
}

// Accepts only fields of type C; longer text is cut to the field length by set_raw.
DbfStatus DbfTable::set_text(int i, std::string_view text) {
  if (DbfStatus s = writable_field(i, 'C'); !s) return s;
  return set_raw(i, text);
}
DbfStatus DbfTable::set_text(std::string_view name, std::string_view text) {
  int i = field_index(name);
  return i < 0 ? unknown_field(name) : set_text(i, text);
}

DbfStatus DbfTable::set_number(int i, Decimal v) {
  if (DbfStatus s = writable_field(i, 'N'); !s) return s;
  const FieldDef& f = field(i);
  char buf[kDbfMaxNumericWidth];
  // A value too wide for the field fails and leaves the field unchanged.
  if (!format_number(v, f.len, f.dec, buf))
    return invalid("Valor " + v.str(f.dec) + " n\xc6o cabe no campo " + f.name + " (" + std::to_string(f.len) +
                   "," + std::to_string(f.dec) + ")");
  std::memcpy(rec_.data() + header_.offsets[static_cast<std::size_t>(i)], buf, static_cast<std::size_t>(f.len));
  dirty_ = true;
  return DbfStatus::ok();
}
DbfStatus DbfTable::set_number(std::string_view name, Decimal v) {
  int i = field_index(name);
  return i < 0 ? unknown_field(name) : set_number(i, v);
}

DbfStatus DbfTable::set_date(int i, Date d) {
  if (DbfStatus s = writable_field(i, 'D'); !s) return s;
  // Stores the text that DTOS gives for the date.
  return set_raw(i, DTOS(d));
}
DbfStatus DbfTable::set_date(std::string_view name, Date d) {
  int i = field_index(name);
  return i < 0 ? unknown_field(name) : set_date(i, d);
}

DbfStatus DbfTable::set_logical(int i, bool v) {
  if (DbfStatus s = writable_field(i, 'L'); !s) return s;
  // Stores T or F in the field's first byte, padded with spaces.
  return set_raw(i, v ? "T" : "F");
}
DbfStatus DbfTable::set_logical(std::string_view name, bool v) {
  int i = field_index(name);
  return i < 0 ? unknown_field(name) : set_logical(i, v);
}

// The memo text reaches the memo file right away, unlike the field itself, so the record must be
// locked now and not only at flush.
DbfStatus DbfTable::set_memo(int i, std::string_view text) {
  if (DbfStatus s = writable_field(i, 'M'); !s) return s;
  if (!record_locked(recno_))
    return invalid("Registro " + std::to_string(recno_) + " n\xc6o est\xa0 bloqueado: " + path_);
  // Empty text clears the block number and leaves the memo file untouched.
  if (text.empty()) return set_raw(i, "");
  std::uint32_t old_block = 0;
  std::string_view s = trim(raw(i));
  // Only 1 to 9 digits are parsed, so the number fits in 32 bits; anything else counts as no old
  // block, 0.
  bool digits = !s.empty() && s.size() <= 9 &&
                std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) old_block = static_cast<std::uint32_t>(std::stoul(std::string(s)));
  std::uint32_t block = 0;
  if (DbfStatus st = memo_.write(text, old_block, block); !st) return st;
  char buf[11];
  // Right-aligned in 10 characters: block 42 becomes "        42".
  std::snprintf(buf, sizeof buf, "%10u", block);
  return set_raw(i, std::string_view(buf, 10));
}
DbfStatus DbfTable::set_memo(std::string_view name, std::string_view text) {
  int i = field_index(name);
  return i < 0 ? unknown_field(name) : set_memo(i, text);
}

// Marks or unmarks the record in its first byte; pack later drops every record marked with '*'.
DbfStatus DbfTable::set_deleted(bool del) {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (read_only_) return read_only_refusal();
  if (eof_) return invalid("Fim de arquivo: nenhum registro para gravar em " + path_);
  rec_[0] = del ? '*' : ' ';
  dirty_ = true;
  return DbfStatus::ok();
}

// ---- whole-file operations ---------------------------------------------

DbfStatus DbfTable::copy_structure(const std::string& path) const {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  // Makes an empty table with the same fields, dated with update_date; an existing file at path is
  // replaced.
  return create(path, header_.fields, update_date());
}

// Empties the table in place. It needs an exclusive open, drops pending edits, and resets the memo
// file when one is open.
DbfStatus DbfTable::zap() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (!exclusive()) return invalid("Arquivo " + path_ + " precisa estar aberto em modo exclusivo");
  dirty_ = pending_append_ = false;
  count_ = 0;
  // The count goes first: a stop half way leaves an empty table with stray
  // bytes after it, never a count beyond the file.
  if (DbfStatus s = write_header_prefix(); !s) return s;
  header_dirty_ = false;
  char eof = static_cast<char>(kDbfEofMarker);
  // The mapping goes before the file is shortened, so no mapped page lies past the new end.
  unmap_file();
  // The file is cut back to its header, and a new end marker follows it.
  if (::ftruncate(fd_, header_.header_len) != 0 || !pwrite_full(fd_, &eof, 1, header_.header_len))
    return io_error("Erro ao gravar");
  win_first_ = win_n_ = last_read_ = 0;
  if (memo_.is_open()) {
    if (DbfStatus s = memo_.reset(); !s) return s;
  }
  return go_eof();
}

// Rewrites the table without its deleted records into a new sibling file, then renames it over the
// path and keeps using it. Any failure before the rename removes the new file and leaves the old
// one as it was. The memo file is not touched.
DbfStatus DbfTable::pack() {
  if (fd_ < 0) return invalid("Tabela n\xc6o est\xa0 aberta");
  if (!exclusive()) return invalid("Arquivo " + path_ + " precisa estar aberto em modo exclusivo");
  if (DbfStatus s = commit(); !s) return s;
  std::string tmp;
  int out = open_sibling_temp(path_, tmp);
  if (out < 0) return io_error("N\xc6o foi poss\xa1vel criar arquivo tempor\xa0rio para");
  auto fail = [&](DbfStatus s) {
    ::close(out);
    ::unlink(tmp.c_str());
    return s;
  };
  // The new file is locked before it takes the name, so no other terminal
  // can open it in between.
  if (platform::try_open_lock(out, true) != platform::LockResult::Acquired)
    return fail(io_error("Erro ao bloquear"));
  struct stat st {};
  // Copies the permission bits; if fstat fails, the new file keeps the mode it was created with.
  if (::fstat(fd_, &st) == 0) ::fchmod(out, st.st_mode & 07777);

  const std::size_t rl = header_.record_len;
  std::string head(header_.header_len, '\0');
  if (!pread_full(fd_, head.data(), head.size(), 0)) return fail(io_error("Erro ao ler"));
  // Records are copied in chunks of per: with record length 100 and 1000 records, chunks start at
  // 1, 328, 655 and 982, the last holding 19.
  const std::uint32_t per = static_cast<std::uint32_t>(std::max<std::size_t>(1, kWindowBytes / rl));
  std::string in(std::size_t(per) * rl, '\0');
  std::string kept;
  kept.reserve(in.size() + 1);
  std::uint32_t kept_count = 0;
  std::uint64_t out_off = header_.header_len;
  for (std::uint32_t first = 1; first <= count_; first += per) {
    std::uint32_t n = std::min<std::uint32_t>(per, count_ - first + 1);
    if (!pread_full(fd_, in.data(), std::size_t(n) * rl, header_.record_offset(first)))
      return fail(io_error("Erro ao ler"));
    kept.clear();
    for (std::uint32_t k = 0; k < n; ++k) {
      const char* r = in.data() + std::size_t(k) * rl;
      if (r[0] == '*') continue;
      kept.append(r, rl);
      ++kept_count;
    }
    if (!pwrite_full(out, kept.data(), kept.size(), out_off)) return fail(io_error("Erro ao gravar"));
    out_off += kept.size();
  }
  char eof = static_cast<char>(kDbfEofMarker);
  // The old header bytes are kept, with the new count and date put in; the header is written after
  // the records.
  put_dbf_count_and_date(head.data(), kept_count, update_date());
  // fsync before the rename, so the name never points at a file whose data is not yet on disk.
  if (!pwrite_full(out, &eof, 1, out_off) || !pwrite_full(out, head.data(), head.size(), 0) ||
      ::fsync(out) != 0)
    return fail(io_error("Erro ao gravar"));
  platform::forget_listing(path_);
  if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail(io_error("Erro ao renomear"));
  sync_parent_folder(path_);
  // Closing the old descriptor drops its locks; the new one already holds the exclusive open lock
  // taken above.
  unmap_file();
  ::close(fd_);
  fd_ = out;
  map_file();
  count_ = header_.record_count = kept_count;
  win_first_ = win_n_ = last_read_ = 0;
  dirty_ = pending_append_ = header_dirty_ = false;
  // Positions on the first kept record, or at the end when none is left.
  if (count_ > 0) return go(1);
  return go_eof();
}

}  // namespace tx::storage
