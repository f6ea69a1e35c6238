// A declaration keyed in the real program in a real terminal, as an office
// operator keys it: the chooser, the identification, the salary, two
// children, a school paid for the second one, the calculation in both
// models; the figures read from the screen and worked by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "shell/config_record.hpp"
#include "storage/host.hpp"
#include "storage/tables.hpp"
#include "tmux_session.hpp"

namespace {

using tx::shell::testing::binary;
using tx::shell::testing::has_tmux;
using tx::shell::testing::make_program_folder;
using tx::shell::testing::shell_quote;
using tx::shell::testing::TmuxSession;

// The amount on the line of the pane that holds `label`, in the `width`
// characters after it ("3.230,46"); empty when none.
std::string amount_after(const std::string& pane, const std::string& label, std::size_t width = 30) {
  const std::size_t at = pane.find(label);
  if (at == std::string::npos) return "?";
  const std::size_t end = pane.find('\n', at);
  std::string rest = pane.substr(at + label.size(), std::min(end, at + label.size() + width) - at - label.size());
  std::smatch m;
  static const std::regex amount(R"(\d{1,3}(\.\d{3})*,\d\d)");
  return std::regex_search(rest, m, amount) ? m.str() : std::string();
}

class KeyingInTheTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!binary()) GTEST_SKIP() << "TX2014_BIN is not set (run under ctest)";
    if (!has_tmux()) GTEST_SKIP() << "tmux is not installed";
    folder_ = "/tmp/tx2014-keying-" + std::to_string(getpid());
    make_program_folder(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::string program() const {
    return "cd " + shell_quote(folder_) + " && DVE2014=" + shell_quote(folder_) + " TX2014_HOJE=15/04/2014 " +
           shell_quote(binary());
  }
  // Types each key (tmux names, or literal text in quotes followed by Enter)
  // as an operator who watches the screen: each waits until the screen has
  // settled after the one before. Notices drop keys typed ahead of them, and
  // an Esc read together with the next key is that key with Alt.
  static void step(TmuxSession& t, std::initializer_list<std::string> keys, const std::string& text) {
    for (const std::string& k : keys) {
      if (k.size() > 1 && k.front() == '\'') {
        t.key("-l " + shell_quote(k.substr(1)));
        t.settle();
        t.key("Enter");
      } else {
        t.key(k);
      }
      t.settle();
    }
    ASSERT_TRUE(t.wait_for_text(text)) << text << "\n" << t.last();
  }
  // The program started, a new taxpayer chosen and identified (no rural
  // activity, the name, the birth date): the declaration's menu bar.
  void open_new_declaration(TmuxSession& t) {
    ASSERT_TRUE(t.wait_for_text("e2e$")) << t.last();
    t.type_line(program());
    ASSERT_TRUE(t.wait_for_text("Envia p/ Receita")) << t.last();
    step(t, {"M-i"}, "C P F");
    // A new taxpayer: the program asks before it registers her (keys typed
    // ahead of the question are dropped, so Enter waits for it).
    step(t, {"52998224725"}, "Inclui?");
    // The bar comes with no menu pulled down: Enter pulls the first one down.
    step(t, {"Enter"}, "Identif.");
    step(t, {"Enter"}, "Notas e Obsv.");
    step(t, {"Enter"}, "Nascimento");
    step(t, {"N", "'JOSE DA SILVA", "10051980"}, "10/05/1980");
    t.key("Escape");  // back to the bar, the form left on the screen under it
    t.settle();
  }
  // From a screen back to the menu bar, "Sai" (saving) and out of the program.
  void leave(TmuxSession& t) {
    step(t, {"Escape", "M-a", "Enter"}, "Envia p/ Receita");
    step(t, {"Escape"}, "Confirma sa");
    step(t, {"s"}, "e2e$");
  }
  std::string folder_;
};

