/*
 * Supplies an export's file helpers: whole-file reads, the mapping of Linux errno values onto the
 * few codes VEJAERRO words for the operator, the CPF folder and file names, and a content stamp.
 * DeclarationWrite splits writing a declaration into two steps that share temp_ and file_. prepare
 * makes the folder, decides on a .bak and writes a flushed temporary beside the target.
 * put_in_place commits that temporary, so it must follow a successful prepare. The .tx2014 file
 * keeps stamps of bytes this system wrote, so a later prepare can tell its own file from one
 * changed elsewhere.
 */
#include "exchange/official_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/codepage.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

// A scratch file of this system alone: written as it is, not flushed.
int write_plain(const std::string& program_path, std::string_view bytes) {
  // Returns an errno value, or 0 on success.
  std::FILE* f = std::fopen(platform::create_path(program_path).c_str(), "wb");
  if (!f) return errno;
  // The first error wins: a short fwrite reports its errno, and a failing fclose reports only when
  // the write itself went through. A short write that left errno at 0 becomes EIO, so a failure is
  // never returned as 0.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) return errno;
  return ok ? 0 : (err ? err : EIO);
}


FileResult failed(std::vector<std::string> lines) { return {false, std::move(lines)}; }

}  // namespace

// Yields none when resolve finds no path, the file will not open, or the read goes bad. An empty
// file gives an empty string.
std::optional<std::string> read_file(const std::string& program_path) {
  auto p = platform::resolve(program_path);
  if (!p) return std::nullopt;
  std::ifstream f(*p, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) return std::nullopt;
  return s.str();
}

// Codes outside 0 and 2 to 5 are printed right-aligned in at least three places: 13 gives "Erro
// nro:  13" and 1 gives "Erro nro:   1".
std::string VEJAERRO(int code, std::string_view name) {
  switch (code) {
    case 0: return {};
    case 2: return "Erro! Arquivo "_cp + std::string(name) + " não encontrado"_cp.str();
    case 3: return "Erro! Caminho não encontrado"_cp.str();
    case 4: return "Erro! Muitos arquivos abertos. Confira o Config e Autoexec."_cp.str();
    case 5: return "Erro! Acesso negado. Outro terminal usando? "_cp.str();
    default: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%3d", code);
      return "Erro nro: " + std::string(buf);
    }
  }
}

// errno values with no mapping pass through unchanged, so VEJAERRO shows them under "Erro nro: "
// with the Linux number.
int dos_error(int e) {
  switch (e) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY: return 5;
    default: return e;
  }
}

bool valid_cpf_folder(std::string_view cpf, const CpfDigitsCheck& check) {
  if (cpf.size() != 11) return false;
  for (char c : cpf)
    if (c < '0' || c > '9') return false;
  // An empty check function rejects every CPF, so 11 digits alone never make a folder name.
  return check && check(cpf);
}

// folder must already end in its separator; the file sits in a folder named after the CPF.
std::string declaration_path(const std::string& folder, const std::string& cpf) {
  return folder + cpf + "\\" + cpf + ".xml";
}

std::string content_stamp(std::string_view bytes) {
  // The size in decimal, a space, then a 64-bit xor-then-multiply hash of every byte in 16 hex
  // digits. Inputs of different lengths never share a stamp.
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

FileResult write_working_file(const std::string& path, const std::string& xml) {
  const int err = write_plain(path, xml);
  // A default FileResult is ok with no message.
  if (err == 0) return {};
  return failed({VEJAERRO(dos_error(err), platform::shown_path(path))});
}

FileResult DeclarationWrite::prepare(const std::string& folder, const std::string& cpf, const std::string& xml) {
  const std::string dir = folder + cpf;
  if (!platform::is_dir(dir)) {
    // One level: the official program's folder itself must be there.
    const std::string parent = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    if (!platform::is_dir(parent) || !platform::make_dirs(dir))
      return failed({"Problemas ao criar a pasta indicada abaixo. Confira se o "_cp.str(),
                     "programa da Receita foi instalado nesse micro e na pasta indicada abaixo"_cp.str(),
                     " Não sendo igual, corrija esse endereço no menu Env. Receita        "_cp.str(),
                     platform::shown_path(dir)});
  }
  file_ = declaration_path(folder, cpf);
  const std::string stamp_file = folder + cpf + "\\" + cpf + ".tx2014";
  std::vector<std::string> ours;
  // Each line of .tx2014 is one stamp of bytes this system wrote. A missing file means none are
  // known, so any existing declaration gets a .bak.
  if (std::optional<std::string> stamps = read_file(stamp_file)) {
    std::istringstream lines(*stamps);
    for (std::string l; std::getline(lines, l);) ours.push_back(l);
  }
  std::string stamps = content_stamp(xml);
  if (std::optional<std::string> old = read_file(file_)) {
    const std::string old_stamp = content_stamp(*old);
    // An old file whose stamp is ours needs no .bak. Its stamp is kept beside the new one, so if
    // put_in_place never runs, the next export still recognises it. Any other old file is copied
    // to .bak first, and a failed copy stops the write before anything changes.
    if (std::find(ours.begin(), ours.end(), old_stamp) != ours.end()) {
      stamps += "\n" + old_stamp;
    } else {
      std::string error;
      if (!platform::copy_file(file_, file_ + ".bak", &error))
        return failed({"Problemas na gravação da Declaração."_cp.str(), from_utf8(error)});
    }
  }
  // Only a help for the next export: without it the file is kept as .bak.
  platform::atomic_replace(stamp_file, stamps + "\n");
  temp_ = std::make_unique<platform::TempFile>(file_);
  if (!temp_->ok() || !temp_->write(xml) || !temp_->flush()) {
    // errno is read before the temporary is dropped. A failure that left errno at 0 is reported as
    // code 5.
    const int code = dos_error(errno);
    temp_.reset();
    return failed({"Problemas na gravação da Declaração."_cp.str(),
                   VEJAERRO(code == 0 ? 5 : code, platform::shown_path(file_))});
  }
  return {};
}

FileResult DeclarationWrite::put_in_place() {
  // Fails when prepare never ran or failed, leaving temp_ empty, or when the commit fails.
  if (!temp_ || !temp_->commit()) {
    const int code = dos_error(errno);
    return failed({"Problemas na gravação da Declaração."_cp.str(),
                   VEJAERRO(code == 0 ? 5 : code, platform::shown_path(file_))});
  }
  temp_.reset();
  return {};
}

}  // namespace tx::exchange
