// The office reports over a folder the declaration store made: the register
// as a complete and a summary list and on labels, the fees, a declaration's
// notes and the users' report against sheets kept in golden/, and the rules
// the office relies on (the birth-month heading, the balance words, the fee
// floor, the label height).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/codepage.hpp"
#include "print/office_print.hpp"
#include "print/sheets.hpp"
#include "worked_declaration.hpp"

using namespace tx;
using namespace tx::print;
using namespace tx::print::testing;

namespace {

// One register entry as the fixture saves it; balance is decimal text and status a number, both
// written into the declaration record.
struct Taxpayer {
  std::string cpf, name, street, number, complement, district, city, uf, cep, phone;
  Date born;
  int status;
  std::string balance;
  int quotas;
  std::vector<std::string> notes;
};

// Two taxpayers born in March and one in August; the balances 900.00 with 3 quotas, -150.00 and 0
// give the three balance wordings RegisterRules checks. Only JOSE has notes.
const std::vector<Taxpayer> kTaxpayers = {
    {"12345678909", "JOSE DA SILVA", "DAS FLORES", "100", "APTO 12", "CENTRO", "SAO PAULO", "SP", "01001000",
     "32221234", Date::ymd(1960, 3, 10), 2, "900.00", 3, {"LEVAR RECIBOS DO DENTISTA", "CLIENTE DESDE 2001"}},
    {"98765432100", "ANA PEREIRA", "BRIGADEIRO FARIA LIMA COM NOME MUITO COMPRIDO", "2000",
     "CONJUNTO 1501 BLOCO B", "JARDIM PAULISTANO", "SAO PAULO", "SP", "01452000", "30405060",
     Date::ymd(1975, 8, 22), 1, "-150.00", 0, {}},
    {"52998224725", "CARLOS SOUZA", "XV DE NOVEMBRO", "7", "", "", "CURITIBA", "PR", "80020310", "",
     Date::ymd(1982, 3, 1), 0, "0", 0, {}},
};

struct OfficeFolder : ::testing::Test {
  PrintOffice o;
  void SetUp() override {
    // The fixed day is in March, so the March birthdays get the birthday warning and the
    // birth-month listing has fixed content.
    o.clock.fix_date(Date::ymd(2014, 3, 20));
    for (const Taxpayer& t : kTaxpayers) {
      entry::OpenDeclaration d;
      d.cpf = t.cpf;
      ASSERT_TRUE(o.store.INIC_VAR(d, entry::Source::New, true));
      auto& r = d.rec;
      r.set_text("NOMECONTR", t.name);
      r.set_text("TIPOEND", "RUA");
      r.set_text("ENDERECO", t.street);
      r.set_text("NUMERO", t.number);
      r.set_text("COMPLEM", t.complement);
      r.set_text("BAIRRO", t.district);
      r.set_text("MUNICIPIO", t.city);
      r.set_text("UF", t.uf);
      r.set_text("CEP", t.cep);
      r.set_text("TELEFO", t.phone);
      r.set_date("NASCIMENTO", t.born);
      r.set_number("ESTATUS", Decimal(t.status));
      r.set_number("IMPPGRE", Decimal::val(t.balance));
      r.set_number("QTD_QUOTA", Decimal(t.quotas));
      // Notes go in as rows of table 11 before the save, so SALVATUDO stores them with the
      // declaration.
      for (const std::string& n : t.notes) o.row(11, {{"OBSERV", n}});
      entry::StoreResult res = o.store.SALVATUDO(d, true);
      ASSERT_TRUE(res) << res.message;
    }
  }
  // The register's usage fields as sittings would have left them.
  void usage(const std::string& cpf, long seconds, long bytes, const std::string& fee) {
    storage::WorkArea& reg = o.tables.area(9);
    ASSERT_TRUE(o.tables.ABERTURA(9));
    // The usage fields are written on the seeked register record under its lock, and committed
    // before the lock is released.
    ASSERT_TRUE(reg.seek(cpf));
    ASSERT_TRUE(reg.lock_record());
    reg.replace_number("TEM_USO", Decimal(seconds));
    reg.replace_number("TAM_USO", Decimal(bytes));
    reg.replace_number("VALOREC", Decimal::val(fee));
    reg.commit();
    reg.unlock();
    reg.close();
  }
  // Today, the time and the terminal are fixed so the output can match the golden sheets; with no
  // batch given, the whole folder in LOCARQ is printed.
  std::string print(OfficePrintRequest req, int* printed = nullptr) {
    if (req.batches.empty()) req.batches = {{o.tables.places.LOCARQ, {}}};
    req.today = o.clock.DATE();
    req.time = "10:00:00";
    req.terminal = "01";
    PrintSink sink;
    auto mem = std::make_unique<MemoryOutput>();
    // The raw pointer is taken before ownership moves into the sink, so the bytes can still be
    // read after printing.
    MemoryOutput* bytes = mem.get();
    sink.open(std::move(mem));
    sink.set_dividers('-');
    OfficePrintOutcome out = print_office(o.tables, sink, req);
    if (printed) *printed = out.printed;
    // Only a sheet that has something on it is ended with a form feed, so an empty run yields no
    // sheets.
    if (sink.sheet_used()) sink.form_feed();
    std::string all;
    bool first = true;
    for (const Sheet& s : read_sheets(bytes->bytes())) {
      // Sheets are joined with a form feed on a line of its own and turned into UTF-8, matching
      // the golden files.
      all += (first ? "" : "\n\f\n") + to_utf8(sheet_text(s));
      first = false;
    }
    // The folder's place changes from run to run.
    const std::string place = (o.root / "DADOS").string();
    for (std::size_t at; (at = all.find(place)) != std::string::npos;) all.replace(at, place.size(), "PASTA");
    // The trailing newline means an empty report comes back as just "\n", which the no-status case
    // checks.
    return all + "\n";
  }
};

// Setting TX_WRITE_GOLDEN writes the actual text beside the golden file as ".actual". The
// comparison stops at the first differing line; a file that ends earlier also fails there, since
// ga and ge differ.
void expect_golden(const std::string& actual, const std::string& name) {
  const std::string path = std::string(TX_SOURCE_DIR) + "/tests/print/golden/" + name;
  if (std::getenv("TX_WRITE_GOLDEN")) std::ofstream(path + ".actual", std::ios::binary) << actual;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string expected = ss.str();
  ASSERT_FALSE(expected.empty()) << "missing golden file " << name;
  std::istringstream a(actual), e(expected);
  std::string la, le;
  for (int line = 1;; ++line) {
    const bool ga = static_cast<bool>(std::getline(a, la)), ge = static_cast<bool>(std::getline(e, le));
    if (!ga && !ge) break;
    if (la != le || ga != ge) {
      ADD_FAILURE() << name << " line " << line << "\n expected: [" << le << "]\n actual:   [" << la << "]";
      return;
    }
  }
}

// QUEIMP picks the report: these tests use 9 for notes, 11 for fees, 12 for the register, 13 for
// income statements, 14 for disk labels and 15 for the users' report.
OfficePrintRequest request(int queimp) {
  OfficePrintRequest r;
  r.QUEIMP = queimp;
  return r;
}

}  // namespace

