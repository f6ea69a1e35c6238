#include "print/print_output.hpp"

#include <cerrno>
#include <cstring>

#include "base/codepage.hpp"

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

bool MemoryOutput::write(std::string_view bytes) {
  bytes_ += bytes;
  return true;
}

std::unique_ptr<FileOutput> FileOutput::create(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = io_error("criar o arquivo", path, errno);
    return nullptr;
  }
  return std::unique_ptr<FileOutput>(new FileOutput(path, f));
}

FileOutput::~FileOutput() {
  if (f_) std::fclose(f_);
}

bool FileOutput::flush_buffer() {
  if (buffer_.empty()) return true;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), f_) != buffer_.size()) {
    error_ = io_error("gravar o arquivo", path_, errno);
    return false;
  }
  buffer_.clear();
  return true;
}

bool FileOutput::write(std::string_view bytes) {
  if (failed() || !f_) return false;
  buffer_ += bytes;
  if (buffer_.size() >= kBuffer) return flush_buffer();
  return true;
}

bool FileOutput::finish() {
  if (!f_) return !failed();
  bool ok = !failed() && flush_buffer();
  if (ok && std::fflush(f_) != 0) {
    error_ = io_error("gravar o arquivo", path_, errno);
    ok = false;
  }
  if (std::fclose(f_) != 0 && ok) {
    error_ = io_error("gravar o arquivo", path_, errno);
    ok = false;
  }
  f_ = nullptr;
  return ok;
}

}  // namespace tx::print
