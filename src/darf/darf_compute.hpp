// The DARFs of a declaration: what each one charges, its dates and texts,
// and the fine and SELIC interest for the chosen payment date.
//
//   Parametros       the quota due dates VCTO1..VCTO8 (blank ones take the
//                    year's defaults), the SELIC register, today
//   BUS_IMPO(d, f, tipo, n, dependente, p)
//       loads one DARF of kind 1-5 into d: quota n (kind 1) or month n
//       (kinds 2-4), the holder's or a dependant's carnê-leão (kind 2),
//       with its principal, due date, first business day after it
//       (DDATAUTIL), code, period and text lines (PREENCHE). Kind 5 uses the
//       payment date already in d. Returns the operator's message when there
//       is nothing to pay (principal 0), none otherwise.
//   CALCJU(d, p)     fine and interest for d.DF_PGTO, their values cut to
//                    the cent and the total; true when the SELIC register
//                    was found stale. Late payment: fine 0.33 % a day from
//                    DDATAUTIL (the day itself counts), 20 % once more than
//                    two months late, never above 20 %; interest 1 % plus
//                    the SELIC of the months between the due month and the
//                    month of payment. Quotas from the second on carry,
//                    late or not, 1 % plus the SELIC of the months after the
//                    declaration's due month (VCTO1's) up to the month
//                    before payment, and nothing when paid by the end of
//                    that month. The late-delivery fine (kind 5) carries
//                    neither.
//   juros_digitados(d)  kind 6: the interest percentage typed by the
//                    operator applied to the principal (rounded to the
//                    cent) and the total again
//   FAZ_DARFS(f, escolha, p)
//       the DARFs of a choice with one payment date: quotas `de`..`ate`
//       (beyond the declaration's quotas: none), months `de`..`ate`, for
//       kind 2 the holder, one dependant or every person with a sheet; a
//       DARF whose principal is 0 is left out; future quotas are marked to
//       print without interest and total when the choice says so; in a
//       batch (escolha.lote) a taxpayer whose quotas are paid by automatic
//       debit gets no quota DARF. `sem_valor` says why nothing came out.
//   kNaoHa...        the operator's messages (code page 850)
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "darf/darf.hpp"
#include "darf/darf_source.hpp"
#include "tax/snapshot.hpp"

namespace tx::darf {

struct Parametros {
  std::array<Date, 8> VCTO{};
  std::vector<tax::TaxaSelic> selic;
  Date hoje;
  Date vencimento(int quota) const;  // VCTOn, or the year's default when blank
};

// The year's default quota due dates.
std::array<Date, 8> vencimentos_padrao();

// The late-delivery fine's floor.
inline const Decimal kMultaMinima = Decimal::from_units(16574, 2);

std::optional<std::string> BUS_IMPO(Darf& d, const FonteDarf& f, int tipo, int n, const std::string& dependente,
                                    const Parametros& p);
bool CALCJU(Darf& d, const Parametros& p);
void juros_digitados(Darf& d);

struct Escolha {
  int tipo = 0;
  int de = 0, ate = 0;          // ate 0: only `de`
  Date pagamento;
  bool juros_futuros = true;    // CDARFUTU "S"
  std::string dependente;       // kind 2: a dependant's CPF (empty: the holder)
  bool todas_pessoas = false;   // kind 2: the holder and every dependant
  bool lote = false;            // several taxpayers at once
};

struct Lote {
  std::vector<Darf> darfs;
  std::vector<std::string> sem_valor;
  bool selic_desatualizada = false;
};

Lote FAZ_DARFS(const FonteDarf& f, const Escolha& e, const Parametros& p);

// Messages.
std::string mensagem_sem_valor(int tipo);  // "Não há carnê Leão a pagar nesse mês." ...
extern const std::string kQuotaNaoExiste;  // "Essa quota não existe !!"
extern const std::string kSemSaldo;        // no balance to pay
extern const std::string kDebitoAutomatico;
extern const std::string kPagamentoDomingo;  // "O dia lançaado para pagamento é um Domingo"
extern const std::string kPagamentoSabado;   // "O dia lançado para pagamento é um Sabado"

}  // namespace tx::darf