TEST_F(OfficeFolder, RegisterListsAndLabels) {
  OfficePrintRequest complete = request(12);
  expect_golden(print(complete), "office_register_complete.txt");
  OfficePrintRequest summary = request(12);
  summary.reg.summary = true;
  summary.reg.order = 2;
  expect_golden(print(summary), "office_register_summary.txt");
  OfficePrintRequest labels = request(12);
  labels.reg.labels = true;
  labels.reg.label = {2, 1, 3, 20};  // a height of 3 is taken as 5
  expect_golden(print(labels), "office_labels.txt");
}

TEST_F(OfficeFolder, RegisterRules) {
  const std::string all = print(request(12));
  for (const char* words : {"Imp. devido     900,00   3 Quotas", "Restituicao     150,00", "Isento",
                            "Atencao! Aniversario nesse mes", "Total de contribuintes....      3"})
    EXPECT_NE(all.find(words), std::string::npos) << words << "\n" << all;

  // Order 4 with month choice 2 from March to March lists only the March births: JOSE and CARLOS,
  // two printed, with ANA left out.
  OfficePrintRequest march = request(12);
  march.reg.order = 4;
  march.reg.month_choice = 2;
  march.reg.month_from = march.reg.month_to = 3;
  int printed = 0;
  const std::string text = print(march, &printed);
  EXPECT_NE(text.find("NASCIDAS NO MES DE MARCO"), std::string::npos) << text;
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(text.find("ANA PEREIRA"), std::string::npos);

  // No taxpayer has status 9, so nothing is printed, not even a heading.
  OfficePrintRequest nobody = request(12);
  nobody.reg.all_status = false;
  nobody.reg.status_from = nobody.reg.status_to = 9;
  EXPECT_EQ(print(nobody, &printed), "\n");
  EXPECT_EQ(printed, 0);
}

