/*
 * Computes the password's check value and keeps it with the ask-at-start flag in SENHA14.CFG in
 * the program folder, as words read in key/value order. load_password accepts a SENHA value only
 * from 1 to 99999; otherwise it reports no password. save_password writes both keys, or an empty
 * file when unset, through platform::atomic_replace.
 */
#include "shell/entry_password.hpp"

#include <fstream>
#include <sstream>

#include "base/xbase.hpp"
#include "platform/paths.hpp"

namespace tx::shell {

namespace {
constexpr std::string_view kFile = "SENHA14.CFG";

std::string in_folder(const std::string& folder) {
  if (folder.empty()) return std::string(kFile);
  const char last = folder.back();
  return folder + (last == '\\' || last == '/' ? "" : "\\") + std::string(kFile);
}
}  // namespace

int check_value(std::string_view password) {
  const std::string p = UPPER(ALLTRIM(password));
  int v = 1;
  // For example, "a" becomes "A" (65); it adds 65 × 6 = 390 to 1, giving 391.
  for (unsigned char c : p) v += c * (c / 10);
  return v;
}

PasswordSetting load_password(const std::string& program_folder) {
  PasswordSetting s;
  auto path = platform::resolve(in_folder(program_folder));
  if (!path) return s;
  std::ifstream in(*path);
  std::string key;
  long value = -1;
  std::string ask;
  while (in >> key) {
    if (key == "SENHA") in >> value;
    else if (key == "PEDE") in >> ask;
  }
  if (value > 0 && value <= 99999) {
    s.set = true;
    s.value = static_cast<int>(value);
    s.ask = ask == "S";
  }
  return s;
}

bool save_password(const std::string& program_folder, const PasswordSetting& s) {
  std::ostringstream out;
  if (s.set) out << "SENHA " << s.value << "\nPEDE " << (s.ask ? "S" : "N") << "\n";
  return platform::atomic_replace(in_folder(program_folder), out.str());
}

}  // namespace tx::shell
