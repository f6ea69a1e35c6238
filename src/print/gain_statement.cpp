// Page 6: the capital-gains statement, one per sale.
#include "print/gain_statement.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/gain_sale_rows.hpp"
#include "print/gain_statement_layout.hpp"
#include "tax/gain_parameters.hpp"

namespace tx::print {

namespace gain = tax::gain;
using namespace gain_layout;

namespace {

// Gives part as a percentage of whole to six places, and zero instead of a division when whole is
// zero; 90 of 900 gives 10.000000.
Decimal share_of(Decimal part, Decimal whole) {
  return whole.is_zero() ? Decimal() : (part / whole * Decimal(100)).round(6);
}

// Tells a CPF or CNPJ piece from a name piece in the buyers list.
bool has_digit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

GainStatement::GainStatement(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables)
    : sink_(sink), w_(sink), rec_(rec), tables_(tables) {
  // Only kinds 1 to 3 with RVAR_NRO zero are kept; the stable sort by BEM_NRO keeps table order
  // among rows that share a number.
  for (Row& r : rows(tables, entry::kGainSalesArea)) {
    const int kind = r.integer("TIPO_BEM");
    if (kind >= 1 && kind <= 3 && r.integer("RVAR_NRO") == 0) sales_.push_back(std::move(r));
  }
  std::stable_sort(sales_.begin(), sales_.end(),
                   [](const Row& a, const Row& b) { return a.integer("BEM_NRO") < b.integer("BEM_NRO"); });
}

std::vector<int> GainStatement::numbers() const {
  std::vector<int> out;
  for (const Row& r : sales_) out.push_back(r.integer("BEM_NRO"));
  return out;
}

// IMPRGAN is called before the or, so a sale already printed never short-circuits the rest; the
// result is true when at least one statement printed.
bool GainStatement::IMPGANHO() {
  bool any = false;
  for (int n : numbers()) any = IMPRGAN(n) || any;
  return any;
}

bool GainStatement::IMPRGAN(int number) {
  Sale s;
  // A number with no kept row, or a sale that cannot be read, prints nothing and returns false.
  if (!load(number, s)) return false;
  print(s);
  return true;
}

// The sale through the shared reader, then the engine as the sale form runs
// it: the costs, reductions, gain and tax, and the receipts summed.
bool GainStatement::load(int number, Sale& s) {
  // The loop does not stop at a match, so with a repeated number the last row holding it is used.
  for (const Row& r : sales_)
    if (r.integer("BEM_NRO") == number) s.row = &r;
  if (!s.row) return false;
  if (!entry::read_sale(tables_, s.row->integer("TIPO_BEM"), number, s.g)) return false;
  gain::ContextoGanho ctx;
  ctx.exterior = rec_.yes("EXTERIOR");
  // The result is taken from FCALGAN before FECHA_RECEBIMENTOS sums the receipts.
  s.res = gain::FCALGAN(s.g, ctx);
  gain::FECHA_RECEBIMENTOS(s.g, ctx);
  return true;
}

void GainStatement::print(const Sale& s) {
  // Each sale starts on a fresh sheet.
  sink_.end_sheet();
  IMP_TITULO(s);
  asset_block(s);
  questions(s);
  buyers(s);
  // tax and exempt start from the sale's stored values; only the real-estate block assigns them
  // again before the tax block reads them.
  Decimal tax = s.g.VAL_IMPOSV, exempt = s.g.VAL_NAOTRI;
  switch (s.g.TIPO_BEM) {
    case 1: real_estate(s, tax, exempt); break;
    case 2: other_assets(s); break;
    default: shares(s); break;
  }
  // A sale on credit shows its monthly receipts in place of the tax computation.
  if (s.g.a_prazo()) instalments(s);
  else tax_block(s, tax, exempt);
  consolidation(s);
}

void GainStatement::IMP_TITULO(const Sale& s) {
  // The clamp keeps the index into kKindNames in range: kind 0 maps to index 0 and kind 7 to index
  // 2.
  const int kind = std::clamp(s.g.TIPO_BEM, 1, 3) - 1;
  w_.put(1, "Nome: ");
  w_.put(7, ALLTRIM(rec_.text("NOMECONTR")));
  w_.put(58, "GANHOS DE CAPITAL");
  w_.next();
  // The seller: the taxpayer when the sale names nobody else.
  const std::string seller = s.g.CPFALIEN.empty() ? ALLTRIM(rec_.text("CPF")) : s.g.CPFALIEN;
  w_.put(1, "CPF: ");
  w_.put_text(6, seller, kCpf);
  w_.put(58, "Ano-Calendario 2013");
  w_.next();
  w_.put(1, kTitle);
  w_.put(52, Decimal(s.g.BEM_NRO), "99");
  w_.put(56, kKindNames[kind]);
  w_.next();
  w_.div1();
}

void GainStatement::CABEC_GAN(int block) {
  // A heading entry of "-" prints the divider, "_" a rule of 78 underscores, and anything else
  // prints as written.
  auto lines = [this](auto& heading) {
    for (std::string_view l : heading) {
      if (l == "-") w_.div1();
      else if (l == "_") w_.line(std::string(78, '_'));
      else w_.line(l);
    }
  };
  // Block 0, or any number outside 1 to 4, prints no heading, so a break can repeat just the
  // title.
  switch (block) {
    case 1: lines(kHeading1); break;
    case 2: lines(kHeading2); break;
    case 3: lines(kHeading3); break;
    case 4: lines(kHeading4); break;
    default: break;
  }
}

void GainStatement::TESTA_QUEBRA(const Sale& s, int block, bool heading, int lines) {
  // When the next lines would pass kSheetLines, the sheet closes with a divider and the title and
  // block heading repeat whatever heading says. With room left, the heading prints only when
  // asked.
  if (sink_.QLIN + lines > kSheetLines) {
    w_.div1();
    sink_.end_sheet();
    IMP_TITULO(s);
    CABEC_GAN(block);
  } else if (heading) {
    CABEC_GAN(block);
  }
}

void GainStatement::amount_line(std::string_view label, Decimal v) {
  w_.put(1, label);
  w_.put(kAmountCol, v, kMoney);
  w_.next();
}

// A reduction factor: its amount and its share of the result it reduces.
void GainStatement::factor_line(std::string_view label, Decimal amount, Decimal of) {
  w_.put(1, label);
  w_.put(kAmountCol, amount, kMoney);
  w_.put(66, share_of(amount, of), kPercent);
  w_.put(76, "%");
  w_.next();
}

void GainStatement::answer(std::string_view question, bool yes) {
  w_.put(1, question);
  w_.put(kAnswerCol, yes ? "Sim" : "Nao");
  w_.next();
}

void GainStatement::asset_block(const Sale& s) {
  const Row& r = *s.row;
  const int kind = std::clamp(s.g.TIPO_BEM, 1, 3);
  w_.line(kAssetTitles[kind - 1]);
  w_.div1();
  w_.line(kAssetCaptions[kind - 1]);
  const std::string described = r.text("ESPC_BEM");  // the asset as described, 152 bytes
  // The description prints as two pieces of 76 characters; a blank piece is skipped, as is the
  // second piece of a description of 76 characters or fewer.
  for (std::size_t from : {std::size_t(0), std::size_t(76)}) {
    const std::string piece = from < described.size() ? TRIM(described.substr(from, 76)) : std::string();
    if (ALLTRIM(piece).empty()) continue;
    w_.put(3, piece);
    w_.next();
  }
  if (kind == 1) {
    w_.put(1, r.trimmed("RUAIMO"));
    w_.put(13, r.trimmed("ENDEIMO"));
    w_.put(45, r.trimmed("NUMIMO"));
    w_.put(53, r.trimmed("COMPIMO"));
    w_.next();
    w_.put(1, r.trimmed("BAIRIMO"));
    // CEPIMO is formatted only when it holds text, so a blank one leaves the column empty.
    if (!ALLTRIM(r.text("CEPIMO")).empty()) w_.put_text(25, r.text("CEPIMO"), kCep);
    w_.put(37, r.trimmed("MUNICIMO"));
    w_.put(60, r.trimmed("UFIMO"));
    w_.next();
    w_.div1();
  }
  // Kind 3 gets the company and holding lines; kinds 1 and 2 get the operation line with its
  // dates.
  if (kind == 3) {
    w_.line(kCompanyTitles);
    if (!ALLTRIM(r.text("CGC_SOCIE")).empty()) w_.put_text(3, r.text("CGC_SOCIE"), kCnpj);
    w_.put(31, r.trimmed("CID_SOCIE"));
    w_.put(52, r.trimmed("EST_SOCIE"));
    w_.put(60, s.g.DATA_ALI);
    w_.next();
    w_.line(kHoldingTitles);
    // TIPOPART 1 prints Acoes and 2 prints Quotas; any other value prints the fund text.
    w_.put(1, s.g.TIPOPART == 1 ? "Acoes" : s.g.TIPOPART == 2 ? "Quotas" : "Fundo I.Imobiliario");
    w_.put(35, s.g.VAL_ALI, kMoney);
    w_.put(64, s.g.CUS_ATUAL, kMoney);
    w_.next();
    w_.div1();
  } else {
    w_.line(kOperationTitles);
    w_.put(1, s.g.NATUOPER);
    w_.put(32, s.g.DATA_ADQ);
    w_.put(49, s.g.DATA_ALI);
    w_.put(65, s.g.VAL_ALI, kMoney);
    w_.next();
    w_.div1();
  }
}

void GainStatement::questions(const Sale& s) {
  const gain::Ganho& g = s.g;
  w_.line("PERGUNTAS");
  answer(kOnCredit, g.a_prazo());
  // For real estate, an exempt sale up to kLimitePequenoOutros shows the small-value note and a
  // larger exempt sale shows the only-property text. A taxed sale shows the reinvestment answer,
  // which is yes when PERART31 is positive.
  if (g.TIPO_BEM == 1) {
    answer(kInParts, g.PARCOMPRA == "S");
    if (s.res.isento && g.VAL_ALI <= gain::kLimitePequenoOutros()) {
      w_.put(1, kSmallValue);
      w_.next();
    } else if (s.res.isento) {
      for (std::string_view l : kOnlyProperty) {
        w_.put(1, l);
        w_.next();
      }
    } else {
      answer(kReinvested, g.PERART31 > Decimal());
    }
  } else if (s.res.isento) {
    w_.put(1, kSmallValue);
    w_.next();
  }
  w_.div1();
}

void GainStatement::buyers(const Sale& s) {
  const bool several = s.g.MAISDE1 == "S";
  // MAISDE1 "S" turns the headings plural.
  const std::string pl = several ? "s" : "", PL = several ? "S" : "";
  w_.line("IDENTIFICACAO DO" + PL + " ADQUIRENTE" + PL);
  w_.put(1, "Cpf/Cnpj do" + pl + " adquirente" + pl + " Nome do adquirente" + pl);
  w_.next();
  if (!several) {
    w_.put(1, s.g.CPFADQ);
    w_.put(25, s.g.NOME_ADQ);
    w_.next();
  } else {
    // "CPF,NAME,CPF,NAME": a number starts a line, a name ends it.
    bool open = false;
    std::string rest = s.g.CPFNOME;
    // For "123,ANA,456", the first number and ANA share a line and 456 gets a line of its own.
    // With two numbers in a row, the first stands alone. A name with no number before it stands
    // alone at column 25. Empty pieces from doubled commas are skipped.
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      const std::string piece = ALLTRIM(rest.substr(0, comma));
      // With no comma left, the last piece is taken and the loop ends.
      rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
      if (piece.empty()) continue;
      if (has_digit(piece)) {
        if (open) w_.next();
        w_.put(1, piece);
        open = true;
      } else {
        w_.put(25, piece);
        w_.next();
        open = false;
      }
    }
    // A trailing number with no name still closes its line.
    if (open) w_.next();
  }
  w_.div1();
}

// The cost computation of a real-estate sale: the value, the brokerage, the
// cost (the total of the cost lines, or the single cost), for an exchange
// the part of the cost that the cash complement bears, and result 1.
void GainStatement::cost_block(const Sale& s, Decimal cost) {
  const gain::Ganho& g = s.g;
  const bool exchange = g.permuta();
  w_.line("APURACAO DO CUSTO DE AQUISICAO");
  amount_line(exchange ? "Valor da Torna" : "Valor da alienacao", g.VAL_ALI);
  amount_line("Valor de corretagem", g.VAL_CORR);
  amount_line(exchange ? "Valor Liquido de Torna" : "Valor Liquido de alienacao", g.VAL_ALI - g.VAL_CORR);
  amount_line("Custo de aquisicao", cost);
  // For an exchange, the cost borne by the cash complement comes from the engine result.
  if (exchange) amount_line("Custo de aquisicao da torna", s.res.custo);
  amount_line("Ganho de capital - Resultado 1", s.res.ganho);
  w_.div1();
}

void GainStatement::real_estate(const Sale& s, Decimal& tax, Decimal& exempt) {
  const gain::Ganho& g = s.g;
  const bool parts = g.PARCOMPRA == "S";
  Decimal reduction;
  if (parts) {
    CABEC_GAN(2);
    Decimal total;
    // Each cost line shows year and month only when its date is filled, and its value adds to
    // total.
    for (std::size_t i = 0; i < g.custos.size(); ++i) {
      const gain::CustoGanho& c = g.custos[i];
      if (!c.DATA_CUST.empty()) {
        w_.put(1, Decimal(c.DATA_CUST.year()), "9999");
        w_.put(8, STRZERO(Decimal(c.DATA_CUST.month()), 2));
      }
      w_.put(18, c.VALOR_CUST, kCost);
      w_.put(38, c.PER_CUST, kShare);
      w_.next();
      total += c.VALOR_CUST;
      // The break is taken only when QLIN passes 57 and more cost lines follow, so the last line
      // and the total stay on the current sheet.
      if (sink_.QLIN > 57 && i + 1 < g.custos.size()) {
        w_.div1();
        sink_.end_sheet();
        IMP_TITULO(s);
        CABEC_GAN(2);
      }
    }
    w_.put(1, "Total........");
    w_.put(18, total, kCost);
    w_.next();
    w_.div1();
    cost_block(s, total);
    // The reduction table asks for room for five lines; its heading prints whether or not a break
    // happens.
    TESTA_QUEBRA(s, 3, true, 5);
    for (const gain::CustoGanho& c : g.custos) {
      w_.put(1, c.PER_CUST, kShare);
      w_.put(13, c.CUST_UNI, kMoney);
      w_.put(33, Decimal(c.PER_RED), "@Z 999");
      w_.put(38, c.VALOR_REDU, kMoney);
      w_.put(59, c.PER_RED1 * Decimal(100), kPercent);
      w_.put(69, c.PER_RED2 * Decimal(100), kPercent);
      w_.next();
      reduction += c.VALOR_REDU;
      // A break inside the table still repeats its heading through TESTA_QUEBRA, even though
      // heading is false.
      if (sink_.QLIN + 5 > kSheetLines) TESTA_QUEBRA(s, 3, false, 5);
    }
    w_.div1();
  } else {
    cost_block(s, g.CUS_ATUAL);
    // A single-cost sale takes its reduction from REDUCAO instead of summing cost lines.
    reduction = g.REDUCAO;
  }

  const bool free = s.res.isento;
  const Decimal r1 = s.res.ganho;
  w_.line("APURACAO DO GANHO DE CAPITAL");
  amount_line("Ganho Capital Resultado 1", r1);
  w_.put(1, "Fator de Reducao lei 7.713");
  w_.put(kAmountCol, reduction, kMoney);
  // The reduction percentage shows only for a single-cost sale that still has cost lines, and is
  // taken from the first of them.
  if (!parts && !g.custos.empty()) {
    w_.put(66, Decimal(g.custos.front().PER_RED), "@Z 999");
    w_.put(71, "%");
  }
  w_.next();
  // Results 2 to 4 are zero for an exempt sale; otherwise each step subtracts one reduction.
  // Result 1 of 1000 with reduction 100, FR1 90 and FR2 81 gives 900, 810 and 729, and FR1 shows
  // as 10% of 900.
  const Decimal r2 = free ? Decimal() : r1 - reduction;
  amount_line("Ganho de Capital Resultado 2", r2);
  factor_line("Fator de Reducao 1   (FR1)", g.FATOR1, r2);
  const Decimal r3 = free ? Decimal() : r2 - g.FATOR1;
  amount_line("Ganho de Capital Resultado 3", r3);
  factor_line("Fator de Reducao 2   (FR2)", g.FATOR2, r3);
  amount_line("Ganho de Capital Resultado 4", free ? Decimal() : r3 - g.FATOR2);
  w_.put(1, "Valor Aplicado na aquisicao imovel residencial");
  w_.put(kAmountCol, g.VAL_PARTE, kMoney);
  w_.put(65, g.PERART31, "@z 999.999999");
  w_.next();
  // Result 5 is VAL_TRIBU as the engine computed it, not derived from the lines above.
  amount_line("Ganho de Capital resultado 5", g.VAL_TRIBU);
  w_.div1();
  tax = g.VAL_IMPOSV;
  exempt = g.VAL_NAOTRI;
}

void GainStatement::other_assets(const Sale& s) {
  const gain::Ganho& g = s.g;
  w_.line("APURACAO DO GANHO DE CAPITAL");
  amount_line("Valor da alienacao", g.VAL_ALI);
  amount_line("Custo de aquisicao", g.CUS_ATUAL);
  amount_line("Valor de corretagem", g.VAL_CORR);
  amount_line("Ganho de capital - Resultado 1", s.res.ganho);
  w_.div1();
}

void GainStatement::shares(const Sale& s) {
  const gain::Ganho& g = s.g;
  CABEC_GAN(4);
  long quantity = 0;
  int lots = 0;
  Decimal last;
  // Only cost lines with TIPO_OPER 3 are listed; each shows its quantity, its weighted cost and
  // their product rounded to two places.
  for (const gain::CustoGanho& c : g.custos) {
    if (c.TIPO_OPER != 3) continue;
    w_.put(3, Decimal(c.MOV_ACAO), "@Ez 9,999,999");
    w_.put(16, c.CM_PONDER, "@EZ 999,999.9999");
    w_.put(29, (c.CM_PONDER * Decimal(c.MOV_ACAO)).round(2), kCost);
    w_.next();
    // Quantities add by absolute value, so lots of 100 and -50 total 150.
    quantity += std::labs(c.MOV_ACAO);
    last = c.CM_PONDER;
    ++lots;
  }
  // The total line appears only for more than one lot; it repeats the last lot's weighted cost
  // beside the total cost CUS_ATUAL.
  if (lots > 1) {
    w_.div1();
    w_.put(3, Decimal(quantity), "@Ez 9,999,999");
    w_.put(16, last, "@EZ 999,999.9999");
    w_.put(29, g.CUS_ATUAL, kCost);
    w_.next();
  }
  w_.put(46, g.VAL_ALI, kMoney);
  w_.put(62, g.VAL_TRIBU, kMoney);
  w_.next();
  w_.div1();
  // The gain lines of other assets follow the share table.
  other_assets(s);
}

void GainStatement::tax_block(const Sale& s, Decimal tax, Decimal exempt) {
  const gain::Ganho& g = s.g;
  w_.line("CALCULO DO IMPOSTO");
  // Real estate is taxed on result 5, other kinds on result 1.
  if (g.TIPO_BEM == 1) amount_line("Ganho de Capital resultado 5", g.VAL_TRIBU);
  else amount_line("Ganho de Capital resultado 1", s.res.ganho);
  w_.put(1, "Imposto devido ");
  if (tax.is_zero()) {
    w_.put(19, "(Zero devido aos dados digitados)");
  } else {
    // The rate text is only a label: 20% shows for a fund and 15% otherwise, while the amount
    // printed is tax.
    w_.put(19, g.fundo() ? "20%" : "15%");
    w_.put(kAmountCol, tax, kMoney);
  }
  w_.next();
  // For shares, VAL_PARTE is shown as withheld tax and subtracted from the tax due.
  if (g.acoes()) {
    amount_line("Imposto Renda retido (lei 11.033)", g.VAL_PARTE);
    amount_line("Imposto devido apos compensacao", tax - g.VAL_PARTE);
  }
  amount_line("Imposto pago", g.IMPPAGO);
  amount_line("Rendimento isento e nao-tributavel", exempt);
  w_.div1();
}

void GainStatement::instalments(const Sale& s) {
  const gain::Ganho& g = s.g;
  int months = 0;
  // Only months with positive receipts count; the break test reserves four lines plus one per such
  // month.
  for (const gain::MesGanho& m : g.meses)
    if (m.REC_MES > Decimal()) ++months;
  TESTA_QUEBRA(s, 1, true, 4 + months);
  // g.meses must hold at least 12 entries; index i prints as month i plus 1.
  for (int i = 0; i < 12; ++i) {
    const gain::MesGanho& m = g.meses[static_cast<std::size_t>(i)];
    if (m.REC_MES <= Decimal()) continue;
    w_.put(2, Decimal(i + 1), "99");
    w_.put(6, m.REC_MES, kMoney);
    w_.put(21, g.PER_TRI, "@ez 99.999999");
    w_.put(32, m.VAL_TRI, kMoney);
    w_.put(48, m.IMP_DEV, kMoney);
    w_.put(63, m.IMP_PAG, kMoney);
    w_.next();
  }
  w_.div1();
}

// The deferral of a sale on credit or of an earlier year's sale: the totals
// and the deferred amounts as the sale form shows them (SOMADIFE), what 2013
// received and owed, and what passes to 2014.
void GainStatement::consolidation(const Sale& s) {
  const gain::Ganho& g = s.g;
  // Only sales on credit or from an earlier year are consolidated.
  if (!g.a_prazo() && !g.anterior()) return;
  // Block 0 makes a break repeat only the title, with no heading.
  TESTA_QUEBRA(s, 0, false, 8);
  const gain::Diferimento d = gain::SOMADIFE(g);
  // This year's tax is VAL_IMPOSP for a sale on credit; otherwise it is VAL_IMPOSV, less VAL_PARTE
  // for shares.
  const Decimal year_tax = g.a_prazo() ? g.VAL_IMPOSP : g.VAL_IMPOSV - (g.acoes() ? g.VAL_PARTE : Decimal());
  // An earlier year's sale defers from the amounts already deferred; a new sale defers from the
  // totals.
  const Decimal value_base = g.anterior() ? d.valor_diferido : d.valor;
  const Decimal tax_base = g.anterior() ? d.imposto_diferido : d.imposto;
  w_.line("CONSOLIDACAO");
  w_.put(26, "Alienacao           Imposto");
  w_.next();
  auto pair = [this](std::string_view label, Decimal value, Decimal tax) {
    w_.put(1, label);
    w_.put(21, value, kMoney);
    w_.put(39, tax, kMoney);
    w_.next();
  };
  pair("Valores Totais", d.valor, d.imposto);
  pair("Diferido anterior", d.valor_diferido, d.imposto_diferido);
  pair("Valores  em 2013", g.VAL_RECOL, year_tax);
  // What passes to 2014 is the base less this year's share; an earlier sale with 5000 deferred and
  // VAL_RECOL 2000 carries 3000.
  pair("Diferido p/ 2014", value_base - g.VAL_RECOL, tax_base - year_tax);
  w_.div1();
}

}  // namespace tx::print
