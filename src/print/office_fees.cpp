// FAZ_PRECO and TOTALDEC: the fees to charge for the declarations (page 11).
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/office_reports.hpp"

namespace tx::print {

namespace {

constexpr std::string_view kAmount = "@Ez 99,999,999.99";

// These are running totals over every printed line; made counts the lines that have usage time and
// not_made counts those without it.
struct Totals {
  int made = 0, not_made = 0;
  long seconds = 0;
  Decimal bytes, computed, charged;
};

class FeesPrint {
 public:
  FeesPrint(PrintSink& sink, const FeeSettings& fees, const std::string& folder)
      : s_(sink), f_(fees), folder_(folder) {}

  void line(const Row& r) {
    // A line count of 0 means a fresh sheet, so the column heading comes first.
    if (s_.QLIN == 0) heading();
    const long seconds = r.number("TEM_USO").to_long();
    const Decimal bytes = r.number("TAM_USO");
    // The fee is seconds/60 × VAL_SEG plus bytes/1000 × VAL_BYTE, each part rounded to cents; for
    // example, 150 s at 2.00 gives 5.00 and 20,000 bytes at 0.10 gives 2.00, for a total of 7.00
    // that is then raised to VAL_MIN if it is lower.
    const Decimal time_fee = ROUND(Decimal(seconds) / Decimal(60) * f_.VAL_SEG, 2);
    const Decimal size_fee = ROUND(bytes / Decimal(1000) * f_.VAL_BYTE, 2);
    Decimal computed = time_fee + size_fee;
    if (computed < f_.VAL_MIN) computed = f_.VAL_MIN;
    // With no usage time the computed charge is zero despite the minimum, although the size fee is
    // still shown.
    if (seconds == 0) computed = Decimal();
    put(1, r.text("CPF"));
    put(16, LEFT(r.text("NOMECONTR"), 40));
    put(57, SEG_HOR_2(seconds));
    s_.say(s_.QLIN, 69, time_fee, "@Ez 9999,999.99");
    s_.say(s_.QLIN, 82, bytes, "@Ez 999,999");
    s_.say(s_.QLIN, 90, size_fee, kAmount);
    s_.say(s_.QLIN, 103, computed, kAmount);
    s_.say(s_.QLIN, 117, r.number("VALOREC"), kAmount);
    s_.QLIN += 1;
    (seconds > 0 ? t_.made : t_.not_made) += 1;
    t_.seconds += seconds;
    t_.bytes += bytes;
    t_.computed += computed;
    t_.charged += r.number("VALOREC");
    // The totals printed at each sheet break are cumulative up to that point, not per sheet.
    if (s_.QLIN > 57) {
      TOTALDEC();
      s_.end_sheet();
    }
  }

  void finish() {
    // Prints nothing at all when no line was printed.
    if (t_.made + t_.not_made == 0) return;
    if (s_.QLIN == 0) heading();
    TOTALDEC();
    put(40, "MEDIAS.......");
    const Decimal n(t_.made);
    // Averages divide by the made count only, while the charged sum also includes the lines that
    // were not made.
    auto average = [&](Decimal v) { return t_.made > 0 ? ROUND(v / n, 2) : Decimal(); };
    put(57, SEG_HOR_2(t_.made > 0 ? t_.seconds / t_.made : 0));
    // The average size is shown in thousands of bytes with three decimals.
    s_.say(s_.QLIN, 81, t_.made > 0 ? ROUND(t_.bytes / Decimal(1000) / n, 3) : Decimal(), "@ez 99.999");
    s_.say(s_.QLIN, 103, average(t_.computed), kAmount);
    s_.say(s_.QLIN, 117, average(t_.charged), kAmount);
    s_.QLIN += 1;
    s_.end_sheet();
  }

 private:
  void put(int col, std::string_view text) { s_.say(s_.QLIN, col, text); }
  void div2() {
    put(0, s_.LIN_DIV2);
    s_.QLIN += 1;
  }
  void heading() {
    s_.at(s_.QLIN, 0);
    s_.pitch(1);
    put(0, "Relacao dos contribuintes, das declaracoes feitas e valores a cobrar no diretorio: " + folder_);
    s_.QLIN += 1;
    div2();
    put(0, "    CPF                NOME                               TEMPO      Valor tempo  Tamanho   Valor Tam.  "
           "  Valor Calc.   Valor Defin  ");
    s_.QLIN += 1;
    div2();
  }
  void TOTALDEC() {
    s_.at(s_.QLIN, 0);
    s_.pitch(1);
    div2();
    put(1, "Declaracoes:Feitas     Nao     Total");
    s_.QLIN += 1;
    s_.say(s_.QLIN, 20, Decimal(t_.made), "@Z 999");
    s_.say(s_.QLIN, 28, Decimal(t_.not_made), "@Z 999");
    s_.say(s_.QLIN, 38, Decimal(t_.made + t_.not_made), "@Z 999");
    put(44, "TOTAIS...");
    put(57, SEG_HOR_2(t_.seconds));
    s_.say(s_.QLIN, 81, ROUND(t_.bytes / Decimal(1000), 3), "@ez 9999.999");
    s_.say(s_.QLIN, 103, t_.computed, kAmount);
    s_.say(s_.QLIN, 117, t_.charged, kAmount);
    s_.QLIN += 1;
  }

  PrintSink& s_;
  const FeeSettings& f_;
  std::string folder_;
  Totals t_;
};

}  // namespace

// Seconds are dropped and days wrap modulo 99; for example, 90061 s gives "01D01h01m".
std::string SEG_HOR_2(long seconds) {
  if (seconds < 0) seconds = 0;
  const long days = seconds / 86400 % 99, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
  auto two = [](long n) { return STRZERO(Decimal(n), 2); };
  return two(days) + "D" + two(hours) + "h" + two(minutes) + "m";
}

long hms_seconds(const std::string& text) {
  const std::string t = ALLTRIM(text);
  // Only an exact "HH:MM:SS" after trimming is read, and any other text gives 0. The fields are
  // not range-checked, so "00:75:00" gives 4500.
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return 0;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (t[static_cast<std::size_t>(i)] < '0' || t[static_cast<std::size_t>(i)] > '9') return 0;
  return std::stol(t.substr(0, 2)) * 3600 + std::stol(t.substr(3, 2)) * 60 + std::stol(t.substr(6, 2));
}

void print_fees(PrintSink& sink, const Rows& taxpayers, const FeeSettings& fees, const std::string& folder,
                bool marked_only) {
  FeesPrint p(sink, fees, folder);
  for (const Row& r : taxpayers)
    if (!marked_only || r.trimmed("IMPRE") == "S") p.line(r);
  p.finish();
}

}  // namespace tx::print
