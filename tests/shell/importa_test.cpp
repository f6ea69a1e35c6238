// `tx2014 --importa`, run as the real program on a data folder made here and
// declaration files written by the test: one line per file after its
// taxpayer was written, the count and the exit status; a taxpayer already
// there replaced only with --substitui; a bad file and bad usage change
// nothing in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "../exchange/import_files.hpp"
#include "program_run.hpp"
#include "shell/reference_data.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::exchange::testing;

namespace {

using tx::shell::testing::ProgramRun;

// Reads the whole file as binary, so table bytes compare exactly.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Two temporary folders named by pid and a random number: dir is the data folder the program works
// on, and files holds the declarations to import.
struct Office {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_importa_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  fs::path files = fs::temp_directory_path() /
                   ("tx_importa_files_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));

  // Opens area 9 in the new folder and closes every table again before the program runs. The
  // reference tables are then copied in from the source tree's data.
  Office() {
    fs::create_directories(dir);
    fs::create_directories(files);
    storage::RecordingHost host;
    storage::Tables t{host};
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    EXPECT_TRUE(t.ABERTURA(9));
    t.FECHA_TUDO();
    // The delivered reference tables, as the program's start makes them.
    tx::shell::install_reference_tables(dir.string() + "/", std::string(TX_SOURCE_DIR) + "/data/reference");
  }
  ~Office() {
    fs::remove_all(dir);
    fs::remove_all(files);
  }
  // Writes the bytes unchanged into the import folder.
  void write(const std::string& name, const std::string& bytes) const { std::ofstream(files / name, std::ios::binary) << bytes; }
  // Fixes the date and time so the output can be compared, and points DVE2014 at the data folder.
  // stderr is merged into r.out.
  ProgramRun run(const std::string& args) const {
    return tx::shell::testing::run_program(
        "TX2014_HOJE=15/04/2014 TX2014_AGORA=10:30:00 DVE2014='" + dir.string() + "' ", args + " 2>&1");
  }
  // Maps each regular file's name to its full contents, so two equal snapshots mean no file was
  // added, removed or changed. Subfolders are ignored.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) out[e.path().filename().string()] = slurp(e.path());
    return out;
  }
};

// The text file beside the declaration is not counted as either imported or not imported. A second
// import of the same folder exits 1 and leaves every byte as it was. Only --substitui on the
// single file replaces the taxpayer.
TEST(Importa, ImportsAFolderOfFilesAndReplacesOnlyWhenAsked) {
  Office o;
  o.write("11144477735-IRPF-A-2014-2014-ORIGI.DEC", rich_2014());
  o.write("LEIAME.TXT", "not a declaration");
  ProgramRun r = o.run("--importa '" + o.files.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("11144477735-IRPF-A-2014-2014-ORIGI.DEC  111.444.777-35  JOAO DA SILVA  importado (2014)"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 declaração(ões) importada(s), 0 não importada(s)"), std::string::npos) << r.out;
  // The program's own receipt check digits; the occupation and its nature
  // named from the delivered tables by their codes 225 and 11.
  const std::string reg = slurp(o.dir / "IMP0914.DBF");
  EXPECT_NE(reg.find("123456789091"), std::string::npos);
  EXPECT_NE(reg.find("225" "11" "Profissional liberal"), std::string::npos) << reg.substr(0, 200);
  EXPECT_NE(reg.find("M\x82" "dico"), std::string::npos);

  const auto before = o.snapshot();
  r = o.run("--importa '" + o.files.string() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("não importado: já existe na pasta (use --substitui para substituir)"), std::string::npos) << r.out;
  EXPECT_EQ(o.snapshot(), before);

  r = o.run("--importa --substitui '" + (o.files / "11144477735-IRPF-A-2014-2014-ORIGI.DEC").string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("JOAO DA SILVA  substituído (2014)"), std::string::npos) << r.out;
}

// The first file is cut just before its last "T9", so the final record is missing. The second has
// the declarant's CPF after the "16" prefix swapped for one that fails its check. Both are
// refused, the run exits 1, and the folder is unchanged.
TEST(Importa, ABadFileOrBadUsageChangesNothing) {
  Office o;
  std::string truncated = rich_2014();
  truncated.resize(truncated.rfind("T9"));
  o.write("A.DEC", truncated);
  std::string other = rich_2014();
  other.replace(other.find("16" + std::string(kCpf)), 13, "1611144477736");
  o.write("B.DBK", other);
  const auto before = o.snapshot();
  ProgramRun r = o.run("--importa '" + o.files.string() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("A.DEC  não importado: arquivo incompleto: falta o registro final T9"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("B.DBK  não importado: CPF do declarante inválido (linha 2): 11144477736"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0 declaração(ões) importada(s), 2 não importada(s)"), std::string::npos) << r.out;
  EXPECT_EQ(o.snapshot(), before);
  // Each bad usage exits 2: no path, --pasta without a value, an unknown option, or a path that is
  // not there. The folder must still match the snapshot.
  for (const std::string args : {"--importa", "--importa --pasta", "--importa --outra X", "--importa /nao/existe"}) {
    r = o.run(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  }
  EXPECT_EQ(o.snapshot(), before);
  r = o.run("--ajuda");
  EXPECT_NE(r.out.find("tx2014 --importa [--pasta PASTA] [--substitui] ARQUIVO|PASTA ..."), std::string::npos);
}

}  // namespace
