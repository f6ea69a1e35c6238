// `tx2014 --recalcula`, run as the real program on a folder made here: the
// printed lines, the totals saved in the folder's tables, and a declaration
// open on another terminal left alone with a failing exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <utility>

#include "folder_rig.hpp"
#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

using Saida = tx::shell::testing::ProgramRun;

Saida recalcula(const fs::path& dir, const std::string& args) {
  return tx::shell::testing::run_program("TX2014_HOJE=20/03/2014 DVE2014='" + dir.string() + "' ",
                                         "--recalcula " + args + " 2>&1");
}

Decimal D(const char* s) { return *Decimal::parse(s); }

using Fields = std::function<void(WorkArea&)>;

// A folder with three taxpayers:
//   111.444.777-35, complete model: company income 60000, withheld 5000,
//     social security 4000; domestic employer 500; 3000 from individuals in
//     January, whose carnê-leão (3000 x 0.15 - 320.60 = 129.40) was not
//     paid: with the payment date 31/03/2014 it carries the 20 % fine and
//     1 % interest, 156.574 -> 156.57. Income 63000, base 59000 x 0.275 -
//     9486.91 = 6738.09, less 500 = 6238.09; paid 5000 + 129.40: 1108.69 to
//     pay in 8 quotas of 138.58. Simplified: 50400 x 0.225 - 6923.95 = 4416.05.
//   529.982.247-25, simplified: company 60000 (withheld 5000, social security
//     4000, 13th 5000) and a dependant's 10000 (withheld 150); a donation
//     (code 40) of 300. Income 70000, discount 14000, base 56000 -> 5913.09;
//     paid 5150: 763.09 in 8 quotas of 95.38. The donation is not deducted
//     in this model (300 kept undeducted). Complete: 66000 -> 8663.09, less
//     the donation (6 % = 519.7854 covers it) = 8363.09.
//   123.456.789-09, open on terminal 03 with stale totals.
//   390.533.447-05, a final estate declaration with the partition in June:
//     always complete, the table halved (top parcel 4743.455): company
//     income 40000 x 0.275 - 4743.455 = 6256.545 -> 6256.55, in a single
//     quota although 4 were chosen. Simplified on the same table: 32000 x
//     0.275 - 4743.455 = 4056.545 -> 4056.55.
// Every declaration starts with stale totals that the command replaces.
struct Folder : tx::shell::testing::FolderRig {
  Folder() : FolderRig("tx_recalc_") {
    for (int n : {1, 2, 3, 6, 9}) EXPECT_TRUE(t.ABERTURA(n));
    struct Taxpayer { const char* cpf; const char* model; const char* nusuat; };
    for (Taxpayer p : {Taxpayer{"11144477735", "N", ""}, Taxpayer{"52998224725", "S", ""},
                       Taxpayer{"12345678909", "S", "03"}, Taxpayer{"39053344705", "S", ""}}) {
      add(9, [&](WorkArea& wa) {
        wa.replace_text("CPF", p.cpf);
        wa.replace_text("NOMECONTR", std::string("CONTRIBUINTE ") + p.cpf);
        wa.replace_text("USAPADRAO", p.model);
        wa.replace_text("NUSUAT", p.nusuat);
        wa.replace_number("IMPPGRE", D("777"));
        wa.replace_text("NOMEAG", "MARIA");
      });
      add(1, [&](WorkArea& wa) {
        wa.replace_text("CPF", p.cpf);
        wa.replace_number("CAL_AUTO", Decimal(1));
        wa.replace_number("I13_21", D("777"));
        wa.replace_number("I13_36", D("777"));
      });
    }
    auto item = [&](const char* cpf, const char* kind, const char* income, const char* withheld,
                    const char* social, const char* thirteenth) {
      add(2, [=](WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_text("I1_1", kind);
        wa.replace_text("I1_11", std::string(kind) == "J" ? "S" : "N");
        wa.replace_number("I1_4", D(income));
        wa.replace_number("I1_5", D(withheld));
        wa.replace_number("I1_6", D(social));
        wa.replace_number("I1_7", D(thirteenth));
      });
    };
    auto payment = [&](const char* cpf, int code, const char* paid) {
      add(6, [=](WorkArea& wa) {
        wa.replace_text("CPF", cpf);
        wa.replace_number("I6_3", Decimal(code));
        wa.replace_number("I6_4", D(paid));
      });
    };
    item("11144477735", "J", "60000", "5000", "4000", "0");
    add(2, [](WorkArea& wa) {
      wa.replace_text("CPF", "11144477735");
      wa.replace_text("I1_1", "F");
      wa.replace_text("I1_11", "S");
      wa.replace_number("I1_4", D("3000"));
      wa.replace_number("I1_401", D("3000"));
    });
    payment("11144477735", 50, "500");
    item("52998224725", "J", "60000", "5000", "4000", "5000");
    item("52998224725", "D", "10000", "150", "0", "0");
    payment("52998224725", 40, "300");
    item("12345678909", "J", "90000", "0", "0", "0");
    item("39053344705", "J", "40000", "0", "0", "0");
    for (t.area(1).go_top(); !t.area(1).eof(); t.area(1).skip())
      if (std::string(t.area(1).get_text("CPF")) == "39053344705") {
        t.area(1).replace_text("DecFinal", "S");
        t.area(1).replace_date("DataParti", Date::ymd(2013, 6, 20));
        t.area(1).replace_number("QTD_QUOTA", Decimal(4));
      }
    t.FECHA_TUDO();
  }

