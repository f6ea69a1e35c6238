// The working copies of one terminal, a declaration record and the sheet
// screens over them on the headless console, recomputed as the declaration
// recomputes, for the sheet and sale-form tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "items/item_editor.hpp"
#include "platform/console_headless.hpp"
#include "platform/keys.hpp"

namespace tx::entry::testing {

namespace fs = std::filesystem;

inline Decimal D(const char* s) { return *Decimal::parse(s); }

constexpr const char* kCpf = "11144477735";
constexpr const char* kDependant = "52998224725";

// One terminal's working copies, a declaration record in carnê-leão mode 2
// (typed totals) and the sheet screen over them, recomputed as the
// declaration recomputes.
struct SheetRig {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_sheets_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  storage::RecordingHost host;
  storage::Tables t{host};
  std::unique_ptr<platform::HeadlessConsole> con = platform::make_headless_console("");
  screen::Screen screen{*con};
  items::ItemEditor ed{screen, [this](int n) { return &t.area(n); }};
  DeclarationRecord rec;
  std::vector<std::vector<std::string>> boxes;  // the screen's own boxes
  std::string seen;                             // every screen waited on (UTF-8)
  int recomputed = 0;
  SheetScreen s{screen, t, ed, rec,
                [this] {
                  ++recomputed;
                  std::string erro;
                  EXPECT_TRUE(RECALCULA(rec, t, Date::ymd(2014, 3, 10), {}, erro)) << erro;
                },
                [this](const std::vector<std::string>& l) { boxes.push_back(l); }};

  SheetRig() {
    fs::create_directories(dir);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(detail::open_working(t, n, true)) << n;
    rec.DEFAULTS(Date::ymd(2014, 3, 10));
    rec.set_text("CPF", kCpf);
    rec.set_number("CAL_AUTO", Decimal(2));
    screen.on_wait = [this] { seen += con->screen_text(); };
  }
  ~SheetRig() {
    t.FECHA_TUDO();
    fs::remove_all(dir);
  }
  // Runs a screen with the keys of `script`, which it must use up.
  template <class Screen>
  auto drive(const std::string& script, Screen&& screen_run) {
    EXPECT_TRUE(con->append_script(script)) << con->script_error();
    const auto k = screen_run();
    EXPECT_FALSE(con->script_exhausted()) << con->exhausted_message();
    EXPECT_EQ(con->events_left(), 0u);
    return k;
  }
  int run(int item, const std::string& script) { return drive(script, [&] { return carne_leao_screen(s, item); }); }
  int run_rvar(int item, const std::string& script) { return drive(script, [&] { return rvar_screen(s, item); }); }
  int run_rural(const std::string& script) { return drive(script, [&] { return rural_months_screen(s); }); }
  int run_herd(const std::string& script) { return drive(script, [&] { return rural_herd_screen(s); }); }
  bool saw(const std::string& text) const { return seen.find(text) != std::string::npos; }
  // A field of the person's row in area 32; nothing when the row is missing.
  std::optional<Decimal> monthly(const std::string& cpf_depen, const char* field) {
    storage::WorkArea& wa = t.area(32);
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (!wa.deleted() && wa.trimmed("CPFdepen") == cpf_depen) return wa.get_number(field);
    return std::nullopt;
  }
  void add_dependant(const char* cpf, const char* name) {
    storage::WorkArea& wa = t.area(23);
    ASSERT_TRUE(wa.append_blank());
    ASSERT_TRUE(wa.replace_text("CPF", kCpf));
    ASSERT_TRUE(wa.replace_text("CPFDEPEN", cpf));
    ASSERT_TRUE(wa.replace_text("NOMEDEPEN", name));
    ASSERT_TRUE(wa.replace_number("CODIDEPEN", Decimal(21)));
    ASSERT_TRUE(wa.commit());
  }
};

}  // namespace tx::entry::testing
