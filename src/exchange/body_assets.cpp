// bens, dividas and espolio.
#include "base/xbase.hpp"
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

// Attributes of one asset item. Entries with a fourth and fifth value follow the rule stated for
// kEspolio, so pais falls back to "105" and nomePais to "". cidade is always written empty. The @
// values are set per item in assets.
constexpr Field kBem[] = {
    {"areaTotal", Enc::Money, "AREAIMO"},
    {"bairro", Enc::Text, "BAIRIMO"},
    {"cep", Enc::Raw, "CEPIMO"},
    {"cidade", Enc::Literal, ""},
    {"codigo", Enc::Raw, "@codigo"},
    {"complemento", Enc::Text, "COMPIMO"},
    {"discriminacao", Enc::Text, "I7_2"},
    {"indice", Enc::Whole, "I7_1"},
    {"logradouro", Enc::Text, "ENDEIMO"},
    {"matricula", Enc::Text, "MATRICU"},
    {"municipio", Enc::Raw, "CODMIMO"},
    {"nomeCartorio", Enc::Text, "CARTORIO"},
    {"nomeMunicipio", Enc::Text, "MUNICIMO"},
    {"nomePais", Enc::Raw, "@nomePais", "!I7_7", ""},
    {"numero", Enc::Raw, "NUMIMO"},
    {"pais", Enc::Raw, "I7_8", "I7_7", "105"},
    {"registrado", Enc::Raw, "@registrado"},
    {"registro", Enc::Text, "LIVRORG"},
    {"uf", Enc::Raw, "UFIMO"},
    {"unidade", Enc::Raw, "@unidade"},
    {"valorExercicioAnterior", Enc::Money, "I7_3"},
    {"valorExercicioAtual", Enc::Money, "I7_4"},
};

// Attributes of one heir's share in an asset, read from a row of the heir-shares table.
constexpr Field kHeirShare[] = {
    {"ni", Enc::Raw, "CPFHERDE"},
    {"nome", Enc::Text, "NOMEDEPEN"},
    {"percentual", Enc::Money, "PERCENT"},
};

// Attributes of one debt item. @codigo is the run code that runs() gives it.
constexpr Field kDivida[] = {
    {"codigo", Enc::Raw, "@codigo"},
    {"discriminacao", Enc::Text, "I8_2"},
    {"valorExercicioAnterior", Enc::Money, "I8_3"},
    {"valorExercicioAtual", Enc::Money, "I8_4"},
};

// The estate: every value "" unless the administrator's CPF is filled and
// the declaration is not one of departure (@estate).
constexpr Field kEspolio[] = {
    {"comarca", Enc::Text, "COMARCA", "@estate", ""},
    {"cpfConjugeCompanheiro", Enc::Raw, "CPFCOMPA", "@estate", ""},
    {"cpfInventariante", Enc::Raw, "CPFINVENT", "@estate", ""},
    {"dtDecisaoJud", Enc::Date, "DATAPARTI", "@estate", ""},
    {"dtTransito", Enc::Date, "DATADECIS", "@estate", ""},
    {"endInventariante", Enc::Text, "ENDINVENT", "@estate", "", 70},
    {"idVaraCivil", Enc::Text, "VARACIVIL", "@estate", ""},
    {"morteAmbosConjugesInventarioConjunto", Enc::Raw, "@morte", "@estate", ""},
    {"nomeConjugeCompanheiro", Enc::Text, "NOMCOMPA", "@estate", ""},
    {"nomeInventariante", Enc::Text, "NOMINVENT", "@estate", ""},
    {"numProcessoJudicial", Enc::Raw, "NROPROCES", "@estate", ""},
    {"tipoJudicial", Enc::Flag10, "DECJUDI", "@estate", ""},
    {"uf", Enc::Raw, "UFPROCES", "@estate", ""},
};

