/*
 * Builds and shows the detail lists behind the numbered totals of the balance screen. detail_lines
 * picks one of nine builders by number. Most builders go through with_total, which keeps the
 * non-zero record values and appends their sum; spouse, gains, patrimony and the variable-income
 * case build their lines themselves. run_detail takes those lines, empties the DETALH work area
 * and writes one row per line with its percent of RECEITA, and of DESPESA for lists 8 and 9, then
 * hands the table to the item editor. Lists 2 and 3 take their texts from the labels of catalogue
 * forms 31 and 32.
 */
#include "entry/forms/form_details.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_catalogue.hpp"
#include "entry/forms/form_run.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "storage/tables.hpp"

namespace tx::entry {

namespace {

using Lines = std::vector<DetailLine>;

// Pairs a record field name with the text shown for it. The name is a raw pointer, so the string
// behind it must outlive the with_total call.
struct Named {
  const char* name;
  std::string text;
};

// The non-zero values of `names` and then their total, or nothing at all
// when every value is zero.
Lines with_total(const DeclarationRecord& rec, const std::vector<Named>& names, std::string total) {
  Lines out;
  Decimal sum;
  for (const Named& n : names) {
    const Decimal v = rec.number(n.name);
    if (v.is_zero()) continue;
    out.push_back({n.text, v});
    sum += v;
  }
  if (!out.empty()) out.push_back({std::move(total), sum});
  return out;
}

// Zero-pads to two digits, so 7 gives "07". The same text builds field names such as I3_07 and
// label prefixes such as "07.".
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The label of line n of a form of screen 3 ("NN.text   *"), without its
// number and its mark.
std::string line_label(int item, int n) {
  // When the form is missing or no label starts with the prefix, the bare prefix (for example
  // "05.") is used as the text.
  const FormDef* f = find_form(item);
  const std::string prefix = two(n) + ".";
  if (f)
    for (const FormLabel& l : f->labels)
      if (l.text.compare(0, prefix.size(), prefix) == 0) {
        std::string t = TRIM(l.text.substr(prefix.size()));
        // A trailing "*" mark is cut and the rest trimmed again, so "05.Abc   *" gives "Abc". The
        // result is then cut to the 40 bytes a DetailLine text may hold.
        if (!t.empty() && t.back() == '*') t = TRIM(t.substr(0, t.size() - 1));
        return t.substr(0, 40);
      }
  return prefix;
}

Lines taxable(const DeclarationRecord& rec) {
  return with_total(rec,
                    {{"I13_01", "Rend.Tributável P.Jurídica do Titular"_cp},
                     {"I13_02", "Rend.Tributável P.Jurídica dependentes"_cp},
                     {"I13_03", "Rend.Tributável P.Física do Titular"_cp},
                     {"I13_04", "Rend.Tributável P.Física do Depend."_cp},
                     {"I13_05", "Rend.Recebidos Acumuladamente do Titular"},
                     {"I13_06", "Rend.Recebidos Acumul. do Dependente"},
                     {"I13_07", "Rend.Tributável da Atividade Rural"_cp},
                     {"I13_49", "Rend.Tributável Exterior do Titular"_cp},
                     {"I13_50", "Rend.Tributável Exterior do Depend."_cp}},
                    "Total dos Rendimentos Tributáveis"_cp);
}

Lines screen3(const DeclarationRecord& rec, int item, const char* prefix, int last, int skip, std::string total) {
  std::vector<std::string> names;
  std::vector<Named> lines;
  // Every name is built before any Named takes its c_str, so the vector never reallocates under
  // the pointers kept in lines.
  for (int n = 1; n <= last; ++n) names.push_back(prefix + two(n));
  for (int n = 1; n <= last; ++n)
    if (n != skip) lines.push_back({names[static_cast<std::size_t>(n - 1)].c_str(), line_label(item, n)});
  return with_total(rec, lines, std::move(total));
}

Lines spouse(const DeclarationRecord& rec) {
  Lines out = with_total(rec,
                         {{"I13_1C", "Rendimentos tributáveis do cônjuge"_cp},
                          {"I13_2C", "Rendimentos isentos do cônjuge"_cp},
                          {"I13_3C", "Rend. tributados na fonte do cônjuge"_cp},
                          {"I13_4C", "Imposto pago pelo cônjuge"_cp},
                          {"I13_5C", "Outros rendimentos do cônjuge"_cp}},
                         "");
  // with_total is used here only to filter out the zeros, so the total line it adds is popped
  // again.
  if (!out.empty()) out.pop_back();
  const Decimal official = rec.number("I9_2"), balance = rec.number("I9_3");
  // The list is empty only when the five spouse values, I9_2 and I9_3 are all zero. Otherwise the
  // official income is listed even when it is zero.
  if (out.empty() && official.is_zero() && balance.is_zero()) return out;
  out.push_back({"Total rendimento oficial do conjuge", official});
  // The three balance lines appear only with a non-zero I9_3. Example: I9_2=1000 and I9_3=1500
  // give 500, 1500 and 500.
  if (!balance.is_zero()) {
    out.push_back({"Outras rendas do cônjuge"_cp, balance - official});
    out.push_back({"Saldo no balanço do cônjuge"_cp, balance});
    out.push_back({"Diferença entre Rendimento e Saldo"_cp, balance - official});
  }
  return out;
}

Lines gains(const DeclarationRecord& rec) {
  Lines out;
  // Zero values are skipped, and this list has no total line.
  auto add = [&](std::string text, Decimal v) {
    if (!v.is_zero()) out.push_back({std::move(text), v});
  };
  add("Total das entradas no Ganho de Capital", rec.number("ENTRADGP"));
  add("Total do custo no ano dos Bens Vendidos", rec.number("CUSTOANO"));
  add("Total do custo dos Bens Baixados", rec.number("CUSTOANT"));
  add("Bens de pequeno valor", rec.number("I3_04GCPVC"));
  add("Venda do único imóvel nos últimos 5 anos"_cp, rec.number("I3_04UNICC"));
  add("Valor da redução na venda de imóveis"_cp, rec.number("I3_04REDUC"));
  add("Valor tributado na alienação de Bens"_cp, rec.number("I4_02"));
  add("Total Abatimento de Isentos e Tributado", rec.number("ISENTNAO"));
  add("Valor a receber no Ganho de capital", rec.number("VALFUTUR"));
  return out;
}

Lines patrimony(const DeclarationRecord& rec) {
  const Decimal assets12 = rec.number("I13_39"), assets13 = rec.number("I13_40");
  const Decimal debts12 = rec.number("I13_41"), debts13 = rec.number("I13_42");
  // Once any of the four values is non-zero, all seven lines are listed, zeros included. Example:
  // assets 300 then 500 and debts 100 then 50 give a total variation of (500+100)-(300+50)=250.
  if (assets12.is_zero() && assets13.is_zero() && debts12.is_zero() && debts13.is_zero()) return {};
  return {
      {" Valor dos Bens declarado em 2013 (+)", assets13},
      {" Valor das Dívidas declarado em 2012 (-)"_cp, debts12},
      {" Valor dos Bens declarado em 2012 (+)", assets12},
      {" Valor das Dívidas declarado em 2013 (=)"_cp, debts13},
      {" Variação nos Bens "_cp, assets13 - assets12},
      {" Variação nas Dívidas"_cp, debts12 - debts13},
      {" Variação Patrimonial total"_cp, (assets13 + debts12) - (assets12 + debts13)},
  };
}

Lines taxes(const DeclarationRecord& rec) {
  return with_total(rec,
                    {{"I13_27", "Imposto retido do Titular"},
                     {"I13_28", "Imposto retido do Dependente"},
                     {"I13_29", "Carnê Leão do Titular "_cp},
                     {"I13_30", "Carnê Leão do Dependente"_cp},
                     {"I13_31", "Imposto complementar "},
                     {"I13_32", "Imposto Pago no Exterior"},
                     {"I13_33", "Imposto Lei 11.033/2004"},
                     {"I13_34", "Imposto retido RRA     "},
                     {"I13_46", "Impostos Sobre Ganho de Capital"},
                     {"I13_47", "Impostos Sobre a Renda Variável"_cp},
                     {"I13_48", "Imp. Lei 11.033 Ret. na Fonte"}},
                    "Total dos Impostos pagos no Ano");
}

// The declared expenses as the balance counts them (DESP_DECL): the
// payments of the declaration gathered in DESPDECLA, the social security,
// the dependants of the complete model and the cash book.
Lines expenses(const DeclarationRecord& rec) {
  // USAPADRAO "S" is the simplified model. With SO_SIMPLES also "S", only the standard deduction
  // and DESPSIMP are counted.
  const bool simplified = ALLTRIM(rec.text("USAPADRAO")) == "S";
  if (simplified && ALLTRIM(rec.text("SO_SIMPLES")) == "S")
    return with_total(rec,
                      {{"DESPADRAO", "Valor do abatimento Padrão"_cp},
                       {"DESPSIMP", "Pagamentos que só constam no balanço"_cp}},
                      "Total das despesas declaradas");
  std::vector<Named> lines = {{"I13_09", "Previdência oficial e complementar"_cp}};
  if (!simplified) lines.push_back({"I13_12", "Dependentes"});
  lines.push_back({"I13_18", "Livro caixa"});
  lines.push_back({"DESPDECLA", "Pagamentos e doações declarados"_cp});
  return with_total(rec, lines, "Total das despesas declaradas");
}

Decimal percent(Decimal v, Decimal of) {
  // A zero base gives 0 instead of dividing by zero.
  if (of.is_zero()) return Decimal();
  const Decimal p = ROUND(v / of * Decimal(100), 2);
  const Decimal top = Decimal::val("999999.99");
  // The value is rounded to two places and clamped to ±999999.99. Example: 250 of 1000 gives
  // 25.00, while 5000000 of 1 is held at 999999.99.
  return p > top ? top : p < -top ? -top : p;
}

}  // namespace

// Decides both whether the PERCDESP column is written and whether the item list shows the expense
// percent.
bool detail_of_expenses(int n) { return n == 8 || n == 9; }

std::vector<DetailLine> detail_lines(const DeclarationRecord& rec, int n) {
  switch (n) {
    case 1: return taxable(rec);
    case 2: return screen3(rec, 31, "I3_", 24, 0, "Total dos rendimentos isentos");
    case 3: return screen3(rec, 32, "I4_", 10, 3, "Total do rendimento tributado na fonte");
    case 4: {
      // The months' results live in the variable-income sheets; the
      // record keeps the year's gain and loss.
      const Decimal gain = rec.number("LUCRRVA"), loss = rec.number("PREJRVA");
      // Only two lines and no total; the list is empty when both values are zero.
      if (gain.is_zero() && loss.is_zero()) return {};
      return {{"Total Ganho na Renda Variável"_cp, gain}, {"Total Prejuízo na Renda Variável"_cp, loss}};
    }
    case 5: return spouse(rec);
    case 6: return gains(rec);
    case 7: return patrimony(rec);
    case 8: return taxes(rec);
    case 9: return expenses(rec);
    // A number outside 1 to 9 gives an empty list, which run_detail reports as "Nada declarado".
    default: return {};
  }
}

void run_detail(FormContext& ctx, DeclarationRecord& rec, int n) {
  const Lines lines = detail_lines(rec, n);
  // This check comes before the tables check, so the box appears even without tables.
  if (lines.empty()) {
    ctx.show_box({"Nada declarado"});
    return;
  }
  // Returns silently without tables or item editor, and also when the table cannot be opened.
  if (!ctx.tables || !ctx.items) return;
  storage::Tables& t = *ctx.tables;
  if (!t.ABERTURA(items::kDetalhTable, true)) return;
  storage::WorkArea& wa = t.area(items::kDetalhTable);
  // zap clears the rows left by an earlier list before the new ones are appended.
  storage::DbfStatus st = wa.zap();
  const Decimal receita = rec.number("RECEITA"), despesa = rec.number("DESPESA");
  for (const DetailLine& l : lines) {
    // st keeps the first failure. Once a step fails, every later step and row is skipped, and its
    // message is shown below.
    if (st) st = wa.append_blank();
    if (st) st = wa.replace_text("DESCRICAO", l.text);
    if (st) st = wa.replace_number("VALORDOC", l.value);
    if (st) st = wa.replace_number("PERCRECE", percent(l.value, receita));
    if (st && detail_of_expenses(n)) st = wa.replace_number("PERCDESP", percent(l.value, despesa));
    if (st) st = wa.commit();
  }
  if (!st) {
    ctx.show_box({"Não foi possível montar a lista de detalhes."_cp, st.message});
  } else {
    items::CatalogueContext cc;
    cc.expense_percent = detail_of_expenses(n);
    // Goes to the top so the list opens on the first row.
    wa.go_top();
    ctx.items->EDITA(items::catalogue_list(32, cc));
  }
  // The table is closed on both the failure and the success path.
  wa.close();
}

}  // namespace tx::entry
