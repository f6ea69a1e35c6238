// Pages 14 and 15: the rural activity.
#include "print/rural_pages.hpp"

#include <cstdio>

#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/print_job.hpp"
#include "print/rural_layout.hpp"

namespace tx::print {

using namespace rural_layout;

namespace {

// Work areas of the working copies: the other place's main records, then the properties, assets
// and debts that of() filters by place.
constexpr int kMainArea = 35, kPropertiesArea = 36, kAssetsArea = 37, kDebtsArea = 38;

// Builds a field name from a two-digit month, e.g. prefix "I3_", month 4 and suffix "OR" give
// "I3_04OR"; the 16-byte buffer cuts off anything longer.
std::string month_field(const char* prefix, int m, const char* suffix) {
  char f[16];
  std::snprintf(f, sizeof f, "%s%02d%s", prefix, m, suffix);
  return f;
}

}  // namespace

RuralPages::RuralPages(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables)
    : sink_(sink), w_(sink), rec_(rec), tables_(tables) {
  // All four areas are copied once here, so printing never moves them afterwards.
  main_ = rows(tables, kMainArea);
  properties_ = rows(tables, kPropertiesArea);
  assets_ = rows(tables, kAssetsArea);
  debts_ = rows(tables, kDebtsArea);
}

std::optional<RuralPages::Main> RuralPages::main(const std::string& place) const {
  // The loaded place is served from the declaration record itself, and only when TEMRURAL is set;
  // any other place comes from a row of area 35 whose ATV_BRASIL matches.
  if (rec_.yes("TEMRURAL") && loaded_place() == place) {
    const entry::DeclarationRecord& rec = rec_;
    return Main{[&rec](const std::string& n) { return rec.number(n); },
                [&rec](const std::string& n) { return rec.text(n); }};
  }
  // The returned functions refer to a row inside main_, so they hold only while main_ is left
  // unchanged; a row is never used for the loaded place.
  for (const Row& r : main_)
    if (r.trimmed("ATV_BRASIL") == place && place != loaded_place())
      return Main{[&r](const std::string& n) { return r.number(n); }, [&r](const std::string& n) { return r.text(n); }};
  return std::nullopt;
}

// Anything but "N" counts as Brazil, so a blank ATV_BRASIL means "S".
std::string RuralPages::loaded_place() const { return rec_.trimmed("ATV_BRASIL") == "N" ? "N" : "S"; }

bool RuralPages::of_place(const Row& r, const std::string& place) const {
  const std::string p = r.trimmed("ATV_BRASIL");
  // A row without a place goes with the loaded place: with the record loaded for "S", a blank row
  // is listed under "S" and never under "N".
  return p.empty() ? place == loaded_place() : p == place;
}

std::vector<const Row*> RuralPages::of(const Rows& rows, const std::string& place) const {
  std::vector<const Row*> out;
  for (const Row& r : rows)
    if (of_place(r, place)) out.push_back(&r);
  return out;
}

void RuralPages::CABECPAG(int kind, const std::string& place) {
  const bool brazil = place == "S";
  // Kind 0 only resets the line count without ending the sheet, so new_sheet ends the sheet itself
  // first.
  if (kind != 0) sink_.end_sheet();
  else sink_.QLIN = 0;
  w_.normal();
  w_.div1();
  w_.put(0, "Nome: " + ALLTRIM(rec_.text("NOMECONTR")));
  w_.put(58, "EXERCICIO 2014");
  w_.next();
  w_.put(0, "CPF: ");
  w_.put_text(6, rec_.text("CPF"), "@R 999.999.999-99");
  w_.put(58, "Ano-Calendario 2013");
  w_.next();
  w_.put(0, brazil ? "ATIVIDADE RURAL - BRASIL" : "ATIVIDADE RURAL - EXTERIOR");
  w_.put(45, "IMPOSTO DE RENDA - PESSOA FISICA");
  w_.next();
  w_.div1();
  // Kinds 1, 3 and 4 add a continuation heading; kind 0 and any other kind print the header alone.
  switch (kind) {
    case 1:
      w_.condensed();
      w_.div2();
      w_.line(std::string(kPropertyTitles) + (brazil ? "Nro S.R.F" : ""));
      w_.div2();
      break;
    case 3:
    case 4:
      holding_heading(kind == 3 ? kAssets : kDebts);
      break;
    default:
      break;
  }
}

void RuralPages::new_sheet(const std::string& place) {
  sink_.end_sheet();
  CABECPAG(0, place);
}

void RuralPages::result_line(std::string_view label, Decimal v) {
  w_.put(1, label);
  w_.put(kResultCol, v, kMoney);
  w_.next();
}

void RuralPages::IMPRECDEC(const std::string& place) {
  // Prints nothing, not even its title, when the place has no main values.
  const auto m = main(place);
  if (!m) return;
  w_.put(1, "RECEITAS E DESPESAS");
  w_.next();
  w_.normal();
  w_.div1();
  w_.put(1, " MES       RECEITA BRUTA MENSAL              DESPESAS DE CUSTEIO/INVESTIMENTO");
  w_.next();
  // Month m reads I3_<mm>OR for revenue and I3_<mm>OD for expenses, e.g. March reads I3_03OR and
  // I3_03OD.
  for (int mm = 1; mm <= 12; ++mm) {
    w_.put(1, TRAZ_MES(mm));
    w_.put(18, m->number(month_field("I3_", mm, "OR")), kMoney);
    w_.put(64, m->number(month_field("I3_", mm, "OD")), kMoney);
    w_.next();
  }
  w_.div1();
  // The totals are the stored I4R_01 and I4R_02, not a sum of the twelve lines above.
  w_.put(1, "TOTAL");
  w_.put(18, m->number("I4R_01"), kMoney);
  w_.put(64, m->number("I4R_02"), kMoney);
  w_.next();
  w_.div1();
}

bool RuralPages::FAZ_RURAL1(const std::string& place) {
  const auto m = main(place);
  if (!m) return false;
  const bool brazil = place == "S";
  new_sheet(place);
  w_.normal();
  w_.put(1, "DADOS E IDENTIFICACAO DA ATIVIDADE E DO IMOVEL EXPLORADO ");
  w_.next();
  w_.condensed();
  w_.div2();
  w_.put(1, kPropertyTitlesFirst);
  w_.put(112, std::string("AREA(ha)    ") + (brazil ? "Nro S.R.F" : ""));
  w_.next();
  w_.div2();
  const auto props = of(properties_, place);
  // Each property takes two lines: the row of values, then I2R_06 under the name.
  for (std::size_t i = 0; i < props.size(); ++i) {
    const Row& p = *props[i];
    w_.put(2, p.number("I2R_07"), "@Z 99");
    w_.put(13, p.number("I2R_04"), "@ZE 999.99");
    w_.put(30, p.number("I2R_05"), "@Z 9");
    w_.put(42, p.trimmed("I2R_01"));
    w_.put(111, p.number("I2R_02"), "@ZE 999,999.9");
    // The SRF number prints only in Brazil and only when it is not blank.
    if (brazil && !ALLTRIM(p.text("I2R_03")).empty()) w_.put_text(124, p.text("I2R_03"), "@R 9999999.9");
    w_.next();
    w_.put(42, p.trimmed("I2R_06"));
    w_.next();
    // When passes(2) holds and more properties follow, the sheet ends and the property heading
    // (kind 1) repeats; the last property never causes a break.
    if (sink_.passes(2) && i + 1 < props.size()) {
      w_.div2();
      CABECPAG(1, place);
    }
  }
  w_.normal();
  w_.div1();
  // The monthly table in Brazil needs more room (17) than the country heading abroad (9).
  if (sink_.passes(brazil ? 17 : 9)) new_sheet(place);
  if (brazil) {
    IMPRECDEC(place);
  } else {
    w_.put(1, "RECEITAS E DESPESAS");
    w_.next();
    w_.condensed();
    w_.div2();
    w_.put(59, "RECEITA BRUTA          DESPESAS DE");
    w_.next();
    w_.put(1, "CODIGO");
    w_.put(64, "ANUAL          CUSTEIO/INVESTIM.      RESULTADO I         RESULTADO I");
    w_.next();
    w_.put(1, "DO PAIS      NOME DO PAIS");
    w_.put(59, "MOEDA ORIGINAL        MOEDA ORIGINAL      MOEDA ORIGINAL           US$");
    w_.next();
    w_.div2();
    // Filled from country_names on first use unless the caller set it beforehand.
    if (!country_name) country_name = country_names(tables_);
    for (const Row* p : props) {
      w_.put(2, p->trimmed("CODPAIS"));
      w_.put(8, country_name(p->text("CODPAIS")).substr(0, 40));
      w_.put(58, p->number("RECEXT"), kMoney);
      w_.put(80, p->number("DESEXT"), kMoney);
      w_.put(100, p->number("RECEXT") - p->number("DESEXT"), kMoney);
      w_.put(119, p->number("RESUS"), kMoney);
      w_.next();
      if (sink_.QLIN > 60) {
        w_.div2();
        new_sheet(place);
      }
    }
    w_.div2();
    w_.put(1, "TOTAL");
    w_.put(119, m->number("I4R_01"), kMoney);
    w_.next();
    w_.div2();
  }
  if (sink_.passes(10)) new_sheet(place);
  w_.normal();
  w_.put(1, "APURACAO DO RESULTADO");
  w_.next();
  w_.div1();
  w_.put(1, "APURACAO DO RESULTADO TRIBUTAVEL");
  w_.next();
  // Two lines abroad or three in Brazil, then the four lines common to both places.
  if (brazil)
    for (const ResultLine& l : kResultBrazil) result_line(l.label, m->number(std::string(l.field)));
  else
    for (const ResultLine& l : kResultAbroad) result_line(l.label, m->number(std::string(l.field)));
  for (const ResultLine& l : kResultBoth) result_line(l.label, m->number(std::string(l.field)));
  w_.div1();
  w_.next();
  if (sink_.passes(8)) new_sheet(place);
  w_.put(1, "INFORMACOES PARA O EXERCICIO SEGUINTE ");
  w_.next();
  result_line("Prejuizo a compensar", m->number("I5_08"));
  w_.div1();
  w_.put(1, "APURACAO DO RESULTADO NAO-TRIBUTAVEL");
  w_.next();
  for (const ResultLine& l : kNotTaxable) result_line(l.label, m->number(std::string(l.field)));
  w_.div1();
  // Ending the sheet here lets page 15 start on a sheet of its own.
  sink_.end_sheet();
  return true;
}

bool RuralPages::FAZ_RURAL2(const std::string& place) {
  const auto m = main(place);
  if (!m) return false;
  new_sheet(place);
  w_.put(1, "MOVIMENTACAO DO REBANHO (quantidade de animais)");
  w_.next();
  w_.condensed();
  w_.div2();
  w_.put(1, kHerdTitles);
  w_.next();
  w_.div2();
  for (const Species& s : kSpecies) {
    w_.put(1, s.label);
    Decimal moves[5];
    for (int d = 1; d <= 5; ++d) {
      // Movement d of a species reads I7_<d><key>, e.g. the third movement of "V1" is I7_3V1.
      moves[d - 1] = m->number("I7_" + std::to_string(d) + std::string(s.key));
      w_.put(kHerdCols[d - 1], moves[d - 1], kHerd);
    }
    // Final stock is initial plus purchases plus births minus consumption and losses minus sales,
    // e.g. 100 + 20 + 10 - 5 - 30 = 95.
    w_.put(kHerdCols[5], moves[0] + moves[1] + moves[2] - moves[3] - moves[4], kHerd);
    w_.next();
  }
  w_.normal();
  w_.div1();
  // Assets always come before debts; each decides on its own whether it needs a new sheet.
  holdings(place, kAssets);
  holdings(place, kDebts);
  sink_.end_sheet();
  return true;
}

// The title of the assets or the debts with its column heading.
void RuralPages::holding_heading(const HoldingLayout& l) {
  w_.normal();
  w_.put(l.title_col, l.title);
  w_.put(60, "(Valores em Reais)");
  w_.next();
  w_.condensed();
  w_.div2();
  for (const Caption& c : l.columns)
    if (!c.text.empty()) w_.put(c.col, c.text);
  w_.next();
}

// The assets or the debts of a place: each description without trailing
// blanks in pieces, one a line (a short one at its own column), the values
// on the line of the last piece; a sheet that fills up goes on under the
// header and the column heading.
void RuralPages::holdings(const std::string& place, const HoldingLayout& l) {
  // The assets or the debts of this place, chosen by the layout's assets flag.
  const auto list = of(l.assets ? assets_ : debts_, place);
  // One new sheet, never a blank one, when the title or the first rows
  // would not fit.
  if (sink_.QLIN > 55 || (!l.assets && !list.empty() && sink_.passes(10))) new_sheet(place);
  // An empty list still prints its title with "Sem informacoes" instead of the column heading.
  if (list.empty()) {
    w_.normal();
    w_.put(l.title_col, l.title);
    w_.next();
    w_.div1();
    w_.line("Sem informacoes");
    w_.div1();
    return;
  }
  holding_heading(l);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Row& r = *list[i];
    if (l.assets) w_.put(1, r.number("CODIGO"), "@ez 99");
    const std::string text = TRIM(r.text(l.text_field));
    // A description of up to l.piece characters goes at short_col, while every piece of a longer
    // one goes at piece_col.
    const bool one_piece = text.size() <= l.piece;
    // E.g. 250 characters with pieces of 103 print 0-102, 103-205 and 206-249 on three lines; the
    // test comes after printing, so an empty description still prints one empty piece.
    for (std::size_t from = 0;; from += l.piece) {
      w_.put(one_piece ? l.short_col : l.piece_col, text.substr(std::min(from, text.size()), l.piece));
      if (from + l.piece >= text.size()) break;
      w_.next();
      if (sink_.QLIN > 55) {
        w_.div2();
        CABECPAG(l.assets ? 3 : 4, place);
      }
    }
    // The amounts land on the last piece's line; the assets' second amount has no field and is
    // skipped.
    for (const Amount& a : l.amounts)
      if (!a.field.empty()) w_.put(a.col, r.number(std::string(a.field)), kMoney);
    w_.next();
    // Between rows the limit is 57, and no break follows the last row.
    if (sink_.QLIN > 57 && i + 1 < list.size()) {
      w_.div2();
      CABECPAG(l.assets ? 3 : 4, place);
    }
  }
  w_.div2();
}

}  // namespace tx::print
