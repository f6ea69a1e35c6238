// `tx2014 --darf`, run as the real program on a folder made here: one line
// per DARF with its figures, the taxpayers with nothing to pay and the ones
// that cannot be read, the printed text and PDF, and bad usage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "program_run.hpp"
#include "shell/reference_data.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

Decimal D(const char* s) { return *Decimal::parse(s); }

// The folder (also the program folder):
//   111.444.777-35: company income 60000 (withheld 5000, social security
//     4000), a domestic employer's 500, and 3000 from individuals in January
//     2013 whose carnê-leão, 3000 x 0.15 - 320.60 = 129.40, was not paid.
//     Tax due 6738.09; 1108.69 to pay in 8 quotas of 138.58.
//   529.982.247-25: company income only (no carnê-leão).
//   123.456.789-09: open on terminal 03.
// The SELIC register (table 51) goes from January 2013 to June 2014:
//   2013: 0.60 0.49 0.55 0.61 0.60 0.61 0.72 0.71 0.71 0.81 0.72 0.79
//   2014: 0.85 0.79 0.77 0.82 0.87 0.82
// Today is 15/07/2014: June's rate is the last one due, so the register is
// up to date.
struct Pasta {
  fs::path dir = fs::temp_directory_path() /
                 ("tx_darf_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  RecordingHost host;
  Tables t{host};

  template <class F>
  void add(int table, F&& fill) {
    t.SELECT(table);
    ASSERT_TRUE(t.ADD_REC(1));
    fill(t.area(table));
  }

  Pasta() {
    fs::create_directories(dir);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    t.places.NUSU = "01";
    // The register as the installation delivers it, from its data file.
    {
      fs::create_directories(dir / "ref");
      std::ofstream csv(dir / "ref" / "UFIRM.csv");
      csv << "ANOMES C 6;TJM N 6,2;SIMB_MOED C 4\n";
      const char* taxas[] = {"0.60", "0.49", "0.55", "0.61", "0.60", "0.61", "0.72", "0.71", "0.71",
                             "0.81", "0.72", "0.79", "0.85", "0.79", "0.77", "0.82", "0.87", "0.82"};
      for (int i = 0; i < 18; ++i) csv << (2013 + i / 12) * 100 + i % 12 + 1 << ";" << taxas[i] << ";R$\n";
    }
    EXPECT_EQ(tx::shell::install_reference_tables(t.places.ARQDEF, (dir / "ref").string()),
              std::vector<std::string>{"UFIRM"});
    for (int n : {1, 2, 6, 9}) EXPECT_TRUE(t.ABERTURA(n));
    for (auto [cpf, nusuat] : {std::pair{"11144477735", ""}, {"52998224725", ""}, {"12345678909", "03"}}) {
      add(9, [&](WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + cpf);
        wa.replace_text("USAPADRAO", "N");
        wa.replace_text("NUSUAT", nusuat);
      });
      add(1, [&](WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_number("CAL_AUTO", Decimal(1));
      });
      add(2, [&](WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("I1_1", "J");
        wa.replace_text("I1_11", "S");
        wa.replace_number("I1_4", D("60000"));
        wa.replace_number("I1_5", D("5000"));
        wa.replace_number("I1_6", D("4000"));
      });
    }
    add(2, [](WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_text("I1_1", "F");
      wa.replace_text("I1_11", "S");
      wa.replace_number("I1_4", D("3000"));
      wa.replace_number("I1_401", D("3000"));
    });
    add(6, [](WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_number("I6_3", Decimal(50));
      wa.replace_number("I6_4", D("500"));
    });
    t.FECHA_TUDO();
  }
  ~Pasta() { fs::remove_all(dir); }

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
  // January 2013's 129.40, due 28/02/2013, paid 30/06/2014: 20 %, 25.88;
  // interest 1 + March 2013 .. May 2014 (6.83 + 4.10) = 11.93 %, 15.437 ->
  // 15.43; total 170.71. The second taxpayer has no carnê-leão; the third
  // is open on terminal 03 and is not read.
  auto r = p.darf("--tipo 2 --pagamento 30/06/2014", "2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  const auto l = linhas(r.out);
  auto tem = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  EXPECT_TRUE(tem("111.444.777-35;0190;31/01/2013;28/02/2013;30/06/2014;129,40;20,00;25,88;11,93;15,43;170,71"))
      << r.out;
  EXPECT_TRUE(tem("529.982.247-25;sem DARF;Não há carnê Leão a pagar nesse mês.")) << r.out;
  EXPECT_TRUE(tem("tx2014: 12345678909: declaração aberta no terminal 03, não emitida")) << r.out;
  EXPECT_TRUE(tem("1 DARF(s) de 1 contribuinte(s), 1 sem valor a pagar, 1 com erro")) << r.out;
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
