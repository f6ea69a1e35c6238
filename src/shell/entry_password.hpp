// The entry password: its check value and where the installation keeps it.
// The password itself is never shown or stored, only its check value.
//
//   check_value(password)  trimmed and in upper case (so case does not
//                   matter), start from 1 and add, for every character, its
//                   code times the whole part of its code divided by 10
//   PasswordSetting{set, value, ask}  the installation's current check
//                   value (`set` false while no password was ever set) and
//                   whether every terminal asks it at start
//   load_password(program_folder) / save_password(program_folder, s)
//                   kept in "SENHA14.CFG" of the program folder (one value
//                   for all terminals, so a new terminal number asks it
//                   too), written beside and renamed; a missing or
//                   unreadable file is "no password"
//   accepts(s, typed)  the typed password's check value equals the current
//                   one (two passwords of equal check value both pass)
#pragma once

#include <string>
#include <string_view>

namespace tx::shell {

inline constexpr int kPasswordLength = 6;

int check_value(std::string_view password);

struct PasswordSetting {
  bool set = false;
  int value = 0;
  bool ask = false;
};

PasswordSetting load_password(const std::string& program_folder);
bool save_password(const std::string& program_folder, const PasswordSetting& s);
inline bool accepts(const PasswordSetting& s, std::string_view typed) {
  return s.set && check_value(typed) == s.value;
}

}  // namespace tx::shell
