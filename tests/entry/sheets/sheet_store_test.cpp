// A variable-income sheet edited many times, saved into the data folder and
// loaded again on another terminal: the folder holds one row per stored
// sheet row and the sheet comes back as it was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "declaration_fixture.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "items/item_editor.hpp"
#include "platform/console_headless.hpp"

using namespace tx;
using namespace tx::entry;
using namespace tx::entry::testing;

namespace {

const std::string kTaxpayer = "11144477735";

// One terminal's declaration with the variable-income sheet on a headless
// console over its working copies.
struct SheetAtTerminal {
  Terminal term;
  OpenDeclaration d;
  std::unique_ptr<platform::HeadlessConsole> con = platform::make_headless_console("");
  screen::Screen screen{*con};
  items::ItemEditor ed{screen, [this](int n) { return &term.t.area(n); }};
  SheetScreen s{screen, term.t, ed, d.rec,
                [this] {
                  std::string erro;
                  EXPECT_TRUE(RECALCULA(d.rec, term.t, Date::ymd(2014, 3, 10), {}, erro)) << erro;
                },
                [](const std::vector<std::string>&) {}};

  SheetAtTerminal(const Office& o, const std::string& nusu, Source source) : term(o, nusu) {
    d.cpf = kTaxpayer;
    StoreResult r = term.store.INIC_VAR(d, source, true);
    EXPECT_TRUE(r) << r.message;
  }
  // The common sheet of the titular with `script`, which it must use up;
  // the screen it left.
  std::string run(const std::string& script) {
    EXPECT_TRUE(con->append_script(script)) << con->script_error();
    rvar_screen(s, 91);
    EXPECT_FALSE(con->script_exhausted()) << con->exhausted_message();
    return con->screen_text();
  }
  // The variable-income rows of the working copy: row, kind and months.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    storage::WorkArea& wa = term.t.area(27);
    for (wa.go_top(); !wa.eof(); wa.skip()) {
      std::string line = wa.trimmed("RVAR_NRO") + "|" + wa.trimmed("DAY_TRADE");
      for (const char* m : {"REC_MES01", "REC_MES02", "REC_MES03"}) line += "|" + wa.trimmed(m);
      out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST(RvarScreen, ManyEditsSavedAndLoadedGiveTheSheetBack) {
  Office o;
  std::vector<std::string> shown_rows;
  std::string shown;
  {
    SheetAtTerminal a(o, "01", Source::New);
    // January typed over and over, then February and a loss on options.
    std::string keys;
    for (int i = 1; i <= 20; ++i) keys += std::to_string(900 + i) + "{Enter}{Tick}{Left}";
    keys += "{Right}2000{Enter}{Tick}{Left*2}{Down*3}500{Enter}{Tick}{Esc}";
    shown = a.run(keys);
    shown_rows = a.rows();
    // Rows 1, 4, 14, 16, 18, 20, 27: one record each, nothing piled up.
    EXPECT_EQ(shown_rows.size(), 7u);
    EXPECT_EQ(a.term.t.area(27).reccount(), 7u);
    ASSERT_TRUE(a.term.store.SALVATUDO(a.d, true));
    EXPECT_EQ(folder_rows(o, 7, kTaxpayer, {"RVAR_NRO"}).size(), 7u);
  }
  SheetAtTerminal b(o, "02", Source::Existing);
  EXPECT_EQ(b.rows(), shown_rows);
  EXPECT_EQ(b.run("{Esc}"), shown);
}
