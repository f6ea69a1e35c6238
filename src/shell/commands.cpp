/*
 * Implements the commands run without the screen: the table check, the batch recomputation, the
 * usage text and the dispatcher that routes argv to each command. run_command picks the command
 * from its first argument, turns on line buffering for the listed commands, parses the arguments
 * of --verifica-tabelas and --recalcula itself and hands the rest to their own modules. recalcula
 * opens the folder through CommandRun, builds a DeclarationStore over its tables and drives a
 * Recalculo per CPF, printing one line per taxpayer and a final count. Recalculo::um keeps a fixed
 * order: look up, skip checks, load, recompute, check again, save.
 */
#include "shell/commands.hpp"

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
#include "platform/owned_temp.hpp"
#include "platform/paths.hpp"
#include "shell/backup_cli.hpp"
#include "shell/command_run.hpp"
#include "shell/config_record.hpp"
#include "shell/darf_cli.hpp"
#include "shell/remessa_cli.hpp"
#include "shell/confere_command.hpp"
#include "shell/importa_command.hpp"
#include "shell/export_command.hpp"
#include "shell/print_cli.hpp"
#include "shell/list_export_command.hpp"
#include "shell/reorganise_command.hpp"
#include "storage/tables.hpp"
#include "storage/verify.hpp"

namespace tx::shell {

// Returns 2 for a folder that is missing or not the program's, 0 when every file was read sound, 1
// otherwise.
int verifica_tabelas(const std::string& folder) {
  // Only a folder of the program is verified: anything else would be told
  // sound for having no table at all.
  if (!platform::is_dir(folder)) {
    std::fprintf(stderr, "tx2014: pasta não encontrada: %s\n", to_utf8(folder).c_str());
    return 2;
  }
  if (!storage::program_or_data_folder(folder)) {
    std::fprintf(stderr,
                 "tx2014: a pasta %s não é uma pasta de dados nem a pasta do programa do TX2014 "
                 "(não tem o cadastro de contribuintes IMP0914 nem as tabelas CONFIG e DEFINE)\n",
                 to_utf8(folder).c_str());
    return 2;
  }
  auto checks = storage::verify_folder(folder);
  int sound = 0, damaged = 0, busy = 0;
  for (const auto& c : checks) {
    // Sound is tested before busy, so a file in use is never counted as damaged.
    const char* verdict = c.sound ? "íntegro" : c.busy ? "EM USO" : "DANIFICADO";
    std::string line = to_utf8(c.name) + ": " + verdict + " (" + to_utf8(c.detail) + ")";
    std::puts(line.c_str());
    // Each problem of a file goes on its own line under it, indented by two spaces.
    for (const auto& p : c.problems) std::printf("  %s\n", to_utf8(p).c_str());
    (c.sound ? sound : c.busy ? busy : damaged)++;
  }
  // Temporary files of writers that were stopped (an index build, a table
  // rewritten): the next write of that file removes them.
  if (auto dir = platform::resolve(folder))
    for (const std::string& name : platform::leftovers(*dir))
      std::printf("%s: arquivo temporário de um processo interrompido (removido na próxima gravação)\n",
                  name.c_str());
  std::printf("%d arquivo(s) íntegro(s), %d danificado(s)", sound, damaged);
  // The in-use count is printed only when non-zero.
  if (busy > 0) std::printf(", %d em uso por outro terminal (não verificados)", busy);
  std::printf("\n");
  // Sound only when every file was read and found sound.
  return damaged == 0 && busy == 0 ? 0 : 1;
}

namespace {

// Rounds to two decimals before formatting with the picture and trims the padding the fixed width
// leaves.
std::string valor(Decimal v) { return ALLTRIM(TRANSFORM(ROUND(v, 2), "@E 999,999,999.99")); }

// Each outcome has its own counter in recalcula; only Recalculado leaves the exit status at 0.
enum class Desfecho { Recalculado, Ignorado, Falhou };

// State shared by every taxpayer of one run; the aggregate initialisation in recalcula depends on
// this member order. STATRAVA 0 turns the protection check off.
struct Recalculo {
  entry::DeclarationStore& store;
  storage::Tables& tables;
  Date hoje;
  std::vector<tax::TaxaSelic> selic;
  int STATRAVA = 0;
  Decimal NVALDOLAR;  // the office's dollar rate of the year, for rural activity abroad

