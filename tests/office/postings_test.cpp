// The cash-book postings: the checks of a posting on the delivered chart of
// accounts, a transfer against the same amounts keyed on the screens, and
// a transfer refused while the declaration is open on another terminal.
#include <gtest/gtest.h>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "office/postings/chart.hpp"
#include "office/postings/posting_book.hpp"
#include "office/postings/posting_checks.hpp"
#include "office/postings/transfer.hpp"
#include "shell/identifiers.hpp"
#include "shell/reference_data.hpp"
#include "storage/host.hpp"
#include "../print/worked_declaration.hpp"

namespace tx::office::postings {
namespace {

namespace fs = std::filesystem;

// The taxpayer every test saves and transfers to; the dependant's CPF is the one keyed on the
// dependant row and the one the accepted dependant case uses.
const std::string kCpf = "12345678909";
const std::string kDependant = "98765432100";

// Wraps the shell's CPF, CNPJ and punctuation routines as callbacks, so the posting checks and the
// transfer validate identifiers the same way the screens do.
IdRules identifier_rules() {
  IdRules ids;
  ids.cpf = [](std::string_view d) { return shell::check_cpf(d, true).ok; };
  ids.cnpj = [](std::string_view d) { return shell::check_cgc(d, true).ok; };
  ids.punctuate = [](std::string_view n) { return shell::CONTAPONTO(n); };
  return ids;
}

// The print tests' office (program, data and working folders, the store)
// with the delivered reference tables in its program folder.
struct Office : print::testing::PrintOffice {
  // TRAB7 is the working folder of the second terminal in the refusal test, and the reference
  // tables are copied so that Chart::read finds the delivered chart.
  Office() {
    fs::create_directories(root / "TRAB7");
    shell::install_reference_tables(tables.places.ARQDEF, std::string(TX_SOURCE_DIR) + "/data/reference");
  }

  // The taxpayer as the screens save it; `keyed` adds rows and values.
  void taxpayer(const std::function<void(entry::DeclarationRecord&)>& keyed = {}) {
    // Opens a new declaration, fills name, birth date and one dependant, lets `keyed` add more,
    // then recalculates before saving so the totals are computed as the screens would compute
    // them.
    entry::OpenDeclaration d;
    d.cpf = kCpf;
    ASSERT_TRUE(store.INIC_VAR(d, entry::Source::New, true));
    d.rec.set_text("NOMECONTR", "JOSE DA SILVA");
    d.rec.set_date("NASCIMENTO", Date::ymd(1960, 5, 10));
    row(3, {{"NOMEDEPEN", "MARIA DA SILVA"}, {"CODIDEPEN", "21"}, {"DATADEPEN", "01/02/2000"},
            {"CPFDEPEN", kDependant}});
    if (keyed) keyed(d.rec);
    std::string error;
    ASSERT_TRUE(entry::RECALCULA(d.rec, tables, clock.DATE(), {}, error)) << error;
    ASSERT_TRUE(store.SALVATUDO(d, true));
  }

  // The saved declaration read back: the record and the rows of a table.
  entry::DeclarationRecord saved(std::vector<std::map<std::string, std::string>>* items = nullptr,
                                 std::vector<std::map<std::string, std::string>>* payments = nullptr) {
    // Reopens the saved declaration, copies its record, then discards the open declaration so
    // later opens and transfers are not held up by this read.
    entry::OpenDeclaration d;
    d.cpf = kCpf;
    EXPECT_TRUE(store.INIC_VAR(d, entry::Source::Existing, false));
    // Walks an area from the top, skipping deleted records and trimming each field, so rows
    // compare by value regardless of field padding.
    auto read = [&](int area, std::initializer_list<const char*> fields, auto* out) {
      if (!out) return;
      storage::WorkArea& wa = tables.area(area);
      for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
        if (wa.deleted()) continue;
        std::map<std::string, std::string> r;
        for (const char* f : fields) r[f] = ALLTRIM(std::string(wa.get_text(f)));
        out->push_back(r);
      }
    };
    read(22, {"I1_1", "I1_2", "I1_3", "I1_4", "I1_5", "I1_8", "I1_11", "I1_401", "I1_402", "I1_403", "I1_404",
              "I1_405", "I1_406", "I1_407"},
         items);
    read(26, {"I6_1", "I6_2", "I6_3", "I6_4"}, payments);
    entry::DeclarationRecord rec = d.rec;
    store.discard(d);
    return rec;
  }

