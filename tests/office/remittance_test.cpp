// The remittance file: every field at its position with its padding,
// compared with records written by hand from the bank's layout; the file
// reaches the disk whole or not at all, and only then do the slips go.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "billing_folder.hpp"
#include "office/billing/remittance.hpp"

namespace tx::office::testing {

namespace {

using namespace billing;

Decimal V(const char* s) { return *Decimal::parse(s); }
std::string brancos(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

const Date kHoje = Date::ymd(2014, 2, 14);

// Payers as the register gives them: two with an address, one without.
std::optional<Sacado> busca(const std::string& cpf) {
  static const std::map<std::string, Sacado> registro = {
      {"11144477735", {"RUA", "DAS FLORES DO CAMPO ALEGRE DE MINAS", "123", "CENTRO HISTORICO", "30130-100",
                       "BELO HORIZONTE MG", "MG"}},
      {"52998224725", {"AVENIDA", "BRASIL", "4500A", "JARDIM", "01430001", "SAO PAULO", "SP"}},
      {"39053344705", {"", "", "", "", "", "", ""}},
  };
  auto it = registro.find(cpf);
  if (it == registro.end()) return std::nullopt;
  return it->second;
}
bool cpf_ok(const std::string& cpf) { return cpf != "12345678900"; }

std::vector<Boleto> tres_boletos() {
  return {{17, 12345, Date::ymd(2014, 3, 10), V("1234.56"), "JOSE DA SILVA", "11144477735", 1},
          {18, 12346, Date::ymd(2014, 3, 31), V("80"), "MARIA DE SOUZA", "52998224725", 2},
          {19, 12347, Date::ymd(2014, 3, 31), V("50"), "SEM ENDERECO", "39053344705", 3}};
}

// The header record, field by field.
std::string cabecalho_esperado() {
  return std::string("0")                       // 1        record type: header
         + "1"                                  // 2        operation: remittance
         + "REMESSA"                            // 3-9      literal
         + "01"                                 // 10-11    service: collection
         + "COBRANCA" + brancos(7)              // 12-26    literal, blank-padded
         + "0123"                               // 27-30    branch
         + "00"                                 // 31-32    complement
         + "456789"                             // 33-38    account with check digit
         + brancos(8)                           // 39-46    blanks
         + "ESCRITORIO CONTABIL MODELO" + brancos(4)  // 47-76 issuer name, 30
         + "341"                                // 77-79    bank code
         + "BANCO ITAU SA" + brancos(2)         // 80-94    bank name, 15
         + "140214"                             // 95-100   generation date ddmmyy
         + brancos(294)                         // 101-394  blanks
         + "000001";                            // 395-400  sequence
}

// The detail record of the first slip, field by field.
std::string detalhe_jose() {
  return std::string("1")                       // 1        record type: detail
         + "02"                                 // 2-3      issuer has a CNPJ
         + "11222333000181"                     // 4-17     issuer CNPJ
         + "0123"                               // 18-21    branch
         + "00"                                 // 22-23    complement
         + "456789"                             // 24-29    account
         + brancos(33)                          // 30-62    blanks
         + "00012345"                           // 63-70    nosso número, 8 digits
         + zeros(13)                            // 71-83    zeros
         + "109"                                // 84-86    portfolio
         + brancos(21)                          // 87-107   blanks
         + "I"                                  // 108      portfolio code
         + "01"                                 // 109-110  occurrence: remittance
         + "00017"                              // 111-115  document number
         + brancos(5)                           // 116-120  blanks
         + "100314"                             // 121-126  due date
         + "0000000123456"                      // 127-139  1,234.56 in centavos
         + "341"                                // 140-142  bank
         + "00000"                              // 143-147  collecting branch
         + "17"                                 // 148-149  kind
         + "N"                                  // 150      acceptance
         + "140214"                             // 151-156  issue date (generation)
         + zeros(62)                            // 157-218  zeros
         + "01"                                 // 219-220  payer is a person
         + "00011144477735"                     // 221-234  "000" + payer CPF
         + "JOSE DA SILVA" + brancos(17)        // 235-264  payer name, 30
         + brancos(10)                          // 265-274  blanks
         + "RUA  "                              // 275-279  street type, 5
         + " "                                  // 280      blank
         + "DAS FLORES DO CAMPO ALEGRE "        // 281-307  street, first 27
         + " "                                  // 308      blank
         + "123   "                             // 309-314  number, 6
         + "CENTRO HISTO"                       // 315-326  district, first 12
         + "30130100"                           // 327-334  postal code, 8 digits
         + "BELO HORIZONTE "                    // 335-349  municipality, first 15
         + "MG"                                 // 350-351  state
         + brancos(34)                          // 352-385  blanks
         + "00000000"                           // 386-393  zeros
         + " "                                  // 394      blank
         + "000002";                            // 395-400  sequence
}

// The second slip: only the fields that differ from the first are new.
std::string detalhe_maria() {
  return std::string("1") + "02" + "11222333000181" + "0123" + "00" + "456789" + brancos(33)
         + "00012346"                           // 63-70    nosso número
         + zeros(13) + "109" + brancos(21) + "I" + "01"
         + "00018"                              // 111-115  document number
         + brancos(5)
         + "310314"                             // 121-126  due date
         + "0000000008000"                      // 127-139  80.00
         + "341" + "00000" + "17" + "N" + "140214" + zeros(62) + "01"
         + "00052998224725"                     // 221-234  payer CPF
         + "MARIA DE SOUZA" + brancos(16)       // 235-264  payer name
         + brancos(10)
         + "AVENI"                              // 275-279  street type, first 5
         + " " + "BRASIL" + brancos(21)         // 280-307
         + " " + "4500A "                       // 308-314
         + "JARDIM" + brancos(6)                // 315-326
         + "01430001"                           // 327-334
         + "SAO PAULO" + brancos(6)             // 335-349
         + "SP" + brancos(34) + "00000000" + " "
         + "000003";                            // 395-400  sequence
}

// The trailer: "9", blanks, its sequence.
std::string trailer_esperado(const char* seq) { return "9" + brancos(393) + seq; }

std::vector<std::string> registros(const std::string& texto) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < texto.size()) {
    const std::size_t fim = texto.find("\r\n", p);
    if (fim == std::string::npos) {
      out.push_back(texto.substr(p) + "<sem CR LF>");
      break;
    }
    out.push_back(texto.substr(p, fim - p));
    p = fim + 2;
  }
  return out;
}

// Where two records first differ, for a readable failure.
std::string diferenca(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return "posição " + std::to_string(i + 1) + ": '" + a.substr(i, 12) + "' x '" + b.substr(i, 12) + "'";
  return "tamanhos " + std::to_string(a.size()) + " x " + std::to_string(b.size());
}

}  // namespace