TEST_F(OfficeFolder, FeesWithTheFloorAndTheTotals) {
  usage("12345678909", 60, 2000, "150.00");    // 4,00 + 6,00 = 10,00, raised to 120,00
  // The two taxpayers show a rate of 4,00 a minute and 3,00 a thousand bytes: 90 minutes and
  // 30,000 bytes give 450,00, above the floor.
  usage("98765432100", 5400, 30000, "300.00");  // 360,00 + 90,00
  usage("52998224725", 0, 4000, "0");           // no time: nothing computed
  const std::string text = print(request(11));
  expect_golden(text, "office_fees.txt");
  EXPECT_NE(text.find("00D00h01m          4,00    2.000          6,00       120,00        150,00"), std::string::npos)
      << text;
  EXPECT_NE(text.find("00D00h00m                  4.000         12,00\n"), std::string::npos)
      << "no time recorded: nothing computed\n" << text;
}

// JOSE alone has notes, so one declaration is printed.
TEST_F(OfficeFolder, NotesOnlyForDeclarationsThatHaveThem) {
  int printed = 0;
  expect_golden(print(request(9), &printed), "office_notes.txt");
  EXPECT_EQ(printed, 1);
}

TEST_F(OfficeFolder, UsersReportOfEveryUserAndOfOne) {
  expect_golden(print(request(15)), "office_usage.txt");
  OfficePrintRequest someone = request(15);
  // NINGUEM has made no sittings, so the report shows only its heading and no taxpayer.
  someone.user = "NINGUEM";
  const std::string text = print(someone);
  EXPECT_NE(text.find("feita por NINGUEM"), std::string::npos);
  EXPECT_EQ(text.find("JOSE DA SILVA"), std::string::npos) << "only the heading for that folder";
}

TEST_F(OfficeFolder, DiskLabelsFillTheLastRowWithTheLastTaxpayer) {
  OfficePrintRequest two = request(14);
  two.disk_kind = 3;
  two.reg.label = {0, 0, 6, 60};
  const std::string text = print(two);
  expect_golden(text, "office_disk_labels.txt");
  // Three taxpayers in rows of two: CARLOS ends the second row twice.
  std::size_t n = 0;
  for (std::size_t at = text.find("CARLOS SOUZA"); at != std::string::npos; at = text.find("CARLOS SOUZA", at + 1)) ++n;
  EXPECT_EQ(n, 2u) << text;
  // Kind 4 with a batch naming one CPF prints that taxpayer alone, repeated across the row.
  OfficePrintRequest one = request(14);
  one.disk_kind = 4;
  one.reg.one_taxpayer = true;
  one.batches = {{o.tables.places.LOCARQ, {"52998224725"}}};
  const std::string single = print(one);
  n = 0;
  for (std::size_t at = single.find("CARLOS SOUZA"); at != std::string::npos; at = single.find("CARLOS SOUZA", at + 1)) ++n;
  EXPECT_EQ(n, 3u) << "one taxpayer fills the row\n" << single;
}

TEST_F(OfficeFolder, IncomeStatementsOnASheetEachAndOnlyForTheirTaxpayer) {
  OfficePrintRequest req = request(13);
  req.responsible = "MARIA CONTADORA";
  OfficePrintOutcome out;
  {
    PrintSink sink;
    sink.open(std::make_unique<MemoryOutput>());
    // Table 63 does not exist yet at this point, so the request ends with the message and prints
    // nothing.
    out = print_office(o.tables, sink, [&] {
      OfficePrintRequest r = req;
      r.batches = {{o.tables.places.LOCARQ, {}}};
      return r;
    }());
  }
  EXPECT_EQ(out.printed, 0);
  EXPECT_EQ(out.message, "Não foi criado ainda o arquivo nesta pasta!\nPara criá-lo vá em importação/comprovante."_cp.str());
  // Two statements of JOSE, as the import of the income statements keeps them.
  ASSERT_TRUE(o.tables.ABERTURA(63));
  storage::WorkArea& st = o.tables.area(63);
  for (const auto& [source, income] : {std::pair<std::string, std::string>{"EMPRESA ALFA LTDA", "60000.00"},
                                       {"EMPRESA BETA SA", "12000.00"}}) {
    ASSERT_TRUE(st.append_blank());
    st.replace_text("CPF", "12345678909");
    st.replace_text("NOMECONTR", "JOSE DA SILVA");
    st.replace_text("NOMEFONTE", source);
    st.replace_text("CNPJFONTE", "11.222.333/0001-81");
    st.replace_number("RENDIMENT", Decimal::val(income));
    st.replace_number("IRRETIDO", Decimal::val("1234.56"));
    st.replace_number("DECIMO3RO", Decimal::val("5000"));
    st.replace_text("OUTROS", "BOLSA");
    st.replace_number("VALOUTRO", Decimal::val("300"));
    st.commit();
  }
  st.close();
  int printed = 0;
  const std::string text = print(req, &printed);
  EXPECT_EQ(printed, 1) << "only JOSE has statements";
  expect_golden(text, "office_statements.txt");
}