  // Reads table n's row of `cpf` (the first one).
  void row(int n, const char* cpf, const Fields& read) {
    RecordingHost h;
    Tables r(h);
    r.places = t.places;
    ASSERT_TRUE(r.ABERTURA(n));
    WorkArea& wa = r.area(n);
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (std::string(wa.get_text("CPF")) == cpf) {
        read(wa);
        r.FECHA_TUDO();
        return;
      }
    ADD_FAILURE() << "no row of " << cpf << " in table " << n;
  }
};

bool has_line(const std::string& out, const std::string& line) {
  return out.find(line + "\n") != std::string::npos;
}

}  // namespace

TEST(Recalcula, WholeFolderSavesTotalsAndSkipsAnOpenDeclaration) {
  Folder f;
  Saida r = recalcula(f.dir, "--pasta '" + f.dir.string() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "111.444.777-35  modelo completo  devido: completo 6.238,09, "
                              "simplificado 4.416,05  a pagar 1.108,69 em 8 quota(s) de 138,58"))
      << r.out;
  EXPECT_TRUE(has_line(r.out, "529.982.247-25  modelo simplificado  devido: completo 8.363,09, "
                              "simplificado 5.913,09  a pagar 763,09 em 8 quota(s) de 95,38"))
      << r.out;
  EXPECT_TRUE(has_line(r.out, "123.456.789-09  não recalculado: declaração aberta no terminal 03")) << r.out;
  EXPECT_TRUE(has_line(r.out, "390.533.447-05  modelo completo  devido: completo 6.256,55, "
                              "simplificado 4.056,55  a pagar 6.256,55 em 1 quota(s) de 6.256,55"))
      << r.out;
  EXPECT_TRUE(has_line(r.out, "3 contribuinte(s) recalculado(s), 1 não recalculado(s), 0 com erro")) << r.out;

  f.row(1, "11144477735", [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I13_03"), D("3000"));
    EXPECT_EQ(wa.get_number("I13_21"), D("6738.09"));
    EXPECT_EQ(wa.get_number("I13_24"), D("500"));
    EXPECT_EQ(wa.get_number("I13_26"), D("6238.09"));
    EXPECT_EQ(wa.get_number("I13_29"), D("129.40"));
    EXPECT_EQ(wa.get_number("I13_36"), D("1108.69"));
    EXPECT_EQ(wa.get_number("I13_37"), D("138.58"));
    EXPECT_EQ(wa.get_number("QTD_QUOTA"), Decimal(8));
  });
  f.row(9, "11144477735", [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("IMPPGRE"), D("1108.69"));
    EXPECT_EQ(wa.get_number("NRQUOTA"), Decimal(8));
    EXPECT_EQ(wa.get_number("DFQUOTA"), D("138.58"));
    EXPECT_EQ(wa.get_number("NRCLEAO"), Decimal(1));
    EXPECT_EQ(wa.get_number("DFCLEAO"), D("156.57"));
    EXPECT_EQ(std::string(wa.get_text("NUSUAT")), "  ");
    EXPECT_EQ(wa.trimmed("NOMEAG"), "MARIA");  // the operator, not the command
  });
  // The titular's carnê-leão sheet, kept in the monthly table.
  f.row(12, "11144477735", [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I2_101"), D("3000"));
    EXPECT_EQ(wa.get_number("I2_601"), D("129.40"));
    EXPECT_EQ(wa.get_number("I2_701"), D("156.57"));
    EXPECT_EQ(wa.get_number("I2_113"), D("3000"));
  });
  f.row(1, "52998224725", [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I13_08"), D("70000"));
    EXPECT_EQ(wa.get_number("I13_21"), D("5913.09"));
    EXPECT_EQ(wa.get_number("I13_22"), D("0"));
    EXPECT_EQ(wa.get_number("I13_27"), D("5000"));
    EXPECT_EQ(wa.get_number("I13_28"), D("150"));
    EXPECT_EQ(wa.get_number("I4_01"), D("5000"));
    EXPECT_EQ(wa.get_number("I13_45"), D("5000"));
    EXPECT_EQ(wa.get_number("DESPADRAO"), D("14000"));
    EXPECT_EQ(wa.get_number("I13_36"), D("763.09"));
  });
  // The register keeps the tax withheld of titular and dependants together.
  f.row(9, "52998224725", [](WorkArea& wa) { EXPECT_EQ(wa.get_number("I13_27"), D("5150")); });
  // The donation the simplified model does not deduct shows as such.
  f.row(6, "52998224725", [](WorkArea& wa) { EXPECT_EQ(wa.get_number("I6_5"), D("300")); });
  // The estate declaration is stored in the complete model, in one quota.
  f.row(1, "39053344705", [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I13_21"), D("6256.55"));
    EXPECT_EQ(wa.get_number("QTD_QUOTA"), Decimal(1));
    EXPECT_EQ(wa.get_number("I13_37"), D("6256.55"));
  });
  f.row(9, "39053344705", [](WorkArea& wa) { EXPECT_EQ(std::string(wa.get_text("USAPADRAO")), "N"); });
  // The open declaration is untouched.
  f.row(1, "12345678909", [](WorkArea& wa) { EXPECT_EQ(wa.get_number("I13_21"), D("777")); });
  f.row(9, "12345678909", [](WorkArea& wa) { EXPECT_EQ(std::string(wa.get_text("NUSUAT")), "03"); });
}

