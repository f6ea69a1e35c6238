// A command over a data folder without the screen (tx2014 --recalcula,
// --confere ...): the program folder (DVE2014, else the current folder),
// the data folder (the one given, else the program's), tables whose working
// folder belongs to this run alone and is removed at the end - so a command
// never touches a terminal's working copies -, terminal "00", a clock from
// the environment and the declaration store under the command's name with a
// wait of 10 seconds for what another terminal holds.
//
//   FolderBatch(folder, nomeag)   error() is "" when the run can go on, else
//                                 why not (the folder is not there, no
//                                 working folder); the caller exits with 2
//   taxpayers(named)              the CPFs named, or when none is every CPF
//                                 of the folder's register in CPF order;
//                                 none (error() says why) when the folder
//                                 has no register
//   punctuated(cpf)               "999.999.999-99" (other texts as they are)
//   one_line(cp850)               a text of the store on one line, UTF-8
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"
#include "platform/clock.hpp"
#include "platform/temp_folder.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

class FolderBatch {
 public:
  FolderBatch(const std::string& folder, const std::string& nomeag);
  FolderBatch(const FolderBatch&) = delete;
  FolderBatch& operator=(const FolderBatch&) = delete;
  ~FolderBatch();

  const std::string& error() const { return error_; }
  const std::string& data_folder() const { return data_; }
  storage::Tables& tables() { return tables_; }
  DeclarationStore& store() { return store_; }
  platform::Clock& clock() { return clock_; }

  std::optional<std::vector<std::string>> taxpayers(const std::vector<std::string>& named);

 private:
  std::string data_;
  std::string error_;
  platform::TempFolder work_;
  storage::RecordingHost host_;
  storage::Tables tables_;
  platform::Clock clock_;
  DeclarationStore store_;
};

std::string punctuated(const std::string& cpf);
std::string one_line(std::string cp850);

}  // namespace tx::entry
