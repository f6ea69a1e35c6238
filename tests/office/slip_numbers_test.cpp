// The bank numbers ("nosso número") of the slips: the next number stored is
// the one after the last used, so numbers never repeat, neither across runs
// nor when two programs make slips at the same time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "billing_folder.hpp"

namespace tx::office::testing {

namespace {

using namespace billing;

std::vector<long> numeros(const fs::path& dir) {
  Mesa m(dir);
  EXPECT_TRUE(m.t.ABERTURA(kTabelaBoleto));
  std::vector<long> out;
  for (const Boleto& b : le_boletos(m.t.area(kTabelaBoleto))) out.push_back(b.NOSSONRO);
  m.t.FECHA_TUDO();
  return out;
}

// Makes `n` slips one at a time, as the one-slip dialog does.
bool faz_boletos(const fs::path& dir, int n, const char* nome) {
  Mesa m(dir);
  std::string erro;
  for (int i = 0; i < n; ++i) {
    const std::optional<long> nro = reserva_numeros(m.t, 1, erro);
    Boleto b{i + 1, nro.value_or(0), Date::ymd(2014, 3, 10), Decimal(100), nome, "11144477735", 0};
    if (!nro || !grava_boleto(m.t, b, erro)) {
      std::fprintf(stderr, "%s, boleto %d: %s\n", nome, i + 1, erro.c_str());
      for (const auto& a : m.host.alerts) std::fprintf(stderr, "  %s\n", a.c_str());
      return false;
    }
  }
  m.t.FECHA_TUDO();
  return true;
}

}  // namespace

TEST(NossoNumero, TheNextRunStartsAfterTheLastNumberUsed) {
  PastaBoletos p;
  p.t.FECHA_TUDO();
  ASSERT_TRUE(faz_boletos(p.dir, 2, "PRIMEIRA"));
  ASSERT_TRUE(faz_boletos(p.dir, 1, "SEGUNDA"));
  {
    // Several slips at once take a block of running numbers.
    Mesa m(p.dir);
    std::string erro;
    const std::vector<Pagador> pagadores = {{"11144477735", "A", Decimal(10)},
                                            {"52998224725", "B", Decimal()},  // nothing to charge: no slip
                                            {"39053344705", "C", Decimal(30)}};
    EXPECT_EQ(cria_boletos(m.t, {7, 0, Date::ymd(2014, 3, 10), Decimal(), "", "", 0}, pagadores, erro), 2) << erro;
    m.t.FECHA_TUDO();
  }
  EXPECT_EQ(numeros(p.dir), (std::vector<long>{1, 2, 3, 4, 5}));
  Mesa m(p.dir);
  ASSERT_TRUE(m.t.ABERTURA(kTabelaDefine));
  EXPECT_EQ(le_emitente(m.t.area(kTabelaDefine)).BOL_NOSNRO, 6);
}

// A stored next number behind the slips already made (an older program
// stored the last one used) is never handed out again.
TEST(NossoNumero, AStoredNumberBehindThePendingSlipsIsSkipped) {
  PastaBoletos p;
  std::string erro;
  ASSERT_TRUE(grava_boleto(p.t, {1, 41, Date::ymd(2014, 3, 10), Decimal(5), "X", "11144477735", 0}, erro));
  const std::optional<long> n = reserva_numeros(p.t, 1, erro);
  ASSERT_TRUE(n) << erro;
  EXPECT_EQ(*n, 42);
}

TEST(NossoNumero, TwoProgramsAtOnceNeverShareANumber) {
  PastaBoletos p;
  p.t.FECHA_TUDO();
  constexpr int kCada = 40;
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) ::_exit(faz_boletos(p.dir, kCada, "FILHO") ? 0 : 1);
  const bool pai = faz_boletos(p.dir, kCada, "PAI");
  int status = 0;
  ::waitpid(filho, &status, 0);
  ASSERT_TRUE(pai);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::vector<long> todos = numeros(p.dir);
  ASSERT_EQ(todos.size(), 2u * kCada);
  const std::set<long> unicos(todos.begin(), todos.end());
  EXPECT_EQ(unicos.size(), todos.size());
  EXPECT_EQ(*unicos.begin(), 1);
  EXPECT_EQ(*unicos.rbegin(), 2 * kCada);
}

}  // namespace tx::office::testing
