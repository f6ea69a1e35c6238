// The printer set-up: the control-string notation, the terminal's printer
// record, the port dialog's rules and the route each record gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/codepage.hpp"
#include "print/print_route.hpp"
#include "print/printer_setup.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"

using namespace tx;
using namespace tx::print;
namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder named by the process id, which the destructor deletes along
// with everything in it.
struct Folder {
  fs::path root;
  Folder() {
    root = fs::temp_directory_path() / ("tx_prsetup_" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  ~Folder() { fs::remove_all(root); }
};

}  // namespace

// Three decimal digits 0–255 in angle brackets become one byte, and <ESC> in any case becomes
// 0x1B. Anything else stays as typed, and trailing blanks are trimmed. The <###> marker is emitted
// as ### and also sets the laser output.
TEST(ControlStrings, Notation) {
  struct Case {
    std::string stored, bytes;
    int laser;
  };
  const std::vector<Case> cases = {
      {"<018>", "\x12", 0},
      {"<ESC>E", "\x1B" "E", 0},
      {"<esc>(s16.67H", "\x1B(s16.67H", 0},
      {"<027>A<012>", "\x1B" "A\x0C", 0},
      {"<000>", std::string(1, '\0'), 0},
      {"<255>", "\xFF", 0},
      {"<256>", "<256>", 0},        // not a byte: kept as written
      {"<12>x", "<12>x", 0},        // two digits are not the notation
      {"<ES>", "<ES>", 0},
      {"<ESC", "<ESC", 0},
      {"abc   ", "abc", 0},          // the field's trailing blanks
      {"<ESC>&l0O<###>", "\x1B&l0O###", 10},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    // laser starts at -1, so the cases expecting 0 show that convert_control always writes it.
    int laser = -1;
    EXPECT_EQ(convert_control(c.stored, &laser), c.bytes) << c.stored;
    EXPECT_EQ(laser, c.laser) << c.stored;
  }
}

TEST(ControlStrings, BuiltFromTheFourStoredStrings) {
  // A fresh record's strings come from its default stored sequences. The fourth stored string,
  // "<014>//<020>", is split at // into STRING[3] (on) and STRING[4] (off).
  PrinterRecord fresh;
  PrinterStrings d = fresh.strings();
  EXPECT_EQ(d.STRING[0], "\x12");
  EXPECT_EQ(d.STRING[1], "\x0F");
  EXPECT_EQ(d.STRING[2], "\x1B" "A");
  EXPECT_EQ(d.STRING[3], "\x0E");
  EXPECT_EQ(d.STRING[4], "\x14");
  EXPECT_TRUE(d.nao_dos);
  EXPECT_EQ(d.TEM_LASER, 0);

  // With four stored strings and a type name other than "NAO DOS", nao_dos comes out false. A
  // fourth string without // fills only STRING[3] and leaves STRING[4] empty.
  PrinterStrings p = build_strings({"<ESC>E<###>", "<ESC>(s16.67H", "", "<ESC>W1"}, "HP LASER");
  EXPECT_EQ(p.STRING[0], "\x1B" "E###");
  EXPECT_EQ(p.TEM_LASER, 7);
  EXPECT_EQ(p.STRING[3], "\x1B" "W1") << "without // the whole string switches expanded on";
  EXPECT_EQ(p.STRING[4], "");
  EXPECT_FALSE(p.nao_dos);

  // The laser marker is never sent to the printer.
  PrintSink sink(std::make_unique<MemoryOutput>());
  sink.printer = p;
  sink.pitch(0);
  // STRING[0] holds ### after the escape, but pitch(0) sends only ESC E.
  EXPECT_EQ(static_cast<MemoryOutput*>(sink.output())->bytes(), "\x1B" "E");
}

TEST(PrinterRecord, ANewTerminalGetsTheDefaultsAndKeepsItsChanges) {
  Folder f;
  storage::RecordingHost host;
  storage::Tables t(host);
  // The places point into the scratch folder, so the stored printer records land there.
  t.places.ARQDEF = f.root.string() + "/";
  t.places.NUSU = "07";
  PrinterRecord rec;
  // CRIA_SEQ fills a new terminal's record with defaults, and the network name comes from its
  // argument.
  ASSERT_TRUE(CRIA_SEQ(t, "07", "Fila_Escritorio", rec));
  EXPECT_EQ(rec.NOMEIMP, "NAO DOS");
  EXPECT_EQ(rec.NROLPT, 1);
  EXPECT_EQ(rec.NROCOM, 0);
  EXPECT_EQ(rec.LOCIMPR, "L");
  EXPECT_EQ(rec.NOMEREDE, "Fila_Escritorio");
  EXPECT_EQ(rec.SEQ[3], "<014>//<020>");

  // The port dialog's rules.
  EXPECT_EQ(set_com(rec, 5), "O maior número de porta serial possível é 4"_cp.str());
  EXPECT_EQ(rec.NROCOM, 0);
  EXPECT_EQ(set_com(rec, 1), "");
  EXPECT_EQ(rec.NROLPT, 0) << "a COM number clears the LPT number";
  EXPECT_EQ(set_lpt(rec, 2), "");
  EXPECT_EQ(rec.NROCOM, 0) << "LPT 2 typed after COM 1: COM becomes 0";
  // Only R or L is accepted as the place, in either case.
  EXPECT_EQ(check_place("x"), "Digite R de Rede ou L de Local");
  EXPECT_EQ(check_place("r"), "");

  // The types: an installation starts with "NAO DOS" and a dot-matrix one.
  auto types = printer_types(t);
  ASSERT_GE(types.size(), 2u);
  // choose_type looks a type up by name among printer_types and returns false for an unknown name.
  ASSERT_TRUE(choose_type(t, "MATRICIAL", rec));
  EXPECT_FALSE(rec.nao_dos());
  EXPECT_FALSE(choose_type(t, "NO SUCH TYPE", rec));

  // Terminal "07" now has a stored record, so CRIA_SEQ returns that record's type, port and
  // network name and ignores the "other" argument.
  PrinterRecord again;
  ASSERT_TRUE(CRIA_SEQ(t, "07", "other", again));
  EXPECT_EQ(again.NOMEIMP, "MATRICIAL");
  EXPECT_EQ(again.NROLPT, 2);
  EXPECT_EQ(again.NOMEREDE, "Fila_Escritorio") << "the stored name is kept";
  PrinterRecord other;
  ASSERT_TRUE(CRIA_SEQ(t, "08", "", other));
  EXPECT_EQ(other.NOMEIMP, "NAO DOS") << "each terminal has its own record";
}

TEST(PrintRoute, TheRouteOfEachRecord) {
  struct Case {
    const char* name;
    std::string type, place, file;
    int lpt, com;
    RouteKind kind;
    std::string route_name;
  };
  // Checked in order: a "NAO DOS" type always goes to NAO-DOS.TXT. Otherwise, both ports 0 give a
  // file named by SAIDAPR upper-cased plus .TXT, or RELATOR.TXT when that is empty, even on the
  // network. Place R with a port gives the NOMEREDE queue, and place L gives LPTn or COMn.
  const std::vector<Case> cases = {
      {"NAO DOS", "NAO DOS", "L", "", 1, 0, RouteKind::File, "NAO-DOS.TXT"},
      {"NAO DOS wins over the network", "NAO DOS", "R", "X", 0, 0, RouteKind::File, "NAO-DOS.TXT"},
      {"ports 0, no name", "MATRICIAL", "L", "", 0, 0, RouteKind::File, "RELATOR.TXT"},
      {"ports 0, a name", "MATRICIAL", "L", "lista", 0, 0, RouteKind::File, "LISTA.TXT"},
      {"ports 0 wins over the network", "MATRICIAL", "R", "", 0, 0, RouteKind::File, "RELATOR.TXT"},
      {"network", "MATRICIAL", "R", "", 1, 0, RouteKind::Network, "Fila"},
      {"parallel", "MATRICIAL", "L", "", 2, 0, RouteKind::Parallel, "LPT2"},
      {"serial", "MATRICIAL", "L", "", 0, 3, RouteKind::Serial, "COM3"},
  };
  for (const auto& c : cases) {
    PrinterRecord r;
    r.NOMEIMP = c.type;
    r.LOCIMPR = c.place;
    r.SAIDAPR = c.file;
    r.NROLPT = c.lpt;
    r.NROCOM = c.com;
    r.NOMEREDE = "Fila";
    std::string err;
    Route route = decide_route(r, "/tmp/trab", err);
    EXPECT_EQ(route.kind, c.kind) << c.name;
    EXPECT_EQ(route.name, c.route_name) << c.name;
    EXPECT_TRUE(err.empty()) << c.name;
  }
  PrinterRecord r;
  r.NOMEIMP = "MATRICIAL";
  r.NROLPT = 0;
  std::string err;
  // The work folder is joined to the file name without doubling its trailing slash.
  Route route = decide_route(r, "/tmp/trab/", err);
  EXPECT_EQ(route.path, "/tmp/trab/RELATOR.TXT");
  // COM numbers count from 1 while the serial devices count from 0, so COM3 maps to ttyS2.
  EXPECT_EQ(com_device(3), "/dev/ttyS2");
  // File names that climb folders, contain a slash or hold a wildcard give no route and an error
  // message.
  for (const char* bad : {"../x", "a/b", "*"}) {
    r.SAIDAPR = bad;
    route = decide_route(r, "/tmp/trab", err);
    EXPECT_EQ(route.kind, RouteKind::None) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(PrintRoute, ParallelDeviceAndAPortThatCannotBeOpened) {
  Folder f;
  const std::string dev = f.root.string();
  // lpt_device prefers lp0 directly under the device folder, falls back to usb/lp0, and names the
  // direct one when neither exists.
  EXPECT_EQ(lpt_device(1, dev), dev + "/lp0") << "neither exists: the parallel one is named";
  fs::create_directories(f.root / "usb");
  std::ofstream(f.root / "usb" / "lp0") << "";
  EXPECT_EQ(lpt_device(1, dev), dev + "/usb/lp0");
  std::ofstream(f.root / "lp0") << "";
  EXPECT_EQ(lpt_device(1, dev), dev + "/lp0");

  Route missing;
  missing.kind = RouteKind::Parallel;
  missing.name = "LPT9";
  missing.path = dev + "/no-such-lp";
  // A route path that does not exist reports Missing. open_route then fails with the
  // printer-off-or-out-of-paper message.
  EXPECT_EQ(port_state(missing), PortState::Missing);
  std::string err;
  EXPECT_FALSE(open_route(missing, "t", err));
  EXPECT_NE(err.find("Impressora desligada ou sem papel"), std::string::npos) << err;
  // A default-constructed Route has no kind, so opening it fails with a non-empty error.
  Route none;
  EXPECT_FALSE(open_route(none, "t", err));
  EXPECT_FALSE(err.empty());
}