TEST(Remessa, EachFieldOfEachRecordAtItsPosition) {
  const Remessa r = monta_remessa(emitente_cnpj(), tres_boletos(), busca, cpf_ok, kHoje);
  const std::vector<std::string> esperado = {cabecalho_esperado(), detalhe_jose(), detalhe_maria(),
                                             trailer_esperado("000004")};
  const std::vector<std::string> lido = registros(r.texto);
  ASSERT_EQ(lido.size(), esperado.size());
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    ASSERT_EQ(esperado[i].size(), 400u) << "o registro esperado " << i << " foi mal escrito";
    EXPECT_EQ(lido[i], esperado[i]) << "registro " << i + 1 << ", " << diferenca(lido[i], esperado[i]);
  }
  EXPECT_EQ(r.registros, 4);
  EXPECT_EQ(r.texto.size(), 4u * 402u);
  // The payer without an address gets no record and is named.
  EXPECT_EQ(r.incluidos, (std::vector<std::uint32_t>{1, 2}));
  ASSERT_EQ(r.recusados.size(), 1u);
  EXPECT_NE(r.recusados[0].find("12347"), std::string::npos) << r.recusados[0];
  EXPECT_NE(r.recusados[0].find("sem endere"), std::string::npos) << r.recusados[0];
}

TEST(Remessa, AnIssuerWithOnlyACpfAndPayersRefused) {
  Emitente e = emitente_cnpj();
  e.BOL_CNPJ.clear();
  e.BOL_CPF = "111.444.777-35";
  std::vector<Boleto> b = tres_boletos();
  b[1].CPFSAC = "12345678900";  // check digits wrong
  b[2].CPFSAC = "98765432100";  // found in no folder
  const Remessa r = monta_remessa(e, b, busca, cpf_ok, kHoje);
  const std::vector<std::string> lido = registros(r.texto);
  ASSERT_EQ(lido.size(), 3u);
  EXPECT_EQ(lido[1].substr(1, 2), "01");                // 2-3   issuer is a person
  EXPECT_EQ(lido[1].substr(3, 14), "00011144477735");  // 4-17  "000" + issuer CPF
  EXPECT_EQ(lido[1].substr(394, 6), "000002");
  EXPECT_EQ(lido[2], trailer_esperado("000003"));
  ASSERT_EQ(r.recusados.size(), 2u);
  EXPECT_NE(r.recusados[0].find("CPF do sacado"), std::string::npos) << r.recusados[0];
  EXPECT_NE(r.recusados[1].find("localizado"), std::string::npos) << r.recusados[1];
}

