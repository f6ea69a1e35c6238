// `tx2014 --imprime` and `tx2014 --imprime-arquivo`: the real program prints
// a folder's declarations without the screen, says one line per taxpayer,
// and exits 0, 1 or 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "entry/store/declaration_journal.hpp"

#include "../print/worked_declaration.hpp"
#include "program_run.hpp"

using namespace tx;
using namespace tx::print::testing;
using tx::shell::testing::run_program;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string env_of(const PrintOffice& o) {
  return "DVE2014='" + (o.root / "PROG").string() + "' TX2014_HOJE=15/04/2014 CUPS_SERVER=127.0.0.1:1 ";
}

}  // namespace

TEST(ImprimeCommand, PrintsAFolderIntoAPdfAndATextFile) {
  PrintOffice o;
  o.worked();
  o.tables.FECHA_TUDO();
  const std::string data = (o.root / "DADOS").string();
  const fs::path pdf = o.root / "declaracoes.pdf";
  auto r = run_program(env_of(o), "--imprime --pasta '" + data + "' --pdf '" + pdf.string() + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("123.456.789-09  JOSE DA SILVA  impresso"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 contribuinte(s) impresso(s), 0 não impresso(s)"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(pdf));
  FILE* p = popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r");
  std::string text;
  char buf[4096];
  for (std::size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  if (p) pclose(p);
  if (!text.empty()) {
    EXPECT_NE(text.find("IMPOSTO DE RENDA - PESSOA FISICA"), std::string::npos);
    EXPECT_NE(text.find("EMPRESA ALFA LTDA"), std::string::npos);
  }
  // The text file of style 2, pages 1-4 only.
  const fs::path txt = o.root / "saida.txt";
  r = run_program(env_of(o), "--imprime --pasta '" + data + "' --selecao 2,3 --texto '" + txt.string() +
                                 "' 12345678909 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string bytes = slurp(txt);
  EXPECT_NE(bytes.find("DECLARACAO DE AJUSTE ANUAL"), std::string::npos);
  EXPECT_EQ(bytes.find("MALHA FINA"), std::string::npos) << "page choice 3 leaves out the risk analysis";
  EXPECT_EQ(bytes.find("RESUMO"), std::string::npos) << "style 2 has no RESUMO title";
  // The print program over that file: no service, so the PDF of its name.
  r = run_program(env_of(o), "--imprime-arquivo '" + txt.string() + "' 96 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(o.root / "saida.PDF")) << r.out;
}

TEST(ImprimeCommand, FailuresAndBadUsage) {
  PrintOffice o;
  o.worked();
  o.tables.FECHA_TUDO();
  const std::string data = (o.root / "DADOS").string();
  const std::string txt = (o.root / "x.txt").string();
  // A CPF the folder does not have: named, exit 1; the other one printed.
  auto r = run_program(env_of(o), "--imprime --pasta '" + data + "' --texto '" + txt + "' 99999999999 12345678909 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("999.999.999-99  erro: Contribuinte não encontrado na pasta"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("JOSE DA SILVA  impresso"), std::string::npos) << r.out;
  // A declaration open on a terminal is skipped and named.
  {
    storage::DbfTable reg;
    ASSERT_TRUE(reg.open((o.root / "DADOS" / "IMP0914.DBF").string(), storage::DbfTable::Mode::Exclusive));
    ASSERT_TRUE(reg.go(1));
    ASSERT_TRUE(reg.set_text("NUSUAT", "07"));
    ASSERT_TRUE(reg.commit());
  }
  r = run_program(env_of(o), "--imprime --pasta '" + data + "' --texto '" + txt + "' 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("não impresso: declaração aberta no terminal 07"), std::string::npos) << r.out;
  // Bad usage.
  for (const char* bad : {"--imprime --selecao 5,1", "--imprime --pdf a.pdf --texto b.txt", "--imprime --nada",
                          "--imprime --selecao 1,12", "--imprime --selecao 3,4", "--imprime --selecao 10,2",
                          "--imprime --selecao 10 --meses 13", "--imprime --selecao 10 --meses 6-4",
                          "--imprime --selecao 10 --meses 4-x", "--imprime-arquivo", "--imprime-arquivo x.txt talvez"}) {
    r = run_program(env_of(o), std::string(bad) + " 2>&1");
    EXPECT_EQ(r.status, 2) << bad << "\n" << r.out;
  }
  r = run_program(env_of(o), "--imprime --pasta '" + (o.root / "nao-existe").string() + "' 2>&1");
  EXPECT_EQ(r.status, 2) << r.out;
  // A print file that is not there: told, exit 1.
  r = run_program(env_of(o), "--imprime-arquivo '" + (o.root / "nada.txt").string() + "' 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
}

// The normal cash book of April to June with the previous balance and the
// months running on, chosen on the command line: February's 1,500.00 less
// 800.00 is the balance brought forward; the months outside are left out.
TEST(ImprimeCommand, TheCashBookTakesItsMonthsFromTheCommandLine) {
  PrintOffice o;
  o.worked([&](entry::DeclarationRecord& r) {
    r.set_number("CAL_AUTO", Decimal(3));
    o.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTA FEVEREIRO"}, {"I1_11", "S"}, {"DT_LC", "05/02/2013"}, {"I1_4", "1500"}});
    o.row(2, {{"I1_1", "L"}, {"I1_2", "ALUGUEL FEVEREIRO"}, {"I1_11", "S"}, {"DT_LC", "10/02/2013"}, {"I1_4", "800"}});
    o.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTA ABRIL"}, {"I1_11", "S"}, {"DT_LC", "12/04/2013"}, {"I1_4", "2000"}});
    o.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTA JUNHO"}, {"I1_11", "S"}, {"DT_LC", "03/06/2013"}, {"I1_4", "1000"}});
  });
  o.tables.FECHA_TUDO();
  const std::string data = (o.root / "DADOS").string();
  const fs::path txt = o.root / "livro.txt";
  auto r = run_program(env_of(o), "--imprime --pasta '" + data + "' --selecao 10 --meses 4-6 --saldo --sem-avanco --texto '" +
                                      txt.string() + "' 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string book = slurp(txt);
  EXPECT_NE(book.find("Saldo Anterior                      700,00"), std::string::npos) << book;
  EXPECT_NE(book.find("CONSULTA ABRIL"), std::string::npos);
  EXPECT_NE(book.find("CONSULTA JUNHO"), std::string::npos);
  EXPECT_EQ(book.find("FEVEREIRO"), std::string::npos);
  EXPECT_EQ(book.find("Ref. "), std::string::npos);  // no sheet per month
  // The whole year with a sheet per month brings the terms.
  r = run_program(env_of(o), "--imprime --pasta '" + data + "' --selecao 10 --texto '" + txt.string() + "' 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(slurp(txt).find("T E R M O   D E   A B E R T U R A"), std::string::npos);
}

// The print only reads: the data folder (its indexes current) is left as it
// was to the byte and the time, and no working folder is made on disk (the system's temporary
// folder is closed to writing here: a command that needed one would fail) -
// also while another process holds the folder's register and a taxpayer's
// lock, as a terminal keying a declaration does.
TEST(ImprimeCommand, ReadsTheFolderWithoutTouchingItOrMakingAWorkingFolder) {
  PrintOffice o;
  o.worked();
  o.tables.FECHA_TUDO();
  const fs::path data = o.root / "DADOS";
  auto state = [&] {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(data)) {
      struct stat st {};
      ::stat(e.path().c_str(), &st);
      out[e.path().filename().string()] =
          std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" + slurp(e.path());
    }
    return out;
  };
  const fs::path closed_tmp = o.root / "tmp";
  fs::create_directories(closed_tmp);
  fs::permissions(closed_tmp, fs::perms::owner_read | fs::perms::owner_exec);
  // Another terminal: the register open shared, another taxpayer's lock held.
  storage::DbfTable reg;
  ASSERT_TRUE(reg.open((data / "IMP0914.DBF").string(), storage::DbfTable::Mode::Shared));
  entry::TaxpayerLock other(data.string() + "/", "98765432100");
  ASSERT_EQ(other.try_lock(), platform::LockResult::Acquired);
  const fs::path txt = o.root / "saida.txt";
  // A first print brings the folder's stale indexes up to date (as any load
  // does, when it can hold the table alone for that moment); from then on a
  // print changes nothing.
  auto r = run_program(env_of(o), "--imprime --pasta '" + data.string() + "' --texto '" + txt.string() + "' 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto before = state();
  r = run_program("TMPDIR='" + closed_tmp.string() + "' " + env_of(o),
                       "--imprime --pasta '" + data.string() + "' --texto '" + txt.string() + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("JOSE DA SILVA  impresso"), std::string::npos) << r.out;
  EXPECT_NE(slurp(txt).find("DECLARACAO DE AJUSTE ANUAL"), std::string::npos);
  const auto after = state();
  std::string changed;
  for (const auto& [name, v] : after)
    if (!before.count(name) || before.at(name) != v) changed += " " + name;
  for (const auto& [name, v] : before)
    if (!after.count(name)) changed += " -" + name;
  EXPECT_EQ(changed, "") << "files made, changed or removed in the data folder";
  EXPECT_TRUE(fs::is_empty(closed_tmp));
  fs::permissions(closed_tmp, fs::perms::owner_all);
}
