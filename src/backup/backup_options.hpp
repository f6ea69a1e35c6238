// What every backup and restore operation takes and gives back.
//
//   Options   wait_seconds   how long a backup waits for the folder's saves
//                            and record locks before giving up
//             max_entry      the largest file an archive may put into a
//                            folder (bytes); a bigger entry refuses the archive
//             on_step(name)  called before every step that changes a file
//                            (tests stop the process there)
//   Outcome   ok, message    code page 850; on failure, why (nothing changed)
//             files          the folder files carried, by name
//             notes          what was left out and why (code page 850)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::backup {

struct Options {
  int wait_seconds = 60;
  std::uint64_t max_entry = std::uint64_t{4} << 30;
  std::function<void(std::string_view)> on_step;
  void step(std::string_view name) const {
    if (on_step) on_step(name);
  }
};

struct Outcome {
  bool ok = false;
  std::string message;
  std::vector<std::string> files;
  std::vector<std::string> notes;
  static Outcome fail(std::string why) { return {false, std::move(why), {}, {}}; }
};

}  // namespace tx::backup
