// Screen 3: the exempt income (item 31) with the capital-gain window of its
// line 04, and the exclusively taxed income (item 32).
#include <cstdio>

#include "base/codepage.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "platform/keys.hpp"

// The tables name only the columns a field uses; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tx::entry {

namespace {

// Picture of each money column on the two item screens; the gain window uses a narrower one of its
// own.
const char* const kMoney = "@Ez 999,999,999.99";

// Zero-pads to two digits, so line n gives names such as I3_04 or I4_10.
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

FormDef exempt() {
  static const std::vector<std::string> lines = {
      "01.Bolsa de Estudo que não representa vantagem ou serviço     *"_cp,
      "02.Capital ou prêmio de seguro pago por morte ou invalidez     "_cp,
      "03.Indenizações p/rescisão ou acidentes de trabalho,PDV, FGTS *"_cp,
      "04.Lucro venda bens peq.valor, único imóvel, redução ganho     "_cp,
      "05.Lucros e dividendos recebidos pelo titular e dependentes   *",
      "06.Parcela isenta da reserva remunerada/aposent.Maior 65 anos *",
      "07.Pensão,aposentadoria ou reforma  moléstia grave/invalidez  *"_cp,
      "08.Rendimentos de caderneta de poupança e letras hipotecárias  "_cp,
      "09.Rendimentos de Sócio ou Titular de ME/EPP exceto ProLabor  *"_cp,
      "10.Transferência patrimonial  - doações e heranças            *"_cp,
      "11.Parcela isenta correspondente à atividade rural             "_cp,
      "12.IR de anos anteriores compensado judicialmente nesse ano   *",
      "13.75% rend. recebido por servidor no exterior convertido R$  *",
      "14.Incorporação de reservas ao capital/Bonificação em ações   *"_cp,
      "15.Bolsa de estudo recebida como doação por Medico residente  *"_cp,
      "16.Benefícios indiretos voluntario FIFA na org. copa 2014     *"_cp,
      "17.Transferência patrimonial- meações,dissolução soc.conjugal *"_cp,
      "18.Ganhos liquido em mercado a vista na bolsa até 20mil ao mes*"_cp,
      "19.Ganhos liquido em ouro, ativo financeiro até 20mil ao mes  *"_cp,
      "20.Recuperação de prejuízos em Renda Variável                  "_cp,
      "21.Rendimentos bruto até 90% transp. carga,trator,terraplan.   "_cp,
      "22.Rendimentos bruto até 40% transporte de passageiros         "_cp,
      "23.Restituição do imposto de renda de anos anteriores          "_cp,
      "24.Outros                                                     *",
  };
  FormDef f;
  f.item = 31;
  f.monthly_tool = true;
  f.on_enter = "ENTRA_ISENTOS";
  f.lists = {{key::AltF(6), 13, "", "POUPANCA"}};
  // Only these six lines are typed here; every other line's value is shown but not edited, and the
  // note on row 24 sends the starred lines to screen 1.
  const int typed[] = {2, 4, 8, 21, 22, 23};
  // Line n is on row n-1, so the 24 lines fill rows 0 to 23 and row 24 holds the note and the
  // total I13_44.
  for (int n = 1; n <= 24; ++n) {
    f.labels.push_back({n - 1, 1, lines[static_cast<std::size_t>(n - 1)]});
    bool entered = false;
    for (int t : typed) entered = entered || t == n;
    if (!entered) f.shows.push_back({n - 1, 65, "I3_" + two(n), kMoney});
  }
  f.labels.push_back({24, 1, "(itens com * lancar na tela 1)"});
  f.labels.push_back({24, 56, "Total..."});
  f.shows.push_back({24, 65, "I13_44", kMoney});
  for (int n : typed) {
    FormField x{.name = "I3_" + two(n), .row = n - 1, .col = 65, .picture = kMoney, .after = "CALCULA"};
    if (n == 4) x.valid = "GANHO_CAPITAL";
    f.fields.push_back(std::move(x));
  }
  return f;
}

// Column 50 takes the informed values and column 65 the calculated ones; the foreign-currency row
// 9 has only an informed field, and row 10 shows both totals.
FormDef gain_window() {
  const char* const pic = "@Ez 9999,999.99";
  FormDef f;
  f.item = kGainWindow;
  f.monthly_tool = true;
  f.labels = {
      {5, 14, "Ganhos de capital"},
      {5, 52, "Informado"},
      {5, 67, "Calculado"},
      {6, 14, "Bens de pequeno valor"},
      {7, 14, "Único imóvel nos últimos 5 anos"_cp},
      {8, 14, "Outros bens imóveis(Valor redução)"_cp},
      {9, 14, "Moeda extrangeira em espécie"_cp},
      {10, 14, "Totais....."},
  };
  f.shows = {
      {6, 65, "I3_04GCPVC", pic}, {7, 65, "I3_04UNICC", pic}, {8, 65, "I3_04REDUC", pic},
      {10, 50, "I3_04D", pic},    {10, 65, "I3_04C", pic},
  };
  // All four typed values name GANHO_TOTAIS as their after step.
  for (auto [name, row] : {std::pair{"I3_04GCPV", 6}, {"I3_04UNIC", 7}, {"I3_04REDU", 8}, {"I3_04EXTR", 9}})
    f.fields.push_back({.name = name, .row = row, .col = 50, .picture = pic, .after = "GANHO_TOTAIS"});
  return f;
}

FormDef exclusive() {
  static const std::vector<std::string> lines = {
      "01.Décimo terceiro salário"_cp,
      "02.Ganhos de capital na alienação de bens e ou direitos"_cp,
      "03.Ganhos líquidos em renda variável(bolsa,mercadorias,futuros)"_cp,
      "04.Rendimentos de aplicações financeiras"_cp,
      "05.Rendimentos recebidos acumuladamente pelo titular",
      "06.Décimo terceiro salário recebido pelos dependentes"_cp,
      "07.Rendimentos recebidos acumuladamente pelos dependentes",
      "08.Juros Sobre Capital Próprio"_cp,
      "09.Participação nos Lucros e Resultados"_cp,
      "10.Outros",
  };
  FormDef f;
  f.item = 32;
  f.monthly_tool = true;
  f.on_enter = "CALCULA";
  for (int n = 1; n <= 10; ++n) {
    f.labels.push_back({n + 3, 1, lines[static_cast<std::size_t>(n - 1)]});
    if (n != 4) f.shows.push_back({n + 3, 65, "I4_" + two(n), kMoney});
  }
  f.labels.push_back({14, 56, "Total..."});
  f.shows.push_back({14, 65, "I13_45", kMoney});
  f.fields = {{.name = "I4_04", .row = 7, .col = 65, .picture = kMoney, .after = "CALCULA"}};
  return f;
}

}  // namespace

// The three forms are appended in this order: item 31, its gain window, then item 32.
void add_income_forms(std::vector<FormDef>& out) {
  out.push_back(exempt());
  out.push_back(gain_window());
  out.push_back(exclusive());
}

}  // namespace tx::entry
