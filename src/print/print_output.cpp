/*
 * Sends print bytes to memory, to a device or pipe written directly, or to a temporary file moved
 * into place by finish. Failures become code page 850 texts through io_error and error_text. They
 * are stored in error_, and once it is non-empty the output counts as failed for good.
 * output_file_problem checks a path before printing, with the same device and pipe exception that
 * create makes.
 */
#include "print/print_output.hpp"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/codepage.hpp"
#include "platform/paths.hpp"
#include "storage/output_guard.hpp"

namespace tx::print {

namespace {
constexpr std::size_t kBuffer = 1 << 16;
}

std::string error_text(int err) {
  switch (err) {
    case ENOENT: return "não existe"_cp.str();
    case EACCES:
    case EPERM: return "sem permissão"_cp.str();
    case ENOSPC: return "disco cheio";
    case EBUSY: return "em uso";
    case EROFS: return "somente leitura";
    case ENXIO:
    case ENODEV: return "dispositivo ausente";
    case EIO: return "erro de gravação no dispositivo"_cp.str();
    default: return from_utf8(std::strerror(err));
  }
}

std::string io_error(std::string_view what, const std::string& path, int err) {
  return "Não foi possível "_cp.str() + std::string(what) + " " + from_utf8(path) + ": " + error_text(err);
}

std::optional<std::string> output_file_problem(const std::string& path) {
  if (auto why = storage::refused_output(path)) return why;
  struct stat st {};
  // A device or pipe is accepted before the folder tests, since it is written directly.
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return std::nullopt;
  std::string folder = std::filesystem::path(platform::locate(path)).parent_path().string();
  // A bare file name has an empty parent and is checked against the current folder.
  if (folder.empty()) folder = ".";
  if (!platform::is_dir(folder))
    return "Não foi possível criar o arquivo "_cp.str() + from_utf8(path) + ": a pasta " + from_utf8(folder) +
           " não existe"_cp.str();
  // Making a file needs write and search permission on the folder; errno from access gives the
  // reason.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return io_error("criar o arquivo", path, errno);
  return std::nullopt;
}

bool MemoryOutput::write(std::string_view bytes) {
  bytes_ += bytes;
  return true;
}

std::unique_ptr<FileOutput> FileOutput::create(const std::string& path, std::string& error) {
  // A device or a pipe is written as it is; a file is never written over a
  // file of the program, and is made beside its place under another name
  // and put there only when complete.
  struct stat st {};
  // This test comes before refused_output, so a device or pipe is opened without that check.
  if (::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      error = io_error("criar o arquivo", path, errno);
      return nullptr;
    }
    return std::unique_ptr<FileOutput>(new FileOutput(path, f, nullptr));
  }
  if (auto why = storage::refused_output(path)) {
    error = *why;
    return nullptr;
  }
  auto temp = std::make_unique<platform::TempFile>(path);
  if (!temp->ok()) {
    error = "Não foi possível criar o arquivo "_cp.str() + from_utf8(path) + ": " + from_utf8(temp->error());
    return nullptr;
  }
  return std::unique_ptr<FileOutput>(new FileOutput(path, nullptr, std::move(temp)));
}

FileOutput::~FileOutput() {
  if (f_) std::fclose(f_);
}

bool FileOutput::flush_buffer() {
  if (buffer_.empty()) return true;
  const bool ok = temp_ ? temp_->write(buffer_) : std::fwrite(buffer_.data(), 1, buffer_.size(), f_) == buffer_.size();
  if (!ok) {
    error_ = io_error("gravar o arquivo", path_, errno);
    return false;
  }
  buffer_.clear();
  return true;
}

bool FileOutput::write(std::string_view bytes) {
  if (failed() || (!f_ && !temp_)) return false;
  buffer_ += bytes;
  // Bytes wait until 65536 are buffered, so write may return true for bytes not yet stored. Their
  // loss shows on a later write or on finish.
  if (buffer_.size() >= kBuffer) return flush_buffer();
  return true;
}

bool FileOutput::finish() {
  if (temp_) {
    bool ok = !failed() && flush_buffer();
    if (ok && !temp_->commit()) {
      error_ = "Não foi possível gravar o arquivo "_cp.str() + from_utf8(path_) + ": " + from_utf8(temp_->error());
      ok = false;
    }
    temp_.reset();  // an output not put in place leaves nothing behind
    return ok;
  }
  if (!f_) return !failed();
  bool ok = !failed() && flush_buffer();
  if (ok && std::fflush(f_) != 0) {
    error_ = io_error("gravar o arquivo", path_, errno);
    ok = false;
  }
  // fclose runs even after an earlier failure, so the stream is always released; only the first
  // error text is kept.
  if (std::fclose(f_) != 0 && ok) {
    error_ = io_error("gravar o arquivo", path_, errno);
    ok = false;
  }
  // Cleared so the destructor does not close the stream again and later writes return false.
  f_ = nullptr;
  return ok;
}

}  // namespace tx::print