// Salary 60,000.00 (social security 6,000.00, withheld 5,000.00); Ana
// (person 1) and Bruno (person 2), code 21; a school of 4,000.00 paid for
// Bruno, limited to 3,230.46 for him.
// Complete: 6,000.00 + 2 x 2,063.64 + 3,230.46 = 13,357.74; base 46,642.26;
// tax 46,642.26 x 22.5 % - 6,923.95 = 3,570.5585 -> 3,570.56; to receive
// 5,000.00 - 3,570.56 = 1,429.44.
// Simplified: base 48,000.00, tax 3,876.05, to receive 1,123.95.
TEST_F(KeyingInTheTerminal, TwoChildrenAndTheSchoolOfTheSecond) {
  TmuxSession t(82, 29);
  open_new_declaration(t);
  if (HasFatalFailure()) return;
  step(t, {"Escape", "F1"}, "Fonte pagadora");
  step(t, {"'EMPRESA ALFA LTDA", "'60000", "'6000", "'5000"}, "5.000,00");
  // The totals block follows each changed cell.
  EXPECT_EQ(amount_after(t.last(), "Prev./INSS"), "6.000,00") << t.last();
  step(t, {"Escape", "Escape", "F4"}, "Nome Completo do Dependente");
  // The date and the CPF fill their cells and move on by themselves.
  // The relationship code's name comes in a notice that drops keys typed ahead.
  step(t, {"'ANA DA SILVA", "21"}, "Filho(a) ou enteado(a)");
  step(t, {"Enter", "01032005", "11144477735"}, "111.444.777-35");
  step(t, {"'BRUNO DA SILVA", "21"}, "Filho(a) ou enteado(a)");
  step(t, {"Enter", "15082008", "22233344405"}, "222.333.444-05");
  // The people are numbered as they are typed.
  EXPECT_NE(t.last().find("  1│ANA DA SILVA"), std::string::npos) << t.last();
  EXPECT_NE(t.last().find("  2│BRUNO DA SILVA"), std::string::npos) << t.last();
  step(t, {"Tab"}, "Nome Completo do Alimentando");
  step(t, {"Tab"}, "Total Pago");
  step(t, {"'ESCOLA BETA", "'1"}, "Instru");  // the code's name, in a notice
  step(t, {"Enter", "'2", "11222333000181"}, "11222333000181");
  step(t, {"Enter", "'4000"}, "769,54");
  // Person 2 is accepted and the school is limited for that person alone.
  EXPECT_EQ(t.last().find("Não existe dependente"), std::string::npos) << t.last();
  EXPECT_NE(t.last().find("11.222.333/0001-81│   4.000,00│     769,54"), std::string::npos) << t.last();
  step(t, {"Escape", "Escape", "F7"}, "Simplificad");
  EXPECT_EQ(amount_after(t.last(), "saldo do imposto  a  RECEBER 22"), "1.123,95") << t.last();
  step(t, {"M-m"}, "Base de c");
  EXPECT_EQ(amount_after(t.last(), "Dependentes"), "4.127,28") << t.last();
  EXPECT_EQ(amount_after(t.last(), "Despesas c/ Instru"), "3.230,46") << t.last();
  EXPECT_EQ(amount_after(t.last(), "Imposto devido      "), "3.570,56") << t.last();
  EXPECT_EQ(amount_after(t.last(), "IMPOSTO A RECEBER..."), "1.429,44") << t.last();
  // Leaving the declaration saves it; the program ends.
  leave(t);
}

