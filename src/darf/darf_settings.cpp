/*
 * Reads and writes the settings record of table 43 and reads the SELIC register of table 51. Each
 * function goes through Aberta, a scope guard that opens a table only when it is closed and, on
 * leaving, closes only a table it opened itself.
 */
#include "darf/darf_settings.hpp"

#include <string>

#include "entry/tax_bridge/tax_bridge.hpp"

namespace tx::darf {

namespace {

// Opens table n for the time of one use when it is not open yet.
class Aberta {
 public:
  // area_ is initialised first, so abriu_ records whether the table was closed before ABERTURA
  // runs. ok_ is true when the table was already open or the opening succeeded.
  Aberta(storage::Tables& t, int n) : area_(t.area(n)), abriu_(!area_.used()) {
    ok_ = area_.used() || t.ABERTURA(n);
  }
  ~Aberta() {
    if (abriu_ && ok_) area_.close();
  }
  explicit operator bool() const { return ok_; }
  storage::WorkArea& area() { return area_; }

 private:
  storage::WorkArea& area_;
  bool abriu_;
  bool ok_ = false;
};

// vcto(0) gives "VCTO1" and vcto(7) gives "VCTO8".
std::string vcto(int i) { return "VCTO" + std::to_string(i + 1); }

}  // namespace

std::optional<TabelaVencimentos> le_vencimentos(storage::Tables& t) {
  Aberta define(t, kTabelaDefine);
  if (!define) return std::nullopt;
  TabelaVencimentos v;
  storage::WorkArea& wa = define.area();
  wa.go_top();
  // An empty table still returns a table, with every date and the dollar rate left at their
  // defaults.
  if (!wa.eof()) {
    for (int i = 0; i < 8; ++i) v.VCTO[static_cast<std::size_t>(i)] = wa.get_date(vcto(i));
    v.VAL_DOLAR = wa.get_number("VAL_DOLAR");
  }
  return v;
}

bool grava_vencimentos(storage::Tables& t, const TabelaVencimentos& v) {
  Aberta define(t, kTabelaDefine);
  if (!define) return false;
  storage::WorkArea& wa = define.area();
  t.SELECT(kTabelaDefine);
  wa.go_top();
  // An empty table gets a new record through ADD_REC; otherwise the first record is locked through
  // REC_LOCK.
  if (!(wa.eof() ? t.ADD_REC(5) : t.REC_LOCK(5))) return false;
  bool ok = true;
  // Stops at the first field that fails. The unlock below runs either way.
  for (int i = 0; i < 8 && ok; ++i) ok = static_cast<bool>(wa.replace_date(vcto(i), v.VCTO[static_cast<std::size_t>(i)]));
  if (ok) ok = static_cast<bool>(wa.replace_number("VAL_DOLAR", v.VAL_DOLAR));
  if (ok) ok = static_cast<bool>(wa.commit());
  wa.unlock();
  return ok;
}

std::vector<tax::TaxaSelic> le_selic(storage::Tables& t) {
  Aberta ufirm(t, kTabelaSelic);
  if (!ufirm) return {};
  return entry::taxas_selic(ufirm.area());
}

}  // namespace tx::darf
