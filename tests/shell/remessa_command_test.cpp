// tx2014 --remessa on a program folder the program made (with its sample
// folder EXEMPLO, whose taxpayers have their addresses in its register):
// the slips of the two sample taxpayers are sent, a slip for a CPF found in
// no folder stays pending, and a file that cannot be written sends nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "office/billing/issuer.hpp"
#include "office/billing/slips.hpp"
#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using tx::shell::testing::run_program;

namespace {

struct Escritorio {
  fs::path program = fs::temp_directory_path() /
                     ("tx_remessa_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  Escritorio() { fs::create_directories(program); }
  ~Escritorio() { fs::remove_all(program); }
  std::string env() const {
    return "cd '" + program.string() + "' && TX2014_HOJE=15/04/2014 TERMINAL=00 DVE2014='" + program.string() + "' ";
  }
  template <class F>
  void com_tabelas(F&& f) {
    storage::RecordingHost host;
    storage::Tables t(host);
    t.places.ARQDEF = t.places.LOCARQ = t.places.LOCTRAB = program.string() + "/";
    t.places.NUSU = "00";
    f(t);
    t.FECHA_TUDO();
  }
  std::vector<long> pendentes() {
    std::vector<long> out;
    com_tabelas([&](storage::Tables& t) {
      ASSERT_TRUE(t.ABERTURA(office::billing::kTabelaBoleto));
      for (const auto& b : office::billing::le_boletos(t.area(office::billing::kTabelaBoleto))) out.push_back(b.NOSSONRO);
    });
    return out;
  }
};

}  // namespace

TEST(RemessaCommand, SendsTheSlipsWhosePayersHaveAnAddress) {
  Escritorio e;
  // A first start makes the program folder and the sample folder.
  const fs::path keys = e.program / "sair.keys";
  std::ofstream(keys) << "{Tick*2}{Esc}{Tick*2}S";
  ASSERT_EQ(run_program(e.env(), "--headless-script '" + keys.string() + "' >/dev/null 2>&1").status, 0);
  e.com_tabelas([](storage::Tables& t) {
    office::billing::Emitente em;
    em.BOL_AGENCI = "0123";
    em.BOL_CONTA = "456789";
    em.BOL_NOME = "ESCRITORIO MODELO";
    em.BOL_CNPJ = "11222333000181";
    em.BOL_CARTEI = "109";
    std::string erro;
    ASSERT_TRUE(office::billing::grava_emitente(t, em, erro)) << erro;
    const std::vector<office::billing::Pagador> pagadores = {{"60431827508", "ANTONIO", Decimal(350)},
                                                             {"38627091838", "JOSE", Decimal(120)},
                                                             {"11144477735", "NINGUEM", Decimal(10)}};
    ASSERT_EQ(office::billing::cria_boletos(t, {1, 0, Date::ymd(2014, 5, 20), Decimal(), "", "", 0}, pagadores, erro), 3)
        << erro;
  });

  // A destination that cannot be written: nothing sent.
  auto r = run_program(e.env(), "--remessa --saida '" + (e.program / "nao/existe.txt").string() + "' 2>&1");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("pendentes"), std::string::npos) << r.out;
  EXPECT_EQ(e.pendentes().size(), 3u);

  const fs::path saida = e.program / "remessa.txt";
  r = run_program(e.env(), "--remessa --saida '" + saida.string() + "' 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;  // one slip left pending
  EXPECT_NE(r.out.find("gerado com sucesso"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Boleto 3"), std::string::npos) << r.out;
  std::ifstream in(saida, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string texto = ss.str();
  ASSERT_EQ(texto.size(), 4u * 402u);
  // The payers' postal codes, from the sample's register, at 327-334.
  EXPECT_EQ(texto.substr(402 + 326, 8), "14025000") << texto.substr(402, 400);
  EXPECT_EQ(texto.substr(804 + 326, 8), "13025000") << texto.substr(804, 400);
  EXPECT_EQ(e.pendentes(), (std::vector<long>{3}));

  EXPECT_NE(run_program(e.env(), "--ajuda").out.find("--remessa"), std::string::npos);
}
