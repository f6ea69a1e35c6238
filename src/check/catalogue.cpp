/*
 * Keeps the catalogue of check findings. It holds a shipped table of codes, each with a note text,
 * a grade and a page. An installer copies the codes office table 54 lacks into that table, and a
 * loader turns the table into a Catalogue map. install_catalogue and Catalogue::load follow one
 * pattern: open table 54 only when its work area is unused, scan in natural order (order 0),
 * restore the caller's order, and close only what they opened. Shipped texts are UTF-8 and go
 * through from_utf8 before they reach the table or a Catalogue.
 */
#include "check/catalogue.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::check {

namespace {

using G = Grade;

// Pages: 2 company income, 3 individuals and carnê-leão, 4 exempt and
// exclusive income, 5 dependants and payments, 6 assets and the special
// declarations, 7 identification, 9 capital gains, 11 balance, 13 rural.
const std::vector<CatalogueRow> kRows = {
    {1, "Valor negativo em rendimento de tributação exclusiva", G::Error, 4},
    {2, "Valor negativo em rendimento isento e não tributável", G::Error, 4},
    {6, "Ganho de capital tributado sem o ganho lançado na tela 8", G::Danger, 9},
    {8, "Falta o número do título de eleitor", G::Attention, 7},
    {9, "Carnê-leão com imposto devido e não pago em algum mês", G::Danger, 3},
    {10, "Rendimento mensal de P.Física 3 vezes acima da média", G::Attention, 3},
    {11, "Livro caixa mensal 3 vezes acima da média", G::Attention, 3},
    {14, "Imposto retido maior que o rendimento", G::Danger, 2},
    {15, "Dependente, alimentando ou herdeiro sem o nome", G::Error, 5},
    {16, "Dependente, alimentando ou herdeiro sem o código", G::Error, 5},
    {17, "Dependente sem a data de nascimento", G::Error, 5},
    {18, "Pagamento sem o nome do beneficiário", G::Error, 5},
    {19, "Pagamento sem o CPF/CNPJ do beneficiário", G::Error, 5},
    {20, "Ganho de capital de imóvel sem endereço, CEP ou município", G::Error, 9},
    {21, "Falta o endereço, CEP, município ou UF do contribuinte", G::Error, 7},
    {22, "Balanço com saldo negativo: despesas maiores que receitas", G::Danger, 11},
    {23, "Venda de ações em 2013 com custo de aquisição zero", G::Attention, 9},
    {24, "Há bens sem a despesa anual de manutenção no balanço", G::Attention, 11},
    {25, "Balanço sem despesas pessoais nem desconto padrão", G::Attention, 11},
    {26, "Fonte pagadora com todos os valores zerados", G::Attention, 2},
    {27, "Pagamento sem valor pago e sem valor não dedutível", G::Attention, 5},
    {28, "Inventariante com CPF e sem o nome ou o endereço", G::Error, 6},
    {30, "Empregado doméstico sem o número do NIT", G::Error, 5},
    {31, "Pagamento sem o código", G::Error, 5},
    {32, "Espólio final sem os dados da partilha ou da escritura", G::Error, 6},
    {34, "Falta o código do município do contribuinte", G::Error, 7},
    {35, "Pensão alimentícia sem o número do alimentando", G::Error, 5},
    {40, "Total dos bens de 2012 difere do declarado no ano passado", G::Danger, 6},
    {41, "Total das dívidas de 2012 difere do declarado no ano passado", G::Danger, 6},
    {45, "Rendimento de dependente sem o CPF do dependente", G::Error, 2},
    {46, "Dependente com 18 anos ou mais sem CPF", G::Error, 5},
    {47, "Pagamento com número de pessoa não cadastrada", G::Error, 5},
    {48, "Pensão com número de alimentando não cadastrado", G::Error, 5},
    {49, "Despesas médicas acima de R$ 18.000,00", G::Danger, 5},
    {50, "Bens no exterior acima de US$ 100 mil (declaração ao BACEN)", G::Danger, 6},
    {51, "Espólio sem despesas pessoais no balanço", G::Attention, 11},
    {52, "Plano de saúde e outras despesas médicas acima de R$ 10 mil", G::Danger, 5},
    {53, "Retificadora sem o número do recibo da declaração anterior", G::Error, 7},
    {54, "Falta o número do recibo da declaração do ano anterior", G::Attention, 7},
    {55, "Dependente até 21 anos com código 22 ou 25", G::Danger, 5},
    {56, "Dependente acima da idade permitida para o código", G::Error, 5},
    {57, "Dependente de 22 a 25 anos com código 21 ou 24", G::Danger, 5},
    {58, "Espólio sem CPF, nome ou endereço do inventariante", G::Error, 6},
    {59, "Empregado doméstico sem o CPF", G::Error, 5},
    {60, "Ganho de capital de imóvel sem a descrição", G::Error, 9},
    {61, "CNPJ do beneficiário incompleto", G::Error, 5},
    {62, "CPF do beneficiário incompleto", G::Error, 5},
    {63, "Ganho de capital de bem móvel sem a descrição", G::Error, 9},
    {64, "Ganho de capital de participação societária sem descrição", G::Error, 9},
    {65, "Atividade rural sem nenhum imóvel explorado", G::Error, 13},
    {66, "Imóvel rural sem o nome", G::Error, 13},
    {67, "Imóvel rural sem a área", G::Error, 13},
    {68, "Imóvel rural sem o número do registro (NIRF)", G::Error, 13},
    {69, "Imóvel rural sem a participação", G::Error, 13},
    {70, "Imóvel rural sem a condição de exploração", G::Error, 13},
    {71, "Imóvel rural sem a localização", G::Error, 13},
    {72, "Imóvel rural sem o tipo de exploração", G::Error, 13},
    {73, "Livro caixa maior que os rendimentos de P.Física/exterior", G::Danger, 3},
    {74, "Lucro distribuído por fonte sem CNPJ completo", G::Danger, 2},
    {75, "Rendimento acumulado exclusivo sem o número de meses", G::Error, 2},
    {76, "Imóvel do espólio sem o endereço completo", G::Error, 6},
    {77, "Pagamento com código acima de 38 com número de pessoa", G::Danger, 5},
    {78, "Ganho de capital com valor recebido maior que o vendido", G::Error, 9},
    {79, "Doações e heranças recebidas: confira o ITCMD", G::Danger, 4},
    {80, "Pagamento com código 80 ou 81: confira a dedução", G::Attention, 5},
    {81, "Falta o nome", G::Error, 2},
    {82, "Falta a descrição", G::Error, 2},
    {83, "Informe", G::Attention, 7},
    {84, "Falta o CNPJ/CPF", G::Error, 2},
    {85, "Pais/avós com idade menor que a do titular mais 10 anos", G::Attention, 5},
    {91, "Espólio final com rendimento após a data da escritura", G::Danger, 3},
};

// Maps the table's GRAU number to a Grade: 2 is Danger and 3 is Attention. Every other value,
// including 1, 0 or a damaged number, becomes Error, so a bad row still reports as an error.
Grade grade_of(long n) {
  switch (n) {
    case 2: return Grade::Danger;
    case 3: return Grade::Attention;
    default: return Grade::Error;
  }
}

}  // namespace

