// What a command without the screen works in: the program folder (DVE2014,
// else the current folder), the data folder (the one named, else the
// program folder), a scratch working folder of its own for the working
// copies (removed at the end) and the Tables over them as terminal "00".
//
//   CommandFolder f;
//   if (!f.open(folder_named, "tx2014-recalcula")) return 2;  // told on stderr
//   f.tables ... f.clock ...
//
// And what such commands print and go through:
//   register_cpfs(tables)  every CPF of the data folder's register, in CPF
//                          order; none when the folder has no register
//   punctuated_cpf(cpf)    "999.999.999-99" (another text as it is)
//   one_line(cp850)        a message of the store on one line, UTF-8
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"

namespace tx::shell {

struct CommandFolder {
  std::string program, data, work;
  storage::RecordingHost host;
  std::unique_ptr<storage::Tables> tables;
  platform::Clock clock = platform::Clock::from_env();

  // `folder` is code page 850 ("" for the program folder); false after the
  // reason was written to standard error.
  bool open(const std::string& folder, const std::string& scratch_prefix);
  ~CommandFolder();
};

std::optional<std::vector<std::string>> register_cpfs(storage::Tables& t);
std::string punctuated_cpf(const std::string& cpf);
std::string one_line(std::string cp850);

}  // namespace tx::shell