  // The line always starts with the punctuated CPF and two spaces; each failure after the working
  // copy is opened releases it (close_working or discard) before returning.
  Desfecho um(const std::string& cpf, std::string& linha) {
    linha = punctuated_cpf(cpf) + "  ";
    entry::MasterInfo info = store.find(cpf);
    if (!info.error.empty()) {
      linha += "erro: " + one_line(info.error);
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
    // Loads the existing declaration into working copies; on failure close_working releases them
    // so the next taxpayer starts clean.
    entry::StoreResult r = store.INIC_VAR(d, entry::Source::Existing, false);
    if (!r) {
      linha += "erro: " + one_line(r.message);
      store.close_working();
      return Desfecho::Falhou;
    }
    // The register keeps the name of the operator who last worked on the
    // declaration; the command's own name goes only to the usage log.
    storage::WorkArea& reg = tables.area(29);
    if (reg.used() && reg.go_top() && !reg.eof()) d.rec.set_text("NOMEAG", reg.get_text("NOMEAG"));
    // A rate of zero or below leaves the declaration's own NVALDOLAR as it was.
    if (NVALDOLAR > Decimal()) d.rec.set_number("NVALDOLAR", NVALDOLAR);
    std::string erro;
    std::optional<tax::Calculo> c = entry::RECALCULA(d.rec, tables, hoje, selic, erro);
    if (!c) {
      linha += "erro: " + one_line(erro);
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
      // A Protected refusal from the save counts as skipped, like the check above; any other
      // refusal is a failure.
      linha += (r.code == entry::StoreCode::Protected ? "não recalculado: " : "erro: ") + one_line(r.message);
      store.discard(d);
      return r.code == entry::StoreCode::Protected ? Desfecho::Ignorado : Desfecho::Falhou;
    }
    linha += resumo(c->totais);
    return Desfecho::Recalculado;
  }

  std::optional<std::string> ignorado(const entry::MasterInfo& info) const {
    // An open declaration is reported before a protected one when both apply.
    if (!info.NUSUAT.empty()) return "não recalculado: declaração aberta no terminal " + info.NUSUAT;
    // A status matches only when protection is configured (STATRAVA above zero), so status 0 is
    // never taken as protected.
    if (STATRAVA > 0 && info.ESTATUS == STATRAVA)
      return "não recalculado: declaração com status de proteção contra alteração";
    return std::nullopt;
  }

  static std::string resumo(const tax::Totais& t) {
    const entry::ImpostoModelos devido = entry::imposto_modelos(t);
    // "N" in USAPADRAO is named completo; any other value, empty included, is named simplificado.
    std::string s = std::string("modelo ") + (t.USAPADRAO == "N" ? "completo" : "simplificado") +
                    "  devido: completo " + valor(devido.completo) + ", simplificado " +
                    valor(devido.simplificado) + "  ";
    // The amount to pay is tested first, so the refund is shown only when there is nothing to pay,
    // and "saldo zero" when neither is positive.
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
  CommandRun cmd;
  // When open fails it has already printed the cause and set the status that is returned.
  if (!cmd.open(folder, "tx2014-recalcula", true)) return cmd.status;
  storage::Tables& tables = *cmd.tables;
  entry::StoreSettings settings;
  settings.NOMEAG = "RECALCULA";
  settings.wait_seconds = 10;
  // The store gets the protection status as well, so its save can refuse a protected declaration.
  settings.STATRAVA = cmd.STATRAVA;
  entry::DeclarationStore store(tables, cmd.clock, settings);
  std::optional<std::vector<std::string>> wanted = cmd.wanted(cpfs);
  // wanted has printed its error and set status before returning nothing.
  if (!wanted) return cmd.status;

  Recalculo run{store, tables, cmd.clock.DATE(), cmd.selic, cmd.STATRAVA, cmd.dollar};
  int done = 0, skipped = 0, failed = 0;
  // Register rows too damaged to tell whose they are.
  for (const auto& d : cmd.damaged) {
    std::printf("erro: %s\n", one_line(d).c_str());
    ++failed;
  }
  for (const auto& cpf : *wanted) {
    std::string linha;
    // Each line is printed as soon as its taxpayer is done; with line buffering from run_command
    // it reaches a pipe at once.
    switch (run.um(cpf, linha)) {
      case Desfecho::Recalculado: ++done; break;
      case Desfecho::Ignorado: ++skipped; break;
      case Desfecho::Falhou: ++failed; break;
    }
    std::puts(linha.c_str());
  }
  // The tables are closed before the summary line is printed.
  tables.FECHA_TUDO();
  std::printf("%d contribuinte(s) recalculado(s), %d não recalculado(s), %d com erro\n", done, skipped,
              failed);
  // Damaged rows count in failed, so they also give status 1.
  return skipped + failed == 0 ? 0 : 1;
}

// Printed on standard output for --ajuda and appended to the unknown-option message on standard
// error.
std::string usage_text() {
  return "uso: tx2014 [TERMINAL]                        o programa na tela (terminal 00 a 99)\n"
         "     tx2014 --verifica-tabelas [PASTA]        confere as tabelas e índices de uma pasta\n"
         "     tx2014 --recalcula [--pasta PASTA] [CPF ...]\n"
         "                                            recalcula e salva as declarações\n"
         "     tx2014 --imprime [--pasta PASTA] [--selecao QUEIMP[,QUEPAG]]\n"
         "                      [--meses M1-M2] [--saldo] [--sem-avanco]\n"
         "                      [--pdf ARQ | --impressora FILA | --texto ARQ] [CPF ...]\n"
         "                                            imprime as declarações; QUEIMP 1 ou 2 a\n"
         "                                            declaração (QUEPAG 1 a 11), 3 a atividade\n"
         "                                            rural (QUEPAG 1 tudo, 2 pág. 1, 3 pág. 2),\n"
         "                                            4 o livro caixa rural, 6 o ganho de capital,\n"
         "                                            7 a renda variável, 10 o livro caixa normal,\n"
         "                                            9 anotações, 11 valores a cobrar, 12,1 etiquetas\n"
         "                                            / 12,2 cadastro, 13 comprovantes (--responsavel\n"
         "                                            NOME), 14,1 a 14,4 etiquetas de CD, 15 relatório\n"
         "                                            de usuários;\n"
         "                                            nos livros --meses escolhe os meses, --saldo\n"
         "                                            imprime o saldo anterior e --sem-avanco não\n"
         "                                            começa folha nova a cada mês\n"
         "     tx2014 --imprime-arquivo ARQ [96] [pre] [sel]\n"
         "                                            imprime um arquivo de impressão\n"
         "     tx2014 --confere [--pasta PASTA] [CPF ...]\n"
         "                                            confere as declarações\n"
         "     tx2014 --darf [--pasta PASTA] --tipo 1|2|3|4|5 [--de N --ate N] --pagamento dd/mm/aaaa\n"
         "                   [--pdf ARQ | --impressora FILA | --texto ARQ] [CPF ...]\n"
         "                                            calcula e imprime os DARFs\n"
         "     tx2014 --remessa [--saida ARQUIVO]      gera o arquivo de remessa dos boletos pendentes\n"
         "     tx2014 --exporta [--pasta PASTA] [--destino PASTA] [CPF ...]\n"
         "                                            exporta para o programa oficial\n"
         "     tx2014 --repara-indice [--destino PASTA]  refaz o índice do programa oficial\n"
         "     tx2014 --backup [--pasta PASTA | --todas] --destino PASTA\n"
         "                                            cópia compactada IMPZIP14.zip das pastas\n"
         "     tx2014 --restaura ARQUIVO|PASTA [--pasta PASTA]\n"
         "                                            recupera uma cópia (recusada com a pasta em uso)\n"
         "     tx2014 --reorganiza [--pasta PASTA]      recupera os registros além do cabeçalho, refaz os\n"
         "                                            índices e elimina os registros excluídos\n"
         "                                            (só com a pasta fechada nos demais terminais)\n"
         "     tx2014 --exporta-lista TIPO [--pasta PASTA] [--saida ARQ] [--codificacao utf8|850]\n"
         "                                            lista em texto: bens, dividas, pagamentos, cadastro,\n"
         "                                            bens-rurais, dividas-rurais, imoveis-rurais\n"
         "     tx2014 --importa [--pasta PASTA] [--substitui] ARQUIVO|PASTA ...\n"
         "                                            importa declarações do programa oficial\n"
         "     tx2014 --headless-script ARQUIVO         o programa com as teclas de um roteiro\n"
         "     tx2014 --ajuda                           esta lista\n";
}

int run_command(const std::vector<std::string>& args) {
  // No arguments means the screen starts.
  if (args.empty()) return -1;
  if (args[0] == "--ajuda" || args[0] == "--help" || args[0] == "-h") {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  static const char* const kCommands[] = {"--verifica-tabelas", "--confere", "--recalcula", "--darf", "--exporta",
                                          "--repara-indice", "--imprime", "--imprime-arquivo",
                                          "--backup", "--restaura", "--reorganiza", "--exporta-lista",
                                          "--importa", "--remessa"};
  // Only the listed commands get line buffering, before dispatch; --ajuda has returned already and
  // the screen keeps the default buffering.
  for (const char* c : kCommands)
    if (args[0] == c) line_buffered_output();
  if (args[0] == "--verifica-tabelas") {
    // More than one folder is refused with 2; none means the current folder.
    if (args.size() > 2) {
      std::fprintf(stderr, "uso: tx2014 --verifica-tabelas [PASTA]\n");
      return 2;
    }
    return verifica_tabelas(args.size() == 2 ? from_utf8(args[1]) : std::string("."));
  }
  if (args[0] == "--confere") return confere_command(args);
  if (args[0] == "--importa") return importa_command(args);
  if (args[0] == "--recalcula") {
    std::string folder;
    std::vector<std::string> cpfs;
    for (std::size_t i = 1; i < args.size(); ++i) {
      // --pasta is taken once; a second one, or one without a value, starts with '-' and reaches
      // the usage error.
      if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) {
        folder = from_utf8(args[++i]);
      } else if (!args[i].empty() && args[i][0] != '-') {
        // No argument is checked as a CPF here; the text is passed as given.
        cpfs.push_back(args[i]);  // CommandRun::wanted takes only CPFs
      } else {
        std::fprintf(stderr, "uso: tx2014 --recalcula [--pasta PASTA] [CPF ...]\n");
        return 2;
      }
    }
    return recalcula(folder, cpfs);
  }
  if (args[0] == "--darf") return darf_cli(args);
  if (args[0] == "--remessa") return remessa_cli(args);
  if (args[0] == "--exporta") return exporta(args);
  if (args[0] == "--repara-indice") return repara_indice(args);
  if (args[0] == "--imprime") return imprime(args);
  if (args[0] == "--reorganiza") return reorganiza(args);
  if (args[0] == "--exporta-lista") return exporta_lista(args);
  if (args[0] == "--imprime-arquivo") return imprime_arquivo(args);
  if (args[0] == "--backup") return backup_cli(args);
  if (args[0] == "--restaura") return restaura_cli(args);
  // The screen takes a terminal number and a key script; any other option
  // is refused before anything starts.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--headless-script") {
      ++i;
      continue;
    }
    // A lone "-" and any argument not starting with '-' (the terminal number) pass through to the
    // screen.
    if (args[i].size() > 1 && args[i][0] == '-') {
      std::fprintf(stderr, "tx2014: opção desconhecida: %s\n%s", args[i].c_str(), usage_text().c_str());
      return 2;
    }
  }
  // -1 tells the caller to start the screen with these arguments.
  return -1;
}

}  // namespace tx::shell
