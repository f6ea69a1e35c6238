// The check on the screen, driven by keys on the headless console: the
// check from the declaration (mode 2), the office's check of a chosen
// taxpayer (command 13), and Ctrl-Enter on a finding of the notes list
// moving the open declaration to the screen where it is corrected.
#include <gtest/gtest.h>

#include "../entry/declara_sitting.hpp"
#include "check/confere.hpp"
#include "check/jump.hpp"
#include "check_rig.hpp"
#include "platform/console_headless.hpp"
#include "storage/catalogue.hpp"
#include "storage/dbf_table.hpp"

namespace tx::check {
namespace {

using entry::testing::Sitting;
using testing::CheckRig;
using testing::kCnpj;
using testing::kCpfPunctuated;
using testing::Office;
using testing::Row;
using testing::Terminal;

const std::string kCpf = "52998224725";
const std::string kOther = "12345678909";

// A declaration saved in the folder: the clean registration data, a company
// income of 50,000.00, and the rows given.
void save(Terminal& term, const std::string& cpf, const std::vector<std::pair<int, Row>>& rows,
          const Row& values = {}) {
  entry::OpenDeclaration d;
  d.cpf = cpf;
  ASSERT_TRUE(term.store.INIC_VAR(d, entry::Source::New, true));
  for (const auto& [n, v] : CheckRig::clean()) testing::set_value(d.rec, n, v);
  for (const auto& [n, v] : values) testing::set_value(d.rec, n, v);
  entry::testing::add_row(term.t, 2, {{"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "EMPRESA PAGADORA LTDA"},
                                      {"I1_3", kCnpj}, {"I1_4", "50000"}, {"I1_5", "1000"}});
  for (const auto& [table, row] : rows) entry::testing::add_row(term.t, table, row);
  const entry::StoreResult r = term.store.SALVATUDO(d, true);
  ASSERT_TRUE(r) << r.message;
}

std::vector<std::string> folder_notes(const Office& o, const std::string& cpf) {
  return entry::testing::folder_rows(o, 11, cpf, {"CODERR", "OBSERV"});
}

const Row kPaymentWithoutName{{"I6_2", kCpfPunctuated}, {"I6_3", "9"}, {"I6_4", "200"}};
const Row kOwnNote{{"OBSERV", "LIGAR PARA O CLIENTE"}};

// Mode 2 on a declaration without findings: the operator's notes stay and
// the run ends "OK".
TEST(Confere, CleanDeclarationKeepsTheNotesAndIsOk) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {{11, kOwnNote}});
  auto con = platform::make_headless_console("");
  screen::Screen sc(*con);
  entry::DeclaraContext ctx(sc, term.t, term.clock);
  ctx.NUSU = "01";
  entry::DeclaraSession s(ctx, term.store);
  s.decl.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(s.decl, entry::Source::Existing, true));
  CONFERE(s, 2);
  EXPECT_NE(con->exhausted_message().find("Declaração OK e pronta para transferir"), std::string::npos)
      << con->exhausted_message();
  EXPECT_NE(con->exhausted_message().find("Conferido.  Resultado =======>      Erro   0 Perigo   0 Atenção   0"),
            std::string::npos)
      << con->exhausted_message();
  storage::WorkArea& notes = term.t.area(31);
  ASSERT_TRUE(notes.used());
  std::vector<std::string> rows;
  for (notes.go_top(); !notes.eof(); notes.skip()) rows.push_back(TRIM(std::string(notes.get_text("OBSERV"))));
  EXPECT_EQ(rows, std::vector<std::string>{"LIGAR PARA O CLIENTE"});
}

// Mode 2 with a finding: the working notes get the separator and the
// finding, the box tells the grade.
TEST(Confere, FindingsGoIntoTheWorkingNotesWithTheirMessage) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {{11, kOwnNote}, {6, kPaymentWithoutName}});
  auto con = platform::make_headless_console("");
  screen::Screen sc(*con);
  entry::DeclaraContext ctx(sc, term.t, term.clock);
  entry::DeclaraSession s(ctx, term.store);
  s.decl.cpf = kCpf;
  ASSERT_TRUE(term.store.INIC_VAR(s.decl, entry::Source::Existing, true));
  CONFERE(s, 2);
  EXPECT_NE(con->exhausted_message().find("Essa declaração tem erro que não irá passar"), std::string::npos)
      << con->exhausted_message();
  storage::WorkArea& notes = term.t.area(31);
  std::vector<std::string> rows;
  notes.set_order(0);
  for (notes.go_top(); !notes.eof(); notes.skip())
    rows.push_back(STR(notes.get_number("CODERR"), 2) + "|" + TRIM(std::string(notes.get_text("OBSERV"))));
  EXPECT_EQ(rows, (std::vector<std::string>{" 0|LIGAR PARA O CLIENTE", "99|+" + std::string(58, '-') + "+",
                                            "18|" + from_utf8("Pagamento sem o nome do beneficiário")}));
  // Leaving without saving leaves the folder as it was.
  EXPECT_EQ(folder_notes(o, kCpf), std::vector<std::string>{"|LIGAR PARA O CLIENTE"});
}

