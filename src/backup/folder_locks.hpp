// The locks a backup reads a folder under and a restore replaces it under.
// They are the locks terminals use (platform/file_lock.hpp), so a backup
// and a restore meet the program's own saves on equal terms.
//
//   FolderRead(dir)      a backup's view of a folder (Linux path):
//     acquire(wait_s)    a read lock over the whole byte range of the
//                        folder's taxpayer lock file: no save can start
//                        while it is held, and it is granted only when no
//                        save is under way (a save holds its taxpayer's
//                        byte). Busy after `wait_s` seconds of trying.
//     open_table(disk, wait_s)  a table file opened for reading with the
//                        locks a shared open takes (the open byte), plus a
//                        read lock over its record range and its append
//                        byte, so no record is read while another terminal
//                        writes it; -1 and the reason in error() otherwise
//   FolderHold(dir)      a restore's hold on a folder:
//     acquire()          one try: the taxpayer lock file's whole range and
//                        every table of the folder opened exclusively.
//                        Refused (false, busy() true) while any terminal has
//                        one of them open or is saving; the tables held are
//                        named in error().
//   Both drop everything when destroyed (and with the process).
#pragma once

#include <string>
#include <vector>

namespace tx::backup {

class FolderRead {
 public:
  explicit FolderRead(std::string dir);
  ~FolderRead();
  FolderRead(const FolderRead&) = delete;
  FolderRead& operator=(const FolderRead&) = delete;

  bool acquire(int wait_seconds);
  int open_table(const std::string& disk_name, int wait_seconds);
  const std::string& error() const { return error_; }

 private:
  std::string dir_, error_;
  int lock_fd_ = -1;
};

class FolderHold {
 public:
  explicit FolderHold(std::string dir);
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

  bool acquire();
  bool busy() const { return busy_; }
  const std::string& error() const { return error_; }
  void release();

 private:
  std::string dir_, error_;
  std::vector<int> fds_;
  bool busy_ = false;
};

}  // namespace tx::backup
