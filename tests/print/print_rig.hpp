// What the print tests share: the sheets of a print job over the worked
// taxpayer as text, golden sheets, and a capital-gain sale kept the way the
// sale form keeps it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "print/print_job.hpp"
#include "print/sheets.hpp"
#include "tax/gain_engine.hpp"
#include "worked_declaration.hpp"

namespace tx::print::testing {

struct Printed {
  std::vector<std::string> sheets;  // UTF-8 text of each sheet
  std::string all() const {
    std::string s;
    for (std::size_t i = 0; i < sheets.size(); ++i) s += (i ? "\n\f\n" : "") + sheets[i];
    return s + "\n";
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& s : sheets)
      for (std::size_t p = s.find(text); p != std::string::npos; p = s.find(text, p + 1)) ++n;
    return n;
  }
  // How many lines hold both texts, `b` after `a`.
  int lines_with(const std::string& a, const std::string& b) const {
    int n = 0;
    for (const auto& s : sheets) {
      std::istringstream in(s);
      for (std::string l; std::getline(in, l);) {
        const auto at = l.find(a);
        if (at != std::string::npos && l.find(b, at + a.size()) != std::string::npos) ++n;
      }
    }
    return n;
  }
  // The sheet (0-based) and line of the first line holding `text`; -1 none.
  std::pair<int, int> where(const std::string& text) const {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      std::istringstream in(sheets[i]);
      int n = 0;
      for (std::string l; std::getline(in, l); ++n)
        if (l.find(text) != std::string::npos) return {static_cast<int>(i), n};
    }
    return {-1, -1};
  }
};

inline Printed sheets_of(const std::string& raw) {
  Printed p;
  for (const Sheet& s : read_sheets(raw)) p.sheets.push_back(to_utf8(sheet_text(s)));
  return p;
}

// The sheets of one print job over the worked taxpayer.
inline Printed print_job(PrintOffice& o, int queimp, int quepag, const std::function<void(JobSelection&)>& adjust = {},
                  const std::function<void(PrintJob&)>& setup = {}) {
  PrintSink sink;
  JobSelection sel;
  sel.QUEIMP = queimp;
  sel.QUEPAG = quepag;
  if (adjust) adjust(sel);
  PrintJob job(o.tables, o.clock, o.store.settings(), sink, sel);
  if (setup) setup(job);
  auto mem = std::make_unique<MemoryOutput>();
  MemoryOutput* bytes = mem.get();
  job.begin(std::move(mem));
  TaxpayerOutcome r = job.print(kWorkedCpf);
  EXPECT_TRUE(r.ok || job.cancelled()) << to_utf8(r.message);
  std::string raw = bytes->bytes();
  std::string err;
  EXPECT_TRUE(job.finish(err)) << err;
  return sheets_of(raw);
}

inline std::string golden(const std::string& name) {
  std::ifstream in(std::string(TX_SOURCE_DIR) + "/tests/print/golden/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares with a golden file and names the first line that differs; with
// TX_WRITE_GOLDEN set the actual text is written beside it for review.
inline void expect_golden(const Printed& p, const std::string& name) {
  const std::string actual = p.all();
  if (std::getenv("TX_WRITE_GOLDEN")) {
    std::ofstream(std::string(TX_SOURCE_DIR) + "/tests/print/golden/" + name + ".actual", std::ios::binary) << actual;
  }
  const std::string expected = golden(name);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << name;
  if (actual == expected) return;
  std::istringstream a(actual), e(expected);
  std::string la, le;
  for (int line = 1;; ++line) {
    const bool ga = static_cast<bool>(std::getline(a, la)), ge = static_cast<bool>(std::getline(e, le));
    if (!ga && !ge) break;
    if (la != le || ga != ge) {
      ADD_FAILURE() << name << " line " << line << "\n expected: [" << le << "]\n actual:   [" << la << "]";
      return;
    }
  }
}

// A sale of the worked taxpayer as the sale form keeps it: its row with the
// texts given, the engine's computation (each received month, then the
// receipts summed) and the row written through the sale writer.
inline void save_sale(PrintOffice& o, tax::gain::Ganho g, std::map<std::string, std::string> texts) {
  texts["CPF"] = kWorkedCpf;
  texts["BEM_NRO"] = std::to_string(g.BEM_NRO);
  texts["TIPO_BEM"] = std::to_string(g.TIPO_BEM);
  o.row(7, texts);
  g.CPF = kWorkedCpf;
  tax::gain::ContextoGanho ctx;
  tax::gain::FCALGAN(g, ctx);
  for (int m = 1; m <= 12; ++m)
    if (g.meses[static_cast<std::size_t>(m - 1)].REC_MES > Decimal()) tax::gain::FX_GANHO(g, m);
  tax::gain::FECHA_RECEBIMENTOS(g, ctx);
  const std::uint32_t recno = entry::find_sale(o.tables.area(entry::kGainSalesArea), g.TIPO_BEM, g.BEM_NRO);
  ASSERT_NE(recno, 0u);
  ASSERT_EQ(entry::write_sale(o.tables, recno, g), "");
}

}  // namespace tx::print::testing
