// Journal file format (all numbers little-endian u32):
//   "TXJNL1" cpf(11) atv(1) tables
//   per table: number scoped nfields { name(11, NUL padded) type len dec } nrows { bytes }
//   FNV-1a 64 of everything before, 8 bytes
#include "entry/store/declaration_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/errors.hpp"
#include "platform/paths.hpp"

namespace tx::entry {

namespace {

// Every journal starts with these six bytes, and parse_journal refuses any file that lacks them.
constexpr std::string_view kMagic = "TXJNL1";

// Appends v as four bytes, least significant first: 258 becomes 02 01 00 00.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// FNV-1a 64 over the bytes. It serves both as the journal checksum and to place the lock byte of a
// CPF that is not all digits.
std::uint64_t fnv(std::string_view s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Bounds-checked cursor over the journal body. A read past the end clears ok and returns 0 or an
// empty view, so the parse loops stop on ok and one check at the end rejects a short file.
struct Reader {
  std::string_view s;
  std::size_t at = 0;
  bool ok = true;
  std::uint32_t u32() {
    if (at + 4 > s.size()) { ok = false; return 0; }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
    at += 4;
    return v;
  }
  std::string_view take(std::size_t n) {
    if (at + n > s.size()) { ok = false; return {}; }
    std::string_view r = s.substr(at, n);
    at += n;
    return r;
  }
};

}  // namespace

// Writes the fields in exactly the order parse_journal reads them. The CPF is padded with spaces
// or cut to 11 bytes, and only the first character of atv is kept. Each row is padded with spaces
// or cut to the sum of the field lengths, so for fields of length 11 and 1 every row is 12 bytes.
std::string journal_bytes(const Journal& j) {
  std::string out(kMagic);
  std::string cpf = j.cpf;
  cpf.resize(11, ' ');
  out += cpf;
  out += j.atv.empty() ? ' ' : j.atv[0];
  put32(out, static_cast<std::uint32_t>(j.tables.size()));
  for (const JournalTable& t : j.tables) {
    put32(out, static_cast<std::uint32_t>(t.number));
    put32(out, t.scoped ? 1 : 0);
    put32(out, static_cast<std::uint32_t>(t.fields.size()));
    std::size_t width = 0;
    for (const auto& f : t.fields) {
      std::string name = f.name;
      name.resize(11, '\0');
      out += name;
      out.push_back(f.type);
      put32(out, static_cast<std::uint32_t>(f.len));
      put32(out, static_cast<std::uint32_t>(f.dec));
      width += static_cast<std::size_t>(f.len);
    }
    put32(out, static_cast<std::uint32_t>(t.rows.size()));
    for (const auto& r : t.rows) {
      std::string row = r;
      row.resize(width, ' ');
      out += row;
    }
  }
  // The checksum covers everything written before it and is appended least significant byte first.
  std::uint64_t h = fnv(out);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
  return out;
}

std::optional<Journal> parse_journal(std::string_view bytes) {
  // The smallest possible file is 30 bytes: the 6-byte magic, 12 bytes of CPF and atv, a 4-byte
  // table count and the 8-byte checksum.
  if (bytes.size() < kMagic.size() + 12 + 4 + 8) return std::nullopt;
  std::string_view body = bytes.substr(0, bytes.size() - 8);
  std::uint64_t h = 0;
  for (int i = 0; i < 8; ++i)
    h |= std::uint64_t(static_cast<unsigned char>(bytes[bytes.size() - 8 + i])) << (8 * i);
  if (h != fnv(body) || body.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  // Reading resumes right after the magic, which has already been compared.
  Reader r{body, kMagic.size()};
  Journal j;
  j.cpf = std::string(r.take(11));
  j.atv = std::string(r.take(1));
  std::uint32_t n = r.u32();
  for (std::uint32_t k = 0; r.ok && k < n; ++k) {
    JournalTable t;
    t.number = static_cast<int>(r.u32());
    t.scoped = r.u32() != 0;
    std::uint32_t nf = r.u32();
    std::size_t width = 0;
    for (std::uint32_t i = 0; r.ok && i < nf; ++i) {
      storage::FieldDef f;
      std::string_view name = r.take(11);
      // The name is cut at its first NUL; a name that fills all 11 bytes has no NUL and is kept
      // whole.
      f.name = std::string(name.substr(0, name.find('\0')));
      std::string_view type = r.take(1);
      f.type = type.empty() ? 'C' : type[0];
      f.len = static_cast<int>(r.u32());
      f.dec = static_cast<int>(r.u32());
      width += static_cast<std::size_t>(f.len);
      t.fields.push_back(std::move(f));
    }
    std::uint32_t rows = r.u32();
    // Each row is read at the width summed from that table's field lengths, mirroring the padding
    // in journal_bytes.
    for (std::uint32_t i = 0; r.ok && i < rows; ++i) t.rows.emplace_back(r.take(width));
    j.tables.push_back(std::move(t));
  }
  // Leftover bytes after the last table also reject the file, so only an exact parse is accepted.
  if (!r.ok || r.at != body.size()) return std::nullopt;
  return j;
}

// The folder is joined without a separator, so it is expected to end with one.
std::string journal_path(const std::string& folder, const std::string& cpf) {
  return folder + "IMPJ" + cpf + ".JNL";
}

// Written straight under its name and flushed once: a journal cut short by
// a crash fails its checksum and is dropped, and no table is touched before
// the flush returned. (A new file's name is on disk with its first fsync on
// the journaling file systems: ext4, XFS, btrfs.)
bool write_journal(const std::string& path, const Journal& j, std::string* error) {
  const std::string os = platform::create_path(path);
  const std::string bytes = journal_bytes(j);
  platform::forget_listing(os);
  // O_TRUNC means a journal already under this name is replaced.
  int fd = ::open(os.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0;
  for (std::size_t at = 0; ok && at < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + at, bytes.size() - at);
    // An EINTR is retried. A write of zero bytes counts as failure, so the loop cannot spin.
    if (w < 0 && errno == EINTR) continue;
    ok = w > 0;
    if (ok) at += static_cast<std::size_t>(w);
  }
  ok = ok && ::fsync(fd) == 0;
  // errno is saved before close() can change it.
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    if (error) *error = os + ": " + platform::error_text(err);
    // A partly written file is removed on failure; its checksum would already make it parse as
    // nothing.
    if (fd >= 0) ::unlink(os.c_str());
  }
  return ok;
}

std::optional<Journal> read_journal(const std::string& path) {
  // A path that does not resolve gives nothing, the same result as an absent file.
  auto os = platform::resolve(path);
  if (!os) return std::nullopt;
  std::ifstream in(*os, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse_journal(ss.str());
}

// ---- the taxpayer lock ------------------------------------------------------

TaxpayerLock::TaxpayerLock(const std::string& folder, const std::string& cpf, bool shared) : shared_(shared) {
  // The CPF's eleven digits are the offset; anything else (never expected)
  // is hashed above them.
  bool digits = !cpf.empty();
  long long v = 0;
  for (char c : cpf) {
    if (c < '0' || c > '9') { digits = false; break; }
    v = v * 10 + (c - '0');
  }
  // An all-digit CPF gives its value plus one, so "00000000001" locks byte 2. Any other string
  // lands at 100000000000 plus its hash modulo 1000000000.
  offset_ = digits ? v + 1 : static_cast<long long>(100000000000LL + (fnv(cpf) % 1000000000ULL));
  std::string os = platform::create_path(folder + "IMPCPF14.LCK");
  // A reader makes nothing: no lock file, no save has ever been made here.
  fd_ = shared ? ::open(os.c_str(), O_RDONLY | O_CLOEXEC) : ::open(os.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A reader that finds no lock file gets no error; try_lock then reports Acquired while holding
  // nothing.
  if (fd_ < 0 && !(shared && errno == ENOENT)) error_ = os + ": " + platform::error_text(errno);
}

TaxpayerLock::~TaxpayerLock() {
  if (fd_ >= 0) {
    // The byte is unlocked only when this object took it, and the descriptor is closed either way.
    if (held_) platform::unlock_range(fd_, offset_, 1);
    ::close(fd_);
  }
}

// Calling again once the lock is held returns Acquired with no second lock. A writer asks for an
// exclusive lock on its byte and a shared object asks for a read lock.
platform::LockResult TaxpayerLock::try_lock() {
  if (held_) return platform::LockResult::Acquired;
  // With no descriptor, only a shared lock without a recorded error counts as acquired.
  if (fd_ < 0) return shared_ && error_.empty() ? platform::LockResult::Acquired : platform::LockResult::Error;
  platform::LockResult r = platform::try_lock_range(fd_, offset_, 1, !shared_);
  // Busy leaves held_ false and records no error, so the caller may simply try again.
  held_ = r == platform::LockResult::Acquired;
  if (r == platform::LockResult::Error) error_ = platform::error_text(errno);
  return r;
}

}  // namespace tx::entry
