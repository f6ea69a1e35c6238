/*
 * Builds the chart of accounts from table 62 in memory and looks accounts up by their digits.
 * Codes pass through account_code both when read and when searched, so "1.001" and "1001" match.
 */
#include "office/postings/chart.hpp"

#include "base/xbase.hpp"

namespace tx::office::postings {

std::string account_code(std::string_view typed) {
  std::string digits;
  for (char c : typed)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

Chart Chart::read(storage::Tables& tables) {
  Chart chart;
  storage::WorkArea& wa = tables.area(kChartTable);
  // The table is opened here only when it is not in use, and in that case it is closed again at
  // the end.
  const bool opened = !wa.used();
  if (opened && !tables.ABERTURA(kChartTable)) return chart;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (wa.deleted()) continue;
    Account a;
    a.CDCONTA = account_code(wa.get_text("CDCONTA"));
    a.NMDESCRICA = wa.trimmed("NMDESCRICA");
    // Any CDSTATUS other than "N", blank included, makes a detailed account; the four flags hold
    // only for "S".
    a.detailed = ALLTRIM(std::string(wa.get_text("CDSTATUS"))) != "N";
    a.PAGINA = static_cast<int>(wa.get_number("PAGINA").to_long());
    a.LINHA = static_cast<int>(wa.get_number("LINHA").to_long());
    auto yes = [&](const char* f) { return ALLTRIM(std::string(wa.get_text(f))) == "S"; };
    a.TEMCPF = yes("TEMCPF");
    a.TEMCGC = yes("TEMCGC");
    a.LIVROCX = yes("LIVROCX");
    a.TEMDESCR = yes("TEMDESCR");
    // Rows whose code has no digits are left out.
    if (!a.CDCONTA.empty()) chart.accounts_.push_back(std::move(a));
  }
  if (opened) wa.close();
  return chart;
}

std::optional<Account> Chart::find(std::string_view code) const {
  const std::string c = account_code(code);
  for (const Account& a : accounts_)
    if (a.CDCONTA == c) return a;
  return std::nullopt;
}

}  // namespace tx::office::postings
