// The printed declaration of a worked taxpayer: the sheets of the whole
// declaration in both styles against sheets kept in golden/ (checked line by
// line against the layouts), the page rules at their edges, and the job
// around it (copies, cancel, read only).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/codepage.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "print/print_job.hpp"
#include "print/sheets.hpp"
#include "print_rig.hpp"

namespace tx::print {
// Reaches single sections of the report.
struct DeclarationReportProbe {
  static void quadro2(DeclarationReport& r) { r.QUADRO2(nullptr); }
};
}  // namespace tx::print

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;

namespace {

// The worked taxpayer in the complete model, with hospital expenses and a
// refund to the account.
void complete_model(PrintOffice& o) {
  o.worked([&](entry::DeclarationRecord& r) {
    r.set_text("USAPADRAO", "N");
    o.row(6, {{"I6_1", "HOSPITAL BOA SAUDE"}, {"I6_2", "44.555.666/0001-02"}, {"I6_3", "11"},
              {"I6_4", "25000.00"}});
  });
}

}  // namespace

TEST(DeclarationPrint, WholeDeclarationInBothStyles) {
  {
    PrintOffice o;
    o.worked();
    Printed p = print_job(o, 1, 1);
    EXPECT_EQ(p.sheets.size(), 6u);
    expect_golden(p, "declaration_style1.txt");
  }
  {
    PrintOffice o;
    complete_model(o);
    Printed p = print_job(o, 2, 1);
    expect_golden(p, "declaration_style2_complete.txt");
  }
}

TEST(DeclarationPrint, TheStylesDifferWhereTheLayoutsSay) {
  // A titular without income from companies, no monthly income: style 1
  // says "Sem informacoes" / "Sem Informacoes", style 2 prints the titles,
  // the blank totals and the full blank table.
  struct Case {
    int style;
    int sem_informacoes, blank_month_tables, resumo, brasil;
  };
  for (Case c : {Case{1, 1, 0, 1, 2}, Case{2, 0, 1, 0, 0}}) {
    PrintOffice o;
    o.worked([&](entry::DeclarationRecord&) {
      storage::WorkArea& income = o.tables.area(22);
      for (auto st = income.go_top(); st && !income.eof(); st = income.skip())
        if (TRIM(std::string(income.get_text("I1_1"))) != "D") income.delete_record();
      income.commit();
    });
    Printed p = print_job(o, c.style, 1);
    const std::string sheet1 = p.sheets[0] + p.sheets[1];
    const auto titular = sheet1.find("PELO TITULAR\n");
    ASSERT_NE(titular, std::string::npos);
    const std::string after = sheet1.substr(titular, 400);
    EXPECT_EQ(after.find("Sem informacoes") != std::string::npos ? 1 : 0, c.sem_informacoes) << after;
    EXPECT_EQ(p.count("01-Jan"), c.blank_month_tables) << "style " << c.style;
    EXPECT_EQ(p.count("Sem Informacoes\n"), c.style == 1 ? 1 : 0);
    EXPECT_EQ(p.count("RESUMO"), c.resumo);
    EXPECT_EQ(p.count("BRASIL"), c.brasil);
    EXPECT_EQ(p.count("IMPOSTO PAGO   "), c.style == 1 ? 1 : 0);
  }
}

