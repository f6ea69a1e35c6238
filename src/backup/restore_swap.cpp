#include "backup/file_steps.hpp"
#include "backup/restore_swap.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "backup/folder_locks.hpp"
#include "backup/table_names.hpp"
#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "storage/catalogue.hpp"
#include "storage/dbf_table.hpp"
#include "storage/layout.hpp"
#include "storage/verify.hpp"

namespace tx::backup {

namespace fs = std::filesystem;

namespace {


// The index files of the declaration tables, upper case ("IMP0914.CDX" ...).
std::set<std::string> declaration_indexes() {
  std::set<std::string> out;
  for (int n = 1; n <= kDeclarationTables; ++n)
    for (int k = 0; k < 3; ++k) {
      std::string ix = storage::index_file_name(n, k, 0);
      if (!ix.empty()) out.insert(UPPER(ix) + ".CDX");
    }
  return out;
}

struct Staging {
  std::string root, fresh, aside, ready;
  explicit Staging(const std::string& target)
      : root(target + "/" + kStaging), fresh(root + "/novo"), aside(root + "/antigo"), ready(root + "/PRONTO") {}
};

bool move(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (error) *error = sys_message(from, errno);
  return false;
}

// Step 4 and 5, also for a restore stopped after step 3.
bool roll_forward(const std::string& target, const Staging& s, const Options& o, std::string* error) {
  std::set<std::string> manifest;
  {
    std::ifstream in(s.ready);
    std::string line;
    while (std::getline(in, line))
      if (auto n = folder_file_name(line)) manifest.insert(*n);
  }
  std::error_code ec;
  fs::create_directories(s.aside, ec);
  const std::set<std::string> indexes = declaration_indexes();
  // Every file of the folder that the new set replaces or lacks, and the
  // indexes, go aside; then the new ones come in.
  std::vector<std::string> present;  // listed first: the loop renames
  for (const auto& e : fs::directory_iterator(target, ec))
    if (e.is_regular_file()) present.push_back(e.path().filename().string());
  for (const std::string& disk : present) {
    const auto name = folder_file_name(disk);
    const bool index = indexes.count(UPPER(disk)) > 0;
    if (!index && !name) continue;
    // A new file already in its place stays.
    if (name && manifest.count(*name) && disk == *name && !fs::exists(s.fresh + "/" + *name)) continue;
    o.step("aside " + disk);
    if (!move(target + "/" + disk, s.aside + "/" + disk, error)) return false;
  }
  for (const std::string& n : manifest) {
    const std::string from = s.fresh + "/" + n;
    if (!fs::exists(from)) continue;
    o.step("in " + n);
    if (!move(from, target + "/" + n, error)) return false;
  }
  sync_folder(target);
  sync_folder(s.aside);
  o.step("clean");
  if (::unlink(s.ready.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = sys_message(s.ready, errno);
    return false;
  }
  sync_folder(s.root);
  fs::remove_all(s.root, ec);
  return true;
}

// Creates the declaration tables the new set lacks, empty, so the folder is
// whole (a folder with a register never gets a table created later).
bool complete(const std::string& fresh, std::vector<std::string>& files, std::string& why) {
  std::set<std::string> have(files.begin(), files.end());
  for (int n = 1; n <= kDeclarationTables; ++n) {
    const std::string name = table_file(n);
    if (have.count(name)) continue;
    const auto* layout = storage::table_layout(n);
    if (!layout) continue;
    storage::DbfStatus st = storage::DbfTable::create(fresh + "/" + name, *layout, {}, false);
    if (!st) {
      why = st.message;
      return false;
    }
    files.push_back(name);
    // The memo file made with it, if the layout has memo fields.
    const std::string memo = name.substr(0, 8) + "FPT";
    if (fs::exists(fresh + "/" + memo) && !have.count(memo)) files.push_back(memo);
  }
  return true;
}

bool sound(const std::string& fresh, std::string& why) {
  for (const storage::FileCheck& c : storage::verify_folder(from_utf8(fresh))) {
    if (c.sound) continue;
    why = c.name + ": " + c.detail + (c.problems.empty() ? "" : " (" + c.problems.front() + ")");
    return false;
  }
  return true;
}

// What a stopped restore left, by whoever holds the folder.
bool finish_held(const std::string& target, std::string* error) {
  Staging s(target);
  std::error_code ec;
  if (!fs::exists(s.root, ec)) return true;
  if (fs::exists(s.ready, ec)) return roll_forward(target, s, Options{}, error);
  fs::remove_all(s.root, ec);
  return true;
}

}  // namespace

bool finish_interrupted(const std::string& target, std::string* error) {
  std::error_code ec;
  if (!fs::exists(Staging(target).root, ec)) return true;
  // A restore under way holds the folder: its staging is not ours to touch.
  FolderHold hold(target);
  if (!hold.acquire()) {
    if (hold.busy()) return true;
    if (error) *error = hold.error();
    return false;
  }
  return finish_held(target, error);
}

Outcome restore_into(const std::string& target, const std::function<Outcome(const std::string&)>& fill,
                     const Options& o) {
  std::error_code ec;
  if (!fs::is_directory(target, ec) && !fs::create_directories(target, ec))
    return Outcome::fail("Problemas na criação da pasta "_cp + from_utf8(target));
  FolderHold hold(target);
  if (!hold.acquire()) return Outcome::fail(hold.error());
  std::string error;
  if (!finish_held(target, &error)) return Outcome::fail(error);
  // Held again: the tables of a finished restore are other files.
  if (!hold.acquire()) return Outcome::fail(hold.error());

  Staging s(target);
  o.step("staging");
  if (!fs::create_directories(s.fresh, ec)) return Outcome::fail(sys_message(s.fresh, ec.value()));
  Outcome out = fill(s.fresh);
  auto abandon = [&](std::string why) {
    fs::remove_all(s.root, ec);
    Outcome f = Outcome::fail(std::move(why));
    f.notes = out.notes;
    return f;
  };
  if (!out.ok) return abandon(out.message);
  if (!fs::exists(s.fresh + "/" + std::string(kRegister)))
    return abandon("A cópia não contém dados do TX2014 (falta o cadastro "_cp + std::string(kRegister) + ")");
  o.step("complete");
  if (!complete(s.fresh, out.files, error)) return abandon(error);
  o.step("check");
  if (!sound(s.fresh, error)) return abandon("A cópia tem tabela danificada: "_cp + error);
  sync_folder(s.fresh);

  o.step("ready");
  {
    std::ostringstream list;
    for (const auto& f : out.files) list << f << "\n";
    const std::string tmp = s.ready + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes = list.str();
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok || ::rename(tmp.c_str(), s.ready.c_str()) != 0) return abandon(sys_message(s.ready, errno));
    sync_folder(s.root);
  }
  o.step("swap");
  if (!roll_forward(target, s, o, &error)) return Outcome::fail(error);
  o.step("done");
  out.ok = true;
  return out;
}

}  // namespace tx::backup