// The fields of each record follow one another from position 1 to 400.
TEST(Remessa, TheLayoutTablesCoverEveryPositionOnce) {
  for (auto campos : {kCabecalho, kDetalhe, kTrailer}) {
    int proxima = 1;
    for (const CampoRemessa& c : campos) {
      EXPECT_EQ(c.de, proxima) << c.nome;
      EXPECT_GE(c.ate, c.de) << c.nome;
      proxima = c.ate + 1;
    }
    EXPECT_EQ(proxima, 401);
  }
}

TEST(Remessa, FileNamesTakeTheNextFreeLetter) {
  const fs::path dir = nova_pasta("tx_remessa_nome_");
  const std::string pasta = dir.string() + "/";
  const std::string a = nome_remessa(pasta, kHoje);
  EXPECT_EQ(a, pasta + "C140214A.txt");
  std::ofstream(a) << "x";
  EXPECT_EQ(nome_remessa(pasta, kHoje), pasta + "C140214B.txt");
  fs::remove_all(dir);
}

// The whole run on the program's tables: a file that cannot be written
// leaves every slip pending; written, the slips in it are gone and the
// refused one stays.
TEST(Remessa, OnlyAWrittenFileTakesTheSlipsOff) {
  PastaBoletos p;
  std::string erro;
  for (Boleto b : tres_boletos()) {
    b.recno = 0;
    ASSERT_TRUE(grava_boleto(p.t, b, erro)) << erro;
  }
  PedidoRemessa pedido{p.dir.string() + "/", (p.dir / "nao-existe" / "remessa.txt").string(), busca, cpf_ok, kHoje};
  Resultado r = GERA_BOLETO(p.t, pedido);
  EXPECT_EQ(r.estado, Resultado::Estado::Falhou);
  EXPECT_NE(r.erro.find("pendentes"), std::string::npos) << r.erro;
  ASSERT_TRUE(p.t.ABERTURA(kTabelaBoleto));
  EXPECT_EQ(le_boletos(p.t.area(kTabelaBoleto)).size(), 3u);
  p.t.area(kTabelaBoleto).close();
  EXPECT_FALSE(fs::exists(p.dir / "nao-existe"));

  pedido.destino.clear();
  r = GERA_BOLETO(p.t, pedido);
  ASSERT_EQ(r.estado, Resultado::Estado::Gerado) << r.erro;
  EXPECT_EQ(r.arquivo, p.dir.string() + "/C140214A.txt");
  EXPECT_EQ(r.enviados, 2);
  std::ifstream in(r.arquivo, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::vector<std::string> lido = registros(ss.str());
  ASSERT_EQ(lido.size(), 4u);
  EXPECT_EQ(lido[1], detalhe_jose());
  EXPECT_EQ(lido[2], detalhe_maria());
  // Nothing but the file is left beside it.
  int arquivos = 0;
  for (const auto& f : fs::directory_iterator(p.dir))
    if (f.path().filename().string().rfind("C140214", 0) == 0) ++arquivos;
  EXPECT_EQ(arquivos, 1);
  ASSERT_TRUE(p.t.ABERTURA(kTabelaBoleto));
  const std::vector<Boleto> resta = le_boletos(p.t.area(kTabelaBoleto));
  p.t.area(kTabelaBoleto).close();
  ASSERT_EQ(resta.size(), 1u);
  EXPECT_EQ(resta[0].NOSSONRO, 12347);

  // The refused slip alone: nothing to write, it stays.
  r = GERA_BOLETO(p.t, pedido);
  EXPECT_EQ(r.estado, Resultado::Estado::Falhou);
  EXPECT_EQ(r.recusados.size(), 1u);
  EXPECT_FALSE(fs::exists(p.dir / "C140214B.txt"));
}

TEST(Remessa, NoSlipsNothingToWrite) {
  PastaBoletos p;
  const Resultado r = GERA_BOLETO(p.t, {p.dir.string() + "/", "", busca, cpf_ok, kHoje});
  EXPECT_EQ(r.estado, Resultado::Estado::NadaAGerar);
  EXPECT_EQ(r.erro, kSemBoletos);
}

}  // namespace tx::office::testing
