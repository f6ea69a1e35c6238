// The text lists read back by a CSV reader (Python's csv module): names with
// quotes, semicolons, commas and accents come back whole, in UTF-8 or in
// code page 850, and no list is written over a table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/codepage.hpp"
#include "housekeeping_rig.hpp"
#include "maintenance/list_export.hpp"

using namespace tx;
using namespace tx::maintenance;
using namespace tx::maintenance::testing;

namespace {

// Each row of the file as Python's csv module reads it: fields joined by
// " | ", one row a line.
std::string read_back(const fs::path& file, const std::string& encoding) {
  const std::string script = "import csv,sys\n"
                             "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                             "    for row in csv.reader(f):\n"
                             "        print(' | '.join(row))\n";
  const fs::path py = file.parent_path() / "read.py";
  std::ofstream(py) << script;
  const std::string cmd = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " + py.string() + " " + file.string() + " " + encoding;
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

}  // namespace

TEST_F(Folder, ListsReadBackWholeInEitherCodePage) {
  const std::string awkward = "JOSÉ \"ZÉ\"; DA CONCEIÇÃO, JR"_cp.str();
  {
    Terminal a(o, "01");
    create_taxpayer(a, "52998224725", awkward, 1, false);
  }
  Terminal a(o, "01");
  const ExportKind cadastro = *export_kind("cadastro");
  EXPECT_EQ(export_kind("4")->table, 9);
  EXPECT_FALSE(export_kind("clientes"));
  for (bool utf8 : {true, false}) {
    std::string text, error;
    ASSERT_TRUE(export_text(a.t, cadastro, utf8, text, error)) << error;
    const fs::path out = o.root / (utf8 ? "cadastro-utf8.txt" : "cadastro-850.txt");
    ASSERT_TRUE(write_export(out.string(), text, error)) << error;
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    const std::string rows = read_back(out, utf8 ? "utf-8" : "cp850");
    std::istringstream in(rows);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
      // The register's fields: CPF, RETIFICA, NOMECONTR ...
      std::vector<std::string> fields;
      for (std::size_t at = 0;;) {
        const std::size_t bar = line.find(" | ", at);
        fields.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 3;
      }
      ASSERT_GT(fields.size(), 3u) << line;
      names.push_back(fields[0] + " " + fields[2]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"98765432100 BELTRANO", "12345678909 FULANO",
                                                "52998224725 JOSÉ \"ZÉ\"; DA CONCEIÇÃO, JR"}))
        << rows;
  }
  // Assets: numbers plain, one line per live row of every taxpayer.
  std::string text, error;
  ASSERT_TRUE(export_text(a.t, *export_kind("bens"), true, text, error)) << error;
  EXPECT_NE(text.find("\"12345678909\",10,"), std::string::npos) << text;
  std::size_t lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 6u);
}

TEST(ListExport, NeverWrittenOverATable) {
  std::string error;
  for (const char* name : {"/tmp/x/IMP0914.DBF", "/tmp/x/imp0414.cdx", "/tmp/x/IMP1114.fpt"}) {
    EXPECT_FALSE(write_export(name, "x", error)) << name;
    EXPECT_NE(error.find("tabela"), std::string::npos);
  }
}
