// The fixed texts of the variable-income statement: the row captions of the
// common and day-trade sheet (rows 1 to 28) and of the funds sheet (rows 1
// to 6), and the columns they print at - read by rvar_statement.cpp.
#pragma once

#include <string_view>

namespace tx::print::rvar_layout {

inline constexpr std::string_view kMoney = "@Ez 999,999,999.99";

inline constexpr std::string_view kRows[28] = {
    "Mercado a Vista - Acoes              ", "Mercado a Vista - Ouro               ",
    "M.Vista Ouro,Ativo Fin. fora de bolsa", "Mercado de Opcoes - Acoes            ",
    "Mercado de Opcoes - Ouro             ", "Mercado de Opcoes, fora de bolsa     ",
    "Mercado de Opcoes - Outros           ", "Mercado Futuro - Dolar do EUA        ",
    "Mercado Futuro - Indices             ", "Mercado Futuro - Juros               ",
    "Mercado Futuro - Outros              ", "Mercado a Termo - Acoes/Ouro         ",
    "Mercado a Termo - Outros             ", "Resultado Liquido no Mes             ",
    "Resultado negativo ate o mes anterior", "Base de calculo do imposto           ",
    "Prejuizo a compensar                 ", "Aliquota do imposto                  ",
    "Imposto devido                       ", "Total do Imposto devido              ",
    "IR fonte de day trade do mes         ", "IR fonte de day trade mes anterior   ",
    "IR fonte de day trade a compensar    ", "IR Lei 11.033/2004 no mes            ",
    "IR Lei 11.033/2004 outros meses      ", "IR Lei 11.033/2004 a compensar       ",
    "Imposto a pagar                      ", "Imposto pago                         ",
};

inline constexpr std::string_view kFundRows[6] = {
    "Valor do Investimento       ", "Resultado negativo ate o mes", "BASE DE CALCULO             ",
    "Prejuizo a compensar        ", "Imposto                (20%)", "Imposto Pago                ",
};

inline constexpr std::string_view kTitle = "APURACAO DE GANHOS OU PERDAS E DO IMPOSTO NA RENDA VARIAVEL";
inline constexpr std::string_view kFundTitle =
    "APURACAO DE GANHOS OU PERDAS E DO IMPOSTO NO FUNDO DE INVESTIMENTO IMOBILIARIO";
inline constexpr std::string_view kColumns =
    "TIPO DE MERCADO/ATIVO                     OPERACOES COMUNS   OPERACOES DAY-TRADE";

inline constexpr int kCommonCol = 43, kDayTradeCol = 65;          // rows 1 to 19
inline constexpr int kConsolidationCaption = 10, kConsolidationValue = 50;  // rows 20 to 28
inline constexpr int kFundFirst = 37, kFundSecond = 54;            // the values of a pair of months
inline constexpr int kFundMonthFirst = 43, kFundMonthSecond = 58;  // their names

}  // namespace tx::print::rvar_layout
