// A data folder made by a command-line test, removed at the end: its
// tables opened on terminal 01 (program, data and working folder in one),
// rows added to them, and a table's row read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "storage/tables.hpp"

namespace tx::shell::testing {

struct FolderRig {
  using Fields = std::function<void(storage::WorkArea&)>;

  std::filesystem::path dir;
  storage::RecordingHost host;
  storage::Tables t{host};

  explicit FolderRig(const std::string& prefix)
      : dir(std::filesystem::temp_directory_path() /
            (prefix + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(dir);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
  }
  ~FolderRig() { std::filesystem::remove_all(dir); }

  void add(int table, const Fields& fill) {
    t.SELECT(table);
    ASSERT_TRUE(t.ADD_REC(1));
    fill(t.area(table));
  }
};

}  // namespace tx::shell::testing
