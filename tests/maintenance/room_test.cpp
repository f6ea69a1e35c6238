// The maintenance room writes declarations only through the declaration
// store: from the open declaration's code it includes nothing but
// entry/store, and nothing of the layers above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

TEST(MaintenanceRoom, IncludesOnlyTheStoreOfTheDeclarationAndNothingAbove) {
  namespace fs = std::filesystem;
  const std::regex include(R"(#include\s+"([a-z_]+)/([a-z_]+)/?)");
  const std::set<std::string> allowed = {"base", "platform", "storage", "screen", "items", "maintenance"};
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TX_SOURCE_DIR) / "src" / "maintenance")) {
    if (e.path().extension() != ".cpp" && e.path().extension() != ".hpp") continue;
    ++files;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      if (allowed.count(m[1]) || (m[1] == "entry" && m[2] == "store")) continue;
      wrong.push_back(e.path().filename().string() + ": " + line);
    }
  }
  EXPECT_GT(files, 6);
  for (const auto& w : wrong) ADD_FAILURE() << w;
}
