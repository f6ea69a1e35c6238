// The fixed texts of the rural pages (14 and 15) and of the cash books:
// headings, labels of the result lines, the species of the herd, the terms
// of the book - read by rural_pages.cpp and cash_book.cpp.
#pragma once

#include <cstddef>
#include <string_view>

namespace tx::print::rural_layout {

inline constexpr std::string_view kMoney = "@Ez 999,999,999.99";
inline constexpr std::string_view kBookMoney = "@Ez 99,999,999.99";
inline constexpr std::string_view kHerd = "@EZ 999,999.99";

inline constexpr std::string_view kPropertyTitles =
    "CODIGO  PARTICIPACAO(%) COND. EXPLORACAO          NOME E LOCALIZACAO DO IMOVEL                        "
    "AREA(ha)  ";
inline constexpr std::string_view kPropertyTitlesFirst =
    "CODIGO  PARTICIPACAO(%) COND. EXPLORACAO         NOME E LOCALIZACAO DO IMOVEL";
inline constexpr std::string_view kHerdTitles =
    "     ESPECIE          ESTOQUE INICIAL     COMPRAS NO ANO    NASCIDOS NO ANO   CONSUMO E PERDAS      VENDAS NO "
    "ANO      ESTOQUE FINAL";

struct Species {
  std::string_view label;
  std::string_view key;  // I7_<movement><key>
};
inline constexpr Species kSpecies[5] = {{"BOVINOS/BUFALINOS", "B"},
                                        {"SUINOS           ", "S"},
                                        {"CAPRINOS E OVINOS", "C"},
                                        {"ASININOS E MUARES", "A"},
                                        {"OUTROS           ", "V1"}};
inline constexpr int kHerdCols[6] = {28, 47, 66, 85, 104, 123};

struct ResultLine {
  std::string_view label;
  std::string_view field;
};
inline constexpr ResultLine kResultAbroad[] = {{"Resultado I em US$", "I4R_01"}, {"Resultado I em R$ ", "I4R_03"}};
inline constexpr ResultLine kResultBrazil[] = {{"Receita Bruta Total", "I4R_01"},
                                               {"Despesas de custeio e investimentos", "I4R_02"},
                                               {"Resultado I ", "I4R_03"}};
inline constexpr ResultLine kResultBoth[] = {{"Prejuizo de Exercicio Anterior", "I4R_04"},
                                             {"Resultado apos a comp. de prejuizo", "I4R_05"},
                                             {"Opcao pelo Arbitramento sobre Receita Bruta ", "I4R_06"},
                                             {"RESULTADO TRIBUTAVEL", "I4R_07"}};
inline constexpr ResultLine kNotTaxable[] = {
    {"Adiantamento rec.em 2013 de vendas p/entrega futura", "I5_09"},
    {"Receita de produtos entregues em 2013 de adiantamento", "I5_10"},
    {"RESULTADO NAO-TRIBUTAVEL", "I6_10"}};
inline constexpr int kResultCol = 64;

// The rural assets and debts of page 15: the title, the column heading,
// the description in pieces and the amounts on the last piece's line.
struct Caption {
  int col;
  std::string_view text;
};
struct Amount {
  std::string_view field;
  int col;
};
struct HoldingLayout {
  bool assets;
  std::string_view title;
  int title_col;
  Caption columns[3];
  std::string_view text_field;
  std::size_t piece;  // characters of a piece of the description
  int piece_col;      // where each piece stands
  int short_col;      // where a description of one piece stands
  Amount amounts[2];
};
inline constexpr HoldingLayout kAssets = {
    true, "BENS DA ATIVIDADE RURAL", 1, {{0, "CODIGO"}, {33, "DISCRIMINACAO"}, {128, "VALOR"}}, "I8R_1", 103, 7, 7,
    {{"I8R_2", 119}, {"", 0}}};
inline constexpr HoldingLayout kDebts = {
    false, "DIVIDAS VINCULADAS A ATIVIDADE RURAL", 1,
    {{22, "DISCRIMINACAO"}, {96, "Saldo em 31/12/2012 Saldo em 31/12/2013"}, {0, ""}},
    "I9R_1", 92, 0, 1, {{"I9R_2", 101}, {"I9R_3", 121}}};

// The cash book.
inline constexpr std::string_view kBookColumns =
    "Data       Descricao                                 Receitas      Despesas";
inline constexpr int kReceiptCol = 51, kExpenseCol = 65, kTotalsCaption = 22;
inline constexpr int kBookLastLine = 49;  // past it the sheet ends
inline constexpr std::string_view kMonthShort[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                     "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

}  // namespace tx::print::rural_layout
