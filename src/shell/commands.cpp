#include "shell/commands.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/clock.hpp"
#include "platform/paths.hpp"
#include "shell/command_support.hpp"
#include "shell/config_record.hpp"
#include "storage/record_check.hpp"
#include "storage/tables.hpp"
#include "storage/verify.hpp"

namespace tx::shell {

int verifica_tabelas(const std::string& folder) {
  auto checks = storage::verify_folder(folder);
  int sound = 0, damaged = 0, busy = 0;
  for (const auto& c : checks) {
    const char* verdict = c.sound ? "íntegro" : c.busy ? "EM USO" : "DANIFICADO";
    std::string line = to_utf8(c.name) + ": " + verdict + " (" + to_utf8(c.detail) + ")";
    std::puts(line.c_str());
    for (const auto& p : c.problems) std::printf("  %s\n", to_utf8(p).c_str());
    (c.sound ? sound : c.busy ? busy : damaged)++;
  }
  std::printf("%d arquivo(s) íntegro(s), %d danificado(s)", sound, damaged);
  if (busy > 0) std::printf(", %d em uso por outro terminal (não verificados)", busy);
  std::printf("\n");
  // Sound only when every file was read and found sound.
  return damaged == 0 && busy == 0 ? 0 : 1;
}

namespace {

std::string with_backslash(std::string p) {
  if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
  return p;
}

std::string valor(Decimal v) { return ALLTRIM(TRANSFORM(ROUND(v, 2), "@E 999,999,999.99")); }

std::string cpf_mostrado(const std::string& cpf) {
  if (cpf.size() != 11) return cpf;
  return cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9, 2);
}

// The operator's text of the store on one line.
std::string uma_linha(std::string cp850) {
  for (char& c : cp850)
    if (c == '\n') c = ' ';
  return to_utf8(cp850);
}

// Every CPF of the folder's register, in CPF order; a register that cannot
// be read gives its reason instead. A damaged row is named in `damaged` and
// left out: its taxpayer cannot be told for sure.
std::optional<std::vector<std::string>> cpfs_da_pasta(storage::Tables& t, std::string& erro,
                                                      std::vector<std::string>& damaged) {
  if (!t.ABERTURA(9)) {
    erro = t.last_error();
    return std::nullopt;
  }
  storage::WorkArea& wa = t.area(9);
  std::vector<std::string> out;
  wa.set_order(0);
  storage::DbfStatus st;
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (auto d = wa.damage()) {
      damaged.push_back(storage::damage_message(wa.alias(), wa.recno(), *d));
      continue;
    }
    std::string cpf = TRIM(wa.get_text("CPF"));
    if (!cpf.empty()) out.push_back(cpf);
  }
  if (!st) {
    erro = st.message;
    wa.close();
    return std::nullopt;
  }
  wa.close();
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

enum class Desfecho { Recalculado, Ignorado, Falhou };

struct Recalculo {
  entry::DeclarationStore& store;
  storage::Tables& tables;
  Date hoje;
  std::vector<tax::TaxaSelic> selic;
  int STATRAVA = 0;
  Decimal NVALDOLAR;  // the office's dollar rate of the year, for rural activity abroad

  Desfecho um(const std::string& cpf, std::string& linha) {
    linha = cpf_mostrado(cpf) + "  ";
    if (cpf.size() != 11) {
      linha = cpf + "  erro: CPF inválido";
      return Desfecho::Falhou;
    }
    entry::MasterInfo info = store.find(cpf);
    if (!info.error.empty()) {
      linha += "erro: " + uma_linha(info.error);
      return Desfecho::Falhou;
    }
    if (!info.found) {
      linha += "erro: contribuinte não encontrado na pasta";
      return Desfecho::Falhou;
    }
    if (auto why = ignorado(info)) {
      linha += *why;
      return Desfecho::Ignorado;
    }
    entry::OpenDeclaration d;
    d.cpf = cpf;
    entry::StoreResult r = store.INIC_VAR(d, entry::Source::Existing, false);
    if (!r) {
      linha += "erro: " + uma_linha(r.message);
      store.close_working();
      return Desfecho::Falhou;
    }
    // The register keeps the name of the operator who last worked on the
    // declaration; the command's own name goes only to the usage log.
    storage::WorkArea& reg = tables.area(29);
    if (reg.used() && reg.go_top() && !reg.eof()) d.rec.set_text("NOMEAG", reg.get_text("NOMEAG"));
    if (NVALDOLAR > Decimal()) d.rec.set_number("NVALDOLAR", NVALDOLAR);
    std::string erro;
    std::optional<tax::Calculo> c = entry::RECALCULA(d.rec, tables, hoje, selic, erro);
    if (!c) {
      linha += "erro: " + uma_linha(erro);
      store.discard(d);
      return Desfecho::Falhou;
    }
    // Opened on a terminal while this was computed: that terminal's save
    // would overwrite this one, so it is left alone.
    if (auto why = ignorado(store.find(cpf))) {
      linha += *why;
      store.discard(d);
      return Desfecho::Ignorado;
    }
    r = store.SALVATUDO(d, true);
    if (!r) {
      linha += (r.code == entry::StoreCode::Protected ? "não recalculado: " : "erro: ") + uma_linha(r.message);
      store.discard(d);
      return r.code == entry::StoreCode::Protected ? Desfecho::Ignorado : Desfecho::Falhou;
    }
    linha += resumo(c->totais);
    return Desfecho::Recalculado;
  }

