/*
 * Fills a staging folder with a folder's tables, either from a zip archive or by a plain copy.
 * Both paths write each table through StagedFile, which creates the file new, writes it whole and
 * flushes it before the name is added to Outcome.files. extract_archive stops and fails at the
 * first entry that breaks its rules. copy_folder_files holds the folder's shared read lock for the
 * whole copy and opens each table under it.
 */
#include "backup/file_steps.hpp"
#include "backup/archive_read.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "backup/folder_locks.hpp"
#include "backup/table_names.hpp"
#include "base/codepage.hpp"

namespace tx::backup {

namespace {

constexpr std::size_t kChunk = 1 << 20;


// A null entry name is shown as a fixed placeholder; other names are converted from UTF-8 for
// display.
std::string shown(const char* name) { return name ? from_utf8(name) : std::string("(sem nome)"); }

// A new file of the staging folder, written whole and flushed.
class StagedFile {
 public:
  StagedFile(const std::string& staging, const std::string& name) : path_(staging + "/" + name) {
    // O_EXCL makes a name already present in staging an error instead of an overwrite, and
    // O_NOFOLLOW refuses a link at that name.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = sys_message(path_, errno);
  }
  ~StagedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  bool write(const char* p, std::size_t n) {
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      // A write interrupted by a signal is retried; a short write advances the pointer and loops
      // for the rest.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return (error_ = sys_message(path_, errno), false);
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }
  bool finish() {
    // The descriptor is marked closed even when fsync or close fails, so the destructor does not
    // close it a second time.
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
      fd_ = -1;
      return (error_ = sys_message(path_, errno), false);
    }
    fd_ = -1;
    return true;
  }

 private:
  std::string path_, error_;
  int fd_ = -1;
};

std::string refused(const std::string& why) { return "Arquivo compactado recusado: "_cp + why; }

}  // namespace

Outcome extract_archive(const std::string& path, const std::string& staging, const Options& o) {
  archive* a = archive_read_new();
  struct Free {
    archive* a;
    ~Free() { archive_read_free(a); }
  } guard{a};
  archive_read_support_format_zip_seekable(a);
  auto lib_error = [&] { return from_utf8(archive_error_string(a) ? archive_error_string(a) : "erro de leitura"); };
  if (archive_read_open_filename(a, path.c_str(), 1 << 16) != ARCHIVE_OK)
    return Outcome::fail("Não foi possível ler o arquivo compactado "_cp + from_utf8(path) + ": " + lib_error());
  Outcome out;
  std::set<std::string> seen;
  std::string buf(kChunk, '\0');
  archive_entry* e = nullptr;
  int rc;
  while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
    const char* raw = archive_entry_pathname(e);
    const std::string name = raw ? raw : "";
    // Any slash, backslash or colon rejects the whole archive, so no entry can name a folder or a
    // drive.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
      return Outcome::fail(refused("a entrada "_cp + shown(raw) + " tem caminho de pasta"));
    if (archive_entry_filetype(e) != AE_IFREG || archive_entry_symlink(e) || archive_entry_hardlink(e))
      return Outcome::fail(refused("a entrada "_cp + shown(raw) + " não é um arquivo comum"_cp));
    // An entry that maps to no table name is skipped with a note, and its data is passed over so
    // that the next header can be read.
    auto folder_name = folder_file_name(name);
    if (!folder_name) {
      out.notes.push_back("ignorado: "_cp + shown(raw) + " não é tabela do TX2014"_cp);
      archive_read_data_skip(a);
      continue;
    }
    // seen holds the mapped table names, so two entries that map to the same table fail.
    if (!seen.insert(*folder_name).second)
      return Outcome::fail(refused("a tabela "_cp + *folder_name + " aparece mais de uma vez"));
    if (archive_entry_size_is_set(e) && static_cast<std::uint64_t>(archive_entry_size(e)) > o.max_entry)
      return Outcome::fail(refused("a entrada "_cp + *folder_name + " é grande demais"_cp));
    o.step("extract " + *folder_name);
    StagedFile f(staging, *folder_name);
    if (!f.ok()) return Outcome::fail(f.error());
    std::uint64_t total = 0;
    la_ssize_t n;
    while ((n = archive_read_data(a, buf.data(), buf.size())) > 0) {
      total += static_cast<std::uint64_t>(n);
      // The size in the header may lie: the bytes are counted.
      if (total > o.max_entry) return Outcome::fail(refused("a entrada "_cp + *folder_name + " é grande demais"_cp));
      if (!f.write(buf.data(), static_cast<std::size_t>(n))) return Outcome::fail(f.error());
    }
    // A negative n ends the entry with the library's message; zero is the normal end of its data.
    if (n < 0) return Outcome::fail(refused(*folder_name + ": " + lib_error()));
    if (!f.finish()) return Outcome::fail(f.error());
    out.files.push_back(*folder_name);
  }
  // The header loop also ends on an error or a fatal result; only EOF means every entry was read.
  if (rc != ARCHIVE_EOF) return Outcome::fail(refused(lib_error()));
  out.ok = true;
  return out;
}

Outcome copy_folder_files(const std::string& dir, const std::string& staging, const Options& o) {
  FolderRead folder(dir);
  if (!folder.acquire(o.wait_seconds)) return Outcome::fail(folder.error());
  Outcome out;
  std::string buf(kChunk, '\0');
  for (const FolderFile& ff : folder_files(dir)) {
    o.step("copy " + ff.name);
    int fd = folder.open_table(ff.disk, o.wait_seconds);
    if (fd < 0) return Outcome::fail(folder.error());
    StagedFile f(staging, ff.name);
    bool ok = f.ok();
    ssize_t n = 0;
    off_t at = 0;
    while (ok && (n = ::pread(fd, buf.data(), buf.size(), at)) > 0) {
      ok = f.write(buf.data(), static_cast<std::size_t>(n));
      at += n;
    }
    // errno is saved before close, which may change it, so a failed pread reports its own error.
    const int err = errno;
    ::close(fd);
    if (!ok) return Outcome::fail(f.error());
    if (n < 0) return Outcome::fail(sys_message(dir + "/" + ff.disk, err));
    if (!f.finish()) return Outcome::fail(f.error());
    out.files.push_back(ff.name);
  }
  out.ok = true;
  return out;
}

}  // namespace tx::backup
