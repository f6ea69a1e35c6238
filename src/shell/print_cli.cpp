#include "shell/print_cli.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/paths.hpp"
#include "print/cups_client.hpp"
#include "print/pdf_render.hpp"
#include "print/print_job.hpp"
#include "print/print_program.hpp"
#include "print/print_route.hpp"
#include "shell/choice_box.hpp"
#include "shell/command_folder.hpp"
#include "shell/config_record.hpp"
#include "shell/print_commands.hpp"
#include "storage/host.hpp"

namespace tx::shell {

namespace {

namespace fs = std::filesystem;

void usage_imprime() {
  std::fprintf(stderr,
               "uso: tx2014 --imprime [--pasta PASTA] [--selecao QUEIMP[,QUEPAG]] "
               "[--pdf ARQ | --impressora FILA | --texto ARQ] [CPF ...]\n");
}

std::string shown_cpf(const std::string& cpf) {
  return cpf.size() == 11 ? TRANSFORM_TEXT(cpf, "@R 999.999.999-99") : cpf;
}

}  // namespace

int imprime(const std::vector<std::string>& args) {
  std::string folder, pdf, queue, text;
  int queimp = 1, quepag = 1, outputs = 0;
  std::vector<std::string> cpfs;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || !into.empty()) return false;
      into = args[++i];
      return !into.empty();
    };
    if (a == "--pasta") {
      if (!value(folder)) return usage_imprime(), 2;
    } else if (a == "--selecao") {
      std::string s;
      if (!value(s)) return usage_imprime(), 2;
      const auto comma = s.find(',');
      auto q = Decimal::parse(s.substr(0, comma));
      auto g = comma == std::string::npos ? std::optional<Decimal>(Decimal(1)) : Decimal::parse(s.substr(comma + 1));
      if (!q || !g) return usage_imprime(), 2;
      queimp = static_cast<int>(q->to_long());
      quepag = static_cast<int>(g->to_long());
      if ((queimp != 1 && queimp != 2) || quepag < 1 || quepag > 11) {
        std::fprintf(stderr, "tx2014: seleção não disponível: %s (QUEIMP 1 ou 2, QUEPAG 1 a 11)\n", s.c_str());
        return 2;
      }
    } else if (a == "--pdf") {
      if (!value(pdf)) return usage_imprime(), 2;
      ++outputs;
    } else if (a == "--impressora") {
      if (!value(queue)) return usage_imprime(), 2;
      ++outputs;
    } else if (a == "--texto") {
      if (!value(text)) return usage_imprime(), 2;
      ++outputs;
    } else if (!a.empty() && a[0] != '-') {
      cpfs.push_back(a);
    } else {
      return usage_imprime(), 2;
    }
  }
  if (outputs > 1) return usage_imprime(), 2;
  CommandFolder place;
  if (!place.open(from_utf8(folder), "tx2014-imprime", true)) return place.status;
  storage::Tables& tables = *place.tables;
  platform::Clock& clock = place.clock;
  const std::string& data = place.data;
  const std::string work_path = place.work;

  if (cpfs.empty()) {
    if (!platform::resolve(tables.places.LOCARQ + "IMP0914.DBF")) {
      std::fprintf(stderr, "tx2014: a pasta não tem o cadastro de contribuintes: %s\n", to_utf8(data).c_str());
      return 2;
    }
    for (const auto& t : folder_register(tables.places.LOCARQ)) cpfs.push_back(t.cpf);
    std::sort(cpfs.begin(), cpfs.end());
  }

  // The text file: the one asked for, else beside the PDF to make, else
  // "NAO-DOS.TXT" in the current folder.
  const bool direct_text = !text.empty() || (pdf.empty() && queue.empty());
  const std::string text_path =
      !text.empty() ? text : direct_text ? std::string("NAO-DOS.TXT") : work_path + "/IMPRIME.TXT";
  std::string error;
  auto file = print::FileOutput::create(text_path, error);
  if (!file) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
    return 2;
  }
  entry::StoreSettings settings;
  settings.NOMEAG = "IMPRIME";
  settings.wait_seconds = 10;
  Globals g;
  if (platform::exists(tables.table_path(kSettingsTable) + ".DBF") && load_settings(tables, g))
    settings.STATRAVA = g.STATRAVA;
  print::PrintSink sink;
  print::JobSelection sel;
  sel.QUEIMP = queimp;
  sel.QUEPAG = quepag;
  print::PrintJob job(tables, clock, settings, sink, sel);
  job.NVALDOLAR = g.NVALDOLAR;
  if (platform::exists(tables.table_path(51) + ".DBF") && tables.ABERTURA(51)) {
    job.selic = entry::taxas_selic(tables.area(51));
    tables.area(51).close();
  }
  job.begin(std::move(file));
  int done = 0, failed = 0;
  for (const std::string& typed : cpfs) {
    std::string cpf;
    for (char c : typed)
      if (c >= '0' && c <= '9') cpf += c;
    if (cpf.size() != 11) {
      std::printf("%s  erro: CPF inválido\n", typed.c_str());
      ++failed;
      continue;
    }
    entry::MasterInfo info = job.store().find(cpf);
    if (info.found && !info.NUSUAT.empty()) {
      std::printf("%s  não impresso: declaração aberta no terminal %s\n", shown_cpf(cpf).c_str(),
                  to_utf8(info.NUSUAT).c_str());
      ++failed;
      continue;
    }
    print::TaxpayerOutcome o = job.print(cpf);
    if (o.ok) {
      std::printf("%s  %s  impresso\n", shown_cpf(cpf).c_str(), to_utf8(o.name).c_str());
      ++done;
    } else {
      std::printf("%s  erro: %s\n", shown_cpf(cpf).c_str(), to_utf8(o.message).c_str());
      ++failed;
      if (!sink.ok()) break;
    }
  }
  if (!job.finish(error)) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
    return 1;
  }
  if (!pdf.empty() && done > 0) {
    if (!print::render_pdf_file(text_path, pdf, "TX2014", error)) {
      std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
      return 1;
    }
  }
  if (!queue.empty() && done > 0) {
    const std::string tmp = work_path + "/IMPRIME.PDF";
    int job_id = 0;
    if (print::render_pdf_file(text_path, tmp, "TX2014", error))
      job_id = print::send_file(queue, tmp, "TX2014", print::kPdfFormat, error);
    if (job_id == 0) {
      std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
      return 1;
    }
    std::printf("trabalho %d enviado para a impressora %s\n", job_id, queue.c_str());
  }
  std::printf("%d contribuinte(s) impresso(s), %d não impresso(s)\n", done, failed);
  return failed == 0 ? 0 : 1;
}