// The public deed written inside espolio. It follows the same @estate rule, and @cnpj is the CNPJ
// formatted in assets.
constexpr Field kEscrituracao[] = {
    {"cnpjCartorio", Enc::Raw, "@cnpj", "@estate", ""},
    {"dataLavratura", Enc::Date, "DATALAVRA", "@estate", ""},
    {"folhas", Enc::Whole, "FOLHCARTO", "@estate", ""},
    {"livro", Enc::Whole, "LIVRCARTO", "@estate", ""},
    {"municipio", Enc::Text, "MUNICARTO", "@estate", ""},
    {"nome", Enc::Text, "NOMECARTO", "@estate", "", 60},
    {"uf", Enc::Raw, "UFPROCES", "@estate", ""},
};

// The asset and debt runs: the code each record is written with, none for a
// record that is not written (no description). `num`, `code`, `before`,
// `now` and `text` are the table's item number, code, values and
// description fields.
struct RunFields {
  std::string_view num, code, before, now, text;
  // The code used when neither a row nor the end of its run has one: 99 for assets, 16 for debts.
  long fallback;
};

// Walks the rows in order and returns each written row with the code of its run. For example, take
// A (numbered, no values, code 0), B (unnumbered, no values) and C (unnumbered, with a value, code
// 12), followed by a numbered D. A, B and C then form one run coded 12, and D is a run of its own
// with its own code or the fallback.
std::vector<std::pair<const Row*, long>> runs(const std::vector<Row>& rows, const RunFields& f) {
  std::vector<std::pair<const Row*, long>> out;
  // A row has a value when either year's amount is nonzero.
  auto has_value = [&](const Row& r) { return !r.number(f.before).is_zero() || !r.number(f.now).is_zero(); };
  std::size_t i = 0;
  while (i < rows.size()) {
    std::size_t end = i + 1;  // one past the run
    long code = rows[i].number(f.code).to_long();
    // A row that has a value is a run of one row, coded by itself or by the fallback.
    if (!has_value(rows[i])) {
      // A record without values starts a run over the unnumbered records
      // after it, up to and including the first one with a value.
      while (end < rows.size() && rows[end].number(f.num).is_zero()) {
        ++end;
        if (has_value(rows[end - 1])) break;
      }
      // Only the last row of the run can supply the code. The rows between the first and the last
      // are never consulted.
      if (code == 0) code = rows[end - 1].number(f.code).to_long();
    }
    if (code == 0) code = f.fallback;
    for (std::size_t k = i; k < end; ++k)
      if (!rows[k].trimmed(f.text).empty()) out.emplace_back(&rows[k], code);
    i = end;
  }
  return out;
}

// Asset table columns: number, code, previous and current value, description, and the fallback
// code 99.
constexpr RunFields kAssetRuns{"I7_1", "I7_5", "I7_3", "I7_4", "I7_2", 99};
constexpr RunFields kDebtRuns{"I8_1", "I8_5", "I8_3", "I8_4", "I8_2", 16};

// The item number of the last record that has one.
Decimal last_number(const std::vector<Row>& rows, std::string_view field) {
  // Stays zero when no row has a number.
  Decimal n;
  for (const Row& r : rows)
    if (!r.number(field).is_zero()) n = r.number(field);
  return n;
}

// Maps "S" to s, "N" to n and anything else, blank included, to "2". REGISTRO passes "1"/"0" and
// UNIDADE passes the reverse, "0"/"1".
std::string three_way(const std::string& v, const char* s, const char* n) {
  return v == "S" ? s : v == "N" ? n : "2";
}

}  // namespace

