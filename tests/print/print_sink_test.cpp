// The print sink: the bytes a report's positions and texts become, the page
// rules at their edges, and an output that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "base/codepage.hpp"
#include "print/print_sink.hpp"

using namespace tx;
using namespace tx::print;

namespace {

// Bundles a sink already opened on an in-memory output with a pointer to that output, so a test
// can read back the exact bytes written. The pointer is taken before the move, because the
// unique_ptr is empty once it has been handed to the sink.
struct Memory {
  PrintSink sink;
  MemoryOutput* mem;
  Memory() {
    auto m = std::make_unique<MemoryOutput>();
    mem = m.get();
    sink.open(std::move(m));
  }
  const std::string& bytes() const { return mem->bytes(); }
};

}  // namespace

// The cases check how the head moves. Going right on the same line pads with blanks. Going down
// gives one CR LF per line, then blanks up to the column. A column left of the head on the same
// line gives a bare CR and blanks. A row above the head starts a new sheet with FF CR. Example:
// row 0 then row 2, column 3 gives two CR LF pairs and three blanks.
TEST(PrintSink, PositionsBecomeLineEndsBlanksCarriageReturnsAndFormFeeds) {
  struct Case {
    const char* name;
    std::function<void(PrintSink&)> write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"same line, to the right", [](PrintSink& s) { s.say(0, 0, "A"); s.say(0, 5, "B"); }, "A    B"},
      {"lines down", [](PrintSink& s) { s.say(0, 0, "A"); s.say(2, 3, "C"); }, "A\r\n\r\n   C"},
      {"left of the last column: overprint",
       [](PrintSink& s) { s.say(1, 10, "XYZ"); s.say(1, 2, "ab"); }, "\r\n          XYZ\r  ab"},
      {"at the column just written: no return",
       [](PrintSink& s) { s.say(0, 0, "abc"); s.say(0, 3, "d"); }, "abcd"},
      {"above the last line: a new sheet",
       [](PrintSink& s) { s.say(3, 0, "x"); s.say(1, 1, "y"); },
       "\r\n\r\n\r\nx\x0C\x0D\r\n y"},
      {"same line is not above", [](PrintSink& s) { s.say(3, 4, "x"); s.say(3, 6, "y"); }, "\r\n\r\n\r\n    x y"},
      {"control strings do not move the head",
       [](PrintSink& s) { s.at(0, 0); s.pitch(1); s.say(0, 0, "cond"); }, "\x0F" "cond"},
      {"carriage return overprints", [](PrintSink& s) { s.say(0, 0, "ab"); s.carriage_return(); s.out("__"); },
       "ab\r__"},
  };
  // Each case gets a fresh Memory, so every case starts with the head at row 0, column 0 and with
  // no earlier bytes.
  for (const auto& c : cases) {
    Memory m;
    c.write(m.sink);
    EXPECT_EQ(m.bytes(), c.expected) << c.name;
  }
}

TEST(PrintSink, ValuesGoThroughTheirPictures) {
  Memory m;
  // The value 1234.5 through the 14-wide picture gives dot thousands and a comma decimal. The zero
  // value under the same picture prints 14 blanks. That is why 6 + 14 + 6 blanks separate the
  // first value from the CPF at column 40.
  m.sink.say(0, 0, Decimal::parse("1234.5").value(), "@Ez 999,999,999.99");
  m.sink.say(0, 20, Decimal(0), "@Ez 999,999,999.99");
  m.sink.say(0, 40, "12345678909", "@R 999.999.999-99");
  // A date with no picture prints as day/month/year, and moving to row 1 emits CR LF before it.
  m.sink.say(1, 0, Date::ymd(1970, 3, 9));
  EXPECT_EQ(m.bytes(), "      1.234,50" + std::string(6 + 14 + 6, ' ') + "123.456.789-09\r\n09/03/1970");
  // The head counts the blanks of a zero value: the next text lands after them.
  EXPECT_EQ(m.sink.pcol(), 10);
}

TEST(PrintSink, LiteralFormFeedInATextIsAPageBreak) {
  Memory m;
  // QLIN is set ahead of time so the test shows that the form feed inside the text brings it back
  // to 0.
  m.sink.QLIN = 12;
  m.sink.say(12, 0, "first sheet\x0C" "top");
  EXPECT_EQ(m.sink.QLIN, 0);
  EXPECT_EQ(m.sink.prow(), 0);
  EXPECT_EQ(m.sink.pcol(), 3);
  EXPECT_EQ(m.sink.sheet(), 2);
  // Line 0 of the new sheet is not above the head: no second form feed.
  m.sink.say(0, 10, "x");
  // Going from row 0 to row 12 takes twelve CR LF pairs before the text.
  std::string down;
  for (int i = 0; i < 12; ++i) down += "\r\n";
  EXPECT_EQ(m.bytes(), down + "first sheet\x0C\x0D" "top       x");
  // A form feed already followed by its CR is not given a second one.
  Memory n;
  // Output passed through out() is checked for an FF that already has its CR. The column
  // afterwards counts only the "b" that follows them.
  n.sink.out("a\x0C\x0D" "b");
  EXPECT_EQ(n.bytes(), "a\x0C\x0D" "b");
  EXPECT_EQ(n.sink.pcol(), 1);
}