// Command 13: the chosen taxpayer's notes in the folder get the findings and
// are shown; the other taxpayer's notes and this terminal's own working
// copies (a declaration left for recovery) stay as they were.
TEST(Confere, OfficeCheckOfAChosenTaxpayer) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {{11, kOwnNote}, {6, kPaymentWithoutName}});
  save(term, kOther, {{11, {{"OBSERV", "NOTA DO OUTRO"}}}, {11, {{"OBSERV", "PENDENCIA"}, {"CODERR", "81"}}}});
  // What this terminal left unsaved.
  ASSERT_TRUE(entry::detail::open_working(term.t, 9, true));
  entry::testing::add_row(term.t, 9, {{"CPF", "11144477735"}, {"NOMECONTR", "NAO SALVO"}});
  term.t.FECHA_PROV();

  Sitting s(term, kCpf + "{Tick}{Tick}{Tick}{Tick}");
  office_check(s.ctx);
  const std::string shown = s.con->exhausted_message();
  EXPECT_NE(shown.find("Conferência da declaração de FULANO DE TAL"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Pagamento sem o nome do beneficiário"), std::string::npos) << shown;
  EXPECT_NE(shown.find("LIGAR PARA O CLIENTE"), std::string::npos) << shown;
  EXPECT_EQ(folder_notes(o, kCpf),
            (std::vector<std::string>{"|LIGAR PARA O CLIENTE", "99|+" + std::string(58, '-') + "+",
                                      "18|" + from_utf8("Pagamento sem o nome do beneficiário")}));
  EXPECT_EQ(folder_notes(o, kOther), (std::vector<std::string>{"|NOTA DO OUTRO", "81|PENDENCIA"}));
  EXPECT_EQ(entry::testing::folder_rows(o, 9, kCpf, {"NUSUAT"}), std::vector<std::string>{""})
      << "the check does not mark the declaration open";
  storage::DbfTable left;
  ASSERT_TRUE(left.open((o.root / "TRAB" / (storage::table_file_name(29, 1) + ".DBF")).string(),
                        storage::DbfTable::Mode::Shared));
  std::vector<std::string> kept;
  for (std::uint32_t n = 1; n <= left.record_count(); ++n)
    if (left.go(n) && !left.deleted()) kept.emplace_back(left.get_text("CPF"));
  EXPECT_EQ(kept, std::vector<std::string>{"11144477735"});
}

// The check's result line with its counts stays in view above the notes;
// leaving the notes gives the main window's message line back.
TEST(Confere, OfficeCheckShowsItsCountsAndGivesTheMessageLineBack) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {{6, kPaymentWithoutName}});
  {
    Sitting s(term, kCpf + "{Tick}{Tick}{Tick}{Tick}");
    office_check(s.ctx);
    const std::string shown = s.con->exhausted_message();
    EXPECT_NE(shown.find("Conferido.  Resultado =======>      Erro   "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Atenção   "), std::string::npos) << shown;
  }
  Sitting s(term, kCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}{Tick}");
  s.screen.LSBDRAW({"F1=Ajuda"});
  office_check(s.ctx);
  EXPECT_EQ(RTRIM(s.screen.message_line()), "F1=Ajuda");
}

TEST(Confere, OfficeCheckOfACleanTaxpayerSaysOk) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {});
  Sitting s(term, kCpf + "{Tick}{Tick}{Tick}{Tick}");
  office_check(s.ctx);
  EXPECT_NE(s.con->exhausted_message().find("Declaração OK e pronta para transferir"), std::string::npos)
      << s.con->exhausted_message();
  EXPECT_TRUE(folder_notes(o, kCpf).empty());
}

struct Jump {
  std::string name;
  std::string keys;     // in the notes list
  std::string shown;    // on the screen reached
};

class CtrlEnter : public ::testing::TestWithParam<Jump> {};

