// xmllint over a text, for the tests of the exchange files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tx::exchange::testing {

// true when `xmllint --noout` accepts the text (its complaints in `why`).
inline bool xmllint_accepts(const std::string& text, std::string* why = nullptr) {
  namespace fs = std::filesystem;
  fs::path p = fs::temp_directory_path() /
               ("tx_xmllint_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()) + ".xml");
  {
    std::ofstream f(p, std::ios::binary);
    f << text;
  }
  std::string cmd = "xmllint --noout '" + p.string() + "' 2>&1";
  std::string out;
  int rc = -1;
  if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    rc = ::pclose(pipe);
  }
  fs::remove(p);
  if (why) *why = out;
  return rc == 0;
}

}  // namespace tx::exchange::testing