int imprime_arquivo(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "uso: tx2014 --imprime-arquivo ARQ [96] [pre] [sel]\n");
    return 2;
  }
  bool pre = false, sel = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "pre") pre = true;
    else if (args[i] == "sel") sel = true;
    else if (args[i] == "pre/sel") pre = sel = true;
    else if (args[i] != "96") {
      std::fprintf(stderr, "uso: tx2014 --imprime-arquivo ARQ [96] [pre] [sel]\n");
      return 2;
    }
  }
  const std::string file = args[1];
  fs::path pdf = file;
  pdf.replace_extension(".PDF");
  print::ProgramHost host;
  host.tell = [](const std::string& m) { std::fprintf(stderr, "tx2014: %s\n", to_utf8(m).c_str()); };
  std::unique_ptr<platform::Console> console;
  std::unique_ptr<screen::Screen> scr;
  if (pre || sel) {
    std::string error;
    console = platform::make_terminal_console(error);
    if (!console) {
      std::fprintf(stderr, "tx2014: %s\n", error.c_str());
      return 2;
    }
    scr = std::make_unique<screen::Screen>(*console);
    print_program_host(*scr, host);
  }
  print::ProgramOutcome o = print::run_print_program(host, file, pre, sel, pdf.string(), from_utf8(file));
  scr.reset();
  console.reset();
  if (o.ok) {
    std::printf("%s\n", to_utf8(o.message).c_str());
    return 0;
  }
  if (o.cancelled) std::fprintf(stderr, "tx2014: impressão não feita\n");
  return 1;
}

}  // namespace tx::shell
