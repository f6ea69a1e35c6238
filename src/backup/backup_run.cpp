#include "backup/backup_run.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "backup/archive_read.hpp"
#include "backup/archive_write.hpp"
#include "backup/restore_swap.hpp"
#include "base/codepage.hpp"
#include "platform/paths.hpp"
#include "storage/dbf_table.hpp"

namespace tx::backup {

namespace {

// This is both the pattern searched for in a listing and the name used when nothing matches.
constexpr std::string_view kArchive = "IMPZIP14.zip";

// A separator is added only when dir lacks a trailing one, and an empty dir gives the bare name:
// joined("/mnt/b", "x") is "/mnt/b/x", and joined("C:\a/", "x") is "C:\a/x".
std::string joined(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  const char last = dir.back();
  if (last == '\\' || last == '/') return dir + std::string(name);
  // Linux paths keep "/"; a drive path (also a bare "E:") takes "\".
  const bool slash = dir.find('/') != std::string::npos && dir.find('\\') == std::string::npos;
  return dir + (slash ? "/" : "\\") + std::string(name);
}

// A letter followed by a colon, as in "C:" or "c:\x"; a lone "C" or ":x" is not a drive.
bool is_drive(const std::string& p) {
  return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

}  // namespace

// The first match the listing gives is used; with none, the archive is named kArchive, so the
// result is always a path under dir.
std::string archive_name(const std::string& dir) {
  auto found = platform::list(dir, kArchive, platform::ListKind::Files);
  return joined(dir, found.empty() ? std::string(kArchive) : found.front());
}

// Device and inode of the resolved paths are compared, so two spellings of one folder, or a link
// to it, match. A path that fails to resolve or stat gives false, so a missing destination never
// counts as the origin.
bool same_place(const std::string& a, const std::string& b) {
  auto ra = platform::resolve(a), rb = platform::resolve(b);
  if (!ra || !rb) return false;
  struct stat sa {}, sb {};
  return ::stat(ra->c_str(), &sa) == 0 && ::stat(rb->c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool has_data(const std::string& folder) {
  return !platform::list(folder, "IMP0914.DBF", platform::ListKind::Files).empty();
}

// finish_interrupted runs on the origin before it is read, so a restore stopped midway is first
// rolled forward or its staging cleared, unless another process holds the folder.
Outcome backup_folder(const std::string& origin, const std::string& destination, const Options& o) {
  auto dir = platform::resolve(origin);
  if (!dir || !platform::is_dir(origin)) return Outcome::fail("Pasta origem "_cp + origin + " inexistente !!");
  if (same_place(origin, destination))
    return Outcome::fail("ATENÇÃO! As pastas origem e destino não podem ser iguais"_cp.str());
  std::string error;
  if (!platform::is_dir(destination) && !platform::make_dirs(destination, &error))
    return Outcome::fail("Problemas na criação da pasta "_cp + destination);
  if (!finish_interrupted(*dir, &error)) return Outcome::fail(error);
  const std::string archive = platform::create_path(archive_name(destination));
  Outcome out = write_archive(*dir, archive, o);
  if (!out.ok) return out;
  // archive is a Linux path here, so it is turned back into code page 850 for the message.
  out.message = "Cópia compactada em "_cp + from_utf8(archive);
  return out;
}

Outcome restore_folder(const std::string& source, const std::string& target, const Options& o) {
  auto src = platform::resolve(source);
  if (!src) return Outcome::fail("Não encontrado o arquivo compactado em "_cp + source);
  if (same_place(source, target))
    return Outcome::fail("ATENÇÃO! As pastas origem e destino não podem ser iguais"_cp.str());
  std::string error;
  if (!platform::is_dir(target) && !platform::make_dirs(target, &error))
    return Outcome::fail("Problemas na criação da pasta "_cp + target);
  const std::string dest = platform::create_path(target);
  std::function<Outcome(const std::string&)> fill;
  // The lambdas run later inside restore_into with the staging folder. src and o outlive that call
  // and are captured by reference; archive is captured by value because it exists only in its
  // branch.
  if (!platform::is_dir(source)) {
    fill = [&](const std::string& staging) { return extract_archive(*src, staging, o); };
  } else if (auto zip = platform::list(source, kArchive, platform::ListKind::Files); !zip.empty()) {
    const std::string archive = *platform::resolve(joined(source, zip.front()));
    fill = [archive, &o](const std::string& staging) { return extract_archive(archive, staging, o); };
  } else if (has_data(source)) {
    fill = [&](const std::string& staging) { return copy_folder_files(*src, staging, o); };
  } else {
    return Outcome::fail("O "_cp + source + " não contém dados do TX2014"_cp);
  }
  Outcome out = restore_into(dest, fill, o);
  if (out.ok) out.message = "Dados recuperados em "_cp + target;
  return out;
}

Outcome copy_folder(const std::string& origin, const std::string& destination, const Options& o) {
  if (!platform::is_dir(origin)) return Outcome::fail("Pasta de  origem "_cp + origin + " inexistente !!");
  // The check comes first so that a folder without the register gets this message; restore_folder
  // alone would also accept a folder holding only the archive.
  if (!has_data(origin))
    return Outcome::fail("A pasta "_cp + origin + " não tem dados do TX2014!"_cp);
  Outcome out = restore_folder(origin, destination, o);
  if (out.ok) out.message = "Cópia feita em "_cp + destination;
  return out;
}

// A drive prefix and any leading separators are stripped, and the rest is joined under root.
// "/srv/ir" under "E:" leaves "srv/ir", and joined adds "\" because "E:" has no "/", giving
// "E:\srv/ir".
std::string mirrored(const std::string& folder, const std::string& root) {
  std::string rest = folder;
  if (is_drive(rest)) rest = rest.substr(2);
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.erase(0, 1);
  return joined(root, rest);
}

std::vector<std::string> folder_list(const std::string& program) {
  std::vector<std::string> out;
  for (const std::string& name : platform::list(program, "DIRET??.DBF", platform::ListKind::Files)) {
    auto path = platform::resolve(joined(program, name));
    if (!path) continue;
    storage::DbfTable t;
    if (!t.open(*path, storage::DbfTable::Mode::Shared)) continue;
    for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
      if (!t.go(r) || t.deleted()) continue;
      std::string f(t.get_text("DIRETOR"));
      while (!f.empty() && f.back() == ' ') f.pop_back();
      while (f.size() > 1 && (f.back() == '\\' || f.back() == '/')) f.pop_back();
      if (f.empty()) continue;
      bool known = false;
      // A folder is dropped when it matches one already listed, either by exact text or by
      // same_place. Folders that do not exist can only match by text.
      for (const auto& k : out) known = known || k == f || same_place(k, f);
      if (!known) out.push_back(f);
    }
  }
  return out;
}

}  // namespace tx::backup
