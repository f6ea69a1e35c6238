// What every command without the screen sets up the same way: the program
// folder (DVE2014 or the current folder), the data folder it works on
// (--pasta, default the program's), a working folder of its own that is
// removed at the end (the terminals' working copies are never touched),
// the tables over these folders on terminal "00", the clock, and from the
// program folder the settings (protected status, dollar rate) and the SELIC
// register.
//
//   CommandRun run(folder, "recalcula")   `ok()` false after the usage
//                                         error was printed (exit 2)
//   run.all_cpfs()    every CPF of the data folder's register in CPF order;
//                     none when the folder has no register
//   run.wanted(cpfs)  the CPFs named, or every one of the folder; none
//                     (after the usage error was printed) when the folder
//                     has no register
//   with_backslash(p) the path with one final "\"
//   cpf_shown(cpf)    "999.999.999-99" for 11 digits, else as given
//   one_line(text)    the store's text (code page 850) on one UTF-8 line
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "platform/clock.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"
#include "tax/balanco.hpp"

namespace tx::shell {

class CommandRun {
 public:
  CommandRun(const std::string& folder, const std::string& name);
  ~CommandRun();
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  bool ok() const { return ok_; }
  std::optional<std::vector<std::string>> all_cpfs();
  std::optional<std::vector<std::string>> wanted(const std::vector<std::string>& cpfs);

  std::string program, data, work;
  storage::RecordingHost host;
  storage::Tables tables{host};
  platform::Clock clock = platform::Clock::from_env();
  int STATRAVA = 0;
  Decimal dollar;
  std::vector<tax::TaxaSelic> selic;

 private:
  bool ok_ = false;
};

std::string with_backslash(std::string p);
std::string cpf_shown(const std::string& cpf);
std::string one_line(std::string cp850);

}  // namespace tx::shell