// Only the accented word needs the _cp conversion to code page 850. Any grade other than Danger or
// Attention is named "Erro".
std::string grade_name(Grade g) {
  switch (g) {
    case Grade::Danger: return "Perigo";
    case Grade::Attention: return "Atenção"_cp.str();
    default: return "Erro";
  }
}

const std::vector<CatalogueRow>& shipped_catalogue() { return kRows; }

int install_catalogue(storage::Tables& tables, std::string* error) {
  storage::WorkArea& wa = tables.area(kCatalogueTable);
  // An area already in use belongs to the caller, so this call neither opens it nor closes it
  // afterwards.
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kCatalogueTable)) {
    if (error) *error = tables.last_error();
    return -1;
  }
  // Collects the codes the table already holds. A code found here is never rewritten, so texts the
  // office has edited survive.
  std::map<int, bool> present;
  const int order = wa.order();
  // Natural order makes the scan visit every record whatever index the caller had active. The
  // caller's order is put back before returning.
  wa.set_order(0);
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    present[static_cast<int>(wa.get_number("CODERR").to_long())] = true;
  int added = 0;
  storage::DbfStatus st;
  for (const CatalogueRow& r : kRows) {
    if (present.count(r.code)) continue;
    // Each missing code becomes a new record. The writes stop at the first failure, and commit
    // runs only when all four fields were written.
    st = wa.append_blank();
    if (st) st = wa.replace_number("CODERR", Decimal(r.code));
    if (st) st = wa.replace_text("DESCRI", from_utf8(r.text));
    if (st) st = wa.replace_number("GRAU", Decimal(static_cast<int>(r.grade)));
    if (st) st = wa.replace_number("PAGINA", Decimal(r.page));
    if (st) st = wa.commit();
    // The record is unlocked whether or not its writes succeeded. On failure the loop stops, so
    // `added` counts only committed rows.
    wa.unlock();
    if (!st) break;
    ++added;
  }
  wa.set_order(order);
  if (opened_here) wa.close();
  // Rows committed before the failure stay in the table, yet the call still returns -1.
  if (!st) {
    if (error) *error = st.message;
    return -1;
  }
  return added;
}

Catalogue Catalogue::shipped() {
  Catalogue c;
  // Every shipped row is marked known and converted from UTF-8.
  for (const CatalogueRow& r : kRows) c.rows_[r.code] = {from_utf8(r.text), r.grade, r.page, true};
  return c;
}

Catalogue Catalogue::load(storage::Tables& tables, std::string* error) {
  Catalogue c;
  storage::WorkArea& wa = tables.area(kCatalogueTable);
  const bool opened_here = !wa.used();
  if (opened_here && !tables.ABERTURA(kCatalogueTable)) {
    if (error) *error = tables.last_error();
    // When the table cannot be opened, the result is an empty catalogue in which every code reads
    // as unknown. Only this case sets `error`.
    return c;
  }
  const int order = wa.order();
  wa.set_order(0);
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    const int code = static_cast<int>(wa.get_number("CODERR").to_long());
    // Records whose code is zero or below are skipped, for example a blank appended record.
    if (code <= 0) continue;
    // With duplicate codes the later record overwrites the earlier one, so the last in natural
    // order wins. GRAU is mapped through grade_of.
    c.rows_[code] = {ALLTRIM(std::string(wa.get_text("DESCRI"))), grade_of(wa.get_number("GRAU").to_long()),
                     static_cast<int>(wa.get_number("PAGINA").to_long()), true};
  }
  wa.set_order(order);
  if (opened_here) wa.close();
  return c;
}

CatalogueEntry Catalogue::find(int code) const {
  auto it = rows_.find(code);
  if (it != rows_.end()) return it->second;
  // A code the office's catalogue lacks still counts, as an error.
  return {"Código "_cp + STRZERO(Decimal(code), 2), Grade::Error, 0, false};
}

}  // namespace tx::check