TEST(Recalcula, NamedTaxpayersOnlyAndTheirErrors) {
  Folder f;
  Saida ok = recalcula(f.dir, "--pasta '" + f.dir.string() + "' 111.444.777-35");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("111.444.777-35  modelo completo"), std::string::npos) << ok.out;
  EXPECT_EQ(ok.out.find("529.982.247-25"), std::string::npos) << ok.out;
  EXPECT_TRUE(has_line(ok.out, "1 contribuinte(s) recalculado(s), 0 não recalculado(s), 0 com erro")) << ok.out;
  f.row(1, "52998224725", [](WorkArea& wa) { EXPECT_EQ(wa.get_number("I13_21"), D("777")); });

  // The program folder is the default folder; a CPF missing fails the run.
  Saida bad = recalcula(f.dir, "98765432100");
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_TRUE(has_line(bad.out, "987.654.321-00  erro: contribuinte não encontrado na pasta")) << bad.out;
  // A word that is not a CPF (11 digits, punctuated or not, and nothing
  // else) is bad usage: nothing runs.
  for (const char* word : {"123", "111.444.777-35x", "x11144477735", "1114447773-5", "111444777 35"}) {
    Saida malformed = recalcula(f.dir, std::string("11144477735 '") + word + "'");
    EXPECT_EQ(malformed.status, 2) << word << malformed.out;
    EXPECT_EQ(malformed.out.find("111.444.777-35  modelo"), std::string::npos) << word << malformed.out;
  }

  EXPECT_EQ(recalcula(f.dir, "--pasta '" + (f.dir / "nada").string() + "'").status, 2);
  EXPECT_EQ(recalcula(f.dir, "--modelo").status, 2);
}