TEST(DeclarationPrint, PageChoicesAndTheirSheets) {
  PrintOffice o;
  o.worked();
  // Page choice 5: page 1 alone, ending its sheet; 6: page 17.
  Printed p5 = print_job(o, 1, 5);
  EXPECT_EQ(p5.count("IDENTIFICACAO DO CONTRIBUINTE"), 1);
  EXPECT_EQ(p5.count("RENDIMENTOS ISENTOS"), 0);
  Printed p17 = print_job(o, 1, 6);
  EXPECT_EQ(p17.sheets.size(), 1u);
  EXPECT_LT(p17.where("Rendimento recebido de pessoa fisica pelo titular").second,
            p17.where("Despesas do Livro caixa pagas pelo titular").second);
  EXPECT_NE(p17.sheets[0].find("CONSULTAS PARTICULARES"), std::string::npos);
  EXPECT_NE(p17.sheets[0].find("Jan       1.000,00"), std::string::npos) << p17.sheets[0];
  // 7 "Sim": exempt, exclusive and payments on a sheet that starts with the
  // header; 7 "Não" with a code range: only those payments.
  Printed p7 = print_job(o, 1, 7, [](JobSelection& s) { s.declaration.CSOPAG = "S"; });
  EXPECT_EQ(p7.where("RENDIMENTOS ISENTOS").first, 0);
  EXPECT_EQ(p7.count("PAGAMENTOS E DOACOES EFETUADOS"), 1);
  Printed only = print_job(o, 1, 7, [](JobSelection& s) {
    s.declaration.NDESINI = 10;
    s.declaration.NDESFIM = 26;
  });
  EXPECT_EQ(only.count("RENDIMENTOS ISENTOS"), 0);
  EXPECT_EQ(only.count("DR. CARLOS MEDICO"), 1);
  EXPECT_EQ(only.count("ESCOLA ABC"), 0);
  // 8 "Não" 21-29: only the car, under the total of all assets.
  Printed p8 = print_job(o, 1, 8, [](JobSelection& s) {
    s.declaration.NDESINI = 21;
    s.declaration.NDESFIM = 29;
  });
  EXPECT_EQ(p8.count("AUTOMOVEL"), 1);
  EXPECT_EQ(p8.count("APARTAMENTO"), 0);
  EXPECT_NE(p8.all().find("TOTAL                                                                                                   180.000,00"),
            std::string::npos);
  // 9 ends page 4 with the balance, 10 with the patrimony summary.
  EXPECT_EQ(print_job(o, 1, 9).count("B A L A N C O"), 1);
  Printed p10 = print_job(o, 1, 10);
  EXPECT_EQ(p10.count("B A L A N C O"), 0);
  EXPECT_EQ(p10.count("EVOLUCAO PATRIMONIAL"), 1);
  // 11: the risk analysis alone.
  Printed p11 = print_job(o, 1, 11);
  EXPECT_EQ(p11.sheets.size(), 1u);
  EXPECT_EQ(p11.count("CALCULO DA MALHA FINA"), 1);
}

TEST(DeclarationPrint, PageRulesAtTheirEdges) {
  PrintOffice o;
  o.worked();
  entry::OpenDeclaration d;
  d.cpf = kWorkedCpf;
  ASSERT_TRUE(o.store.INIC_VAR(d, entry::Source::Existing, false));
  auto run = [&](int at, const std::function<void(DeclarationReport&)>& what) {
    PrintSink sink(std::make_unique<MemoryOutput>());
    sink.set_dividers('-');
    sink.say(at - 1, 0, "previous");  // the sheet used down to line at - 1
    sink.QLIN = at;
    DeclarationPrintOptions opt;
    DeclarationReport r(sink, d.rec, o.tables, opt);
    what(r);
    return sheets_of(static_cast<MemoryOutput*>(sink.output())->bytes());
  };
  // Page 2 reached at line 52: one blank line, the exempt section at 53.
  Printed p2 = run(52, [](DeclarationReport& r) { r.FOLHA(2); });
  EXPECT_EQ(p2.where("RENDIMENTOS ISENTOS"), std::make_pair(0, 53));
  // A monthly table starting at line 41 stays; at 42 it moves on.
  Printed q41 = run(41, [](DeclarationReport& r) { DeclarationReportProbe::quadro2(r); });
  EXPECT_EQ(q41.where("P. FISICAS E EXTERIOR").first, 0);
  Printed q42 = run(42, [](DeclarationReport& r) { DeclarationReportProbe::quadro2(r); });
  EXPECT_EQ(q42.where("P. FISICAS E EXTERIOR"), std::make_pair(1, 5)) << "under the header of a new sheet";
  o.store.discard(d);
}

