// What an office may type wrong on a command line, and where an output may
// not go: the real program refuses each with its message and status 2, and
// the folders are byte for byte as before. Files the program makes under
// the usual umask 022 are for the owner and the group only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "folder_rig.hpp"
#include "program_run.hpp"

namespace fs = std::filesystem;
using tx::shell::testing::FolderRig;
using tx::shell::testing::ProgramRun;
using tx::shell::testing::run_program;

namespace {

constexpr const char* kA = "11144477735";
constexpr const char* kB = "52998224725";

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = slurp(e.path());
  return out;
}

// A data folder that is also the program folder (two taxpayers with an
// income row each), and an empty folder beside it.
struct Office : FolderRig {
  fs::path empty = dir.string() + "-vazia";
  Office() : FolderRig("tx_refusals_") {
    fs::create_directories(empty);
    for (int n : {9, 1, 2}) EXPECT_TRUE(t.ABERTURA(n)) << t.last_error();
    for (const char* cpf : {kA, kB}) {
      add(9, [&](tx::storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
      });
      add(1, [&](tx::storage::WorkArea& wa) { wa.replace_text("CPF", cpf); });
      add(2, [&](tx::storage::WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("I1_1", "J");
        wa.replace_number("I1_4", tx::Decimal(60000));
      });
    }
    t.FECHA_TUDO();
  }
  ~Office() { fs::remove_all(empty); }

  std::string expand(std::string s) const {
    for (auto [mark, with] : {std::pair<std::string, std::string>{"{D}", dir.string()}, {"{E}", empty.string()}})
      for (std::size_t at; (at = s.find(mark)) != std::string::npos;) s.replace(at, mark.size(), with);
    return s;
  }
  ProgramRun run(const std::string& args) const {
    return run_program("cd '" + empty.string() + "' && DVE2014='" + dir.string() +
                           "' TX2014_HOJE=15/04/2014 CUPS_SERVER=127.0.0.1:1 ",
                       expand(args) + " </dev/null 2>&1");
  }
};

struct Case {
  const char* args;  // {D} the data folder, {E} the empty one
  const char* says;  // part of what the program answers (UTF-8)
};

const Case kCases[] = {
    // A folder that is no folder of the program.
    {"--verifica-tabelas '{D}/nada'", "pasta não encontrada"},
    {"--verifica-tabelas '{D}/IMP0914.DBF'", "pasta não encontrada"},
    {"--verifica-tabelas /", "não é uma pasta de dados"},
    {"--verifica-tabelas '{E}'", "não é uma pasta de dados"},
    {"--reorganiza /", "não é uma pasta de dados"},
    {"--reorganiza '{E}'", "não é uma pasta de dados"},
    // One reading of a CPF everywhere: a letter inside, a wrong check digit.
    {"--recalcula --pasta '{D}' 003x83770556", "CPF inválido: 003x83770556"},
    {"--recalcula --pasta '{D}' 11144477736", "CPF inválido: 11144477736"},
    {"--confere --pasta '{D}' 003x83770556", "CPF inválido: 003x83770556"},
    {"--confere --pasta '{D}' 111.444.777-36", "CPF inválido: 111.444.777-36"},
    {"--imprime --pasta '{D}' --texto '{E}/x.txt' 003x83770556", "CPF inválido"},
    {"--imprime --pasta '{D}' --texto '{E}/x.txt' 11144477736", "CPF inválido"},
    {"--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 003x83770556", "CPF inválido"},
    {"--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 11144477736", "CPF inválido"},
    {"--exporta --pasta '{D}' --destino '{E}' 003x83770556", "CPF inválido"},
    {"--exporta --pasta '{D}' --destino '{E}' 1114447773-5", "CPF inválido"},
    // Whole numbers in range.
    {"--imprime --pasta '{D}' --selecao 1.5 --texto '{E}/x.txt'", "seleção não disponível"},
    {"--imprime --pasta '{D}' --selecao 1,2.0 --texto '{E}/x.txt'", "seleção não disponível"},
    {"--darf --pasta '{D}' --tipo 1.5 --pagamento 30/06/2014", "--tipo deve ser"},
    // Payment dates the SELIC register and the due dates do not cover.
    {"--darf --pasta '{D}' --tipo 1 --pagamento 30/04/9999", "fora do período"},
    {"--darf --pasta '{D}' --tipo 1 --pagamento 02/01/2012", "fora do período"},
    // Export folders: the system's, the program's, none.
    {"--exporta --pasta '{D}' --destino /", "pasta do sistema"},
    {"--exporta --pasta '{D}' --destino /usr/share", "pasta do sistema"},
    {"--exporta --pasta '{D}' --destino /etc", "pasta do sistema"},
    {"--exporta --pasta '{D}' --destino '{D}'", "pasta de dados ou do programa"},
    {"--exporta --pasta '{D}' --destino '{E}/nada'", "não encontrada"},
    {"--repara-indice --pasta '{D}' --destino /", "pasta do sistema"},
    // Outputs onto the program's files, or into a folder that is not there.
    {"--imprime --pasta '{D}' --texto '{D}/IMP0914.DBF'", "Saída recusada"},
    {"--imprime --pasta '{D}' --texto '{E}/nada/x.txt'", "não existe"},
    {"--imprime --pasta '{D}' --pdf '{E}/nada/x.pdf'", "não existe"},
    {"--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 --texto '{D}/IMP0214.DBF'", "Saída recusada"},
    {"--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 --pdf '{E}/nada/d.pdf'", "não existe"},
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CommandRefusals, EveryBadArgumentIsRefusedWithItsMessageAndNothingWritten) {
  Office o;
  // The indexes exist before the table of cases, as an office's folder has them.
  ASSERT_EQ(o.run("--verifica-tabelas '{D}'").status, 0);
  int tries = 0, failures = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    const auto before = contents(o.dir);
    const auto before_empty = contents(o.empty);
    const ProgramRun r = o.run(c.args);
    ++tries;
    const bool ok = r.status == 2 && has(r.out, c.says) && contents(o.dir) == before && contents(o.empty) == before_empty;
    if (!ok) ++failures;
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(has(r.out, c.says)) << r.out;
    EXPECT_EQ(contents(o.dir), before) << r.out;
    EXPECT_EQ(contents(o.empty), before_empty) << r.out;
  }
  std::printf("argument cases: %d tries, %d failures\n", tries, failures);
}

