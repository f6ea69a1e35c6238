// Where the findings go: the catalogue that gives them their text, grade
// and page; the working notes of an open declaration; the data folder's
// notes table shared by every taxpayer; the end messages.
#include <gtest/gtest.h>

#include "check/confere.hpp"
#include "check_rig.hpp"
#include "entry/store/declaration_notes.hpp"
#include "storage/dbf_table.hpp"

namespace tx::check {
namespace {

using entry::NoteRow;
using testing::CheckRig;
using testing::Office;
using testing::Terminal;

const std::string kA = "12345678909";
const std::string kB = "52998224725";

NoteRow own(const std::string& text) { return {from_utf8(text), 0, 0}; }
NoteRow finding(int code, const std::string& text, int page = 5) { return {from_utf8(text), code, page}; }

// A note row as read back: the text trimmed.
std::vector<NoteRow> trimmed(std::vector<NoteRow> rows) {
  for (NoteRow& r : rows) r.OBSERV = TRIM(r.OBSERV);
  return rows;
}

// The notes of one taxpayer in the folder's table 11, in record order.
std::vector<NoteRow> folder_notes(const Office& o, const std::string& cpf, std::uint32_t* records = nullptr) {
  storage::DbfTable t;
  std::vector<NoteRow> out;
  if (!t.open((o.root / "DADOS" / "IMP1114.DBF").string(), storage::DbfTable::Mode::Shared)) return out;
  if (records) *records = t.record_count();
  for (std::uint32_t n = 1; n <= t.record_count(); ++n) {
    if (!t.go(n) || t.deleted() || std::string(t.get_text("CPF")) != cpf) continue;
    out.push_back({TRIM(std::string(t.get_text("OBSERV"))), static_cast<int>(t.get_number("CODERR").to_long()),
                   static_cast<int>(t.get_number("PAGINA").to_long())});
  }
  return out;
}

// Rows straight into the folder's notes table.
void put_folder_notes(Terminal& term, const std::string& cpf, const std::vector<NoteRow>& rows) {
  storage::WorkArea wa(11);
  ASSERT_TRUE(entry::detail::open_folder_table(term.t, wa, 11, true));
  for (const NoteRow& r : rows) {
    ASSERT_TRUE(wa.append_blank());
    wa.replace_text("CPF", cpf);
    wa.replace_text("OBSERV", r.OBSERV);
    wa.replace_number("CODERR", Decimal(r.CODERR));
    wa.replace_number("PAGINA", Decimal(r.PAGINA));
  }
  ASSERT_TRUE(wa.commit());
  wa.close();
}

// The visible rows of the working notes, in record order.
std::vector<NoteRow> working_notes(storage::Tables& t) {
  storage::WorkArea& wa = t.area(31);
  std::vector<NoteRow> out;
  const int order = wa.order();
  wa.set_order(0);
  for (storage::DbfStatus m = wa.go_top(); m && !wa.eof(); m = wa.skip())
    out.push_back({TRIM(std::string(wa.get_text("OBSERV"))), static_cast<int>(wa.get_number("CODERR").to_long()),
                   static_cast<int>(wa.get_number("PAGINA").to_long())});
  wa.set_order(order);
  return out;
}

const NoteRow kSeparator{"+" + std::string(58, '-') + "+", 99, 10};

TEST(Catalogue, CreatedWhenMissingAndUpgradedKeepingTheOfficesTexts) {
  Office o;
  Terminal term(o, "01");
  ASSERT_EQ(install_catalogue(term.t), static_cast<int>(shipped_catalogue().size()));
  EXPECT_EQ(install_catalogue(term.t), 0) << "a complete catalogue is left as it is";

  // An older catalogue: one code gone, another with the office's own text.
  ASSERT_TRUE(term.t.ABERTURA(kCatalogueTable));
  storage::WorkArea& wa = term.t.area(kCatalogueTable);
  wa.set_order(0);
  for (wa.go_top(); !wa.eof(); wa.skip()) {
    const long code = wa.get_number("CODERR").to_long();
    if (code != 18 && code != 81) continue;
    ASSERT_TRUE(wa.lock_record());
    if (code == 18) wa.delete_record();
    else wa.replace_text("DESCRI", "Sem o nome");
    ASSERT_TRUE(wa.commit());
    wa.unlock();
  }
  wa.close();
  EXPECT_EQ(install_catalogue(term.t), 1);
  const Catalogue c = Catalogue::load(term.t);
  EXPECT_EQ(c.find(81).text, "Sem o nome");
  EXPECT_EQ(to_utf8(c.find(18).text), "Pagamento sem o nome do beneficiário");
  EXPECT_EQ(c.find(18).page, 5);
  EXPECT_EQ(c.size(), shipped_catalogue().size());
}

// A code the catalogue lacks still counts: as an error, with its number
// for a text, so that such a run never ends "OK".
TEST(Catalogue, MissingCodeIsAnErrorNamedByItsNumber) {
  Catalogue c;
  c.set(81, {"Falta o nome", Grade::Attention, 2, true});
  const Note n = note_of(c, {7, " no mes", 0});
  EXPECT_EQ(to_utf8(n.text), "Código 07 no mes");
  EXPECT_EQ(n.grade, Grade::Error);
  EXPECT_EQ(n.page, 0);
  Counters k;
  k.add(n.grade);
  EXPECT_NE(end_message(2, k), end_message(2, Counters{}));
  EXPECT_EQ(end_message(2, k)[0], "Atenção! Essa declaração tem erro que não irá passar no programa da"_cp.str());

  // The text and the suffix are cut to the note's 60 characters; a rule's
  // own page goes before the catalogue's.
  const Note long_one = note_of(c, {81, std::string(70, 'x'), 12});
  EXPECT_EQ(long_one.text.size(), 60u);
  EXPECT_EQ(long_one.page, 12);
}

TEST(EndMessage, ByTheGradesFound) {
  struct Case {
    Counters c;
    int mode;
    std::string first_line;  // "" for no message
  };
  const Case cases[] = {
      {{0, 0, 0}, 1, "Declaração OK e pronta para transferir"},
      {{0, 0, 0}, 2, "Declaração OK e pronta para transferir"},
      {{0, 0, 0}, 3, ""},
      {{1, 0, 2}, 2, "Atenção! O programa localizou alguns erros que devem"},
      {{3, 0, 0}, 2, "Atenção! Essa declaração tem erro que não irá passar no programa da"},
      {{0, 2, 0}, 2, "Atenção! Declaração com problemas embora passe no programa da"},
      {{0, 0, 1}, 2, "Atenção! Há algum item que pode ser erro de digitação. Ela passar "},
      {{0, 0, 1}, 1, ""},
      {{2, 1, 1}, 3, ""},
  };
  for (const Case& k : cases) {
    const auto m = end_message(k.mode, k.c);
    EXPECT_EQ(m.empty() ? std::string() : to_utf8(m[0]), k.first_line) << k.mode << " " << k.c.total();
  }
}

TEST(WorkingNotes, FindingsReplacedOwnNotesKeptSeparatorOnlyBeforeOwnNotes) {
  CheckRig rig;
  storage::Tables& t = rig.term.t;
  entry::testing::add_row(t, 11, {{"OBSERV", "LIGAR PARA O CLIENTE"}});
  entry::testing::add_row(t, 11, {{"OBSERV", "+----+"}, {"CODERR", "99"}, {"PAGINA", "10"}});
  entry::testing::add_row(t, 11, {{"OBSERV", "VELHA PENDENCIA"}, {"CODERR", "81"}, {"PAGINA", "2"}});
  const std::vector<NoteRow> run{finding(18, "Pagamento sem o nome"), finding(22, "Saldo negativo", 11)};
  for (int pass = 1; pass <= 2; ++pass) {
    ASSERT_TRUE(entry::replace_working_findings(t, kA, run, kSeparator));
    EXPECT_EQ(working_notes(t), (std::vector<NoteRow>{own("LIGAR PARA O CLIENTE"), kSeparator, run[0], run[1]}))
        << "pass " << pass;
  }
  // No findings: the operator's note alone, no separator.
  ASSERT_TRUE(entry::replace_working_findings(t, kA, {}, kSeparator));
  EXPECT_EQ(working_notes(t), std::vector<NoteRow>{own("LIGAR PARA O CLIENTE")});

  // Without notes of his own no separator either.
  CheckRig bare;
  ASSERT_TRUE(entry::replace_working_findings(bare.term.t, kA, run, kSeparator));
  EXPECT_EQ(working_notes(bare.term.t), run);
}

// The folder's table holds every taxpayer's notes: a check replaces only the
// checked taxpayer's findings, under locks, and never packs.
TEST(FolderNotes, OnlyTheCheckedTaxpayersFindingsAreReplaced) {
  Office o;
  Terminal term(o, "01");
  const std::vector<NoteRow> b_notes{own("NOTA DE B"), kSeparator, finding(21, "Endereco de B", 7)};
  put_folder_notes(term, kA, {own("NOTA DE A"), finding(81, "Antiga de A", 2), finding(82, "Outra antiga", 2)});
  put_folder_notes(term, kB, b_notes);

  const std::vector<NoteRow> run{finding(18, "Pagamento sem o nome"), finding(19, "Sem CPF/CNPJ"),
                                 finding(22, "Saldo negativo", 11)};
  std::uint32_t records_first = 0, records_second = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    std::vector<NoteRow> after;
    const entry::StoreResult r = entry::replace_folder_findings(term.store, kA, run, kSeparator, &after);
    ASSERT_TRUE(r) << r.message;
    const std::vector<NoteRow> expected{own("NOTA DE A"), kSeparator, run[0], run[1], run[2]};
    std::vector<NoteRow> mine = folder_notes(o, kA, pass == 1 ? &records_first : &records_second);
    std::sort(mine.begin(), mine.end(), [](const NoteRow& a, const NoteRow& b) { return a.CODERR < b.CODERR; });
    std::vector<NoteRow> sorted_expected = expected;
    std::sort(sorted_expected.begin(), sorted_expected.end(),
              [](const NoteRow& a, const NoteRow& b) { return a.CODERR < b.CODERR; });
    EXPECT_EQ(mine, sorted_expected) << "pass " << pass;
    EXPECT_EQ(trimmed(after).size(), expected.size());
    EXPECT_EQ(folder_notes(o, kB), b_notes) << "the other taxpayer's notes stay";
  }
  EXPECT_EQ(records_second, records_first) << "a second run reuses the first run's rows";

  // A clean run leaves the operator's note alone, no separator.
  ASSERT_TRUE(entry::replace_folder_findings(term.store, kA, {}, kSeparator));
  EXPECT_EQ(folder_notes(o, kA), std::vector<NoteRow>{own("NOTA DE A")});
  EXPECT_EQ(folder_notes(o, kB), b_notes);
}

TEST(FolderNotes, WaitsForTheTaxpayerHeldByAnotherTerminal) {
  Office o;
  Terminal term(o, "01");
  term.store.settings().wait_seconds = 1;
  entry::TaxpayerLock held(term.t.places.LOCARQ, kA);
  ASSERT_EQ(held.try_lock(), platform::LockResult::Acquired);
  const entry::StoreResult r = entry::replace_folder_findings(term.store, kA, {finding(18, "X")}, kSeparator);
  EXPECT_EQ(r.code, entry::StoreCode::Busy);
  EXPECT_TRUE(folder_notes(o, kA).empty());
}

}  // namespace
}  // namespace tx::check
