// Page 3 of the printed declaration: assets, debts, the spouse and the
// estate.
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/declaration_layout.hpp"
#include "print/declaration_print.hpp"

namespace tx::print {

namespace {

// One asset or debt: a run of records joined (see RASCBENS).
struct Holding {
  // The item and code come from a run's first record. The two values and last come from its final
  // record, and last points into the rows, so it stays valid only while they exist.
  int item = 0, code = 0;
  std::string description;
  Decimal v12, v13;
  const Row* last = nullptr;
};

// Joins consecutive records into one holding. A run grows while its current record has both values
// zero, a next record exists, and that record's item is 0 or the same item. For example, item 5
// with no values, then item 0 with no values, then item 0 with values 100/200, gives one holding:
// item 5, three texts joined, values 100/200.
std::vector<Holding> runs_of(const Rows& rows, const char* prefix) {
  const std::string p(prefix);
  std::vector<Holding> out;
  std::size_t i = 0;
  while (i < rows.size()) {
    Holding h;
    const Row& first = rows[i];
    h.item = first.integer(p + "1");
    h.code = first.integer(p + "5");
    std::size_t j = i;
    for (;;) {
      const Row& r = rows[j];
      // The records' texts are wide fields: each one's padding is left out
      // and one blank joins them.
      const std::string piece = TRIM(r.text(p + "2"));
      if (!piece.empty()) h.description += (h.description.empty() ? "" : " ") + piece;
      const bool has_value = r.number(p + "3") != Decimal() || r.number(p + "4") != Decimal();
      if (has_value || j + 1 >= rows.size()) break;
      const int next_item = rows[j + 1].integer(p + "1");
      if (next_item != 0 && next_item != h.item) break;
      ++j;
    }
    h.last = &rows[j];
    h.v12 = rows[j].number(p + "3");
    h.v13 = rows[j].number(p + "4");
    out.push_back(std::move(h));
    // The next run starts right after this run's last record, so every record belongs to exactly
    // one holding, in order.
    i = j + 1;
  }
  return out;
}

}  // namespace

void DeclarationReport::PAGINA3() {
  if (sink_.QLIN == 0) CABEC_PAG(0);
  PULA_PAG(10);
  RASCBENS();
  PULA_PAG(10);
  RASCDIV();
  PULA_PAG(9);
  spouse_block();
  PULA_PAG(5);
  // The estate block is printed only when this is not a final estate declaration and an executor
  // CPF is filled in.
  if (!final_estate() && !ALLTRIM(t("CPFINVENT")).empty()) {
    line("DECLARACAO DE ESPOLIO ");
    condensed();
    div2();
    put(0, "CPF do inventariante:");
    put_text(22, t("CPFINVENT"), kCpf);
    put(38, "Nome Inventariante:");
    put(58, t("NOMINVENT"));
    next();
    put(0, "Endereco do inventariante:");
    put(28, t("ENDINVENT"));
    next();
    div1();
  }
  end_sheet();
}

// The two value columns are titled for one of three cases: a final estate (date of division), a
// departure (date of non-residence), or an ordinary declaration.
void DeclarationReport::assets_titles(bool assets) {
  put(0, "ITEM CODIGO");
  put(32, "DISCRIMINACAO");
  if (final_estate()) {
    put(106, assets ? "Data Partilha" : "31/12/2012");
    put(119, assets ? "Val. Transf. " : "Data Partilha");
  } else if (departure()) {
    put(106, assets ? "31/12/2012 " : "31/12/2012");
    put(119, " Dt.Nao Resid.");
  } else {
    put(106, assets ? "31/12/2012 " : "31/12/2012");
    put(119, "Em 31/12/2013 ");
  }
  next();
}

// The description in pieces of 90 characters, one a line (blank pieces take
// none); the list goes on over a new sheet between pieces.
void DeclarationReport::holding_text(const std::string& description, int kind) {
  // The trimmed text is cut every 90 characters; for example, 200 characters give pieces 0-89,
  // 90-179 and 180-199.
  const std::string text = TRIM(description);
  bool first = true;
  for (std::size_t p = 0; p < text.size(); p += 90) {
    const std::string piece = text.substr(p, 90);
    if (ALLTRIM(piece).empty()) continue;
    // next() is called only between printed pieces. The last piece stays on the open line, where
    // holdings then prints the values at 102 and 118.
    if (!first) {
      next();
      if (sink_.QLIN > 57) CABEC_PAG(kind);
    }
    put(11, piece);
    first = false;
  }
}

void DeclarationReport::RASCBENS() { holdings(true); }

void DeclarationReport::RASCDIV() { holdings(false); }

// The assets (RASCBENS) or the debts (RASCDIV): the same list but for the
// fields, the titles, the item picture, the code range and the country and
// property lines, which only the assets have.
void DeclarationReport::holdings(bool assets) {
  const Rows& rows = assets ? assets_ : debts_;
  const char* prefix = assets ? "I7_" : "I8_";
  const int kind = assets ? 3 : 4;
  Decimal s12, s13;
  // The totals cover every record, including those outside a chosen code range. They are stored
  // into the record (I13_39/40 or I13_41/42) before anything is printed.
  for (const Row& r : rows) {
    s12 += r.number(std::string(prefix) + "3");
    s13 += r.number(std::string(prefix) + "4");
  }
  rec_.set_number(assets ? "I13_39" : "I13_41", s12);
  rec_.set_number(assets ? "I13_40" : "I13_42", s13);
  // These subtotals are reset here and add up only the holdings actually printed.
  subtotal12_ = subtotal13_ = Decimal();
  normal();
  line(assets ? "DECLARACAO DE BENS E DIREITOS" : "DIVIDAS E ONUS REAIS");
  if (rows.empty()) {
    condensed();
    div2();
    line("Sem Informacoes");
    div2();
    return;
  }
  condensed();
  put(0, sink_.LIN_DIV3);
  put(115, "SITUACAO EM");
  next();
  assets_titles(assets);
  if (assets) div2();
  // Only the assets are filtered by code, and only when QUEPAG is 8 and CSOPAG is "N"; holdings
  // outside NDESINI..NDESFIM are skipped.
  const bool chosen = assets && opt_.QUEPAG == 8 && opt_.CSOPAG == "N";
  for (const Holding& h : runs_of(rows, prefix)) {
    if (chosen && (h.code < opt_.NDESINI || h.code > opt_.NDESFIM)) continue;
    put(2, Decimal(h.item), assets ? "@EZ 999" : "@Z 999");
    if (h.code != 0) put(7, Decimal(h.code), "@EZ 99");
    holding_text(h.description, kind);
    put(102, h.v12, kMoney);
    put(118, h.v13, kMoney);
    next();
    if (assets) asset_lines(*h.last, h.code);
    div2();
    subtotal12_ += h.v12;
    subtotal13_ += h.v13;
    if (sink_.QLIN > 57) CABEC_PAG(kind);
  }
  put(2, "TOTAL ");
  put(102, s12, kMoney);
  put(118, s13, kMoney);
  next();
}

// Under an asset: its country, and for a final estate declaration the
// property's address and registry.
void DeclarationReport::asset_lines(const Row& last, int code) {
  const std::string country = ALLTRIM(last.text("I7_8"));
  // A country that does not parse, or that parses to zero, counts as none. Style 1 then prints
  // "BRASIL", and other styles print no country line.
  const long country_no = Decimal::parse(country).value_or(Decimal()).to_long();
  if (country_no > 0) {
    // country_name is used only when set; otherwise an empty text is printed.
    put(20, country_name ? country_name(country) : std::string());
    next();
  } else if (style1()) {
    put(20, "BRASIL");
    next();
  }
  // Property lines are printed only for a final estate declaration and asset codes 1 to 19.
  if (!final_estate() || code < 1 || code > 19) return;
  if (sink_.QLIN > 55) CABEC_PAG(3);
  put(0, "LOGRADOURO");
  put(11, last.text("ENDEIMO"));
  put(42, "NRO.");
  put(47, last.text("NUMIMO"));
  put(54, "COMPL.");
  put(61, last.text("COMPIMO"));
  put(92, "BAIRRO");
  put(99, last.text("BAIRIMO"));
  next();
  put(0, "UF");
  put(3, last.text("UFIMO"));
  put(6, "MUNICIPIO");
  put(16, last.text("MUNICIMO"));
  put(92, "CEP");
  put_text(99, last.text("CEPIMO"), "@R 99999-999");
  next();
  const bool registered = last.trimmed("REGISTRO") == "S";
  put(0, "REGISTRADO");
  put(14, registered ? "Sim" : "Nao");
  if (registered) {
    put(18, "MATRICULA");
    // The registry texts are split into two 20-character halves: characters 1-20 go on this line
    // and 21-40 on the "NO CARTORIO?" line.
    put(28, SUBSTR(last.text("MATRICU"), 1, 20));
    put(49, "REGISTRO");
    put(59, SUBSTR(last.text("LIVRORG"), 1, 20));
    put(80, "AREA");
    put(85, last.number("AREAIMO"), "@ 999,999.9");
    put(95, last.trimmed("UNIDADE") == "S" ? "m2" : "ha");
    put(98, "NOME");
    put(103, SUBSTR(last.text("CARTORIO"), 1, 20));
  }
  next();
  put(0, "NO CARTORIO?");
  if (registered) {
    put(28, SUBSTR(last.text("MATRICU"), 21, 20));
    put(59, SUBSTR(last.text("LIVRORG"), 21, 20));
    put(103, SUBSTR(last.text("CARTORIO"), 21, 20));
  }
  next();
}

void DeclarationReport::spouse_block() {
  line("INFORMACOES DO CONJUGE");
  condensed();
  div2();
  // CONJPAD "N" selects the complete rows and "S" the simplified ones; anything else, including
  // blank, prints "Sem informacoes".
  const std::string model = ALLTRIM(t("CONJPAD"));
  struct Entry {
    const char* label;
    const char* field;
  };
  static const Entry kComplete[] = {{"Base de calculo", "I13_1C"},
                                    {"Total do imposto pago", "I13_4C"},
                                    {"Rendimentos Isentos e nao-tributaveis", "I13_2C"},
                                    {"Rendimentos sujeitos a tributacao exclusiva", "I13_3C"},
                                    {"RESULTADO", "I9_2"}};
  static const Entry kSimple[] = {{"Base de calculo do imposto devido", "I13_1C"},
                                  {"Imposto retido na Fonte", "I13_4C"},
                                  {"Carne-leao e imposto complementar", "I13_5C"},
                                  {"Rendimentos Isentos e nao-tributaveis", "I13_2C"},
                                  {"Rendimentos sujeitos a tributacao exclusiva (inclusive 13ro)", "I13_3C"},
                                  {"RESULTADO", "I9_2"}};
  auto rows = [this](const Entry* e, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      money_line(0, e[i].label, 119, n(e[i].field));
      next();
    }
  };
  if (model == "N") rows(kComplete, std::size(kComplete));
  else if (model == "S") rows(kSimple, std::size(kSimple));
  else line("Sem informacoes");
  normal();
  div1();
}

}  // namespace tx::print