// The same CPF, written in each accepted way, is the same taxpayer for
// every command that names one.
TEST(CommandRefusals, TheUsualWaysOfWritingACpfAreOneTaxpayer) {
  Office o;
  for (const char* cpf : {"11144477735", "111.444.777-35", "111444777-35"}) {
    SCOPED_TRACE(cpf);
    const ProgramRun r = o.run(std::string("--confere --pasta '{D}' ") + cpf);
    EXPECT_TRUE(has(r.out, "111.444.777-35  CONTRIBUINTE 11144477735")) << r.out;
    EXPECT_FALSE(has(r.out, "não conferido")) << r.out;
  }
}

// No output over a table, index, memo, journal or lock of a folder of the
// program, nor over the program itself, nor through a link to a table;
// an existing print file is replaced whole.
TEST(CommandRefusals, NoOutputGoesOverAFileOfTheProgram) {
  Office o;
  ASSERT_EQ(o.run("--verifica-tabelas '{D}'").status, 0);
  std::ofstream(o.dir / "HELPTXT.FPT") << "memo";
  std::ofstream(o.dir / ("IMPJ" + std::string(kA) + ".JNL")) << "journal";
  std::ofstream(o.dir / "IMPCPF14.LCK") << "";
  fs::create_symlink(o.dir / "IMP0914.DBF", o.empty / "saida.txt");
  const char* bin = std::getenv("TX2014_BIN");
  const std::string program = bin && *bin ? bin : TX_BINARY_DIR "/tx2014";
  const std::string targets[] = {"{D}/IMP0914.DBF", "{D}/imp0214.dbf", "{D}/IMP0914.CDX", "{D}/IMP0214.CDX",
                                 "{D}/HELPTXT.FPT", "{D}/IMPJ11144477735.JNL", "{D}/IMPCPF14.LCK",
                                 "{E}/saida.txt",   program,           "{D}"};
  int tries = 0, failures = 0;
  for (const std::string& target : targets) {
    for (const char* how : {"--imprime --pasta '{D}' --texto", "--imprime --pasta '{D}' --pdf",
                            "--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 --texto",
                            "--darf --pasta '{D}' --tipo 1 --pagamento 30/06/2014 --pdf"}) {
      SCOPED_TRACE(std::string(how) + " " + target);
      const auto before = contents(o.dir);
      const auto program_before = std::make_pair(fs::file_size(program), fs::last_write_time(program));
      const ProgramRun r = o.run(std::string(how) + " '" + target + "'");
      ++tries;
      if (r.status != 2 || !has(r.out, "recusada") || contents(o.dir) != before) ++failures;
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_TRUE(has(r.out, "recusada")) << r.out;
      EXPECT_EQ(contents(o.dir), before);
      EXPECT_EQ(std::make_pair(fs::file_size(program), fs::last_write_time(program)), program_before);
    }
  }
  std::printf("outputs onto program files: %d tries, %d failures\n", tries, failures);
  // A print file of the program folder is an output: replaced whole.
  std::ofstream(o.dir / "SAIDA.TXT") << std::string(100000, 'x');
  const ProgramRun r = o.run("--imprime --pasta '{D}' --texto '{D}/SAIDA.TXT' " + std::string(kA));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "111.444.777-35  CONTRIBUINTE 11144477735  impresso")) << r.out;
  EXPECT_EQ(slurp(o.dir / "SAIDA.TXT").find("xxxx"), std::string::npos);
  for (const auto& e : fs::directory_iterator(o.dir))
    EXPECT_EQ(e.path().filename().string().find(".~tx"), std::string::npos) << "no temporary file left";
}

