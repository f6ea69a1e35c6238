// Print files read back as sheets, and the PDF of them read by pdftotext.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "base/codepage.hpp"
#include "command_output.hpp"
#include "print/pdf_render.hpp"
#include "print/print_sink.hpp"
#include "print/sheets.hpp"

using namespace tx;
using namespace tx::print;
using tx::print::testing::command_output;
namespace fs = std::filesystem;


// The asserted x positions fit a 1/170-inch unit: a normal cell is 17, a condensed one 10 and an
// expanded one 34. So strikes[1].x on each line is the width of its first character.
TEST(Sheets, PitchOverprintAndControlBytes) {
  const std::string bytes =
      "\x12" "NORMAL\r\n"
      "\x0F" "condensed\r\n"
      "\x12\x0E" "WIDE\r\n"          // SO ends with the line
      "after\r\n"
      "TOTAL\r_____\r\n"             // an overprint
      "\x1B&l0E\x1B&l74P" "pcl\x07\x1A\r\n"  // PCL escapes and stray controls
      "\x1B" "A\x0C" "x\x1BW1y\x1BW0z";
  // The ESC A argument swallows the \x0C in the last segment, so the whole string is one sheet; no
  // form feed is left to split it.
  auto sheets = read_sheets(bytes);
  ASSERT_EQ(sheets.size(), 1u);
  const auto& l = sheets[0].lines;
  // Seven lines: the last segment has no CR LF but still makes a line, and the overprinting CR on
  // the TOTAL line adds none.
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(line_text(l[0]), "NORMAL");
  EXPECT_FALSE(l[0].condensed);
  EXPECT_EQ(line_text(l[1]), "condensed");
  EXPECT_TRUE(l[1].condensed);
  EXPECT_EQ(l[1].strikes[1].x, 10) << "a condensed character is 10/170 inch";
  EXPECT_EQ(l[2].strikes[1].x, 34) << "an expanded one twice a normal one";
  EXPECT_EQ(l[3].strikes[1].x, 17) << "SO ends with its line";
  EXPECT_EQ(line_text(l[4]), "_____") << "the text view keeps the last strike";
  // Five strikes of TOTAL plus five of the underscores that follow the bare CR.
  EXPECT_EQ(l[4].strikes.size(), 10u) << "both passes are struck";
  EXPECT_EQ(line_text(l[5]), "pcl");
  EXPECT_EQ(line_text(l[6]), "xyz") << "ESC A's argument is a control byte";
  // In "x ESC W1 y ESC W0 z", y is struck expanded, so z starts 34 past y where the normal gap is
  // 17.
  EXPECT_EQ(l[6].strikes[2].x - l[6].strikes[1].x, 34);
}

TEST(Sheets, FormFeedsMakeSheetsAndTheLastEmptyOneIsDropped) {
  PrintSink sink(std::make_unique<MemoryOutput>());
  sink.say(0, 0, "one");
  sink.say(59, 0, "bottom");
  sink.say(0, 0, "two");  // above the last line: a new sheet
  sink.form_feed();
  // The cast holds because the sink was built over the MemoryOutput passed in above.
  auto sheets = read_sheets(static_cast<MemoryOutput*>(sink.output())->bytes());
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].lines.size(), 60u);
  EXPECT_EQ(line_text(sheets[0].lines[59]), "bottom");
  EXPECT_EQ(sheet_text(sheets[1]), "two");
  // Even empty input yields one sheet. Only a sheet left empty after the final form feed is
  // dropped.
  EXPECT_EQ(read_sheets("").size(), 1u);
  EXPECT_EQ(read_sheets("\x0C\x0C" "a").size(), 3u) << "a blank sheet in the middle stays";
}

TEST(PdfRender, PdftotextGivesBackTheSheetsOnePagePerSheet) {
  // The test skips rather than fails without pdftotext. The folder below is named by process id so
  // concurrent runs do not share it.
  if (command_output("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
  fs::path dir = fs::temp_directory_path() / ("tx_pdf_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  PrintSink sink(std::make_unique<MemoryOutput>());
  sink.set_dividers('-');
  sink.say(0, 0, "Nome: JOSÉ DA SILVA"_cp);
  sink.say(1, 0, "CPF: 123.456.789-09");
  sink.say(1, 44, "IMPOSTO DE RENDA - PESSOA FISICA");
  sink.at(2, 0);
  sink.pitch(1);
  std::string wide;
  for (int i = 0; i < 132; ++i) wide += static_cast<char>('0' + i % 10);
  sink.say(2, 0, wide);
  sink.say(3, 0, "TOTAL");
  sink.carriage_return();
  sink.out("TOTAL");  // overprinted
  sink.at(4, 0);
  sink.pitch(0);
  sink.say(4, 0, "FIM DA FOLHA 1");
  // Row 0 lies above row 4, the last line written, so "FOLHA 2" opens the second sheet. The form
  // feed after it closes that sheet.
  sink.say(0, 0, "FOLHA 2");
  sink.form_feed();
  const std::string bytes = static_cast<MemoryOutput*>(sink.output())->bytes();
  const std::string pdf = (dir / "out.pdf").string();
  std::string err;
  // render_pdf reports failure by returning false and filling err, which the message prints.
  ASSERT_TRUE(render_pdf(read_sheets(bytes), pdf, "Teste", err)) << err;
  const std::string text = command_output("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Nome: JOSÉ DA SILVA"), std::string::npos) << text;
  EXPECT_NE(text.find("IMPOSTO DE RENDA - PESSOA FISICA"), std::string::npos) << text;
  EXPECT_NE(text.find(wide), std::string::npos) << "132 condensed columns fit the page:\n" << text;
  EXPECT_NE(text.find("FIM DA FOLHA 1"), std::string::npos);
  // One PDF page per sheet: pdftotext ends each page with a form feed.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
  // The first form feed ends page 1, so sheet 1 text must precede it and sheet 2 text follow it.
  EXPECT_LT(text.find("FIM DA FOLHA 1"), text.find('\f'));
  EXPECT_GT(text.find("FOLHA 2"), text.find('\f'));
  // Control bytes are never drawn.
  EXPECT_EQ(text.find('\x0F'), std::string::npos);
  EXPECT_EQ(text.find('\x12'), std::string::npos);

  // The "no" subfolder is never created, so writing there fails; the test checks that err is then
  // set.
  EXPECT_FALSE(render_pdf(read_sheets(bytes), (dir / "no" / "x.pdf").string(), "", err));
  EXPECT_FALSE(err.empty());
  fs::remove_all(dir);
}
