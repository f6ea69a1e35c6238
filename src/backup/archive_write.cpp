/*
 * Writes a folder's tables into a zip archive without leaving a half-written archive under the
 * target name. write_archive first checks that the folder holds the register table and clears
 * temporaries of dead processes. It writes to a fresh temporary beside the target while holding
 * the folder's read lock, then releases the lock. verify reads the temporary back and compares
 * sizes and CRC-32 sums, and only then does ArchiveTemp rename it over the target. On any failure
 * the destructor removes the temporary and the target stays as it was.
 */
#include "backup/file_steps.hpp"
#include "backup/archive_write.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "backup/folder_locks.hpp"
#include "backup/table_names.hpp"
#include "base/codepage.hpp"

namespace tx::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 1 << 20;


struct Sum {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const Sum&) const = default;
};

// A new version of the archive beside it, put in its place only by commit().
// (Small on purpose: the program's guarded output writer can take its place.)
class ArchiveTemp {
 public:
  explicit ArchiveTemp(std::string target) : target_(std::move(target)) {
    // Names have the form target.~tx<pid>-<n>, e.g. backup.zip.~tx4312-0. Up to 100 values of n
    // are tried, moving on only while the name already exists.
    const std::string stem = target_ + ".~tx" + std::to_string(::getpid()) + "-";
    for (int n = 0; n < 100 && fd_ < 0; ++n) {
      path_ = stem + std::to_string(n);
      fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      // Any error other than an existing name stops the search, and the error reported is that of
      // the last try.
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) error_ = sys_message(path_, errno);
  }
  ~ArchiveTemp() {
    if (fd_ >= 0) ::close(fd_);
    // Until commit has renamed it, the temporary is deleted on destruction, so every early return
    // removes it.
    if (!committed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  bool commit(const Options& o) {
    o.step("flush");
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
      fd_ = -1;
      return (error_ = sys_message(path_, errno), false);
    }
    fd_ = -1;
    o.step("rename");
    // rename replaces the target in one step, so a reader sees either the old archive or the new
    // one.
    if (::rename(path_.c_str(), target_.c_str()) != 0) return (error_ = sys_message(target_, errno), false);
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    sync_folder(fs::path(target_).parent_path().string());
    return true;
  }

 private:
  std::string target_, path_, error_;
  int fd_ = -1;
  bool committed_ = false;
};

// Temporary archives "<name>.~tx<pid>-<n>" of processes that are gone.
void remove_stale_temps(const std::string& archive) {
  const fs::path p(archive);
  const std::string prefix = p.filename().string() + ".~tx";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(p.parent_path(), ec)) {
    const std::string n = e.path().filename().string();
    // Only names that start with the archive's name plus ".~tx" and have a non-empty number before
    // the dash are considered.
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = n.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    // kill with signal 0 only tests the process. A non-positive pid or ESRCH (no such process)
    // removes the temporary; a temporary of a live process is kept.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) fs::remove(e.path(), ec);
  }
}

struct WriteArchive {
  archive* a = archive_write_new();
  ~WriteArchive() { archive_write_free(a); }
  std::string error() const { return from_utf8(archive_error_string(a) ? archive_error_string(a) : "erro"); }
};

struct ReadArchive {
  archive* a = archive_read_new();
  ~ReadArchive() { archive_read_free(a); }
};

