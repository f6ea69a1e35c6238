// `tx2014 --confere`, run as the real program on a folder made here: the
// lines printed per taxpayer and per finding, the findings written into the
// folder's notes, a declaration open on another terminal left alone, and the
// exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "folder_rig.hpp"
#include "program_run.hpp"
#include "storage/tables.hpp"

namespace fs = std::filesystem;
using namespace tx;
using namespace tx::storage;

namespace {

// A folder with three taxpayers, each with the registration data complete
// and a company income of 50,000.00:
//   111.444.777-35  nothing to find
//   529.982.247-25  a payment without the payee's name (an error) and no
//                   e-mail (attention); a note of the operator and a
//                   finding of an earlier check
//   123.456.789-09  the same payment, open on terminal 03; its notes
struct Folder : tx::shell::testing::FolderRig {
  // Adds one row to table 11 for a taxpayer. Code 0 is an operator's note and code 81 stands for
  // an earlier check's finding: the whole-folder test expects B's 81 row to be gone after a check
  // and C's, never checked, to stay.
  void note(const char* cpf, const char* text, int code) {
    add(11, [=](WorkArea& wa) {
      wa.replace_text("CPF", cpf);
      wa.replace_text("OBSERV", text);
      wa.replace_number("CODERR", Decimal(code));
    });
  }

  Folder() : FolderRig("tx_confere_") {
    // Opens every table that the rows below go into. These are 9 (register), 1, 2 (income), 6
    // (payments) and 11 (notes).
    for (int n : {1, 2, 6, 9, 11}) EXPECT_TRUE(t.ABERTURA(n));
    struct Taxpayer {
      const char* cpf;
      const char* name;
      const char* email;
      const char* nusuat;
    };
    // Only A has an e-mail, so B and C each draw the attention finding 83. Only C has NUSUAT set,
    // which the check reports as its declaration being open on terminal 03.
    for (Taxpayer p : {Taxpayer{"11144477735", "CONTRIBUINTE A", "a@exemplo.com.br", ""},
                       Taxpayer{"52998224725", "CONTRIBUINTE B", "", ""},
                       Taxpayer{"12345678909", "CONTRIBUINTE C", "", "03"}}) {
      add(9, [&](WorkArea& wa) {
        wa.replace_text("CPF", p.cpf);
        wa.replace_text("NOMECONTR", p.name);
        // The same complete registration data goes to all three, so the missing e-mail is the only
        // registration finding left.
        for (auto [f, v] : {std::pair{"ENDERECO", "RUA DAS FLORES"}, {"CEP", "01001-000"}, {"MUNICIPIO", "SAO PAULO"},
                            {"UF", "SP"}, {"CODMUNI", "7107"}, {"TITULO", "123456789012"},
                            {"RECIBOANT", "123456789012"}, {"EBRASIL", "S"}, {"EXTERIOR", "N"}, {"CODAT", "11"},
                            {"USAPADRAO", "S"}, {"RETIFICA", "N"}})
          wa.replace_text(f, v);
        wa.replace_text("EMAIL", p.email);
        wa.replace_text("NUSUAT", p.nusuat);
        wa.replace_date("NASCIMENTO", Date::ymd(1960, 5, 10));
      });
      add(1, [&](WorkArea& wa) {
        wa.replace_text("CPF", p.cpf);
        wa.replace_number("CAL_AUTO", Decimal(1));
        wa.replace_number("OUTRDES", Decimal(1000));
      });
      add(2, [&](WorkArea& wa) {
        wa.replace_text("CPF", p.cpf);
        wa.replace_text("I1_1", "J");
        wa.replace_text("I1_11", "S");
        wa.replace_text("I1_2", "EMPRESA PAGADORA LTDA");
        wa.replace_text("I1_3", "12.345.678/0001-95");
        // I1_4 is the company income of 50,000.00 named in the comment above the struct.
        wa.replace_number("I1_4", Decimal(50000));
        wa.replace_number("I1_5", Decimal(1000));
      });
      // A gets no payment row and stays clean. B and C get a payment with a payee number but no
      // payee name, which the first test sees as error 18 for B.
      if (std::string(p.cpf) != "11144477735")
        add(6, [&](WorkArea& wa) {
          wa.replace_text("CPF", p.cpf);
          wa.replace_text("I6_2", "123.456.789-09");
          wa.replace_number("I6_3", Decimal(9));
          wa.replace_number("I6_4", Decimal(200));
        });
    }
    note("52998224725", "LIGAR PARA O CLIENTE", 0);
    note("52998224725", "PENDENCIA ANTIGA", 81);
    note("12345678909", "NOTA DO C", 0);
    note("12345678909", "PENDENCIA DO C", 81);
    // Closes every table so the program, run as a separate process, reads the rows written here.
    t.FECHA_TUDO();
  }