// A self-employed person's carnê-leão sheet: receipts from individuals of
// 2,000.00 in January and 6,000.00 in February, and a cash book of 5,000.00
// and 1,000.00. January's expenses above its receipts carry 3,000.00 on:
// January owes nothing, February (6,000.00 - 1,000.00 - 3,000.00 = 2,000.00)
// 2,000.00 x 7.5 % - 128.31 = 21.69. Before the cash book January owed
// 2,000.00 x 7.5 % - 128.31 = 21.69 and February 6,000.00 x 27.5 % - 790.58
// = 859.42.
// The simplified calculation: income 8,000.00, discount 1,600.00, base
// 6,400.00, no tax; the 21.69 of the sheet counted as paid comes back.
TEST_F(KeyingInTheTerminal, CarneLeaoMonthsWithACashBookAboveJanuarysReceipts) {
  TmuxSession t(82, 29);
  open_new_declaration(t);
  if (HasFatalFailure()) return;
  step(t, {"Escape", "F2"}, "Pes.F");
  // January's cell opens the sources; a source's amount opens its months.
  step(t, {"Enter"}, "Nome da fonte pagadora");
  step(t, {"Left", "'CLIENTES", "Enter"}, "Valores Mensais");
  step(t, {"'2000", "Down", "Left", "'6000"}, "6.000,00");
  step(t, {"Escape"}, "8.000,00");
  step(t, {"Escape"}, "859,42");
  EXPECT_NE(t.last().find("01-Jan│   2.000,00│           │           │           │           │      21,69"),
            std::string::npos)
      << t.last();
  // The cash book's column, two columns to the right.
  step(t, {"Right", "Right", "Enter"}, "Descri");
  step(t, {"Left", "'ALUGUEL DO CONSULTORIO", "Enter"}, "Valores Mensais");
  step(t, {"'5000", "Down", "Left", "'1000"}, "1.000,00");
  step(t, {"Escape"}, "6.000,00");
  step(t, {"Escape"}, "01-Jan│   2.000,00│           │   5.000,00");
  ASSERT_TRUE(t.wait_for([](const std::string& p) { return p.find("859,42") == std::string::npos; })) << t.last();
  const auto line = [&](const std::string& month) {
    const std::size_t at = t.last().find(month);
    return at == std::string::npos ? std::string() : t.last().substr(at, t.last().find('\n', at) - at);
  };
  EXPECT_EQ(line("01-Jan").find(",69"), std::string::npos) << t.last();
  EXPECT_NE(line("02-Fev").find("6.000,00│           │   1.000,00│           │           │      21,69"),
            std::string::npos)
      << t.last();
  step(t, {"Escape", "Escape", "F7"}, "Simplificad");
  EXPECT_EQ(amount_after(t.last(), "TOTAL DOS RENDIMENTOS ................08"), "8.000,00") << t.last();
  EXPECT_EQ(amount_after(t.last(), "Carnê Leão recolhido do titular+dependentes 15"), "21,69") << t.last();
  EXPECT_EQ(amount_after(t.last(), "saldo do imposto  a  RECEBER 22"), "21,69") << t.last();
  leave(t);
}

// A house bought on 10/01/2010 for 100,000.00 and sold on 15/06/2013 for
// 200,000.00 with 2,000.00 of brokerage, not the only property sold in five
// years. Gain 98,000.00; 42 months: FR2 = 1 - 1/1.0035^42 = 0.13648443,
// reduction 98,000.00 x FR2 = 13,375.47 (exempt); taxable 84,624.53; tax
// 15 % = 12,693.67, paid. Screen 3: exempt line 04 13,375.47; exclusive line
// 02 84,624.53 - 12,693.67 = 71,930.86.
TEST_F(KeyingInTheTerminal, ARealEstateSaleReachesTheExemptAndExclusiveIncome) {
  TmuxSession t(82, 29);
  open_new_declaration(t);
  if (HasFatalFailure()) return;
  step(t, {"Escape", "M-g"}, "G.Cap.Bens");
  step(t, {"I"}, "Descri");
  step(t, {"IC"}, "Natureza");
  step(t, {"Enter"}, "Digitando 0");  // item 0: the sale is not taken from the assets
  step(t, {"Enter", "Enter"}, "Desapropriacao");  // the natures, "Venda" first
  step(t, {"Enter", "N", "12345678909", "Enter", "'FULANO DE TAL"}, "FULANO DE TAL");
  step(t, {"'CASA NA PRAIA", "10012010", "15062013", "'200000"}, "Nos ");  // another sale in five years?
  step(t, {"S", "'100000", "'2000"}, "2.000,00");
  step(t, {"N"}, "Endere");
  for (int i = 0; i < 8; ++i) step(t, {"Enter"}, "Endere");  // no address
  step(t, {"N", "N"}, "Fat.FR2   13.375,47");
  EXPECT_NE(t.last().find("Tribut.   84.624,53 Imposto   12.693,67 Isento    13.375,47"), std::string::npos)
      << t.last();
  // The tax paid fills its cell; the sale's figures in a notice, then the
  // list of sales.
  step(t, {"12693,67"}, "Imposto Devido");
  step(t, {"Enter"}, "CASA NA PRAIA       │    84.624,53│    13.375,47│    12.693,67");
  step(t, {"Escape", "Escape", "F3"}, "04.Lucro venda");
  EXPECT_EQ(amount_after(t.last(), "04.Lucro venda bens peq.valor, único imóvel, redução ganho", 20), "13.375,47")
      << t.last();
  step(t, {"Tab"}, "TRIBUTAÇÃO EXCLUSIVA");
  EXPECT_EQ(amount_after(t.last(), "02.Ganhos de capital na alienação de bens e ou direitos", 24), "71.930,86")
      << t.last();
  step(t, {"Escape"}, "p.Jur");
  leave(t);
}

}  // namespace
