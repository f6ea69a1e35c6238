/*
 * Keeps the shared slip table and the settings record that hands out bank numbers. cria_boletos
 * drops payers with no amount, asks reserva_numeros for one block of numbers under the settings
 * record's lock, then appends each slip through grava_boleto. retira_enviados deletes the slips a
 * sent file carried. Each public call opens the tables it needs through Aberta when they are
 * closed, selects its own table, and selects the earlier area again before it returns.
 */
#include "office/billing/slips.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "office/billing/issuer.hpp"

namespace tx::office::billing {

namespace {

// Opens a table for the length of one piece of work, when it is not open.
struct Aberta {
  storage::Tables& t;
  int n;
  // abriu records whether this object opened the table, so the destructor closes only what it
  // opened; ok stays true when the table was already in use.
  bool abriu = false, ok = true;
  Aberta(storage::Tables& tables, int numero) : t(tables), n(numero) {
    if (!t.area(n).used()) {
      abriu = true;
      ok = t.ABERTURA(n);
    }
  }
  ~Aberta() {
    if (abriu && t.area(n).used()) t.area(n).close();
  }
};

long maior_nosso_numero(storage::WorkArea& area) {
  long maior = 0;
  for (const Boleto& b : le_boletos(area)) maior = std::max(maior, b.NOSSONRO);
  return maior;
}

}  // namespace

std::vector<Boleto> le_boletos(storage::WorkArea& area) {
  std::vector<Boleto> out;
  if (!area.used()) return out;
  // The current order is set aside and natural order used, so the walk goes by record number; the
  // order is put back before returning.
  const int ordem = area.order();
  area.set_order(0);
  for (auto st = area.go_top(); st.is_ok() && !area.eof(); st = area.skip(1)) {
    if (area.deleted()) continue;
    Boleto b;
    b.NRODOCUM = static_cast<long>(area.get_number("NRODOCUM").to_long());
    b.NOSSONRO = static_cast<long>(area.get_number("NOSSONRO").to_long());
    b.DATADOC = area.get_date("DATADOC");
    b.VALORDOC = area.get_number("VALORDOC");
    b.NOMESAC = area.trimmed("NOMESAC");
    b.CPFSAC = area.trimmed("CPFSAC");
    b.recno = area.recno();
    out.push_back(b);
  }
  area.set_order(ordem);
  return out;
}

std::optional<long> reserva_numeros(storage::Tables& tables, int n, std::string& erro) {
  Aberta define(tables, kTabelaDefine), boletos(tables, kTabelaBoleto);
  if (!define.ok || !boletos.ok) {
    erro = "Não foi possível abrir as tabelas dos boletos."_cp.str();
    return std::nullopt;
  }
  storage::WorkArea& wa = tables.area(kTabelaDefine);
  const int antes = tables.selected();
  tables.SELECT(kTabelaDefine);
  wa.go_top();
  const bool novo = wa.eof();
  // An empty settings table gets its first record appended; otherwise the existing record is
  // locked. On failure the caller's selection is restored and no number is handed out.
  if (!(novo ? tables.ADD_REC() : tables.REC_LOCK())) {
    tables.SELECT(antes);
    erro = "Configuração em uso em outro terminal. Tente novamente."_cp.str();
    return std::nullopt;
  }
  // Read again under the lock: another terminal may have just moved it.
  if (!novo) wa.go(wa.recno());
  const long guardado = static_cast<long>(wa.get_number("BOL_NOSNRO").to_long());
  // Example: stored 120 with a highest pending slip of 130 gives 131, stored 140 gives 140, and
  // stored 0 with no slips gives 1.
  const long primeiro = std::max({1L, guardado, maior_nosso_numero(tables.area(kTabelaBoleto)) + 1});
  std::optional<long> r;
  // With n 3 and a first number of 131, the block is 131 to 133 and 134 is stored as the next
  // number. The block must end at or below kMaiorNossoNumero, otherwise nothing is stored.
  if (primeiro + n - 1 > kMaiorNossoNumero) {
    erro = "Os números de referência do banco (nosso número) se esgotaram."_cp.str();
  } else if (wa.replace_number("BOL_NOSNRO", Decimal(primeiro + n)).is_ok() && wa.commit().is_ok()) {
    r = primeiro;
  } else {
    erro = "Não foi possível gravar o próximo nosso número."_cp.str();
  }
  wa.unlock();
  tables.SELECT(antes);
  return r;
}

bool grava_boleto(storage::Tables& tables, const Boleto& b, std::string& erro) {
  Aberta boletos(tables, kTabelaBoleto);
  if (!boletos.ok) {
    erro = "Não foi possível abrir a tabela dos boletos."_cp.str();
    return false;
  }
  storage::WorkArea& wa = tables.area(kTabelaBoleto);
  const int antes = tables.selected();
  tables.SELECT(kTabelaBoleto);
  bool ok = tables.ADD_REC();
  if (ok) {
    // The && chain stops at the first failed write, and the payer's name is cut to 30 characters.
    ok = wa.replace_number("NRODOCUM", Decimal(b.NRODOCUM)).is_ok() &&
         wa.replace_number("NOSSONRO", Decimal(b.NOSSONRO)).is_ok() && wa.replace_date("DATADOC", b.DATADOC).is_ok() &&
         wa.replace_number("VALORDOC", b.VALORDOC).is_ok() && wa.replace_text("NOMESAC", LEFT(b.NOMESAC, 30)).is_ok() &&
         wa.replace_text("CPFSAC", b.CPFSAC).is_ok() && wa.commit().is_ok();
    wa.unlock();
  }
  tables.SELECT(antes);
  if (!ok) erro = "Não foi possível gravar o boleto."_cp.str();
  return ok;
}

int cria_boletos(storage::Tables& tables, const Boleto& modelo, const std::vector<Pagador>& pagadores,
                 std::string& erro) {
  std::vector<const Pagador*> validos;
  for (const Pagador& p : pagadores)
    if (p.valor > Decimal()) validos.push_back(&p);
  if (validos.empty()) return 0;
  const std::optional<long> primeiro = reserva_numeros(tables, static_cast<int>(validos.size()), erro);
  if (!primeiro) return 0;
  int feitos = 0;
  for (const Pagador* p : validos) {
    Boleto b = modelo;
    // Example: a first number of 131 and a model document of 500 give the third slip 133 and 502.
    // Storing stops at the first failure, and the count returned is the slips stored before it;
    // numbers reserved for the rest stay unused.
    b.NOSSONRO = *primeiro + feitos;
    b.NRODOCUM = modelo.NRODOCUM + feitos;
    b.NOMESAC = LEFT(p->nome, 30);
    b.CPFSAC = p->cpf;
    b.VALORDOC = p->valor;
    if (!grava_boleto(tables, b, erro)) break;
    ++feitos;
  }
  return feitos;
}

bool retira_enviados(storage::Tables& tables, const std::vector<std::uint32_t>& recnos, std::string& erro) {
  Aberta boletos(tables, kTabelaBoleto);
  if (!boletos.ok) {
    erro = "Não foi possível abrir a tabela dos boletos."_cp.str();
    return false;
  }
  storage::WorkArea& wa = tables.area(kTabelaBoleto);
  const int antes = tables.selected();
  tables.SELECT(kTabelaBoleto);
  bool ok = true;
  // A record that cannot be reached or locked marks the call as failed, and the loop goes on to
  // the next one.
  for (std::uint32_t r : recnos) {
    if (!wa.go(r).is_ok() || !tables.REC_LOCK()) {
      ok = false;
      continue;
    }
    // ok comes last in the && so the delete and commit still run after an earlier failure, and a
    // later success never clears that failure.
    ok = wa.delete_record().is_ok() && wa.commit().is_ok() && ok;
    wa.unlock();
  }
  tables.SELECT(antes);
  if (!ok) erro = "Um boleto enviado não pôde ser retirado da lista; confira a lista antes de gerar outro arquivo."_cp.str();
  return ok;
}

}  // namespace tx::office::billing
