// What a command without the screen works in: the program folder (DVE2014,
// else the current folder), the data folder (the one named, else the
// program folder), a scratch working folder of its own for the working
// copies (removed at the end) and the Tables over them as terminal "00".
//
//   CommandFolder f;
//   if (!f.open(folder_named, "tx2014-recalcula")) return f.status;  // told on stderr
//   f.tables ... f.clock ...
//
// Nothing is written into a folder that is not a sound data folder: open()
// refuses (status 2) a folder that is missing or holds no register IMP0914,
// and (status 1) a data folder that lost a declaration table, has a folder
// in a table's place, whose register cannot be read, or a declaration table
// whose header is damaged - rows past its count included (check_data_folder).
// The working folder is "<prefix>-<pid>-XXXXXX" in the system's temporary
// folder; one left by a run that was killed (its process no longer exists)
// is removed by the next command that makes one. With `in_memory` the
// folder is in the memory file system (/dev/shm) instead: what it holds -
// the working copies of a recomputation, the print and export files a
// command passes on - goes when the command ends, so it is never flushed
// and never reaches the disk (the store's read-only load keeps its copies
// in a memory folder of its own and makes no working table here at all).
//
// And what such commands print and go through:
//   register_cpfs(tables, error, damaged)  every CPF of the data folder's
//                          register, in CPF order; none (with the reason)
//                          when the register cannot be read; a row whose
//                          bytes are damaged is left out and named in
//                          `damaged` (code page 850)
//   cpf_argument(text)     the 11 digits of a CPF written as 11 digits, as
//                          999.999.999-99 or as 999999999-99, whose check
//                          digits are right; nothing else (the one reading of
//                          a CPF on every command line)
//   cpf_arguments(texts)   each of them, or none after "CPF inválido: ..."
//                          was written to standard error (the command then
//                          ends with status 2, having done nothing)
//   punctuated_cpf(cpf)    "999.999.999-99" (another text as it is)
//   one_line(cp850)        a message of the store on one line, UTF-8
//   line_buffered_output() standard output a line at a time, also into a
//                          pipe, so that a killed run still told which
//                          taxpayers it finished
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
  int status = 0;  // the exit status after a refusal

  // `folder` is code page 850 ("" for the program folder); false after the
  // reason was written to standard error.
  bool open(const std::string& folder, const std::string& scratch_prefix, bool in_memory = false);
  ~CommandFolder();
};

struct FolderVerdict {
  int status = 0;       // 0 a sound data folder, 1 damaged, 2 not a data folder
  std::string message;  // UTF-8
};
FolderVerdict check_data_folder(const std::string& folder);

std::optional<std::vector<std::string>> register_cpfs(storage::Tables& t, std::string* error = nullptr,
                                                      std::vector<std::string>* damaged = nullptr);
std::optional<std::string> cpf_argument(const std::string& text);
std::optional<std::vector<std::string>> cpf_arguments(const std::vector<std::string>& texts);
void line_buffered_output();
std::string punctuated_cpf(const std::string& cpf);
std::string one_line(std::string cp850);

}  // namespace tx::shell
