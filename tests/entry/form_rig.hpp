// A declaration record, a headless screen and a form context for the form
// tests: boxes and questions are recorded instead of shown, CPFs are
// checked by their count of digits.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/xbase.hpp"
#include "entry/store/declaration_record.hpp"
#include "entry/forms/form_run.hpp"
#include "items/item_editor.hpp"
#include "platform/console_headless.hpp"
#include "screen/screen.hpp"
#include "storage/layout.hpp"
#include "storage/tables.hpp"

namespace tx::entry::testing {

struct FormRig {
  std::unique_ptr<platform::HeadlessConsole> con = platform::make_headless_console("");
  screen::Screen screen{*con};
  FormContext ctx{screen};
  DeclarationRecord rec;
  std::vector<std::vector<std::string>> boxes;  // every box shown, in order
  std::vector<bool> answers;                    // the answers to the questions, in order
  std::vector<std::vector<std::string>> questions;

  FormRig() {
    ctx.today = Date::ymd(2014, 3, 10);
    ctx.terminal = "01";
    ctx.box = [this](const std::vector<std::string>& l) { boxes.push_back(l); };
    ctx.ask = [this](const std::vector<std::string>& l) {
      questions.push_back(l);
      if (answers.empty()) return false;
      bool a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    ctx.cpf = [](std::string_view cpf, bool required) {
      std::string d;
      for (char c : cpf)
        if (c >= '0' && c <= '9') d += c;
      if (d.empty()) return required ? IdVerdict{false, {"CPF obrigatório"_cp}} : IdVerdict{};
      if (d.size() != 11) return IdVerdict{false, {"CPF inválido"_cp}};
      return IdVerdict{};
    };
    ctx.cnpj = ctx.cpf;
    rec.DEFAULTS(ctx.today);
    rec.set_text("CPF", "52998224725");
  }

  // Runs a form screen with the keys of `script`, which it must use up.
  int run(int screen, int item, const std::string& script) {
    EXPECT_TRUE(con->append_script(script)) << con->script_error();
    int k = GTELA(ctx, rec, screen, item);
    EXPECT_FALSE(con->script_exhausted()) << con->exhausted_message();
    EXPECT_EQ(con->events_left(), 0u);
    return k;
  }

  std::string text(const char* name) const { return TRIM(rec.text(name)); }
  // Program row as code page 850 bytes.
  std::string row(int r) const {
    std::string out;
    for (int c = 0; c < platform::kCols; ++c) out += static_cast<char>(con->get(r + platform::kScreenTop, c).ch);
    return out;
  }
};

// A form rig over working copies of declaration tables in a private folder,
// with the item editor the forms open their lists in.
struct FormTablesFixture : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tx_forms_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  storage::RecordingHost host;
  storage::Tables tables{host};
  FormRig r;
  items::ItemEditor ed{r.screen, [this](int n) -> storage::WorkArea* {
                         storage::WorkArea& wa = tables.area(n);
                         return wa.used() ? &wa : nullptr;
                       }};

  // The working copies of the declaration tables `copies` (areas n + 20).
  explicit FormTablesFixture(std::initializer_list<int> copies) {
    std::filesystem::create_directories(dir);
    for (int n : copies) open_copy(n);
    r.ctx.tables = &tables;
    r.ctx.items = &ed;
    ed.work_folder = dir.string();
    ed.CPF = "52998224725";
  }
  ~FormTablesFixture() override {
    tables.FECHA_TUDO();
    std::filesystem::remove_all(dir);
  }
  // The working copy of declaration table n in area n + 20.
  void open_copy(int n) {
    const std::string path = (dir / ("TMP_" + std::to_string(n) + ".DBF")).string();
    ASSERT_TRUE(storage::DbfTable::create(path, *storage::table_layout(n)));
    ASSERT_TRUE(tables.area(n + 20).open(path, storage::DbfTable::Mode::Exclusive, "T" + std::to_string(n)));
  }
};

}  // namespace tx::entry::testing