// A taxpayer with rural activity, variable income and a capital gain, added
// to the folder with stale totals, recomputed by name:
//   rural (Brazil, typed months): January 60000.00 received, 20000.00 spent:
//     taxable result 40000.00 (I13_07);
//   common sheet: January gain 10000.00, its tax 1500.00 paid:
//     I4_03 = 10000 - 1500 = 8500.00, I13_47 1500.00;
//   other asset sold in cash for 100000.00, taxable gain 40000.00, tax
//     6000.00 paid: I4_02 = 34000.00, I13_46 6000.00;
//   company income 40000.00, 2000.00 withheld.
//   I13_08 = 40000 + 40000 = 80000.00. Simplified: discount capped at
//   15197.02, base 64802.98 x 0.275 - 9486.91 = 8333.9095 -> 8333.91;
//   complete: 80000 x 0.275 - 9486.91 = 12513.09. To pay 8333.91 - 2000 =
//   6333.91 in the single quota chosen. I13_45 = 34000 + 8500 = 42500.00.
TEST(Recalcula, RuralVariableIncomeAndCapitalGainEnterTheTax) {
  Folder f;
  const char* cpf = "86288366757";
  for (int n : {1, 2, 7, 9, 15}) ASSERT_TRUE(f.t.ABERTURA(n));
  f.add(9, [&](WorkArea& wa) {
    wa.replace_text("CPF", cpf);
    wa.replace_text("NOMECONTR", "PRODUTORA RURAL");
    wa.replace_text("USAPADRAO", "S");
    wa.replace_text("TEMRURAL", "S");
    wa.replace_text("ATV_BRASIL", "S");
    wa.replace_text("NOMEAG", "MARIA");
  });
  f.add(1, [&](WorkArea& wa) {
    wa.replace_text("CPF", cpf);
    wa.replace_number("CAL_AUTO", Decimal(1));
    wa.replace_number("QTD_QUOTA", Decimal(1));
    for (const char* stale : {"I13_07", "I4_02", "I4_03", "I13_46", "I13_47"}) wa.replace_number(stale, D("777"));
  });
  f.add(2, [&](WorkArea& wa) {
    wa.replace_text("CPF", cpf);
    wa.replace_text("I1_1", "J");
    wa.replace_text("I1_11", "S");
    wa.replace_number("I1_4", D("40000"));
    wa.replace_number("I1_5", D("2000"));
  });
  f.add(15, [&](WorkArea& wa) {
    wa.replace_text("CPF", cpf);
    wa.replace_text("ATV_BRASIL", "S");
    wa.replace_number("I3_01OR", D("60000"));
    wa.replace_number("I3_01OD", D("20000"));
    wa.replace_logical("SO_TOTAL", true);
  });
  for (auto [row, value] : {std::pair{1, "10000"}, {14, "10000"}, {16, "10000"}, {18, "1500"}, {20, "1500"},
                            {27, "1500"}, {28, "1500"}})
    f.add(7, [&](WorkArea& wa) {
      wa.replace_text("CPF", cpf);
      wa.replace_number("TIPO_BEM", Decimal(4));
      wa.replace_number("RVAR_NRO", Decimal(row));
      wa.replace_text("DAY_TRADE", "1");
      wa.replace_number("REC_MES01", D(value));
    });
  f.add(7, [&](WorkArea& wa) {
    wa.replace_text("CPF", cpf);
    wa.replace_text("CPFALIEN", cpf);
    wa.replace_number("BEM_NRO", Decimal(1));
    wa.replace_number("TIPO_BEM", Decimal(2));
    wa.replace_text("VEN_PRAZO", "N");
    wa.replace_text("VENDAANT", "N");
    wa.replace_text("PEQ_VALOR", "N");
    wa.replace_date("DATA_ALI", Date::ymd(2013, 5, 2));
    wa.replace_number("VAL_ALI", D("100000"));
    wa.replace_number("VAL_RECOL", D("100000"));
    wa.replace_number("GAN_TRIV", D("40000"));
    wa.replace_number("VAL_TRIBU", D("40000"));
    wa.replace_number("VAL_IMPOSV", D("6000"));
    wa.replace_number("IMPPAGO", D("6000"));
  });
  f.t.FECHA_TUDO();

  Saida r = recalcula(f.dir, "--pasta '" + f.dir.string() + "' 862.883.667-57");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has_line(r.out, "862.883.667-57  modelo simplificado  devido: completo 12.513,09, "
                              "simplificado 8.333,91  a pagar 6.333,91 em 1 quota(s) de 6.333,91"))
      << r.out;
  f.row(1, cpf, [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I13_07"), D("40000"));
    EXPECT_EQ(wa.get_number("I13_08"), D("80000"));
    EXPECT_EQ(wa.get_number("I4_02"), D("34000"));
    EXPECT_EQ(wa.get_number("I4_03"), D("8500"));
    EXPECT_EQ(wa.get_number("I13_45"), D("42500"));
    EXPECT_EQ(wa.get_number("I13_46"), D("6000"));
    EXPECT_EQ(wa.get_number("I13_47"), D("1500"));
    EXPECT_EQ(wa.get_number("LUCRRVA"), D("10000"));
  });
  f.row(15, cpf, [](WorkArea& wa) {
    EXPECT_EQ(wa.get_number("I4R_03"), D("40000"));
    EXPECT_EQ(wa.get_number("I4R_07"), D("40000"));
  });
  f.row(9, cpf, [](WorkArea& wa) { EXPECT_EQ(wa.get_number("TRIB_BR"), D("40000")); });
}