TEST(DeclarationPrint, ListsRunningOverASheetRepeatTheirHeadings) {
  PrintOffice o;
  o.worked([&](entry::DeclarationRecord&) {
    for (int k = 0; k < 70; ++k) {
      o.row(3, {{"NOMEDEPEN", "DEPENDENTE " + std::to_string(k)}, {"CODIDEPEN", "21"}});
      o.row(6, {{"I6_1", "MEDICO " + std::to_string(k)}, {"I6_3", "10"}, {"I6_4", "10.00"}});
      o.row(4, {{"I7_0", std::to_string(10 + k)}, {"I7_1", std::to_string(10 + k)}, {"I7_5", "31"},
                {"I7_2", "APLICACAO " + std::to_string(k)}, {"I7_3", "100.00"}, {"I7_4", "200.00"}});
    }
  });
  Printed p = print_job(o, 1, 1);
  // The dependants and the payments go on under their headings.
  EXPECT_GE(p.count("DEPENDENTES\n"), 2);
  EXPECT_GE(p.count("PAGAMENTOS E DOACOES EFETUADOS"), 2);
  // The assets: a SUBTOTAL at the foot of each full sheet, the heading again
  // on the next, and the total of every asset at the end.
  const int subtotals = p.count("SUBTOTAL");
  EXPECT_GE(subtotals, 1);
  EXPECT_EQ(p.count("DECLARACAO DE BENS E DIREITOS"), subtotals + 1);
  for (const auto& s : p.sheets) {
    std::istringstream in(s);
    int n = 0;
    for (std::string l; std::getline(in, l); ++n) EXPECT_LE(n, 61) << "a sheet keeps its 60 lines";
  }
  EXPECT_EQ(p.count("  TOTAL                                                                                                   "
                    "187.000,00      164.000,00"),
            1);
  const auto first_sub = p.where("SUBTOTAL");
  ASSERT_GE(first_sub.first, 0);
  EXPECT_LE(p.where("DECLARACAO DE BENS E DIREITOS").first, first_sub.first);
}

TEST(DeclarationPrint, CopiesCancelAndNothingWrittenBack) {
  PrintOffice o;
  o.worked();
  auto files = [&] {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(o.root / "DADOS")) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out[e.path().filename().string()] = ss.str();
    }
    return out;
  };
  const auto before = files();
  Printed one = print_job(o, 1, 3);
  Printed two = print_job(o, 1, 3, [](JobSelection& s) { s.NRO_VIAS = 2; });
  EXPECT_EQ(two.count("IDENTIFICACAO DO CONTRIBUINTE"), 2 * one.count("IDENTIFICACAO DO CONTRIBUINTE"));
  EXPECT_EQ(two.sheets.size(), 2 * one.sheets.size());
  const auto after = files();
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " changed by printing";
  }
  // (Tables a load opens are created when missing, empty; no journal stays.)
  for (const auto& [name, bytes] : after) EXPECT_EQ(name.find(".JNL"), std::string::npos) << name;
  // Appendices follow a whole declaration once, whatever the copies.
  int appendices = 0;
  print_job(o, 1, 1, [](JobSelection& s) { s.NRO_VIAS = 2; },
            [&](PrintJob& j) { j.appendices.push_back([&](ReportContext&) { ++appendices; }); });
  EXPECT_EQ(appendices, 1);
  // A cancel after the first page stops the job there.
  int asked = 0;
  Printed cut = print_job(o, 1, 1, {}, [&](PrintJob& j) { j.cancel = [&] { return ++asked == 1; }; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(cut.count("RESUMO"), 0);
  EXPECT_EQ(cut.count("IDENTIFICACAO DO CONTRIBUINTE"), 1);
}
