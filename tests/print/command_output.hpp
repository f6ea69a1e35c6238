// What a shell command prints on standard output (pdftotext, pdfinfo ...).
#pragma once

#include <cstdio>
#include <string>

namespace tx::print::testing {

inline std::string command_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace tx::print::testing
