/*
 * Builds and writes the remittance file for the pending slips. GERA_BOLETO opens the settings and
 * slip tables if needed, then reads the issuer and the pending slips and checks the issuer.
 * monta_remessa renders the header, the details and the trailer, and a file name is chosen.
 * grava_remessa writes the file, and only then does retira_enviados remove the included slips.
 * Every return after the tables are opened goes through fecha, which closes only the tables this
 * run opened.
 */
#include "office/billing/remittance.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/paths.hpp"

namespace tx::office::billing {

const std::string kSemBoletos = "Não existe boleto cadastrado para ser gerado o arquivo."_cp.str();

// The checks run in order, so only the first thing missing is reported.
std::string falta_no_endereco(const Sacado& s) {
  if (TRIM(s.ENDERECO).empty()) return "sem endereço"_cp.str();
  if (TRIM(s.NUMERO).empty()) return "sem número no endereço"_cp.str();
  if (so_digitos(s.CEP).size() != 8) return "CEP incompleto";
  if (TRIM(s.MUNICIPIO).empty()) return "sem município"_cp.str();
  if (TRIM(s.UF).size() != 2) return "sem UF";
  return {};
}

Remessa monta_remessa(const Emitente& e, const std::vector<Boleto>& boletos, const BuscaSacado& busca,
                      const CpfValido& cpf_ok, Date hoje) {
  Remessa r;
  Registro reg;
  reg.emitente = &e;
  reg.geracao = hoje;
  // Every line takes the next sequence number before it is rendered. With 3 accepted slips: header
  // 1, details 2 to 4, trailer 5, and registros ends at 5.
  auto linha = [&](std::span<const CampoRemessa> campos) {
    reg.sequencia = ++r.registros;
    r.texto += monta_registro(campos, reg);
    r.texto += kFimDeLinha;
  };
  linha(kCabecalho);
  for (const Boleto& b : boletos) {
    const std::string quem = "Boleto " + std::to_string(b.NOSSONRO) + " (" + b.NOMESAC + "): ";
    // A refused slip uses no sequence number and is not put in incluidos, so it stays in the table
    // as pending.
    if (!cpf_ok(b.CPFSAC)) {
      r.recusados.push_back(quem + "CPF do sacado inválido."_cp.str());
      continue;
    }
    const std::optional<Sacado> s = busca(b.CPFSAC);
    if (!s) {
      r.recusados.push_back(quem + "O contribuinte não foi localizado em nenhuma das pastas registradas."_cp.str());
      continue;
    }
    if (const std::string falta = falta_no_endereco(*s); !falta.empty()) {
      r.recusados.push_back(quem + "endereço incompleto ("_cp.str() + falta + ").");
      continue;
    }
    reg.boleto = &b;
    // s lives only for this iteration, so the detail is rendered before the pointer goes stale.
    reg.sacado = &*s;
    linha(kDetalhe);
    r.incluidos.push_back(b.recno);
  }
  // Cleared so that no later line sees the last slip or payer.
  reg.boleto = nullptr;
  reg.sacado = nullptr;
  linha(kTrailer);
  return r;
}

std::string nome_remessa(const std::string& pasta, Date hoje) {
  char base[16];
  // Each part is two digits: year % 100, and a month of 3 becomes "03".
  std::snprintf(base, sizeof base, "C%02d%02d%02d", hoje.year() % 100, hoje.month(), hoje.day());
  // Tries A, then B, and so on; returns "" only when all 26 names already exist.
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    const std::string nome = pasta + base + letra + ".txt";
    if (!platform::exists(nome)) return nome;
  }
  return {};
}

bool grava_remessa(const std::string& destino, const Remessa& r, std::string& erro) {
  platform::TempFile f(destino);
  // Each record is kTamanhoRegistro characters plus 2 for the line end. For example, 5 records of
  // 400 give 2010 bytes.
  const auto esperado = static_cast<std::uintmax_t>(r.registros) * (kTamanhoRegistro + 2);
  // A text of the wrong length is never written, and f.error() stays empty in that case.
  bool ok = f.ok() && r.texto.size() == esperado && f.write(r.texto) && f.flush();
  // The size on disk is checked before commit, so a short file never reaches the final name.
  if (ok && platform::file_size(f.temp_path()) != esperado) {
    ok = false;
    erro = "O arquivo gravado não tem o tamanho esperado; os boletos continuam pendentes."_cp.str();
    return false;
  }
  if (ok) ok = f.commit();
  if (!ok) {
    std::string motivo = f.error().empty() ? std::string("tamanho do texto errado") : f.error();
    erro = "Não foi possível gravar o arquivo "_cp.str() + destino + ": " + motivo +
           ". Os boletos continuam pendentes.";
  }
  return ok;
}

Resultado GERA_BOLETO(storage::Tables& tables, const PedidoRemessa& p) {
  Resultado res;
  storage::WorkArea& define = tables.area(kTabelaDefine);
  storage::WorkArea& boletos = tables.area(kTabelaBoleto);
  const bool abriu_define = !define.used(), abriu_boletos = !boletos.used();
  auto fecha = [&] {
    if (abriu_define && define.used()) define.close();
    if (abriu_boletos && boletos.used()) boletos.close();
  };
  if ((abriu_define && !tables.ABERTURA(kTabelaDefine)) || (abriu_boletos && !tables.ABERTURA(kTabelaBoleto))) {
    res.erro = "Não foi possível abrir as tabelas dos boletos."_cp.str();
    fecha();
    return res;
  }
  const Emitente e = le_emitente(define);
  const std::vector<Boleto> pendentes = le_boletos(boletos);
  if (pendentes.empty()) {
    res.estado = Resultado::Estado::NadaAGerar;
    res.erro = kSemBoletos;
    fecha();
    return res;
  }
  if (const std::string falta = falta_no_emitente(e); !falta.empty()) {
    res.erro = falta;
    fecha();
    return res;
  }
  Remessa r = monta_remessa(e, pendentes, p.busca, p.cpf_ok, p.hoje);
  res.recusados = r.recusados;
  if (r.incluidos.empty()) {
    res.erro = "Nenhum boleto pôde ser incluído no arquivo."_cp.str();
    fecha();
    return res;
  }
  res.arquivo = p.destino.empty() ? nome_remessa(p.pasta, p.hoje) : p.destino;
  if (res.arquivo.empty()) {
    res.erro = "Já existem 26 arquivos de remessa de hoje; mova-os antes de gerar outro."_cp.str();
    fecha();
    return res;
  }
  if (!grava_remessa(res.arquivo, r, res.erro)) {
    fecha();
    return res;
  }
  res.estado = Resultado::Estado::Gerado;
  res.enviados = static_cast<int>(r.incluidos.size());
  std::string erro;
  // The file is already in place, so a failure to remove the sent slips is only added to
  // recusados; estado stays Gerado.
  if (!retira_enviados(tables, r.incluidos, erro)) res.recusados.push_back(erro);
  fecha();
  return res;
}

}  // namespace tx::office::billing
