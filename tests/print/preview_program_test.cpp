// The preview through the headless console, the hand-over of a print file
// (IMP_TXT) and the print program's choices without a print service.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/codepage.hpp"
#include "platform/console_headless.hpp"
#include "print/preview.hpp"
#include "print/print_program.hpp"
#include "print/print_sink.hpp"

using namespace tx;
using namespace tx::print;
namespace fs = std::filesystem;

namespace {

// Three sheets: a normal one, a long one with a condensed line of 132
// columns, and one with a word to find.
std::vector<Sheet> three_sheets() {
  PrintSink s(std::make_unique<MemoryOutput>());
  s.say(0, 0, "FOLHA UM");
  s.say(0, 0, "");
  s.form_feed();
  s.say(0, 0, "FOLHA DOIS");
  s.at(1, 0);
  s.pitch(1);
  std::string wide;
  for (int i = 0; i < 132; ++i) wide += static_cast<char>('A' + i % 26);
  s.say(1, 0, wide + "FIM");
  s.pitch(0);
  s.say(59, 0, "RODAPE DOIS");
  s.say(0, 0, "FOLHA TRES");
  s.say(30, 10, "Procure AQUI esta palavra");
  return read_sheets(static_cast<MemoryOutput*>(s.output())->bytes());
}

struct Rig {
  std::unique_ptr<platform::HeadlessConsole> console;
  std::unique_ptr<screen::Screen> screen;
  std::vector<std::string> seen;  // the screen at every wait
  explicit Rig(const std::string& script) {
    console = platform::make_headless_console(script);
    screen = std::make_unique<screen::Screen>(*console);
    screen->on_wait = [this] { seen.push_back(console->screen_text()); };
  }
  bool saw(const std::string& text) const {
    for (const auto& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(Preview, SheetsOneAtATimeWithPagingSidewaysScrollSearchAndPrint) {
  const auto sheets = three_sheets();
  ASSERT_EQ(sheets.size(), 3u);
  Rig rig("{PgDn}{Right}{Right}{Left}{Left}{Down*40}{End}{Home}fAQUI{Enter}p");
  PreviewState st;
  EXPECT_EQ(run_preview(*rig.screen, sheets, "TESTE", &st), PreviewResult::Print);
  EXPECT_TRUE(rig.saw("Página 1 de 3"));
  EXPECT_TRUE(rig.saw("FOLHA UM"));
  EXPECT_TRUE(rig.saw("Página 2 de 3"));
  EXPECT_TRUE(rig.saw("FOLHA DOIS"));
  EXPECT_TRUE(rig.saw("UVWXYZABCD")) << "the condensed line scrolled sideways";
  EXPECT_TRUE(rig.saw("RODAPE DOIS")) << "the sheet scrolled down to its last line";
  EXPECT_TRUE(rig.saw("Página 3 de 3"));
  EXPECT_EQ(st.sheet, 2) << "the search found the word on the third sheet";
  EXPECT_TRUE(rig.saw("Procure AQUI esta palavra"));
  EXPECT_FALSE(rig.console->script_exhausted());

  // The mouse wheel scrolls the sheet, three lines a notch, never above its top.
  Rig wheel("{PgDn}{WheelDown*2}{Snap}{WheelUp}{Snap}{WheelUp*5}{Esc}");
  PreviewState at;
  EXPECT_EQ(run_preview(*wheel.screen, sheets, "", &at), PreviewResult::Leave);
  EXPECT_EQ(at.top, 0);
  ASSERT_GE(wheel.console->snaps().size(), 2u);
  EXPECT_NE(wheel.console->snaps()[0], wheel.console->snaps()[1]) << "one notch up moved the sheet";

  Rig leave("{PgDn}fNADA DISSO{Enter}{Esc}");
  EXPECT_EQ(run_preview(*leave.screen, sheets, "", nullptr), PreviewResult::Leave);
  EXPECT_TRUE(leave.saw("Texto não encontrado"));
  // Control bytes are never shown.
  for (const auto& s : leave.seen) EXPECT_EQ(s.find('\x0F'), std::string::npos);
}

TEST(PrintProgram, HandingOverANaoDosFile) {
  const fs::path dir = fs::temp_directory_path() / ("tx_impTXT_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "NAO-DOS.TXT").string();
  std::vector<std::string> told;
  ProgramHost host;
  host.tell = [&](const std::string& m) { told.push_back(m); };
  HandOff h;
  h.file = file;
  h.work_folder = dir.string();
  h.MOSTEL = "N";
  h.MOSIMP = "N";
  // Mode 2 without the file.
  ProgramOutcome r = IMP_TXT(2, h, host);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Gere antes o arquivo NAO DOS usando no item acima");
  // An empty file.
  std::ofstream(file).close();
  told.clear();
  IMP_TXT(1, h, host);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Nada para imprimir!!");
  // A print ending with a form feed: the form feed becomes a blank; one
  // taxpayer with MOSCPF "S": a copy named by the CPF; without a service
  // the PDF of the default name.
  std::ofstream(file, std::ios::binary) << "DECLARACAO\r\n\x0C\x0D";
  ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer("127.0.0.1:1");  // no print service
  h.single = true;
  h.cpf = "12345678909";
  h.MOSCPF = "S";
  told.clear();
  r = IMP_TXT(1, h, host);
  EXPECT_TRUE(r.ok) << to_utf8(r.message);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, "DECLARACAO\r\n \x0D");
  EXPECT_TRUE(fs::exists(dir / "12345678909.TXT"));
  EXPECT_TRUE(fs::exists(dir / "12345678909.PDF")) << "the default PDF is named by the CPF";
  ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
  fs::remove_all(dir);
}
