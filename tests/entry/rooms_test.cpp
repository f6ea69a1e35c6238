// The rooms of the open declaration's code depend one way: a file includes
// headers of its own room or of the rooms below it, never of a room above.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top.
const std::vector<std::string> kRooms = {"store", "tax_bridge", "checks", "forms", "sheets", "gains", "session"};

// Gives a room's position in kRooms, or -1 when the name is not a room; "checks" gives 2.
int rank_of(const std::string& room) {
  auto it = std::find(kRooms.begin(), kRooms.end(), room);
  return it == kRooms.end() ? -1 : static_cast<int>(it - kRooms.begin());
}

TEST(EntryRooms, EveryFileSitsInARoomAndIncludesOnlyItsOwnOrLowerRooms) {
  const fs::path entry = fs::path(TX_SOURCE_DIR) / "src" / "entry";
  const std::regex include(R"(#include\s+"entry/([a-z_]+)/[a-z_0-9]+\.hpp")");
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(entry)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
    ++files;
    const std::string room = e.path().parent_path().filename().string();
    const int rank = rank_of(room);
    // A file must sit directly in a room folder under src/entry; deeper or unknown folders are
    // reported.
    if (rank < 0 || e.path().parent_path().parent_path() != entry) {
      wrong.push_back(e.path().string() + ": outside the rooms");
      continue;
    }
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const int to = rank_of(m[1]);
      // Same or lower rank passes; forms (3) including sheets (4) is reported, as is an unknown
      // room.
      if (to < 0 || to > rank) wrong.push_back(e.path().filename().string() + " (" + room + ") -> " + line);
    }
  }
  // Keeps the test from passing when the walk finds almost no files.
  EXPECT_GT(files, 40);
  EXPECT_TRUE(wrong.empty()) << [&] {
    std::string s;
    for (const auto& w : wrong) s += w + "\n";
    return s;
  }();
}

}  // namespace