// From the menu bar: F11 opens the notes (the silent check fills them), Esc
// leaves the form for the list, and Ctrl-Enter on a finding moves there.
TEST_P(CtrlEnter, OnAFindingMovesTheDeclarationToItsScreen) {
  Office o;
  Terminal term(o, "01");
  // The operator's note, a payment without the payee's name (18) and an
  // income without the payer's number (84), listed in the order of their
  // codes (the separator, 99, last).
  save(term, kCpf,
       {{11, kOwnNote},
        {6, kPaymentWithoutName},
        {2, {{"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "OUTRA EMPRESA"}, {"I1_4", "1000"}}}});
  Sitting s(term, "{Alt-I}" + kCpf + "{Tick}{Tick}{Tick}{Tick}{Esc}{F11}{Tick}{Esc}" + GetParam().keys);
  s.ctx.check = CONFERE;
  s.ctx.note_target = [](int code, int page, const std::string& text)
      -> std::optional<entry::DeclaraContext::NoteTarget> {
    auto t = note_target(code, page, text);
    if (!t) return std::nullopt;
    return entry::DeclaraContext::NoteTarget{t->screen, t->item};
  };
  s.run();
  EXPECT_NE(s.last_screen().find(GetParam().shown), std::string::npos) << s.last_screen();
}

INSTANTIATE_TEST_SUITE_P(
    Notes, CtrlEnter,
    ::testing::Values(Jump{"payment", "{Down}{Ctrl-Enter}", "Nome do beneficiário      │Cod│Nro│ CPF/CNPJ/NIT"},
                      Jump{"income", "{Down}{Down}{Ctrl-Enter}", "Fonte pagadora       │Rendimentos"},
                      // The operator's own note leads nowhere: the list stays.
                      Jump{"own_note", "{Ctrl-Enter}", "Ctrl Enter vai p/ erro."}),
    [](const ::testing::TestParamInfo<Jump>& i) { return i.param.name; });

TEST(NoteTarget, ScreenAndPartOfAFinding) {
  struct Case {
    int code, page;
    std::string text;
    std::optional<NoteTarget> expected;
  };
  const Case cases[] = {
      {81, 2, "Falta o nome Pagadora Pessoa Juridica  Titular", NoteTarget{1, 11}},
      {84, 2, "Falta o CNPJ/CPF Bolsa de Estudo Dependente", NoteTarget{1, 13}},
      {26, 2, "Fonte pagadora com todos os valores zerados Acumulado", NoteTarget{1, 12}},
      {83, 2, "Informe com S ou N o campo AA/EF no acumulado", NoteTarget{1, 12}},
      {82, 2, "Falta a descrição", NoteTarget{1, 11}},
      {45, 2, "Rendimento de dependente sem o CPF", NoteTarget{1, 13}},
      {75, 2, "Rendimento acumulado", NoteTarget{1, 12}},
      {14, 2, "Imposto retido maior que o rendimento Dependente", NoteTarget{1, 11}},
      {18, 5, "", NoteTarget{4, 43}},
      {15, 5, "", NoteTarget{4, 0}},
      {32, 6, "", NoteTarget{5, 57}},
      {1, 4, "", NoteTarget{3, 32}},
      {21, 7, "", NoteTarget{6, 0}},
      {22, 11, "", NoteTarget{10, 0}},
      {0, 0, "NOTA DO OPERADOR", std::nullopt},
      {99, 10, "+-----+", std::nullopt},
      {7, 0, "Código 07", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(note_target(c.code, c.page, c.text), c.expected) << c.code << " " << c.text;
}

}  // namespace
}  // namespace tx::check

namespace tx::check {
namespace {

// The chooser's F6 and F11 on the CPF in the prompt: the taxpayer's details,
// and his notes read from the folder in the notes list - gathered in a
// folder of their own, so this terminal's working notes stay as they are.
TEST(Chooser, DetailsAndNotesOfTheTaxpayerInThePrompt) {
  Office o;
  Terminal term(o, "01");
  save(term, kCpf, {{11, kOwnNote}, {11, {{"OBSERV", "Falta o email"}, {"CODERR", "83"}, {"PAGINA", "7"}}}});
  ASSERT_TRUE(entry::detail::open_working(term.t, 11, true));
  entry::testing::add_row(term.t, 11, {{"CPF", "11144477735"}, {"OBSERV", "NOTA NAO SALVA"}});
  term.t.FECHA_PROV();

  Sitting notes(term, "{Alt-I}" + kCpf.substr(0, 10) + "{F11}");
  notes.ctx.ULT_CPF = kCpf;
  notes.run();
  EXPECT_NE(notes.last_screen().find("LIGAR PARA O CLIENTE"), std::string::npos) << notes.last_screen();
  EXPECT_NE(notes.last_screen().find("Falta o email"), std::string::npos) << notes.last_screen();
  storage::DbfTable left;
  ASSERT_TRUE(left.open((o.root / "TRAB" / (storage::table_file_name(31, 1) + ".DBF")).string(),
                        storage::DbfTable::Mode::Shared));
  std::vector<std::string> kept;
  for (std::uint32_t n = 1; n <= left.record_count(); ++n)
    if (left.go(n) && !left.deleted()) kept.push_back(TRIM(std::string(left.get_text("OBSERV"))));
  EXPECT_EQ(kept, std::vector<std::string>{"NOTA NAO SALVA"});

  Sitting details(term, "{Alt-I}" + kCpf.substr(0, 10) + "{F6}");
  details.ctx.ULT_CPF = kCpf;
  details.run();
  EXPECT_NE(details.last_screen().find("CPF do cônjuge:"), std::string::npos) << details.last_screen();
  EXPECT_NE(details.last_screen().find("Nome: FULANO DE TAL"), std::string::npos) << details.last_screen();

  Sitting unknown(term, "{Alt-I}9876543210{F6}");
  unknown.ctx.ULT_CPF = kCpf;
  unknown.run();
  EXPECT_NE(unknown.last_screen().find("Contribuinte não cadastrado na pasta atual."), std::string::npos)
      << unknown.last_screen();
}

}  // namespace
}  // namespace tx::check
