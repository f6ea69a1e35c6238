// `tx2014 --darf`, run as the real program on a folder made here: one line
// per DARF with its figures, the taxpayers with nothing to pay and the ones
// that cannot be read, the printed text and PDF, and bad usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../darf/darf_folder.hpp"
#include "program_run.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

// The folder of the DARF tests (tests/darf/darf_folder.hpp); today is
// 15/07/2014, so the register, up to June, is up to date.
struct Pasta : tx::darf::testing::PastaDarf {
  tx::shell::testing::ProgramRun darf(const std::string& args, const std::string& erro = "2>/dev/null") const {
    return tx::shell::testing::run_program("TX2014_HOJE=15/07/2014 DVE2014='" + dir.string() + "' ",
                                           "--darf " + args + " " + erro);
  }
};

std::vector<std::string> linhas(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

}  // namespace

TEST(DarfCommand, QuotasPaidLateAndOnTime) {
  Pasta p;
  // Paid 30/06/2014, the register with May at 0.87:
  //  quota 1, due 30/04: 60 + 1 = 61 days, 20.13 -> 20 %: 27.716 -> 27.71;
  //    interest 1 + May = 1.87 %: 2.591 -> 2.59; total 168.88
  //  quota 2, due 30/05, first business day 02/06: 29 days, 9.57 %:
  //    13.262 -> 13.26; interest 1.87 %, 2.59; total 154.43
  //  quota 3 on its due date: no fine, interest 1.87 %; total 141.17
  auto r = p.darf("--tipo 1 --de 1 --ate 3 --pagamento 30/06/2014 111.444.777-35");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(linhas(r.out), (std::vector<std::string>{
                               "111.444.777-35;0211;31/12/2013;30/04/2014;30/06/2014;138,58;20,00;27,71;1,87;2,59;168,88",
                               "111.444.777-35;0211;31/12/2013;30/05/2014;30/06/2014;138,58;9,57;13,26;1,87;2,59;154,43",
                               "111.444.777-35;0211;31/12/2013;30/06/2014;30/06/2014;138,58;0,00;0,00;1,87;2,59;141,17",
                           }));
}

TEST(DarfCommand, CarneLeaoOfTheFolderAndWhoHasNone) {
  Pasta p;
  // Paid 30/06/2014:
  //  A's January 129.40, due 28/02/2013: 20 %, 25.88; interest 1 + March
  //    2013 .. May 2014 (6.83 + 4.10) = 11.93 %, 15.437 -> 15.43; 170.71
  //  B's March 103.60, due 30/04/2013: 20 %, 20.72; interest 1 + May 2013 ..
  //    May 2014 (5.67 + 4.10) = 10.77 %, 11.157 -> 11.15; 135.47
  //  B's dependant's January as A's, with the dependant's CPF
  //  C is open on terminal 03 and is not read.
  auto r = p.darf("--tipo 2 --pagamento 30/06/2014", "2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  const auto l = linhas(r.out);
  auto tem = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  EXPECT_TRUE(tem("111.444.777-35;0190;31/01/2013;28/02/2013;30/06/2014;129,40;20,00;25,88;11,93;15,43;170,71"))
      << r.out;
  EXPECT_TRUE(tem("529.982.247-25;0190;29/03/2013;30/04/2013;30/06/2014;103,60;20,00;20,72;10,77;11,15;135,47"))
      << r.out;
  EXPECT_TRUE(tem("123.456.789-09;0190;31/01/2013;28/02/2013;30/06/2014;129,40;20,00;25,88;11,93;15,43;170,71"))
      << r.out;
  EXPECT_TRUE(tem("tx2014: 39053344705: declaração aberta no terminal 03, não emitida")) << r.out;
  EXPECT_TRUE(tem("3 DARF(s) de 2 contribuinte(s), 0 sem valor a pagar, 1 com erro")) << r.out;

  // Nothing of variable income: named with the reason, and that is no
  // failure.
  r = p.darf("--tipo 4 --pagamento 30/06/2014 11144477735");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "111.444.777-35;sem DARF;Não há Imposto do Ganho em Renda Variável a pagar nesse mês.\n");
}

TEST(DarfCommand, LateDeliveryFineAndCpfsNotInTheFolder) {
  Pasta p;
  // Two months late on 6738.09: 134.76, below the minimum of 165.74.
  auto r = p.darf("--tipo 5 --pagamento 30/06/2014 11144477735 98765432100", "2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("111.444.777-35;5320;31/12/2013;30/04/2014;30/06/2014;165,74;0,00;0,00;0,00;0,00;165,74\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("tx2014: 98765432100: Contribuinte não encontrado na pasta."), std::string::npos) << r.out;
}

TEST(DarfCommand, PrintsToATextFileAndAPdf) {
  Pasta p;
  const std::string txt = (p.dir / "darf.txt").string(), pdf = (p.dir / "darf.pdf").string();
  auto r = p.darf("--tipo 1 --de 2 --pagamento 30/05/2014 --texto '" + txt + "' 11144477735");
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(txt, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(bytes.find("|Pagto. da quota 2 de 8 do IRPF/2014|07-Valor do principal |          138,58 |"),
            std::string::npos);
  // Quota 2 on its due date: 1 %, 1.3858 -> 1.38; total 139.96.
  EXPECT_NE(bytes.find("|10-Valor Total        |          139,96 |"), std::string::npos);

  r = p.darf("--tipo 1 --de 2 --pagamento 30/05/2014 --pdf '" + pdf + "' 11144477735");
  ASSERT_EQ(r.status, 0) << r.out;
  FILE* f = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  pclose(f);
  EXPECT_NE(out.find("MINISTERIO DA FAZENDA"), std::string::npos) << out;
  EXPECT_NE(out.find("139,96"), std::string::npos) << out;
}

TEST(DarfCommand, BadUsage) {
  Pasta p;
  for (const char* args : {"--tipo 9 --pagamento 30/06/2014", "--tipo 1", "--pagamento 30/06/2014",
                           "--tipo 1 --pagamento 31/05/2014", "--tipo 1 --pagamento 32/05/2014",
                           "--tipo 2 --de 5 --ate 3 --pagamento 30/06/2014",
                           "--tipo 5 --de 1 --pagamento 30/06/2014",
                           "--tipo 1 --pagamento 30/06/2014 --pdf a --texto b", "--tipo 1 --pagamento 30/06/2014 --x"}) {
    auto r = p.darf(args, "2>&1");
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  }
  auto r = p.darf("--tipo 1 --pagamento 31/05/2014", "2>&1");
  EXPECT_NE(r.out.find("O dia lançado para pagamento é um Sabado"), std::string::npos) << r.out;
}