  // ask_add always answers yes, so a transfer never stops on a question; today comes from the
  // office clock, as in the saved declaration.
  TransferContext context() {
    TransferContext c;
    c.ids = identifier_rules();
    c.ask_add = [](const std::vector<std::string>&) { return true; };
    c.today = clock.DATE();
    return c;
  }
};

// Defaults mean no payer number, no month range and no dependant; each case sets only what its
// rule needs.
Posting posting(const char* code, const char* description, const char* value, const char* number = "",
                int first = 0, int last = 0, const char* dependant = "") {
  Posting p;
  p.CPF = kCpf;
  p.CDCONTA = code;
  p.DESCONTA = description;
  p.VALODESP = Decimal::val(value);
  p.NROCGCCPF = number;
  p.MESINI = first;
  p.MESFIM = last;
  p.CPFDEPEN = dependant;
  return p;
}

TEST(Postings, AcceptedAndRefusedOnTheDeliveredChart) {
  Office o;
  Chart chart = Chart::read(o.tables);
  // Guards that the delivered chart was actually read before any case depends on its accounts.
  ASSERT_GT(chart.accounts().size(), 30u);
  // An office's own account on a line the program computes (capital gains).
  chart.accounts().push_back({"3004", "Ganho de capital isento", true, 3, 4});
  struct Case {
    Posting p;
    const char* message;  // "" accepted
  };
  // An empty message means the posting is accepted; punctuated and bare CNPJs, and a code written
  // "1.001", are all accepted.
  const Case cases[] = {
      {posting("1001", "EMPRESA ALFA LTDA", "1000", "11.222.333/0001-81"), ""},
      {posting("1.001", "EMPRESA ALFA LTDA", "1000", "11222333000181"), ""},
      {posting("1011", "EMPRESA BETA SA", "500", "22.333.444/0001-81", 0, 0, "98765432100"), ""},
      {posting("2001", "CONSULTAS", "300", "", 1, 3), ""},
      {posting("2001", "CONSULTAS", "300", "", 5, 0), ""},
      {posting("6010", "DR. CARLOS", "150", "111.222.333-96"), ""},
      {posting("6050", "MARIA EMPREGADA", "100"), ""},
      {posting("9024", "", "10"), ""},
      {posting("1000", "", "10"), "Atenção! Essa conta é só título. Use uma conta detalhada"},
      {posting("1234", "", "10"), "A conta 1234 não existe no plano de contas"},
      {posting("3004", "", "10"), "A conta 3004 lança numa linha que o programa calcula; lance os valores que a formam"},
      {posting("1001", "EMPRESA ALFA LTDA", "1000"), "Falta preencher o CNPF ou CPF"},
      {posting("1001", "EMPRESA ALFA LTDA", "1000", "11.222.333/0001-82"), "CPF ou CNPJ com dígito verificador errado"},
      {posting("6010", "DR. CARLOS", "150", "111.222.333-97"), "CPF ou CNPJ com dígito verificador errado"},
      {posting("1011", "EMPRESA BETA SA", "500", "22.333.444/0001-81"), "Falta preencher o CPF do dependente"},
      {posting("1011", "EMPRESA BETA SA", "500", "22.333.444/0001-81", 0, 0, "98765432101"),
       "CPF do dependente com dígito verificador errado"},
      {posting("2001", "CONSULTAS", "300"), "O mês inicial deve ser de 1 a 12"},
      {posting("2001", "CONSULTAS", "300", "", 1, 13), "O mês final deve estar entre o inicial e 12"},
      {posting("2001", "CONSULTAS", "300", "", 4, 2), "O mês final deve estar entre o inicial e 12"},
      {posting("1001", "EMPRESA ALFA LTDA", "0", "11.222.333/0001-81"), "Falta preencher o valor"},
      {posting("2001", "", "300", "", 1, 1), "Falta preencher a Descrição ou o Nome "},
  };
  for (const Case& c : cases) {
    // Each case must give exactly its message, and ok must be true only when that message is
    // empty.
    PostingCheck r = check_posting(chart, c.p, identifier_rules());
    EXPECT_EQ(to_utf8(r.message), c.message) << c.p.CDCONTA << " " << c.p.DESCONTA;
    EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.p.CDCONTA;
  }
}

// The same amounts posted and transferred, or keyed on the screens, give
// the same rows and the same totals.
TEST(Postings, ATransferGivesWhatTheScreensGive) {
  // The two 1002 postings add up to the 6000 keyed as I1_5 on the screen side; the 2001 postings
  // give 3 × 1000 + 3 × 1500 = 7500 over months 1 to 6, keyed as I1_4.
  const std::vector<Posting> posted = {
      posting("1001", "EMPRESA ALFA LTDA", "60000", "11222333000181"),
      posting("1002", "", "5000", "11.222.333/0001-81"),
      posting("1002", "", "1000", "11.222.333/0001-81"),  // a second posting adds to the first
      posting("2001", "CONSULTAS", "1000", "", 1, 3),
      posting("2001", "CONSULTAS", "1500", "", 4, 6),     // the same item, three more months
      posting("3008", "", "350.25"),
      posting("6010", "DR. CARLOS MEDICO", "1500", "11122233396"),
      posting("9024", "", "100"),
      posting("1003", "", "10", "99.888.777/0001-00"),   // no such payer: kept
  };
  Office a;
  a.taxpayer();
  std::vector<Posting> list = posted;
  // The postings are stored first; `list` is passed by reference, so the transfer can mark which
  // postings went.
  ASSERT_EQ(write_postings(a.tables, kCpf, list), "");
  Chart chart = Chart::read(a.tables);
  TransferResult r = LANCAVAL(a.store, chart, list, kCpf, a.context());
  ASSERT_TRUE(r.ok) << to_utf8(r.message);
  // Eight of the nine postings go; the 1003 posting has a CNPJ with no matching payer, so it stays
  // with one note.
  EXPECT_EQ(r.transferred, 8);
  EXPECT_EQ(r.kept, 1);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_NE(to_utf8(r.notes[0]).find("precisa ter Fonte Pagadora c/ mesmo CNPJ"), std::string::npos);
  EXPECT_FALSE(list.back().LANCADO);
  // A second transfer finds nothing new to write but the kept posting.
  TransferResult again = LANCAVAL(a.store, chart, list, kCpf, a.context());
  EXPECT_EQ(again.transferred, 0);

  Office b;
  // The same amounts keyed by hand, so the rows and totals of both offices can be compared.
  b.taxpayer([&](entry::DeclarationRecord& rec) {
    b.row(2, {{"I1_1", "J"}, {"I1_2", "EMPRESA ALFA LTDA"}, {"I1_3", "11.222.333/0001-81"}, {"I1_4", "60000"},
              {"I1_5", "6000"}, {"I1_11", "S"}});
    b.row(2, {{"I1_1", "F"}, {"I1_2", "CONSULTAS"}, {"I1_11", "S"}, {"I1_401", "1000"}, {"I1_402", "1000"},
              {"I1_403", "1000"}, {"I1_404", "1500"}, {"I1_405", "1500"}, {"I1_406", "1500"}, {"I1_4", "7500"}});
    b.row(6, {{"I6_1", "DR. CARLOS MEDICO"}, {"I6_2", "111.222.333-96"}, {"I6_3", "10"}, {"I6_4", "1500"}});
    rec.set_number("I3_08", Decimal::val("350.25"));
    rec.set_number("I13_31", Decimal(100));
  });

  std::vector<std::map<std::string, std::string>> items_a, items_b, pay_a, pay_b;
  entry::DeclarationRecord ra = a.saved(&items_a, &pay_a);
  entry::DeclarationRecord rb = b.saved(&items_b, &pay_b);
  // Rows are compared as trimmed field maps, in reading order.
  EXPECT_EQ(items_a, items_b);
  EXPECT_EQ(pay_a, pay_b);
  for (const char* f : {"I3_08", "I13_01", "I13_08", "I13_10", "I13_20", "I13_21", "I13_31", "I13_35", "I13_36",
                        "I13_37"})
    EXPECT_EQ(ra.number(f), rb.number(f)) << f;
  // Guards against both sides being zero, which would make the total comparisons pass trivially.
  EXPECT_GT(ra.number("I13_01") + ra.number("I13_08"), Decimal());
  // What was transferred is kept as transferred in the folder.
  std::vector<Posting> stored;
  std::string error;
  // Rewriting the marked list and reading it back shows that the transferred flag is stored in the
  // folder, not only in memory.
  ASSERT_TRUE(read_postings(a.tables, kCpf, stored, error)) << error;
  ASSERT_EQ(write_postings(a.tables, kCpf, list), "");
  ASSERT_TRUE(read_postings(a.tables, kCpf, stored, error)) << error;
  // Every posting is still stored after the transfer; only the flags differ, true for the first
  // and false for the kept one.
  ASSERT_EQ(stored.size(), posted.size());
  EXPECT_TRUE(stored.front().LANCADO);
  EXPECT_FALSE(stored.back().LANCADO);
}

TEST(Postings, ATransferIsRefusedWhileTheDeclarationIsOpenElsewhere) {
  Office o;
  o.taxpayer();
  // Terminal 07 opens the declaration.
  storage::RecordingHost host7;
  // A second terminal over the same folders, with its own host, number 07 and the TRAB7 working
  // folder.
  storage::Tables t7{host7};
  t7.places = o.tables.places;
  t7.places.NUSU = "07";
  t7.places.LOCTRAB = (o.root / "TRAB7").string() + "/";
  entry::DeclarationStore store7{t7, o.clock};
  entry::OpenDeclaration open7;
  open7.cpf = kCpf;
  // The last argument keeps the declaration open on terminal 07 while the transfer is attempted.
  ASSERT_TRUE(store7.INIC_VAR(open7, entry::Source::Existing, true));

  std::vector<Posting> list = {posting("3008", "", "350.25")};
  Chart chart = Chart::read(o.tables);
  TransferResult r = LANCAVAL(o.store, chart, list, kCpf, o.context());
  // The transfer is refused with the holding terminal's number, and the posting stays unmarked, so
  // a later run can retry it.
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(to_utf8(r.message), "A declaração está aberta no terminal 07.");
  EXPECT_FALSE(list[0].LANCADO);
  // Both the discard and FECHA_TUDO run before the retry, so terminal 07 no longer holds the
  // declaration.
  store7.discard(open7);
  t7.FECHA_TUDO();
  // A zero I3_08 shows the refused transfer wrote nothing to the declaration.
  EXPECT_TRUE(o.saved().number("I3_08").is_zero());
  // Once it is closed the transfer goes through.
  r = LANCAVAL(o.store, chart, list, kCpf, o.context());
  EXPECT_TRUE(r.ok) << to_utf8(r.message);
  EXPECT_EQ(o.saved().number("I3_08"), Decimal::val("350.25"));
}

}  // namespace
}  // namespace tx::office::postings
