/*
 * Reads a taxpayer's declaration from a data folder and turns it into a FonteDarf, the plain copy
 * the DARF computation works from. The first LeitorDarf constructor owns a Tables whose working
 * folder is an in-memory temporary folder; the second borrows a caller's Tables. Both end by
 * building a DeclarationStore named "DARF". carrega then looks the CPF up, reads the declaration,
 * optionally overrides the dollar rate, recomputes it with RECALCULA and converts the result with
 * fonte_da_declaracao. Once a read has been tried, the store's working copy is closed whether the
 * read or the computation fails or succeeds. contribuintes lists the CPFs of table 9.
 */
#include "darf/darf_reader.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"

namespace tx::darf {

namespace {

std::string com_barra(std::string p) {
  // An empty path becomes a lone backslash. A path that already ends in either kind of slash is
  // kept as it is.
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

// Zero-pads the month to two digits: 3 gives "03" and 12 gives "12", so a base of "VAL_TRI" names
// the fields "VAL_TRI01" through "VAL_TRI12".
std::string mm(int m) { return m < 10 ? "0" + std::to_string(m) : std::to_string(m); }

Meses meses(const storage::WorkArea& wa, const std::string& campo) {
  Meses v{};
  // Month m goes to index m-1, so January lands at index 0.
  for (int m = 1; m <= 12; ++m) v[static_cast<std::size_t>(m - 1)] = wa.get_number(campo + mm(m));
  return v;
}

}  // namespace

FonteDarf fonte_da_declaracao(const entry::DeclarationRecord& rec, const tax::Calculo& calc,
                              storage::Tables& tables) {
  FonteDarf f;
  f.cpf = entry::cpf_key(rec.trimmed("CPF"));
  f.nome = rec.trimmed("NOMECONTR");
  f.telefone = ALLTRIM(rec.text("TELEFO"));
  f.DEBITAUT = rec.trimmed("DEBITAUT");
  f.QTD_QUOTA = calc.totais.QTD_QUOTA;
  f.I13_37 = calc.totais.I13(37);
  f.I13_23 = calc.totais.I13(23);
  f.leao = calc.mensal;
  // Dependants are read only when table 23 is already open; otherwise the list stays empty. The
  // walk stops on a failed go_top or skip, or at end of file.
  storage::WorkArea& deps = tables.area(23);
  if (deps.used())
    for (auto st = deps.go_top(); st && !deps.eof(); st = deps.skip())
      f.dependentes.push_back({TRIM(deps.get_text("CPFDEPEN")), TRIM(deps.get_text("NOMEDEPEN"))});
  storage::WorkArea& ops = tables.area(27);
  if (ops.used())
    for (auto st = ops.go_top(); st && !ops.eof(); st = ops.skip()) {
      // TIPO_BEM 1 to 3 becomes a capital-gain sale and 4 becomes a variable-income row. Records
      // of any other kind are ignored.
      const int tipo = static_cast<int>(ops.get_number("TIPO_BEM").to_long());
      if (tipo >= 1 && tipo <= 3) {
        VendaGanho v;
        v.TIPO_BEM = tipo;
        // On credit only when the trimmed field is exactly "S".
        v.a_prazo = TRIM(ops.get_text("VEN_PRAZO")) == "S";
        v.DATA_ALI = ops.get_date("DATA_ALI");
        v.VAL_TRIBU = ops.get_number("VAL_TRIBU");
        v.VAL_IMPOSV = ops.get_number("VAL_IMPOSV");
        v.IMPPAGO = ops.get_number("IMPPAGO");
        v.VAL_TRI = meses(ops, "VAL_TRI");
        v.IMP_DEV = meses(ops, "IMP_DEV");
        v.IMP_PAG = meses(ops, "IMP_PAG");
        f.ganhos.push_back(std::move(v));
      } else if (tipo == 4) {
        LinhaRendaVar r;
        r.DAY_TRADE = TRIM(ops.get_text("DAY_TRADE"));
        r.RVAR_NRO = static_cast<int>(ops.get_number("RVAR_NRO").to_long());
        r.REC_MES = meses(ops, "REC_MES");
        f.renda_variavel.push_back(std::move(r));
      }
    }
  return f;
}

// The members are declared in the order trabalho_, proprias_, tabelas_, so tabelas_ points at the
// tables just built. If the temporary folder could not be made, pronto() is false and carrega
// refuses.
LeitorDarf::LeitorDarf(storage::StorageHost& host, platform::Clock& clock, const std::string& arqdef,
                       const std::string& locarq, int espera)
    : trabalho_(std::make_unique<platform::TempFolder>("tx2014-darf", platform::TempFolder::Place::Memory)),
      proprias_(std::make_unique<storage::Tables>(host)),
      tabelas_(proprias_.get()) {
  tabelas_->places.ARQDEF = com_barra(arqdef);
  tabelas_->places.LOCARQ = com_barra(locarq);
  tabelas_->places.LOCTRAB = com_barra(trabalho_->path());
  tabelas_->places.NUSU = "00";
  abre_store(clock, espera);
}

// trabalho_ stays null here, so pronto() is always true on this path.
LeitorDarf::LeitorDarf(storage::Tables& tabelas, platform::Clock& clock, int espera) : tabelas_(&tabelas) {
  abre_store(clock, espera);
}

void LeitorDarf::abre_store(platform::Clock& clock, int espera) {
  entry::StoreSettings s;
  s.NOMEAG = "DARF";
  s.wait_seconds = espera;
  store_.emplace(*tabelas_, clock, s);
}

Carga LeitorDarf::carrega(const std::string& cpf, Date hoje, const std::vector<tax::TaxaSelic>& selic,
                          Decimal dolar) {
  Carga c;
  // The check comes before any table is touched.
  if (!pronto()) {
    c.erro = "Não foi possível criar a pasta de trabalho."_cp.str();
    return c;
  }
  const entry::MasterInfo info = store_->find(cpf);
  if (!info.found) {
    c.erro = "Contribuinte não encontrado na pasta."_cp.str();
    return c;
  }
  // aberta is filled in, yet the folder's copy is still read below.
  c.aberta = info.NUSUAT;
  entry::OpenDeclaration d;
  d.cpf = cpf;
  entry::StoreResult r = store_->read(d);
  if (!r) {
    c.erro = r.message;
    store_->close_working();
    return c;
  }
  // Only a positive rate overrides the NVALDOLAR stored in the record.
  if (dolar > Decimal()) d.rec.set_number("NVALDOLAR", dolar);
  std::string erro;
  std::optional<tax::Calculo> calc = entry::RECALCULA(d.rec, *tabelas_, hoje, selic, erro);
  // If the computation fails, fonte stays empty and erro carries RECALCULA's message.
  if (calc) c.fonte = fonte_da_declaracao(d.rec, *calc, *tabelas_);
  else c.erro = erro;
  store_->close_working();
  return c;
}

std::optional<std::vector<std::string>> LeitorDarf::contribuintes(bool so_marcados) {
  // Returns none when table 9 has no .DBF file or cannot be opened. An empty vector instead means
  // the register has no CPF to list.
  if (!platform::exists(tabelas_->table_path(9) + ".DBF") || !tabelas_->ABERTURA(9)) return std::nullopt;
  storage::WorkArea& wa = tabelas_->area(9);
  std::vector<std::string> out;
  // In order 1, equal CPFs sit next to each other, so each one is compared only with the last CPF
  // kept.
  wa.set_order(1);
  for (auto st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    const std::string cpf = TRIM(wa.get_text("CPF"));
    if (cpf.empty() || (!out.empty() && out.back() == cpf)) continue;
    if (so_marcados && UPPER(TRIM(wa.get_text("IMPRE"))) != "S") continue;
    out.push_back(cpf);
  }
  wa.close();
  return out;
}

}  // namespace tx::darf
