// Temporary files named after their writer, and the leftovers of writers
// that were stopped: only those of processes that are gone are taken, never
// a live one's, nor one whose writer still holds it from elsewhere.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/file_lock.hpp"
#include "platform/owned_temp.hpp"
#include "platform/paths.hpp"

namespace tx::platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_owned_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  Folder() { fs::create_directories(dir); }
  ~Folder() { fs::remove_all(dir); }
  std::string file(const std::string& name, const std::string& text = "x") const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  std::string path() const { return dir.string() + "/"; }
};

// The id of a process that has ended.
pid_t gone_pid() {
  pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  ::waitpid(p, nullptr, 0);
  return p;
}

// A process that lives until killed.
pid_t live_pid() {
  pid_t p = ::fork();
  if (p == 0) {
    ::pause();
    ::_exit(0);
  }
  return p;
}

TEST(OwnedTemp, NamesCarryTheWriterAndItsLock) {
  Folder f;
  std::string temp;
  const int fd = open_owned_temp(f.path() + "IMP0914.CDX", temp, 0600);
  ASSERT_GE(fd, 0);
  const std::string name = fs::path(temp).filename().string();
  EXPECT_EQ(name, "IMP0914.CDX.~tx" + std::to_string(::getpid()) + "-0");
  EXPECT_EQ(temp_owner(name), ::getpid());
  // Held while open: another open of it sees the owner's lock.
  const int other = ::open(temp.c_str(), O_RDONLY);
  EXPECT_TRUE(lock_held_elsewhere(other, lock_offsets::kOwner, 1, false));
  ::close(other);
  ::close(fd);
  for (const char* plain : {"IMP0914.CDX", "IMP0914.DBF", "iddeclaracoes.xml", "a.~txabc-0", "a.~tx12-x"})
    EXPECT_FALSE(temp_owner(plain)) << plain;
  EXPECT_EQ(temp_owner("IMP0914.DBF.4242.aB3xYz"), 4242);  // a table rewritten by an older version
}

TEST(OwnedTemp, OnlyTheLeftoversOfWritersThatAreGone) {
  Folder f;
  const pid_t dead = gone_pid(), alive = live_pid();
  const std::string d = std::to_string(dead), a = std::to_string(alive);
  f.file("IMP0914.DBF");
  f.file("IMP0914.CDX");
  f.file("iddeclaracoes.xml");
  f.file("IMP0914.CDX.~tx" + d + "-0");
  f.file("iddeclaracoes.xml.~tx" + d + "-3");
  f.file("IMP0914.DBF." + d + ".Q1w2E3");
  f.file("IMP0914.CDX.~tx" + a + "-0");                     // its writer runs
  f.file("IMP0914.CDX.~tx" + std::to_string(::getpid()) + "-7");  // ours
  // Gone here, but its writer holds it from another machine sharing the folder.
  const std::string held = f.file("IMP0214.CDX.~tx" + d + "-0");
  const int holder = ::open(held.c_str(), O_RDWR);
  ASSERT_EQ(try_lock_range(holder, lock_offsets::kOwner, 1, true), LockResult::Acquired);
  // An index build of an older version left names without a writer: taken
  // only once an hour has passed since they were last written.
  const std::string old_build = f.file("IMP0914.CDX.Ab3xYz"), new_build = f.file("IMP0214.CDX.Zz9yXx");
  fs::last_write_time(old_build, fs::file_time_type::clock::now() - std::chrono::hours(2));

  const std::vector<std::string> want = {"IMP0914.CDX.Ab3xYz", "IMP0914.CDX.~tx" + d + "-0",
                                         "IMP0914.DBF." + d + ".Q1w2E3", "iddeclaracoes.xml.~tx" + d + "-3"};
  EXPECT_EQ(leftovers(f.path()), want);
  EXPECT_EQ(leftovers(f.path(), "imp0914.cdx"),
            (std::vector<std::string>{"IMP0914.CDX.Ab3xYz", "IMP0914.CDX.~tx" + d + "-0"}));
  // The next write of the index removes what earlier writes of it left.
  std::string temp;
  const int fd = open_owned_temp(f.path() + "IMP0914.CDX", temp, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ::unlink(temp.c_str());
  EXPECT_FALSE(fs::exists(f.dir / ("IMP0914.CDX.~tx" + d + "-0")));
  EXPECT_FALSE(fs::exists(old_build));
  EXPECT_TRUE(fs::exists(f.dir / ("IMP0914.DBF." + d + ".Q1w2E3")));  // another file's
  EXPECT_EQ(remove_leftovers(f.path()), 2);
  for (const std::string& kept : std::vector<std::string>{"IMP0914.DBF", "IMP0914.CDX", "iddeclaracoes.xml", "IMP0914.CDX.~tx" + a + "-0",
                                  "IMP0914.CDX.~tx" + std::to_string(::getpid()) + "-7", "IMP0214.CDX.~tx" + d + "-0",
                                  "IMP0214.CDX.Zz9yXx"})
    EXPECT_TRUE(fs::exists(f.dir / kept)) << kept;
  ::close(holder);
  EXPECT_EQ(leftovers(f.path()), std::vector<std::string>{"IMP0214.CDX.~tx" + d + "-0"});
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  EXPECT_EQ(remove_leftovers(f.path()), 2);
}

TEST(OwnedTemp, LeftoversOfDeclarationFoldersOneLevelDown) {
  Folder f;
  const std::string d = std::to_string(gone_pid());
  fs::create_directories(f.dir / "11144477735");
  f.file("iddeclaracoes.xml.~tx" + d + "-0");
  f.file("11144477735/11144477735.xml.~tx" + d + "-0");
  f.file("11144477735/11144477735.xml");
  EXPECT_EQ(all_leftovers(f.path()), (std::vector<std::string>{"iddeclaracoes.xml.~tx" + d + "-0",
                                                                "11144477735/11144477735.xml.~tx" + d + "-0"}));
}

// A TempFile is one of these: a writer stopped before commit() leaves a
// file that the next writer of the target removes.
TEST(OwnedTemp, TempFileLeavesNothingTheNextWriteKeeps) {
  Folder f;
  const std::string target = f.file("dados.txt", "old");
  pid_t child = ::fork();
  if (child == 0) {
    TempFile t(target);
    if (!t.write("half") || !t.flush()) ::_exit(3);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(leftovers(f.path()).size(), 1u);
  ASSERT_TRUE(atomic_replace(target, "new"));
  EXPECT_TRUE(leftovers(f.path()).empty());
  EXPECT_EQ(fs::directory_iterator(f.dir)->path().filename(), "dados.txt");
}

}  // namespace
}  // namespace tx::platform
