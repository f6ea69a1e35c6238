// Printing through CUPS for real: a cupsd of the test's own with a cups-pdf
// queue; the declaration printed through our code comes out as a PDF file
// with one page per sheet. And a service that is not there, or a queue that
// does not exist, is told and the print file kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/codepage.hpp"
#include "command_output.hpp"
#include "print/cups_client.hpp"
#include "print/print_job.hpp"
#include "print/print_program.hpp"
#include "print/print_route.hpp"
#include "private_cupsd.hpp"
#include "worked_declaration.hpp"

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;
namespace fs = std::filesystem;

namespace {


// The first PDF in `folder` whose name starts with `title`, waiting for
// cups-pdf to finish writing it.
std::string wait_for_pdf(const std::string& folder, const std::string& title) {
  for (int i = 0; i < 600; ++i) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(title, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".pdf" &&
          fs::file_size(e.path(), ec) > 0 && command_output("pdfinfo '" + e.path().string() + "' 2>/dev/null").find("Pages:") !=
                                                 std::string::npos)
        return e.path().string();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return {};
}

}  // namespace

TEST(CupsPrint, ADeclarationGoesToACupsPdfQueueAndComesOutAsAPdf) {
  PrivateCupsd cupsd;
  if (!cupsd.ok) GTEST_SKIP() << cupsd.reason;
  std::string error;
  auto dests = destinations(error);
  ASSERT_TRUE(error.empty()) << to_utf8(error);
  ASSERT_EQ(dests.size(), 1u);
  EXPECT_EQ(dests[0].name, "TXPDF");
  EXPECT_TRUE(dests[0].is_default);
  EXPECT_EQ(default_destination(), "TXPDF");
  std::string text;
  EXPECT_EQ(queue_state("TXPDF", text), QueueState::Ready) << to_utf8(text);
  EXPECT_EQ(queue_state("NOPE", text), QueueState::Missing);

  // The whole declaration into a NAO DOS file, then our print program sends
  // it (as PDF) to the default destination.
  PrintOffice o;
  o.worked();
  PrintSink sink;
  PrintJob job(o.tables, o.clock, o.store.settings(), sink, JobSelection{});
  const std::string file = (o.root / "TRAB" / "NAO-DOS.TXT").string();
  auto out = FileOutput::create(file, error);
  ASSERT_TRUE(out) << error;
  job.begin(std::move(out));
  ASSERT_TRUE(job.print(kWorkedCpf).ok);
  ASSERT_TRUE(job.finish(error)) << error;

  const std::string title = "txtest" + std::to_string(::getpid());
  ProgramHost host;
  std::string told;
  host.tell = [&](const std::string& m) { told = m; };
  ProgramOutcome r = run_print_program(host, file, false, false, (o.root / "X.PDF").string(), title);
  ASSERT_TRUE(r.ok) << to_utf8(r.message) << " / " << to_utf8(told);
  EXPECT_EQ(r.destination, "TXPDF");
  EXPECT_GT(r.job, 0);
  const std::string pdf = wait_for_pdf(PrivateCupsd::pdf_folder(), title);
  ASSERT_FALSE(pdf.empty()) << "no PDF from cups-pdf in " << PrivateCupsd::pdf_folder();
  EXPECT_NE(command_output("pdfinfo '" + pdf + "'").find("Pages:           6"), std::string::npos)
      << "one page per sheet: " << command_output("pdfinfo '" + pdf + "'");
  fs::remove(pdf);

  // The network route: the raw bytes to the queue, through the spool file.
  PrinterRecord rec;
  rec.NOMEIMP = "MATRICIAL";
  rec.LOCIMPR = "R";
  rec.NOMEREDE = "NOPE";
  rec.NRO_TERM = "01";
  Route route = decide_route(rec, (o.root / "TRAB").string(), error);
  ASSERT_EQ(route.kind, RouteKind::Network);
  auto spool = open_route(route, "t", error);
  ASSERT_TRUE(spool) << error;
  spool->write("x\r\n");
  EXPECT_FALSE(spool->finish()) << "a queue that does not exist is never a success";
  EXPECT_NE(spool->error().find("NOPE"), std::string::npos) << spool->error();
  EXPECT_NE(spool->error().find("mantido"), std::string::npos) << "the print file is kept";
  EXPECT_TRUE(fs::exists(route.path));
}

TEST(CupsPrint, AServiceThatIsNotThereIsToldAndTheFileKept) {
  ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  cupsSetServer("127.0.0.1:1");
  std::string error;
  EXPECT_TRUE(destinations(error).empty());
  EXPECT_NE(error.find("CUPS"), std::string::npos) << to_utf8(error);
  std::string text;
  EXPECT_EQ(queue_state("TXPDF", text), QueueState::Unreachable);
  const fs::path dir = fs::temp_directory_path() / ("tx_nocups_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "NAO-DOS.TXT").string();
  {
    PrintSink s(FileOutput::create(file, error));
    s.say(0, 0, "linha");
    ASSERT_TRUE(s.close());
  }
  std::vector<std::string> told;
  ProgramHost host;
  host.tell = [&](const std::string& m) { told.push_back(m); };
  host.choose = [](const std::vector<std::string>& lines, const std::string&) {
    return static_cast<int>(lines.size()) - 1;  // "Arquivo PDF", the only choice
  };
  ProgramOutcome r = run_print_program(host, file, false, true, (dir / "SAIDA.PDF").string(), "t");
  EXPECT_TRUE(r.ok) << "with the service away the PDF file is still offered";
  EXPECT_TRUE(fs::exists(dir / "SAIDA.PDF"));
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told[0].find("CUPS"), std::string::npos);
  EXPECT_TRUE(fs::exists(file));
  ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
  fs::remove_all(dir);
}