  std::optional<std::string> ignorado(const entry::MasterInfo& info) const {
    if (!info.NUSUAT.empty()) return "não recalculado: declaração aberta no terminal " + info.NUSUAT;
    if (STATRAVA > 0 && info.ESTATUS == STATRAVA)
      return "não recalculado: declaração com status de proteção contra alteração";
    return std::nullopt;
  }

  static std::string resumo(const tax::Totais& t) {
    const entry::ImpostoModelos devido = entry::imposto_modelos(t);
    std::string s = std::string("modelo ") + (t.USAPADRAO == "N" ? "completo" : "simplificado") +
                    "  devido: completo " + valor(devido.completo) + ", simplificado " +
                    valor(devido.simplificado) + "  ";
    if (t.I13(36) > Decimal())
      s += "a pagar " + valor(t.I13(36)) + " em " + std::to_string(t.QTD_QUOTA) + " quota(s) de " +
           valor(t.I13(37));
    else if (t.I13(38) > Decimal())
      s += "a restituir " + valor(t.I13(38));
    else
      s += "saldo zero";
    return s;
  }
};

}  // namespace

int recalcula(const std::string& folder, const std::vector<std::string>& cpfs) {
  const char* dve = std::getenv("DVE2014");
  std::error_code ec;
  std::string program = dve && *dve && platform::is_dir(dve) ? dve : std::filesystem::current_path(ec).string();
  std::string data = folder.empty() ? program : folder;
  // Nothing is written into a folder that is not a sound data folder.
  FolderVerdict verdict = check_data_folder(data);
  if (verdict.status != 0) {
    std::fprintf(stderr, "tx2014: %s\n", verdict.message.c_str());
    return verdict.status;
  }
  WorkFolder work("recalcula");
  if (work.path().empty()) {
    std::fprintf(stderr, "tx2014: não foi possível criar a pasta de trabalho\n");
    return 2;
  }

  storage::RecordingHost host;
  host.real_pauses = true;
  storage::Tables tables(host);
  tables.places.ARQDEF = with_backslash(program);
  tables.places.LOCARQ = with_backslash(data);
  tables.places.LOCTRAB = with_backslash(work.path());
  tables.places.NUSU = "00";
  platform::Clock clock = platform::Clock::from_env();

  entry::StoreSettings settings;
  settings.NOMEAG = "RECALCULA";
  settings.wait_seconds = 10;
  int statrava = 0;
  Decimal dolar;
  if (platform::exists(tables.table_path(kSettingsTable) + ".DBF")) {
    Globals g;
    if (load_settings(tables, g)) {
      statrava = g.STATRAVA;
      dolar = g.NVALDOLAR;
    }
  }
  settings.STATRAVA = statrava;
  entry::DeclarationStore store(tables, clock, settings);

  std::vector<tax::TaxaSelic> selic;
  if (platform::exists(tables.table_path(51) + ".DBF") && tables.ABERTURA(51)) {
    selic = entry::taxas_selic(tables.area(51));
    tables.area(51).close();
  }

  std::vector<std::string> wanted = cpfs;
  std::vector<std::string> damaged;
  if (wanted.empty()) {
    std::string erro;
    auto all = cpfs_da_pasta(tables, erro, damaged);
    if (!all) {
      std::fprintf(stderr, "tx2014: o cadastro de contribuintes da pasta %s não pôde ser lido: %s\n",
                   to_utf8(data).c_str(), uma_linha(erro).c_str());
      return 1;
    }
    wanted = std::move(*all);
  }

  Recalculo run{store, tables, clock.DATE(), std::move(selic), statrava, dolar};
  int done = 0, skipped = 0, failed = 0;
  for (const auto& d : damaged) {
    std::printf("erro: %s\n", uma_linha(d).c_str());
    ++failed;
  }
  for (const auto& cpf : wanted) {
    std::string linha;
    switch (run.um(cpf, linha)) {
      case Desfecho::Recalculado: ++done; break;
      case Desfecho::Ignorado: ++skipped; break;
      case Desfecho::Falhou: ++failed; break;
    }
    std::puts(linha.c_str());
  }
  tables.FECHA_TUDO();
  std::printf("%d contribuinte(s) recalculado(s), %d não recalculado(s), %d com erro\n", done, skipped,
              failed);
  return skipped + failed == 0 ? 0 : 1;
}

int run_command(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  if (args[0] == "--verifica-tabelas" || args[0] == "--recalcula") line_buffered_output();
  if (args[0] == "--verifica-tabelas") {
    if (args.size() > 2) {
      std::fprintf(stderr, "uso: tx2014 --verifica-tabelas [PASTA]\n");
      return 2;
    }
    return verifica_tabelas(args.size() == 2 ? from_utf8(args[1]) : std::string("."));
  }
  if (args[0] == "--recalcula") {
    std::string folder;
    std::vector<std::string> cpfs;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) {
        folder = from_utf8(args[++i]);
      } else if (auto cpf = cpf_argument(args[i])) {
        cpfs.push_back(*cpf);
      } else {
        if (!args[i].empty() && args[i][0] != '-')
          std::fprintf(stderr, "tx2014: não é um CPF: %s\n", args[i].c_str());
        std::fprintf(stderr, "uso: tx2014 --recalcula [--pasta PASTA] [CPF ...]\n");
        return 2;
      }
    }
    return recalcula(folder, cpfs);
  }
  return -1;
}

}  // namespace tx::shell