// Writes bens with its totals and every asset item, then dividas with its items, then espolio with
// the public deed nested inside. Each item reads its row first and doc.top behind it, plus the @
// values set here.
void assets(Doc& doc) {
  // DECFINAL decides both the country name written for each asset and whether heir shares are
  // listed.
  const bool final_estate = doc.top.flag("DECFINAL");
  {
    const std::vector<Row>& rows = doc.d.of(kAssets);
    // Closes the bens header before any item. ultimoIndiceGerado therefore counts over the whole
    // table, rows that runs() leaves out included.
    doc.x.open("bens")
        .attr("tipoItens", "serpro.ppgd.irpf.bens.Bem")
        .attr("totalExercicioAnterior", money(doc.top.number("I13_39")))
        .attr("totalExercicioAtual", money(doc.top.number("I13_40")))
        .attr("ultimoIndiceGerado", whole(last_number(rows, "I7_1")))
        .close();
    for (auto [row, code] : runs(rows, kAssetRuns)) {
      const Row& r = *row;
      Scope s(doc.top, &r);
      // Zero-pads the code to two digits, so 1 is written as "01" and 99 as "99".
      s.set("@codigo", STRZERO(Decimal(code), 2));
      s.set("@nomePais", std::string(final_estate ? "105 - Brasil" : "Brasil"));
      s.set("@registrado", three_way(r.trimmed("REGISTRO"), "1", "0"));
      s.set("@unidade", three_way(r.trimmed("UNIDADE"), "0", "1"));
      // element_closes leaves item open so that participacoesInventario can nest inside it. The
      // end_tag("item") below closes it.
      element_closes(doc.x, "item", s, kBem);
      doc.x.open("participacoesInventario")
          .attr("tipoItens", "serpro.ppgd.irpf.bens.ItemPercentualParticipacaoInvetario");
      if (final_estate) {
        std::vector<const Row*> shares;
        Decimal total;
        // A heir share belongs to this asset when its REFEREN equals the asset's I7_6. The total
        // adds up their percentages.
        for (const Row& h : doc.d.of(kHeirShares))
          if (h.number("REFEREN") == r.number("I7_6")) {
            shares.push_back(&h);
            total += h.number("PERCENT");
          }
        doc.x.attr("totalPercentual", count(total)).close();
        // When the percentages add up to zero, no share is written, even if some rows matched.
        if (total > Decimal())
          for (const Row* h : shares) element_ends(doc.x, "item", Scope(doc.top, h), kHeirShare);
        doc.x.end_tag("participacoesInventario");
      } else {
        // Outside a final estate, participacoesInventario is written with no items and
        // totalPercentual "0".
        doc.x.attr("totalPercentual", "0").end();
      }
      doc.x.end_tag("item");
    }
    doc.x.end_tag("bens");
  }
  {
    const std::vector<Row>& rows = doc.d.of(kDebts);
    doc.x.open("dividas")
        .attr("tipoItens", "serpro.ppgd.irpf.dividas.Divida")
        .attr("totalExercicioAnterior", money(doc.top.number("I13_41")))
        .attr("totalExercicioAtual", money(doc.top.number("I13_42")))
        .attr("ultimoIndiceGerado", whole(last_number(rows, "I8_1")))
        .close();
    // Debts carry no child elements, so each item is closed at once by element_ends.
    for (auto [row, code] : runs(rows, kDebtRuns)) {
      Scope s(doc.top, row);
      s.set("@codigo", STRZERO(Decimal(code), 2));
      element_ends(doc.x, "item", s, kDivida);
    }
    doc.x.end_tag("dividas");
  }
  {
    // No row, so the values come from the record and from the @ values set below.
    Scope s(doc.top, nullptr);
    // @estate is "S" only when the administrator's CPF is filled and DECSAIDA is not set.
    // Otherwise every kEspolio and kEscrituracao value is written as "".
    const bool estate = !trim(doc.top.text("CPFINVENT")).empty() && !doc.top.flag("DECSAIDA");
    s.set("@estate", std::string(estate ? "S" : ""));
    const std::string morte2 = trim(doc.top.text("MORTE2"));
    // "1" when MORTE2 is "S" and INVCONJ is set, "0" when MORTE2 is "S" without INVCONJ, and "2"
    // in every other case.
    s.set("@morte", std::string(morte2 == "S" ? (doc.top.flag("INVCONJ") ? "1" : "0") : "2"));
    std::string cnpj = doc.top.text("CNPJCARTO");
    // Padding or cutting the text to 14 characters keeps every substr below in range. Fourteen
    // digits 12345678000190 become "12.345.678/0001-90", and a shorter value leaves blanks in its
    // last groups.
    cnpj.resize(14, ' ');
    s.set("@cnpj", cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" +
                       cnpj.substr(8, 4) + "-" + cnpj.substr(12, 2));
    // espolio stays open so that escrituracaoPublica is written inside it, before the end_tag
    // below.
    element_closes(doc.x, "espolio", s, kEspolio);
    element_ends(doc.x, "escrituracaoPublica", s, kEscrituracao);
    doc.x.end_tag("espolio");
  }
}

}  // namespace tx::exchange::body
