// What every command without the screen shares, so that none of them
// writes into a folder it should not touch or takes a word for a CPF.
//
// Interface
//   check_data_folder(folder) -> {status, message}: 0 a data folder whose
//                    declaration tables are all there; 2 not a data folder
//                    (missing, or without the register IMP0914: nothing is
//                    written into it); 1 a data folder that is damaged (a
//                    table missing or a folder in its place, a register that
//                    cannot be read). The message (UTF-8) names the cause.
//   cpf_argument(text) -> the 11 digits when the text is a CPF written as
//                    11 digits or as 999.999.999-99, and nothing else
//   WorkFolder(verb) a working folder of this run alone in the system's
//                    temporary folder ("tx2014-<verb>-<pid>-XXXXXX"), removed
//                    when the command ends; a folder left by a run that was
//                    killed (its process no longer exists) is removed by the
//                    next command that makes one
//   line_buffered_output()  standard output written a line at a time, also
//                    into a pipe, so that a killed run still tells which
//                    taxpayers it finished
#pragma once

#include <optional>
#include <string>

namespace tx::shell {

struct FolderVerdict {
  int status = 0;
  std::string message;  // UTF-8
};

FolderVerdict check_data_folder(const std::string& folder);

std::optional<std::string> cpf_argument(const std::string& text);

class WorkFolder {
 public:
  explicit WorkFolder(const std::string& verb);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& path() const { return path_; }  // empty when it could not be made

 private:
  std::string path_;
};

void line_buffered_output();

}  // namespace tx::shell
