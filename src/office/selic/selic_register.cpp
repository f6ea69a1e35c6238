/*
 * Reads and writes records of the SELIC register, keyed by a four-digit year followed by a
 * two-digit month. chave builds the key used by seek and write. le_registro turns the current
 * record into a MesSelic. mes_proposto walks back from the last record, taxa_guardada seeks one
 * month, and grava_mes locks or appends that month's record. The work-area selection is restored
 * on every return once it has been changed.
 */
#include "office/selic/selic_register.hpp"

#include <array>
#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"

namespace tx::office::selic {

namespace {

// Zero-padded year and month, e.g. year 5 and month 3 give "000503".
std::string chave(int ano, int mes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d", ano, mes);
  return buf;
}

// The current record as a month; false when its key is not a month.
bool le_registro(const storage::WorkArea& area, MesSelic& m) {
  // After trimming, only six-character keys are read.
  const std::string k = TRIM(area.get_text("ANOMES"));
  if (k.size() != 6) return false;
  m.ano = static_cast<int>(Decimal::val(k.substr(0, 4)).to_long());
  m.mes = static_cast<int>(Decimal::val(k.substr(4, 2)).to_long());
  m.taxa = area.get_number("TJM");
  // True only when the year is positive and the month is between 1 and 12.
  return m.ano > 0 && m.mes >= 1 && m.mes <= 12;
}

}  // namespace

std::string nome_do_mes(int mes) {
  static const std::array<const char*, 12> nomes = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                                    "Maio",    "Junho",     "Julho",    "Agosto",
                                                    "Setembro", "Outubro",  "Novembro", "Dezembro"};
  if (mes < 1 || mes > 12) return {};
  return from_utf8(nomes[static_cast<std::size_t>(mes - 1)]);
}

MesSelic mes_proposto(storage::WorkArea& area, Date hoje) {
  MesSelic m{hoje.year(), hoje.month(), Decimal(1)};
  // An area not in use, or an empty one, gets the month of hoje with rate 1.
  if (!area.used()) return m;
  area.go_bottom();
  if (area.eof()) return m;
  // Back over the months not known yet, never before the first record
  // (a step back from the first one stays on it, with bof set).
  while (area.get_number("TJM").is_zero()) {
    area.skip(-1);
    if (area.bof()) break;
  }
  // Stopped on a record with a rate, the proposal is the next record, or that same record when it
  // is the last. With no rate anywhere, it stays on the first record.
  if (!area.get_number("TJM").is_zero()) {
    area.skip(1);
    if (area.eof()) area.go_bottom();
  }
  MesSelic r;
  if (le_registro(area, r)) return r;
  return m;
}

Decimal taxa_guardada(storage::WorkArea& area, int ano, int mes) {
  // An area not in use or a month outside 1..12 also gives 1.
  if (!area.used() || mes < 1 || mes > 12) return Decimal(1);
  area.seek(chave(ano, mes));
  return area.found() ? area.get_number("TJM") : Decimal(1);
}

bool grava_mes(storage::Tables& tables, int area_no, const MesSelic& m, std::string& erro) {
  storage::WorkArea& area = tables.area(area_no);
  if (m.mes < 1 || m.mes > 12 || m.ano < 1 || m.ano > 9999) {
    erro = "Mês inválido"_cp.str();
    return false;
  }
  // REC_LOCK and ADD_REC act on the selected area, so the previous selection is saved and restored
  // on each return after the switch.
  const int antes = tables.selected();
  tables.SELECT(area_no);
  const std::string k = chave(m.ano, m.mes);
  area.seek(k);
  bool ok = area.found() ? tables.REC_LOCK() : tables.ADD_REC();
  if (!ok) {
    erro = "Registro em uso em outro terminal. Tente novamente."_cp.str();
    tables.SELECT(antes);
    return false;
  }
  ok = static_cast<bool>(area.replace_text("ANOMES", k));
  // SIMB_MOED is written only when the table has that field.
  if (ok && area.table().field_index("SIMB_MOED") >= 0) ok = static_cast<bool>(area.replace_text("SIMB_MOED", "R$  "));
  if (ok) ok = static_cast<bool>(area.replace_number("TJM", m.taxa));
  if (ok) ok = static_cast<bool>(area.commit());
  // The record is unlocked whether or not the writes succeeded.
  area.unlock();
  tables.SELECT(antes);
  if (!ok) erro = "Não foi possível gravar a Selic do mês."_cp.str();
  return ok;
}

}  // namespace tx::office::selic