// The destination is checked before anything is composed, and a taxpayer
// is told printed only once the output exists: a queue the print service
// does not have, a folder that cannot be made (a file in its place).
TEST(CommandRefusals, NoTaxpayerIsToldPrintedBeforeItsOutputExists) {
  Office o;
  const ProgramRun queue = o.run("--imprime --pasta '{D}' --impressora nenhuma");
  EXPECT_EQ(queue.status, 2) << queue.out;
  EXPECT_FALSE(has(queue.out, "impresso")) << queue.out;
  EXPECT_TRUE(has(queue.out, "Nenhum serviço de impressão está funcionando neste computador.")) << queue.out;
  EXPECT_TRUE(has(queue.out, "Causa técnica:")) << queue.out;
  std::ofstream(o.empty / "arquivo") << "not a folder";
  for (const char* args : {"--imprime --pasta '{D}' --pdf '{E}/arquivo/d.pdf'",
                           "--imprime --pasta '{D}' --texto '{E}/arquivo/d.txt'",
                           "--darf --pasta '{D}' --tipo 5 --pagamento 30/06/2014 --texto '{E}/arquivo/d.txt'",
                           "--darf --pasta '{D}' --tipo 5 --pagamento 30/06/2014 --impressora nenhuma",
                           "--exporta --pasta '{D}' --destino '{E}/arquivo'"}) {
    SCOPED_TRACE(args);
    const ProgramRun r = o.run(args);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_FALSE(has(r.out, "impresso")) << r.out;
    EXPECT_FALSE(has(r.out, "exportado")) << r.out;
    EXPECT_FALSE(has(r.out, "DARF(s) gravados")) << r.out;
    EXPECT_FALSE(has(r.out, "111.444.777-35;")) << r.out;
  }
  // Where it can go, the lines come once it is there.
  const ProgramRun r = o.run("--imprime --pasta '{D}' --texto '{E}/ok.txt'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "111.444.777-35  CONTRIBUINTE 11144477735  impresso")) << r.out;
  EXPECT_TRUE(fs::is_regular_file(o.empty / "ok.txt"));
}

// Under umask 022 nothing the program makes may be read by others: the
// tables and indexes of a first start, the indexes of a reorganisation, a
// print file and a PDF.
TEST(CommandRefusals, UnderUmask022NoFileTheProgramMakesIsReadableByOthers) {
  const fs::path dir = fs::temp_directory_path() / ("tx_umask_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "keys.txt") << "";
  const char* bin = std::getenv("TX2014_BIN");
  const std::string program = bin && *bin ? bin : TX_BINARY_DIR "/tx2014";
  const std::string in = "umask 022 && cd '" + dir.string() + "' && DVE2014='" + dir.string() +
                         "' TX2014_HOJE=15/04/2014 CUPS_SERVER=127.0.0.1:1 '" + program + "' ";
  auto sh = [](const std::string& cmd) { return std::system(("sh -c \"" + cmd + "\" >/dev/null 2>&1").c_str()); };
  // The first start on an empty program folder: the script runs out at once.
  sh(in + "--headless-script keys.txt </dev/null");
  ASSERT_TRUE(fs::exists(dir / "IMP0914.DBF") || fs::exists(dir / "imp0914.dbf"));
  sh(in + "--reorganiza .");
  sh(in + "--imprime --texto saida.txt");
  sh(in + "--imprime --pdf saida.pdf");
  fs::create_directories(dir / "sub");
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.path().filename() == "keys.txt" || e.path() == dir / "sub") continue;
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    ++files;
    EXPECT_EQ(st.st_mode & 0007, 0u) << e.path() << " mode " << std::oct << (st.st_mode & 0777);
    if (S_ISDIR(st.st_mode)) EXPECT_EQ(st.st_mode & 0070, 0070u) << e.path();
    else EXPECT_EQ(st.st_mode & 0060, 0060u) << e.path() << " mode " << std::oct << (st.st_mode & 0777);
  }
  EXPECT_GT(files, 20);
  EXPECT_TRUE(fs::exists(dir / "saida.txt"));
  fs::remove_all(dir);
}