// Into a pipe each taxpayer's line is written as it is done: a run killed
// after its first line has told that line, not a block of lines held back.
TEST(Recalcula, LinesReachAPipeAsEachTaxpayerIsDone) {
  fs::path dir = fs::temp_directory_path() / ("tx_recalc_pipe_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    RecordingHost host;
    Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = dir.string() + "/";
    ASSERT_TRUE(t.ABERTURA(9, true));
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(t.area(9).append_blank());
      char cpf[16];
      std::snprintf(cpf, sizeof cpf, "%011lld", 10000000000LL + i);
      t.area(9).replace_text("CPF", cpf);
    }
    t.FECHA_TUDO();
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    const char* bin = std::getenv("TX2014_BIN");
    std::string program = bin ? bin : TX_BINARY_DIR "/tx2014";
    ::setenv("DVE2014", dir.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), "--recalcula", "--pasta", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[8192];
  while (out.find('\n') == std::string::npos) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::kill(pid, SIGKILL);
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::remove_all(dir);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was stopped: " << out;
  const auto lines = std::count(out.begin(), out.end(), '\n');
  EXPECT_GE(lines, 1);
  EXPECT_LT(lines, 40) << "lines were held back in a block";
  EXPECT_EQ(out.rfind("100.000.000-00  ", 0), 0u) << out;
}
