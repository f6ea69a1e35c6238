// IMPR_CAD: the folder's register as a list or on labels.
#include <algorithm>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

namespace {

// Holds the 1-based month m at index m-1; month_name returns "" for any month outside 1..12, so a
// bad option never reads past the array.
constexpr std::string_view kMonths[] = {"JANEIRO", "FEVEREIRO", "MARCO",    "ABRIL",   "MAIO",     "JUNHO",
                                        "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
// Indexed by the tax option. heading clamps that option to 1..4, so entry 0 is never used there,
// and tax 1 (any) prints " E INDEPENDENTE DO IMPOSTO".
constexpr std::string_view kTaxPhrase[] = {"", " E INDEPENDENTE DO IMPOSTO", " E OS ISENTOS DO IMPOSTO",
                                           " E COM DEVOLUÇAO DO IMPOSTO", " E COM IMPOSTO A PAGAR"};
constexpr std::string_view kPhone = "@R #9999-9999";
constexpr std::string_view kTotal = "Total de contribuintes....";

std::string month_name(int m) { return m >= 1 && m <= 12 ? std::string(kMonths[m - 1]) : std::string(); }

// Prints one register in a single pass: filter, sort, then one block per row (label, summary line
// or complete block). count_ is the running number of rows printed, and the page totals show it.
class RegisterPrint {
 public:
  RegisterPrint(PrintSink& sink, const RegisterOptions& o) : s_(sink), o_(o) {}

  // Keeps pointers into taxpayers, so the rows must outlive the call. Labels return right after
  // the loop with no total. A summary list gets a closing divider one line down. The closing total
  // is written only when the sink reports the current sheet used.
  int run(const Rows& taxpayers) {
    std::vector<const Row*> chosen;
    for (const Row& r : taxpayers)
      if (wanted(r)) chosen.push_back(&r);
    sort(chosen);
    // Labels start at the configured first line instead of wherever the sink stands.
    if (o_.labels) s_.QLIN = o_.label.first_line;
    for (const Row* r : chosen) {
      ++count_;
      if (o_.labels) label(*r);
      else if (o_.summary) summary(*r);
      else complete(*r);
    }
    // An empty selection prints nothing and returns 0.
    if (count_ == 0 || o_.labels) return count_;
    if (o_.summary) {
      next();
      s_.at(s_.QLIN, 0);
      s_.pitch(0);
      div1();
    }
    if (o_.closing_total && !o_.one_taxpayer && s_.sheet_used()) {
      put(10, kTotal);
      put(40, STR(Decimal(count_), 3));
      next();
      div1();
      s_.end_sheet();
    }
    return count_;
  }

 private:
  // Tax 2 keeps only a zero balance, 3 only a negative one (refund), 4 only a positive one. The
  // month range applies only to order 4 with choice 2 or 3. A missing birth date counts as month
  // 0. Example: months 3..5, born in April, kept; no birth date, 0 < 3, dropped.
  bool wanted(const Row& r) const {
    if (o_.marked_only && r.trimmed("IMPRE") != "S") return false;
    const int status = r.integer("ESTATUS");
    if (!o_.all_status && (status < o_.status_from || status > o_.status_to)) return false;
    const Decimal balance = r.number("IMPPGRE");
    if (o_.tax == 2 && balance != Decimal()) return false;
    if (o_.tax == 3 && !(balance < Decimal())) return false;
    if (o_.tax == 4 && !(balance > Decimal())) return false;
    if (o_.order == 4 && o_.month_choice != 1) {
      const int m = r.date("NASCIMENTO").empty() ? 0 : r.date("NASCIMENTO").month();
      if (m < o_.month_from || m > o_.month_to) return false;
    }
    return true;
  }

  // stable_sort keeps register order among equal keys. Orders 5 and 6 compare the balance or the
  // fee as numbers, ascending, so refunds come before taxes to pay. The other orders compare
  // strings in which the number comes first, two places wide, and the CPF breaks ties.
  void sort(std::vector<const Row*>& v) const {
    auto key = [this](const Row* r) -> std::string {
      switch (o_.order) {
        case 2: return UPPER(r->text("NOMECONTR"));
        case 3: return STR(r->number("ESTATUS"), 2) + r->text("CPF");
        // A missing birth date gives month 0, so those rows sort before January.
        case 4: return STR(Decimal(r->date("NASCIMENTO").empty() ? 0 : r->date("NASCIMENTO").month()), 2) +
                       r->text("CPF");
        default: return r->text("CPF");
      }
    };
    auto amount = [this](const Row* r) { return r->number(o_.order == 5 ? "IMPPGRE" : "VALOREC"); };
    std::stable_sort(v.begin(), v.end(), [&](const Row* a, const Row* b) {
      if (o_.order == 5 || o_.order == 6) return amount(a) < amount(b);
      return key(a) < key(b);
    });
  }

  void put(int col, std::string_view text) { s_.say(s_.QLIN, col, text); }
  void put(int col, Decimal v, std::string_view picture) { s_.say(s_.QLIN, col, v, picture); }
  void next(int n = 1) { s_.QLIN += n; }
  void div1() {
    put(0, s_.LIN_DIV1);
    next();
  }

  // Called only at the top of a sheet (QLIN 0) and never for a single taxpayer, so each new sheet
  // of a list repeats it.
  void heading() {
    s_.at(s_.QLIN, 0);
    s_.pitch(0);
    div1();
    put(1, "RELACAO " + o_.scope + (o_.summary ? "/RESUMIDO" : "/COMPLETO") + " DE PESSOAS NA PASTA " + o_.folder);
    next();
    const std::string status = o_.all_status ? std::string("INDEPENDENTE DO ESTATUS")
                                             : "COM OS ESTATUS " + STRZERO(Decimal(o_.status_from), 2) + " ATE " +
                                                   STRZERO(Decimal(o_.status_to), 2);
    put(1, status + std::string(kTaxPhrase[std::clamp(o_.tax, 1, 4)]));
    next();
    if (o_.order == 4) {
      if (o_.month_choice == 1) put(1, "ORGANIZADO PELO MES DE NASCIMENTO");
      else if (o_.month_from == o_.month_to) put(1, "NASCIDAS NO MES DE " + month_name(o_.month_from));
      else put(1, "NASCIDAS ENTRE OS MESES DE " + month_name(o_.month_from) + " E " + month_name(o_.month_to));
      next();
    }
    div1();
    if (o_.summary) {
      put(10, "Nome" + std::string(25, ' ') + "      CPF       Telefone    Situacao");
      next();
      div1();
    }
  }

  std::string status_text(int status) const {
    return status > 0 && o_.status_name ? o_.status_name(status) : std::string();
  }

  void complete(const Row& r) {
    if (s_.QLIN == 0 && !o_.one_taxpayer) heading();
    s_.say(s_.QLIN, 1, r.text("CPF"), "@R 999.999.999-99");
    put(25, STR(r.number("ESTATUS"), 2));
    if (r.integer("ESTATUS") > 0) put(29, status_text(r.integer("ESTATUS")));
    next();
    const std::string name = ALLTRIM(r.text("NOMECONTR"));
    put(1, name);
    // The phone follows the name two columns after it: a name "ANA" at column 1 puts the phone at
    // column 6.
    s_.say(s_.QLIN, 1 + static_cast<int>(name.size()) + 2, r.text("TELEFO"), kPhone);
    next();
    std::string street;
    for (const char* f : {"TIPOEND", "ENDERECO", "NUMERO", "COMPLEM"}) {
      const std::string part = ALLTRIM(r.text(f));
      // Empty address parts are skipped, so the parts never show a doubled blank.
      if (!part.empty()) street += (street.empty() ? "" : " ") + part;
    }
    put(1, street);
    next();
    std::string place = ALLTRIM(r.text("BAIRRO")) + " - " + " " + TRANSFORM(r.text("CEP"), "@r 99999-999") + " " +
                        ALLTRIM(r.text("MUNICIPIO")) + " " + ALLTRIM(r.text("UF")) + "  " + DTOC(r.date("NASCIMENTO"));
    put(1, place);
    next();
    const Date born = r.date("NASCIMENTO");
    // This warning shares its line with the tax situation at column 42, because there is no next()
    // in between. It appears only when both dates exist and their months match.
    if (!born.empty() && !o_.today.empty() && born.month() == o_.today.month()) put(1, "Atencao! Aniversario nesse mes");
    const Decimal balance = r.number("IMPPGRE");
    if (balance > Decimal()) {
      put(42, "Imp. devido");
      put(54, balance, "@EZ 999,999.99");
      const int quotas = r.integer("QTD_QUOTA");
      put(67, std::to_string(quotas));
      put(69, "Quota");
      // Adds the plural "s" right after "Quota" (69 + 5 = 74).
      if (quotas > 1) put(74, "s");
    } else if (balance < Decimal()) {
      put(42, "Restituicao");
      // A refund is kept as a negative balance and printed as a positive amount.
      put(54, -balance, "@EZ 999,999.99");
    } else {
      put(42, "Isento");
    }
    next();
    if (r.number("VALOREC") != Decimal()) {
      put(10, "Valor Cobrado");
      put(31, r.number("VALOREC"), "@EZ 999,999.99");
      next();
    }
    if (!TRIM(r.text("SENACESSO")).empty()) {
      put(10, "Senha acesso");
      put(23, TRIM(r.text("SENACESSO")));
      put(40, "Codigo");
      put(47, ALLTRIM(STR(r.number("CODACESSO"), 12)));
      next();
    }
    div1();
    if (!o_.one_taxpayer && s_.QLIN > 52) {
      put(10, kTotal);
      put(40, STR(Decimal(count_), 3));
      next();
      div1();
      s_.end_sheet();
    }
  }

  void summary(const Row& r) {
    if (s_.QLIN == 0 && !o_.one_taxpayer) heading();
    next();
    put(0, LEFT(r.text("NOMECONTR"), 37));
    put(38, r.text("CPF"));
    s_.say(s_.QLIN, 53, r.text("TELEFO"), "@r #9999-9999");
    put(63, r.number("ESTATUS"), "@z 99");
    put(66, status_text(r.integer("ESTATUS")));
    if (!o_.one_taxpayer && s_.QLIN > 55) {
      next();
      put(0, s_.LIN_DIV1);
      put(10, kTotal);
      next();
      put(40, STR(Decimal(count_), 3));
      next();
      div1();
      next();
      s_.end_sheet();
    }
  }

  // When the margin plus the street and complement is more than 53, the complement moves to its
  // own line, joined with the district. Example: margin 0 gives m = 1, a 40-character street and a
  // 15-character complement give 56, so the label splits.
  void label(const Row& r) {
    const int m = 1 + o_.label.margin;
    const int start = s_.QLIN;
    put(m, ALLTRIM(r.text("NOMECONTR")));
    next();
    std::string street = ALLTRIM(r.text("TIPOEND")) + " " + ALLTRIM(r.text("ENDERECO")) + "," +
                         ALLTRIM(r.text("NUMERO")) + " ";
    const std::string complement = ALLTRIM(r.text("COMPLEM")), district = ALLTRIM(r.text("BAIRRO"));
    if (m + static_cast<int>(street.size() + complement.size()) > 53) {
      put(m, street);
      next();
      put(m, complement + (district.empty() ? "" : " " + district));
      next();
    } else {
      put(m, street + (complement.empty() ? "" : complement));
      next();
      if (!district.empty()) {
        put(m, district);
        next();
      }
    }
    put(m, ALLTRIM(r.text("MUNICIPIO")) + " - " + ALLTRIM(r.text("UF")));
    next();
    s_.say(s_.QLIN, m, r.text("CEP"), "@r 99999-999");
    next();
    // Every label takes the same rows whatever it wrote: at least 5, the configured height
    // otherwise.
    const int height = std::max(o_.label.height, 5);
    s_.QLIN = start + height;
    // Continuous labels run on; on sheets a label never straddles two.
    if (o_.nao_dos && s_.QLIN + height > std::max(o_.label.sheet_lines, 5)) {
      s_.end_sheet();
      s_.QLIN = o_.label.first_line;
    }
  }

  PrintSink& s_;
  const RegisterOptions& o_;
  int count_ = 0;
};

}  // namespace

// A new printer for each call, so the count always starts at zero.
int print_register(PrintSink& sink, const Rows& taxpayers, const RegisterOptions& o) {
  return RegisterPrint(sink, o).run(taxpayers);
}

}  // namespace tx::print
