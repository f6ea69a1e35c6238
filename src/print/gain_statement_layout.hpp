// The fixed texts of the capital-gains statement: the block headings, the
// labels of its computation lines and their pictures - the layout as data,
// read by gain_statement.cpp.
#pragma once

#include <string_view>

namespace tx::print::gain_layout {

// The pictures are passed with the values printed in the statement's amount, cost, share and
// percent columns and with its CPF, CNPJ and CEP fields; kCost has one digit group fewer than
// kMoney.
inline constexpr std::string_view kMoney = "@Ez 999,999,999.99";
inline constexpr std::string_view kCost = "@Ez 99,999,999.99";
inline constexpr std::string_view kShare = "@Z 999.999999";
inline constexpr std::string_view kPercent = "@z 99.999999";
inline constexpr std::string_view kCpf = "@R 999.999.999-99";
inline constexpr std::string_view kCnpj = "@R 99.999.999/9999-99";
inline constexpr std::string_view kCep = "@R 99999-999";

// kSheetLines is the line that a block may not pass on one sheet, which is the break that
// TESTA_QUEBRA applies before it starts a new sheet and repeats the title and heading.
inline constexpr int kSheetLines = 60;
inline constexpr int kAmountCol = 48;
inline constexpr int kAnswerCol = 74;

inline constexpr std::string_view kTitle = "DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.";
// These three arrays follow the order of the sale kinds 1 to 3 (real estate, other assets, shares
// and quotas), so each index is the kind minus one.
inline constexpr std::string_view kKindNames[3] = {"BENS IMOVEIS", "BENS MOVEIS", "PARTICIPACAO SOCIETARIA"};
inline constexpr std::string_view kAssetTitles[3] = {"DADOS DO IMOVEL", "DADOS DO MOVEL", "DADOS DA PARTICIPACAO"};
inline constexpr std::string_view kAssetCaptions[3] = {"Especificacao e endereco", "Especificacao",
                                                       "Nome da Sociedade"};
// The column titles are fixed-width lines, and the figures printed under them line up only while
// their spacing matches the columns that print them.
inline constexpr std::string_view kCompanyTitles =
    "   CNPJ                        CIDADE               UF   Data da alienacao     ";
inline constexpr std::string_view kHoldingTitles =
    " Especie de participacao      Valor de alienacao           Custo de aquisicao ";
inline constexpr std::string_view kOperationTitles =
    "Natureza da Operacao             Aquisicao        Alienacao  Valor da alienacao";

inline constexpr std::string_view kOnCredit = "A alienacao foi a prazo/prestacao";
inline constexpr std::string_view kInParts =
    "Houve edificacao, ampliacao, reforma ou adquirido em datas diferentes";
// Unlike the other question texts, kSmallValue and both kOnlyProperty lines carry their "Nao"
// answer inside the string itself.
inline constexpr std::string_view kSmallValue =
    "O valor dos bens da mesma natureza no mes foi superior a R$35.000,00     Nao";
inline constexpr std::string_view kOnlyProperty[2] = {
    "Voce possui outro imovel como proprietario individual ou em comunhao     Nao",
    "Nos ultimos cinco anos, voce efetuou outra alienacao a qualquer titulo   Nao"};
// The question of whether the sale proceeds were reinvested in another property within 180 days,
// printed for real estate sales.
inline constexpr std::string_view kReinvested = "Foi adquirido outro imovel no prazo de 180 dias conforme lei 11.196";

// The column headings of the blocks 1 to 4 (CABEC_GAN); "-" stands for the
// divider, "_" for a line of 78 underscores.
inline constexpr std::string_view kHeading1[] = {
    "", "CALCULO DO IMPOSTO A PRAZO           CODIGO RECOLHIMENTO - 4600", "_",
    " MES Valor Recebido % Diferimento  Ganho capital   Imposto Devido Imposto Pago ", "_"};
// Block 2 is the breakdown of the acquisition cost by year and month, with each part's share of
// the total cost.
inline constexpr std::string_view kHeading2[] = {
    " DESDOBRAMENTO DO CUSTO DE AQUISICAO", "-", "                  Desdobramento       Coeficiente",
    " Ano   Mes        Custo aquisicao      custo/total", "-"};
// Block 3 is the computation of result 1 and the reductions applied to it.
inline constexpr std::string_view kHeading3[] = {
    " APURACAO DE GANHOS", "-",
    "Coefciente  Passivel Reducao   % red.  Valor da reducao  % reducao  % reducao",
    "custo/total   Resultado 1    Lei 7.713    Lei 7.713         FR1       FR2"};
// Block 4 is the cost and gain computation for shares and quotas, which works from the quantity
// sold and the weighted average cost.
inline constexpr std::string_view kHeading4[] = {
    "", "    APURACAO DO CUSTO AQUISICAO                  APURACAO DO GANHO DE CAPITAL ", "-",
    " QUANTIDADE DE  CUSTO MEDIO  CUSTO TOTAL DE       VALOR      GANHO DE CAPITAL  ",
    " QUOTAS/ACOES    PONDERADO      AQUISICAO     DA ALIENACAO      RESULTADO 1    ", "   ALIENADAS", "-"};

}  // namespace tx::print::gain_layout
