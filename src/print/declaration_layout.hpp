// The fixed texts of the printed declaration: pictures, column titles and
// the labelled lines of the exempt and exclusive income, the summaries of
// page 4, the balance and the risk analysis - the layouts as data, read by
// the page printers (declaration_page*.cpp).
#pragma once

#include <string_view>

#include "base/codepage.hpp"

namespace tx::print {

inline constexpr std::string_view kMoney = "@Ez 999,999,999.99";
inline constexpr std::string_view kCpf = "@R 999.999.999-99";
inline constexpr std::string_view kMonthMoney = "@Ez 9999,999.99";

inline constexpr std::string_view kPaymentTitles =
    "CODIGO       NOME DO BENEFICIARIO                                 CPF ou CNPJ             VALOR PAGO      "
    "    PARC. NAO DEDUTIVEL";
inline constexpr std::string_view kCompanyTitles =
    "       NOME DA FONTE PAGADORA               CNPJ/CPF          RENDIMENTO         CONTR.PREVID.    "
    "IMPOSTO NA FONTE    13ro SALARIO";
inline constexpr std::string_view kCumulativeTitles =
    "       NOME DA FONTE PAGADORA               CNPJ/CPF               RENDIMENTO     CONTR.PREVID.    "
    "IMPOSTO NA FONTE        PENSAO";
inline constexpr std::string_view kSuspendedTitles =
    "NOME DA FONTE PAGADORA        CNPJ/CPF            REND.SUSPENSO   DEPOSITO JUD.";
inline constexpr std::string_view kDetailTitlesCpf =
    "                                  CPF                               VALOR";
inline constexpr std::string_view kDetailTitles =
    "  CPF           CNPJ               Fonte Pagadora                    VALOR";
inline constexpr std::string_view kValuesInReais = "(Valores em Reais)";
inline constexpr std::string_view kExemptTitle = "RENDIMENTOS ISENTOS E NAO-TRIBUTAVEIS";
inline constexpr std::string_view kExclusiveTitle = "RENDIMENTOS SUJEITOS A TRIBUTACAO EXCLUSIVA /DEFINITIVA";

inline constexpr std::string_view kMonthNames[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                     "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

inline constexpr auto kExempt10 = "10.Transferencia patrimonial  - doacoes e heranças"_cp;
inline constexpr auto kExempt14 = "14.Incorporacao de reservas ao capital/Bonificação em acoes"_cp;
inline constexpr auto kExempt20 = "20.Recuperação de prejuizos em Renda Variável"_cp;
inline constexpr auto kExclusive08 = "08.Juros Sobre Capital Próprio"_cp;
inline constexpr auto kExclusive09 = "09.Participação nos Lucros e Resultados"_cp;

// An exempt or exclusive line: its label and the detail list under it
// (0 none; otherwise the kind of TRIBUPJ).
struct IncomeLine {
  std::string_view label;
  int detail;
};

inline constexpr IncomeLine kExemptLines[24] = {
    {"01.Bolsa de Estudo que nao representa Vantagem ou Servico", 14},
    {"02.Capital ou Premio de seguro pago por morte ou invalidez", 0},
    {"03.Indenizacoes por rescisao ou acidentes de trabalho,PDV, FGTS", 15},
    {"04.Lucro venda bens de peq.valor,ou unico imovel, reducao ganho", 0},
    {"05.Lucros e dividendos recebidos pelo titular e dependentes", 2},
    {"06.Parcela isenta da reserva remunerada/aposentad.Maior 65 anos", 3},
    {"07.Pensao,aposentadoria ou reforma por molestia grave/invalidez", 4},
    {"08.Rendimentos de caderneta de poupanca e letras hipotecarias", 0},
    {"09.Rendimentos de Socio ou Titular de ME ou EPP exceto ProLabor", 5},
    {kExempt10, 6},
    {"11.Parcela isenta correspondente a atividade rural", 0},
    {"12.IR de anos anteriores compensado judicialmente nesse ano", 16},
    {"13.75% rend. recebido por servidor no exterior convertido R$", 7},
    {kExempt14, 8},
    {"15.Bolsa de estudo recebida como doacao por Medico residente", 9},
    {"16.Beneficios indiretos voluntario FIFA na org. copa 2014", 10},
    {"17.Transferencia patrimonial- meacoes,dissolucao soc.conjugal", 11},
    {"18.Ganhos liquido em mercado a vista na bolsa ate 20mil ao mes", 12},
    {"19.Ganhos liquido em ouro, ativo financeiro ate 20mil ao mes", 13},
    {kExempt20, 0},
    {"21.Rendimentos bruto ate 90% transp. carga,trator,terraplan.", 0},
    {"22.Rendimentos bruto ate 40% transporte de passageiros", 0},
    {"23.Restituicao do imposto de renda de anos anteriores", 0},
    {"24.Outros", 17},
};

inline constexpr IncomeLine kExclusiveLines[10] = {
    {"01.Decimo terceiro salario do Titular", 0},
    {"02.Ganhos de capital na alienacao de bens e ou direitos", 0},
    {"03.Ganhos liquidos em renda variavel(bolsa,mercadorias,futuros)", 0},
    {"04.Rendimentos de aplicacoes financeiras", 0},
    {"05.Rendimentos recebido acumuladamente pelo titular", 0},
    {"06.Decimo terceiro salario dos Dependentes", 0},
    {"07.Rendimentos recebido acumuladamente pelos dependentes", 0},
    {kExclusive08, 18},
    {kExclusive09, 19},
    {"10.Outros ", 20},
};

// The field of the income items each detail kind lists.
struct DetailField {
  int kind;
  std::string_view field;
};
inline constexpr DetailField kDetailFields[] = {
    {2, "I1_15"},  {3, "I1_17"},  {4, "I1_18"},  {5, "I1_16"},  {6, "I1_23"},  {7, "I1_13"},
    {8, "I1_14"},  {9, "I1_24"},  {10, "I1_25"}, {11, "I1_26"}, {12, "I1_27"}, {13, "I1_28"},
    {14, "I1_29"}, {15, "I1_30"}, {16, "I1_31"}, {17, "I1_9"},  {18, "I1_32"}, {19, "I1_33"},
    {20, "I1_34"},
};

}  // namespace tx::print
