/*
 * Detects and repairs whole records lying beyond the count that a table's header gives. whole_rows
 * derives from the file size how many full records fit after the header. rows_past_count reads
 * only those extra rows, with pread, to decide whether they are damage. recover_rows works by path
 * on its own: it locks the table, then rewrites the end marker, the file length and the header
 * count.
 */
#include "storage/table_repair.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/codepage.hpp"
#include "platform/errors.hpp"
#include "platform/file_lock.hpp"
#include "storage/dbf_io.hpp"

namespace tx::storage {

namespace {

// More whole records than this past the count are damage without reading
// them: no append leaves more than one.
constexpr std::uint32_t kReadPast = 64;

bool blank(const std::string& row) {
  return std::all_of(row.begin(), row.end(), [](char c) { return c == ' '; });
}

std::uint32_t whole_rows(const DbfHeader& h, std::uint64_t size) {
  // A file no longer than its header, or a zero record length, holds no rows. The record-length
  // test also avoids a division by zero.
  if (size <= h.header_len || h.record_len == 0) return 0;
  // Leftover bytes are dropped: a 264-byte header, 100-byte records and a 565-byte file give
  // 301/100 = 3 whole rows.
  const std::uint64_t n = (size - h.header_len) / h.record_len;
  // Capping one below the 32-bit maximum keeps whole + 1 representable. Without it, r <= whole
  // could never end and record_offset(whole + 1) would wrap.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFEu));
}

bool read_row(int fd, const DbfHeader& h, std::uint32_t recno, std::string& row) {
  row.assign(h.record_len, '\0');
  return pread_full(fd, row.data(), row.size(), h.record_offset(recno));
}

}  // namespace

const char* const kRowsPastCount =
    "Arquivo danificado: h\xa0 registros al\x82m do n\xa3mero que o cabe\x87""alho indica "
    "(use a reorganiza\x87\xc6o ou restaure a c\xa2pia)";

DbfStatus rows_past_count(int fd, const DbfHeader& h, std::uint64_t file_size, std::uint32_t* count) {
  const std::uint32_t whole = whole_rows(h, file_size);
  // count is filled even when the result is damage, and is 0 when the file holds no more rows than
  // the count.
  if (count) *count = whole > h.record_count ? whole - h.record_count : 0;
  if (whole <= h.record_count) return DbfStatus::ok();
  const std::uint32_t past = whole - h.record_count;
  // Beyond kReadPast extra rows, the file is judged damaged without reading any of them.
  if (past > kReadPast) return DbfStatus::fail(DbfCode::Damaged, kRowsPastCount);
  std::string row;
  for (std::uint32_t r = h.record_count + 1; r <= whole; ++r) {
    if (!read_row(fd, h, r, row))
      return DbfStatus::fail(DbfCode::IoError, "Erro ao ler o arquivo", errno);
    if (!blank(row)) return DbfStatus::fail(DbfCode::Damaged, kRowsPastCount);
  }
  return DbfStatus::ok();
}

bool recover_rows(const std::string& path, std::uint32_t& recovered, std::string& error) {
  recovered = 0;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + platform::error_text(errno);
    return false;
  }
  struct Closer {
    int fd;
    // Closes the descriptor on every return below, the failures included.
    ~Closer() { ::close(fd); }
  } closer{fd};
  // If the lock is not acquired at once, the repair refuses instead of waiting.
  if (platform::try_open_lock(fd, true) != platform::LockResult::Acquired) {
    error = "Arquivo em uso por outro terminal: "_cp + path;
    return false;
  }
  DbfHeader h;
  char prefix[kDbfPrefixSize];
  // The fixed prefix yields header_len, which sizes the full header read that follows.
  if (!pread_full(fd, prefix, sizeof prefix, 0) || !parse_dbf_prefix({prefix, sizeof prefix}, h)) {
    error = "Arquivo danificado: cabe\x87""alho ileg\xa1vel: " + path;
    return false;
  }
  std::string header(h.header_len, '\0');
  if (!pread_full(fd, header.data(), header.size(), 0) || !parse_dbf_header(header, h)) {
    error = "Arquivo danificado: cabe\x87""alho ileg\xa1vel: " + path;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = path + ": " + platform::error_text(errno);
    return false;
  }
  std::uint32_t whole = whole_rows(h, static_cast<std::uint64_t>(st.st_size));
  // A blank record being appended when its writer stopped is not a row.
  std::string row;
  while (whole > h.record_count && read_row(fd, h, whole, row) && blank(row)) --whole;
  const std::uint64_t end = h.record_offset(whole + 1);
  // A file shorter than its count also fails this test. The count is then lowered to the rows
  // present, and recovered stays 0.
  const bool count_right = whole == h.record_count;
  const bool end_right = static_cast<std::uint64_t>(st.st_size) == end + 1;
  if (count_right && end_right) return true;
  // The count is stored little-endian in header bytes 4 to 7: 300 rows become 0x2C, 0x01, 0, 0.
  const unsigned char c[4] = {static_cast<unsigned char>(whole), static_cast<unsigned char>(whole >> 8),
                              static_cast<unsigned char>(whole >> 16), static_cast<unsigned char>(whole >> 24)};
  const unsigned char eof = kDbfEofMarker;
  // The end marker lands right after the last kept row and the file is cut one byte past it. Only
  // then is the new count written and everything flushed with fsync.
  if (!pwrite_full(fd, &eof, 1, end) || ::ftruncate(fd, static_cast<off_t>(end + 1)) != 0 ||
      !pwrite_full(fd, c, 4, 4) || ::fsync(fd) != 0) {
    error = "Erro ao gravar: "_cp + path + ": " + platform::error_text(errno);
    return false;
  }
  // recovered counts only the rows gained over the old count.
  recovered = whole > h.record_count ? whole - h.record_count : 0;
  return true;
}

}  // namespace tx::storage