TEST(PrintSink, EndingASheetStartsTheNextOnlyWhenTheSheetWasUsedBelowLineZero) {
  {
    Memory m;  // used down to line 5
    m.sink.QLIN = 5;
    m.sink.say(5, 3, "x");
    m.sink.newline();
    m.sink.end_sheet();
    EXPECT_EQ(m.sink.sheet(), 2);
    EXPECT_EQ(m.sink.QLIN, 0);
    // A blank on the current line, then the form feed of the next sheet.
    EXPECT_EQ(m.bytes().substr(m.bytes().size() - 6), "x\r\n \x0C\x0D");
    m.sink.say(0, 0, "next");
    EXPECT_EQ(m.sink.sheet(), 2) << "line 0 of the new sheet";
  }
  {
    Memory m;  // only line 0 written: no new sheet
    m.sink.say(0, 0, "header");
    m.sink.end_sheet();
    EXPECT_EQ(m.sink.sheet(), 1);
    EXPECT_EQ(m.bytes().find('\x0C'), std::string::npos);
  }
}

TEST(PrintSink, PageBreakTestAtTheEdgeOfTheSheet) {
  // A single sink with no output is reused. Only QLIN changes between cases, and passes() reads it
  // together with n.
  PrintSink s;
  struct Case {
    int qlin, n;
    bool passes;
  };
  // All six cases fit one rule: passes(n) is true exactly when QLIN + n exceeds 60. For example,
  // 55+6=61 passes and 55+5=60 does not.
  for (Case c : {Case{55, 5, false}, Case{55, 6, true}, Case{41, 19, false}, Case{42, 19, true},
                 Case{60, 0, false}, Case{0, 61, true}}) {
    s.QLIN = c.qlin;
    EXPECT_EQ(s.passes(c.n), c.passes) << c.qlin << "+" << c.n;
  }
}

// sheet_used turns true only after a text is written. It turns false again after form_feed, which
// also zeroes QLIN.
TEST(PrintSink, SheetUsedAndFormFeed) {
  Memory m;
  EXPECT_FALSE(m.sink.sheet_used());
  m.sink.at(0, 0);
  m.sink.pitch(0);
  EXPECT_FALSE(m.sink.sheet_used()) << "a control string alone does not use the sheet";
  m.sink.say(0, 1, "x");
  EXPECT_TRUE(m.sink.sheet_used());
  m.sink.QLIN = 7;
  m.sink.form_feed();
  EXPECT_FALSE(m.sink.sheet_used());
  EXPECT_EQ(m.sink.QLIN, 0);
  // The bytes are the pitch-0 control, one blank to reach column 1, the "x", and then FF CR from
  // form_feed.
  EXPECT_EQ(m.bytes(), "\x12 x\x0C\x0D");
}

TEST(PrintSink, DividersFollowThePrinterType) {
  PrintSink s;
  // With the sink's default printer strings the dividers are 80, 135 and 105 wide. Once nao_dos is
  // cleared, the first two narrow to 79 and 132.
  s.set_dividers('-');
  EXPECT_EQ(s.LIN_DIV1, std::string(80, '-'));
  EXPECT_EQ(s.LIN_DIV2.size(), 135u);
  EXPECT_EQ(s.LIN_DIV3.size(), 105u);
  s.printer.nao_dos = false;
  s.set_dividers('.');
  EXPECT_EQ(s.LIN_DIV1, std::string(79, '.'));
  EXPECT_EQ(s.LIN_DIV2.size(), 132u);
}

// A sink that was never given an output ignores writes and form feeds. The row stays 0, and both
// ok() and close() report success.
TEST(PrintSink, WithoutAnOutputNothingIsWrittenAndNothingMoves) {
  PrintSink s;
  s.say(10, 10, "x");
  s.form_feed();
  EXPECT_EQ(s.prow(), 0);
  EXPECT_TRUE(s.ok());
  EXPECT_TRUE(s.close());
}

TEST(PrintSink, FileOutputIsCreatedAnewAndAFailureIsNeverSuccess) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tx_sink_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "NAO-DOS.TXT").string();
  {
    // The old file is longer than the new print, so an exact match on "novo" shows that create
    // truncates it rather than overwriting in place.
    std::ofstream(path) << "an old print that is much longer than the new one";
    std::string err;
    auto f = FileOutput::create(path, err);
    ASSERT_TRUE(f) << err;
    PrintSink s(std::move(f));
    s.say(0, 0, "novo");
    ASSERT_TRUE(s.close());
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "novo");
  }
  {
    std::string err;
    // A path inside a missing folder makes create fail, and the error text names the file
    // creation.
    EXPECT_FALSE(FileOutput::create((dir / "no-such-folder" / "X.TXT").string(), err));
    EXPECT_NE(err.find("criar o arquivo"), std::string::npos) << err;
  }
  // On /dev/full the open succeeds but writes fail for lack of space. 2000 lines of 100 bytes
  // ensure the failure appears, and it shows through close(), ok() and error().
  if (fs::exists("/dev/full")) {
    std::string err;
    auto f = FileOutput::create("/dev/full", err);
    ASSERT_TRUE(f) << err;
    PrintSink s(std::move(f));
    for (int i = 0; i < 2000; ++i) s.say(i, 0, std::string(100, 'x'));
    EXPECT_FALSE(s.close());
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error().find("gravar o arquivo"), std::string::npos) << s.error();
  }
  fs::remove_all(dir);
}