  tx::shell::testing::ProgramRun confere(const std::string& args) {
    // TX2014_HOJE fixes the date and DVE2014 names the folder. The 2>&1 merges error output into
    // r.out, so messages and report lines are searched together.
    return tx::shell::testing::run_program("TX2014_HOJE=15/04/2014 DVE2014='" + dir.string() + "' ",
                                           "--confere " + args + " 2>&1");
  }

  // A taxpayer's notes in the folder: code and text, in the table's order.
  std::vector<std::string> notes(const char* cpf) {
    // Uses a separate Tables with its own host but the same places, so it reads the folder as the
    // program left it.
    RecordingHost h;
    Tables r(h);
    r.places = t.places;
    std::vector<std::string> out;
    EXPECT_TRUE(r.ABERTURA(11));
    WorkArea& wa = r.area(11);
    wa.set_order(0);
    // Walks every row and filters by CPF here rather than seeking, so rows of every code are kept
    // in table order.
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (std::string(wa.get_text("CPF")) == cpf)
        out.push_back(std::to_string(wa.get_number("CODERR").to_long()) + "|" + to_utf8(wa.trimmed("OBSERV")));
    r.FECHA_TUDO();
    return out;
  }
};

// Requires the newline after the text, so a line that goes on past the expected text does not
// match.
bool has_line(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

TEST(Confere, WholeFolderReportsEachTaxpayerAndWritesTheFindings) {
  Folder f;
  auto r = f.confere("--pasta '" + f.dir.string() + "'");
  // Status 1 whenever any taxpayer has findings or was not checked; only an all-OK run gives 0, as
  // the clean test shows.
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "111.444.777-35  CONTRIBUINTE A  erros: 0  perigos: 0  atenções: 0")) << r.out;
  EXPECT_TRUE(has_line(r.out, "529.982.247-25  CONTRIBUINTE B  erros: 1  perigos: 0  atenções: 1")) << r.out;
  EXPECT_TRUE(has_line(r.out, "  18  Erro     Pagamento sem o nome do beneficiário  pág. 5")) << r.out;
  EXPECT_TRUE(has_line(r.out, "  83  Atenção  Informe o email (nao e obrigatorio)  pág. 7")) << r.out;
  EXPECT_TRUE(has_line(r.out, "123.456.789-09  CONTRIBUINTE C  não conferido: declaração aberta no terminal 03"))
      << r.out;
  EXPECT_TRUE(has_line(r.out, "1 declaração(ões) OK, 1 com pendências, 1 não conferida(s)")) << r.out;

  // The findings written for a taxpayer come with a row of code 99 holding this 60-character
  // separator.
  const std::string separator = "99|+" + std::string(58, '-') + "+";
  std::vector<std::string> b = f.notes("52998224725");
  // Sorted because the order in which findings are written next to the existing notes is not
  // asserted.
  std::sort(b.begin(), b.end());
  EXPECT_EQ(b, (std::vector<std::string>{"0|LIGAR PARA O CLIENTE", "18|Pagamento sem o nome do beneficiário",
                                         "83|Informe o email (nao e obrigatorio)", separator}));
  // C's notes are untouched, its 81 row included, because its open declaration was skipped.
  EXPECT_EQ(f.notes("12345678909"), (std::vector<std::string>{"0|NOTA DO C", "81|PENDENCIA DO C"}));
  // A clean taxpayer gets no rows at all, not even the separator.
  EXPECT_TRUE(f.notes("11144477735").empty());

  // Again: the same findings, not twice.
  r = f.confere("--pasta '" + f.dir.string() + "' 529.982.247-25");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "0 declaração(ões) OK, 1 com pendências, 0 não conferida(s)")) << r.out;
  std::vector<std::string> again = f.notes("52998224725");
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, b);
}

TEST(Confere, CleanTaxpayersEndWithZero) {
  Folder f;
  // An unformatted CPF limits the run to that taxpayer. With no findings the status is 0.
  auto r = f.confere("--pasta '" + f.dir.string() + "' 11144477735");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has_line(r.out, "1 declaração(ões) OK, 0 com pendências, 0 não conferida(s)")) << r.out;
}

TEST(Confere, BadUsageAndUnknownTaxpayers) {
  Folder f;
  // An unknown option and a folder that does not exist both end with usage status 2.
  EXPECT_EQ(f.confere("--sem-isso").status, 2);
  EXPECT_EQ(f.confere("--pasta '" + (f.dir / "nao-existe").string() + "'").status, 2);
  // A CPF that is none refuses the whole command, before anything is read.
  auto r = f.confere("--pasta '" + f.dir.string() + "' 98765432100 123");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("CPF inválido: 123"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("987.654.321-00"), std::string::npos) << r.out;
  // Alone, the absent CPF is reported on its own line and counts as not OK, giving status 1.
  r = f.confere("--pasta '" + f.dir.string() + "' 98765432100");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.out, "987.654.321-00  não conferido: contribuinte não encontrado na pasta")) << r.out;
}

}  // namespace
