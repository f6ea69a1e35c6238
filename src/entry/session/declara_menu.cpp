// The declaration's menu bar as data, its shortcut keys and the boxes of the
// items a declaration cannot have.
#include <map>

#include "base/codepage.hpp"
#include "entry/session/declara.hpp"
#include "platform/keys.hpp"

namespace tx::entry {

namespace {

using E = DeclMenuEntry;
// Separator entry with an empty label, no key, empty help and item 0. Because of item 0,
// menu_of_item never reports a separator. item_of_shortcut returns early for key 0, so separators
// and other keyless entries are never matched by key.
constexpr E kSeparator{"", 0, "", 0};

// Builds the ten titles in a fixed order: p.Jur, p.Fis, isEntos, dePendente, Bens, Identif.,
// Cálculo, Ganhos, Rural and sAi. The flag changes only Ganhos. With dependants it holds titular
// and dependant rows (81-86 and 91-96); without them it holds 81-83 and 91-93 only. So the
// dependants variant contains every item of the other one.
std::vector<DeclMenuTitle> build(bool dependants) {
  std::vector<DeclMenuTitle> m;
  // Each entry is label, shortcut key (0 for none), help line and item number; item_of_shortcut
  // matches the key and menu_of_item matches the number. Here F1 gives item 11 and Alt+F gives 17.
  m.push_back({"p.&Jur ",
               {
                   {"rendimento do &Titular   ", key::F(1),
                    "Rendimentos tributados ou isentos do titular recebidos de Pessoa Jurídica", 11},
                   {"&Acumulado  do titular    ", 0,
                    "(RRA) Rendimentos Tributáveis recebidos acumuladamente pelo titular", 12},
                   {"rendimento do &Dependente", 0,
                    "Rendimentos tributados ou isentos dos dependentes recebidos de Pessoa Jurídica", 13},
                   {"a&Cumulado  do dependente ", 0,
                    "(RRA) Rendimentos Tributáveis recebidos acumuladamente pelo Dependente", 14},
                   kSeparator,
                   {"&Fim da declaração", key::Alt('F'), "Termina a declaração podendo ou não salvar os dados", 17},
               }});
  m.push_back({"p.&Fis",
               {
                   {"rendimento do &Titular   ", key::F(2), "Rendimentos do titular recebidos de Pessoa Física", 21},
                   {"rendimento do &Dependente", 0, "Rendimentos dos dependentes recebidos de Pessoa Física", 22},
               }});
  m.push_back({"is&Entos",
               {
                   {"rendimentos &Isentos e não tributáveis", key::F(3), "Rendimentos Isentos e não tributáveis", 31},
                   {"rendimentos de &Tributação exclusiva", 0, "Rendimentos Sujeitos a tributação exclusiva na fonte",
                    32},
               }});
  m.push_back({"de&Pendente",
               {
                   {"De&pendentes     ", key::F(4), "Relação dos dependentes", 41},
                   {"&Alimentandos    ", 0, "Relação dos alimentandos que recebem pensão alimentícia", 42},
                   {"&Pagamentos e doações", 0, "Relação dos Pagamentos e doaçoes efetuadas", 43},
                   {"&Doações diretas", 0, "Doações para Estatuto da Criança diretas na declaração", 44},
                   {"&Herdeiros/Meeiro", 0, "Relação dos herdeiros em uma declaração final", 45},
               }});
  m.push_back({"&Bens",
               {
                   {"&Decl. Bens e dívidas   ", key::F(5), "Declaração dos Bens e das dívidas", 51},
                   {"Só a Declar. de &Bens   ", 0, "Somente a Declaração dos Bens", 52},
                   {"Só a Declar. de Dí&vidas", 0, "Somente a Declaração das dívidas e ônus", 53},
                   {"&Zoom Declar. de Bens   ", 0, "Somente a Declaração dos Bens", 54},
                   {"Z&oom Declar. de Dívidas", 0, "Somente a Declaração das dívidas e ônus", 55},
                   kSeparator,
                   {"&Informação do Cônjugue", 0, "Informações do conjuge", 56},
                   {"&Espólio", 0, "Informações do espólio", 57},
                   {"&Saída definitiva", 0, "Informações para saída definitiva", 58},
               }});
  m.push_back({"&Identif.",
               {
                   {"&Identificação", key::F(6), "Identificação", 61},
                   {"&Notas e Obsv.", key::F(11), "Anotações e observações", 62},
               }});
  m.push_back({"&Cálculo",
               {
                   {"&Cálculo", key::F(7), "Cálculo do Imposto", 71},
                   {"&Balanco", key::F(10), "Balanço da declaração", 72},
               }});
  // Help texts shared by the titular and dependant rows of Ganhos, so both variants show the same
  // line for the same kind of gain.
  constexpr std::string_view kImovel = "Ganho de capital na venda de bens imóveis ";
  constexpr std::string_view kMovel = "Ganho de capital na venda de bens móveis ";
  constexpr std::string_view kSocietaria = "Ganho de capital na venda de Participação Societária ";
  constexpr std::string_view kComum = "Ganhos ou perdas na renda variável em Operação comum";
  constexpr std::string_view kDay = "Ganhos ou perdas na renda variável em operação Day Trade";
  constexpr std::string_view kFundo = "Ganhos ou perdas em fundo de investimento imobiliário";
  if (dependants) {
    m.push_back({"&Ganhos",
                 {
                     {"G.Cap.Bens &Imoveis Titular ", 0, kImovel, 81},
                     {"G.Cap.Bens &Moveis Titular  ", 0, kMovel, 82},
                     {"G.Cap.Part.&Societaria Titular", 0, kSocietaria, 83},
                     kSeparator,
                     {"G.Cap.Bens Imoveis &Dependente", 0, kImovel, 84},
                     {"G.Cap.&Bens Moveis Dependente ", 0, kMovel, 85},
                     {"G.Cap.&Part.Societaria Dependente", 0, kSocietaria, 86},
                     kSeparator,
                     {"RVar. &Op.Comum  Titular", 0, kComum, 91},
                     {"RVar. &Day-Trade Titular", 0, kDay, 92},
                     {"&F.Investimento  Titular", 0, kFundo, 93},
                     kSeparator,
                     {"RVar. Op.&Comum  Dependente", 0, kComum, 94},
                     {"RVar. Day-&Trade Dependente", 0, kDay, 95},
                     {"F.&Investimento  Dependente", 0, kFundo, 96},
                 }});
  } else {
    // Same item numbers as the titular rows above, so code keyed on 81-83 or 91-93 works whichever
    // variant is shown.
    m.push_back({"&Ganhos",
                 {
                     {"G.Cap.Bens &Imóveis  ", 0, kImovel, 81},
                     {"G.Cap.Bens &Móveis   ", 0, kMovel, 82},
                     {"G.Cap.Part.&Societária ", 0, kSocietaria, 83},
                     kSeparator,
                     {"RVar. &Op.Comum  ", 0, kComum, 91},
                     {"RVar. &Day-Trade ", 0, kDay, 92},
                     {"&F.Investimento  ", 0, kFundo, 93},
                 }});
  }
  m.push_back({"&Rural",
               {
                   {"&Identificação", key::F(12), "Identificação da Atividade e do imóvel", 101},
                   {"&Receita e Despesas", 0, "Lançamento das Receitas e Despesas ", 102},
                   {"&Apuração", 0, "Apuração do Resultado Tributável", 103},
                   {"&Mov. Rebanho", 0, "Movimentação do Rebanho", 104},
                   {"&Bens Rural", 0, "Bens da Atividade Rural", 105},
                   {"&Dívidas Rural", 0, "Dívidas vinculadas a Atividade rural", 106},
               }});
  // A title with a single entry: Alt+T gives item 111.
  m.push_back({"s&Ai", {{"Sai", key::Alt('T'), "Sai da declaração", 111}}});
  return m;
}

}  // namespace

// Both variants are built once, on the first call, as function-local statics. The returned
// reference stays valid for the rest of the program.
const std::vector<DeclMenuTitle>& declaration_menu(bool dependants) {
  static const std::vector<DeclMenuTitle> with = build(true), without = build(false);
  return dependants ? with : without;
}

// Searches the dependants variant because it holds every item of both. The result is the 0-based
// title index. For example, item 58 (Saída definitiva) gives 4, Bens, and 111 gives 9. An unknown
// item gives -1.
int menu_of_item(int item) {
  const auto& m = declaration_menu(true);
  for (std::size_t t = 0; t < m.size(); ++t)
    for (const auto& e : m[t].entries)
      if (e.item == item && item != 0) return static_cast<int>(t);
  return -1;
}

// The first entry in menu order whose key matches wins. For example, F7 gives 71 and F10 gives 72.
int item_of_shortcut(int key) {
  if (key == 0) return 0;
  for (const auto& t : declaration_menu(true))
    for (const auto& e : t.entries)
      if (e.key == key) return e.item;
  // Alt+F1 stands for F11 and Alt+F2 for F12, as on the screens.
  if (key == key::AltF(1)) return 62;
  // 62 is Notas e Obsv. (F11) and 101 is the rural Identificação (F12).
  if (key == key::AltF(2)) return 101;
  // 0 means the key opens no item.
  return 0;
}

// Builds the lines of the refusal box, each converted from UTF-8 by from_utf8. kNone and
// kUnknownItem give an empty vector.
std::vector<std::string> guard_message(int item, Refusal why) {
  auto cp = [](std::string_view utf8) { return from_utf8(utf8); };
  switch (why) {
    case Refusal::kNoRural:
      return {cp("Esse contribuinte não esta selecionado que tenha necessidade da Atividade Rural. Se for o caso "
                 "vá na tela de identificação e marque essa condição.")};
    case Refusal::kNoDependants: return {cp("Sem dependentes para usar essa opção")};
    case Refusal::kSimplified: return {cp("Para fazer doação direta na declaração só na Completa.")};
    case Refusal::kNotFinalEstate: return {cp("Herdeiros só em declaração final de espólio")};
    case Refusal::kFinalEstate:
      // 58 is Saída definitiva. Any other item refused for a final estate, such as 56 (Informação
      // do Cônjugue), gets the spouse text.
      if (item == 58)
        return {cp("Essa declaração está marcada como uma  "), cp("Declaração final de espólio "),
                cp(" e não pode, portanto, ser uma de Saída definitiva")};
      return {cp("Essa declaração está marcada como uma  "), cp("Declaração final de espólio e não pode"),
              cp("ter mais os rendimentos do conjugue")};
    case Refusal::kDeparture:
      return {cp("Essa declaração está marcada como uma  "), cp("Declaração de saída definitiva do país "),
              cp(" e não pode, portanto, ser uma de Espólio")};
    case Refusal::kRuralAbroad:
      return {cp("As receitas e despesas da atividade no exterior"), cp("são lançadas junto ao imóvel pelo total.")};
    case Refusal::kNone:
    // These break out of the switch to the empty result below.
    case Refusal::kUnknownItem: break;
  }
  return {};
}

}  // namespace tx::entry