// Reads the written archive back: every entry once, with the sums taken
// while the folder was read.
bool verify(const std::string& path, const std::map<std::string, Sum>& expected, std::string& why) {
  ReadArchive r;
  archive_read_support_format_zip_seekable(r.a);
  if (archive_read_open_filename(r.a, path.c_str(), 1 << 16) != ARCHIVE_OK) {
    why = from_utf8(archive_error_string(r.a) ? archive_error_string(r.a) : "");
    return false;
  }
  std::map<std::string, Sum> found;
  std::string buf(kChunk, '\0');
  archive_entry* e = nullptr;
  int rc;
  while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK) {
    const char* name = archive_entry_pathname(e);
    Sum s;
    la_ssize_t n;
    while ((n = archive_read_data(r.a, buf.data(), buf.size())) > 0) {
      s.size += static_cast<std::uint64_t>(n);
      s.crc = zip_crc32(std::string_view(buf.data(), static_cast<std::size_t>(n)), s.crc);
    }
    // A repeated name or a data error stops the check with its reason.
    if (n < 0 || !name || found.count(name)) {
      why = n < 0 ? from_utf8(archive_error_string(r.a) ? archive_error_string(r.a) : "") : "entrada repetida";
      return false;
    }
    found[name] = s;
  }
  if (rc != ARCHIVE_EOF) {
    why = from_utf8(archive_error_string(r.a) ? archive_error_string(r.a) : "");
    return false;
  }
  if (found != expected) {
    why = "o conteúdo lido de volta difere das tabelas"_cp.str();
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t zip_crc32(std::string_view bytes, std::uint32_t crc) {
  return static_cast<std::uint32_t>(
      ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

Outcome write_archive(const std::string& dir, const std::string& archive, const Options& o) {
  std::vector<FolderFile> files = folder_files(dir);
  bool has_register = false;
  // The register table's presence is the test that dir holds this program's data; without it
  // nothing is written.
  for (const auto& f : files) has_register = has_register || f.name == kRegister;
  if (!has_register) return Outcome::fail("A pasta "_cp + from_utf8(dir) + " não tem dados do TX2014!"_cp);
  remove_stale_temps(archive);

  o.step("temp");
  ArchiveTemp temp(archive);
  if (temp.fd() < 0) return Outcome::fail(temp.error());

  auto folder = std::make_unique<FolderRead>(dir);
  o.step("lock");
  if (!folder->acquire(o.wait_seconds)) return Outcome::fail(folder->error());
  // Taken again under the lock: a save that just ended removed its journal.
  files = folder_files(dir);

  WriteArchive w;
  archive_write_set_format_zip(w.a);
  archive_write_set_options(w.a, "zip:compression=deflate");
  // Zero bytes per block turns off padding to a block size, so the archive ends at its last byte.
  archive_write_set_bytes_per_block(w.a, 0);
  if (archive_write_open_fd(w.a, temp.fd()) != ARCHIVE_OK) return Outcome::fail(w.error());

  Outcome out;
  std::map<std::string, Sum> sums;
  std::string buf(kChunk, '\0');
  for (const FolderFile& f : files) {
    o.step("entry " + f.name);
    int fd = folder->open_table(f.disk, o.wait_seconds);
    if (fd < 0) return Outcome::fail(folder->error());
    // The size and modification time come from the open descriptor, taken while the lock is held.
    struct stat st {};
    ::fstat(fd, &st);
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), f.name.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), st.st_size);
    archive_entry_set_mtime(e.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    if (archive_write_header(w.a, e.get()) != ARCHIVE_OK) {
      ::close(fd);
      return Outcome::fail(w.error());
    }
    // Exactly the size taken at the header: the locks keep it from changing.
    Sum s;
    // Reading stops at the header's size even if the file grew. A read of zero bytes before that
    // size means the file shrank, which fails the whole archive.
    while (s.size < static_cast<std::uint64_t>(st.st_size)) {
      // want is at most one chunk: a 2.5 MiB table is read as 1 MiB, 1 MiB and 0.5 MiB at offsets
      // 0, 1 MiB and 2 MiB.
      const std::size_t want = std::min<std::uint64_t>(buf.size(), static_cast<std::uint64_t>(st.st_size) - s.size);
      ssize_t n = ::pread(fd, buf.data(), want, static_cast<off_t>(s.size));
      if (n <= 0) {
        std::string why = n < 0 ? sys_message(dir + "/" + f.disk, errno) : "O arquivo "_cp + f.name + " encolheu durante a cópia"_cp;
        ::close(fd);
        return Outcome::fail(why);
      }
      if (archive_write_data(w.a, buf.data(), static_cast<std::size_t>(n)) != n) {
        ::close(fd);
        return Outcome::fail(w.error());
      }
      // The CRC is chained through every chunk, starting from zero. s.crc thus ends as the CRC-32
      // of the whole file, the same value verify computes on the data read back.
      s.crc = zip_crc32(std::string_view(buf.data(), static_cast<std::size_t>(n)), s.crc);
      s.size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    sums[f.name] = s;
    out.files.push_back(f.name);
  }
  if (archive_write_close(w.a) != ARCHIVE_OK) return Outcome::fail(w.error());
  folder.reset();  // the terminals may save again while it is checked

  o.step("verify");
  std::string why;
  // verify fails on an unreadable archive, a repeated entry, or any table whose size or sum
  // differs; the temporary is then discarded.
  if (!verify(temp.path(), sums, why)) return Outcome::fail("Cópia compactada não confere: "_cp + why);
  if (!temp.commit(o)) return Outcome::fail(temp.error());
  o.step("done");
  out.ok = true;
  return out;
}

}  // namespace tx::backup
