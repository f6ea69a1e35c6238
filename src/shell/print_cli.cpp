/*
 * Implements two command-line entries that print without the menu. imprime parses its options and
 * CPFs, opens the folder through CommandFolder, and composes everything into one text file. Office
 * reports are composed by print::print_office and the rest by a print::PrintJob, one taxpayer at a
 * time. Only after the text is written is it handed on to a PDF file or a print queue.
 * imprime_arquivo runs the print program on a given file and opens a terminal screen only when pre
 * or sel ask for it. Bad arguments or an unusable destination return 2, and failed printing
 * returns 1.
 */
#include "shell/print_cli.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/paths.hpp"
#include "print/cups_client.hpp"
#include "print/pdf_render.hpp"
#include "print/office_print.hpp"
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
               "uso: tx2014 --imprime [--pasta PASTA] [--selecao QUEIMP[,QUEPAG]] [--responsavel NOME] "
               "[--meses M1-M2] [--saldo] [--sem-avanco] "
               "[--pdf ARQ | --impressora FILA | --texto ARQ] [CPF ...]\n");
}

// The selections the command prints: the declaration (pages 1 to 11), the
// rural pages (all, page 1, page 2), the cash books, the statements and the
// office reports.
bool print_selection_known(int queimp, int quepag) {
  // E.g. "1,11" and "3,3" pass but "3,4" does not. Office reports accept QUEPAG 1..2, or 1..4 for
  // QUEIMP 14.
  switch (queimp) {
    case 1: case 2: return quepag >= 1 && quepag <= 11;
    case 3: return quepag >= 1 && quepag <= 3;
    case 4: case 6: case 7: case 10: return quepag == 1;
    default:  // the office reports: 12 and 14 choose their kind
      return print::is_office_report(queimp) && quepag >= 1 && quepag <= (queimp == 14 ? 4 : 2);
  }
}

// "M1-M2" or a single month "M".
bool parse_months(const std::string& text, print::MonthChoice& into) {
  const auto dash = text.find('-');
  // Without a dash, substr takes the whole text and the same number serves as both ends, e.g. "5"
  // gives 5-5.
  auto a = Decimal::parse(text.substr(0, dash));
  auto b = dash == std::string::npos ? a : Decimal::parse(text.substr(dash + 1));
  if (!a || !b) return false;
  const long first = a->to_long(), last = b->to_long();
  // Fractions such as "2.5" fail, because each parsed value must equal its whole part. "5-3" fails
  // because the last month is below the first.
  if (first < 1 || last > 12 || last < first || *a != Decimal(first) || *b != Decimal(last)) return false;
  into.first = static_cast<int>(first);
  into.last = static_cast<int>(last);
  return true;
}

// A whole number of one or two digits, nothing else ("1.5", "+1", "" are not).
std::optional<int> whole_number(const std::string& s) {
  // At most two digits, so stoi cannot overflow; e.g. "07" gives 7.
  if (s.empty() || s.size() > 2) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(s);
}

// Where a print goes, before anything is composed: the file (text or PDF)
// may be made there, the queue exists and takes jobs.
std::optional<std::string> destination_problem(const std::string& file, const std::string& queue) {
  // A queue that is not ready returns the state text as the problem; without a queue, the output
  // file path is checked instead.
  if (!queue.empty()) {
    std::string text;
    if (print::queue_state(queue, text) != print::QueueState::Ready) return text;
    return std::nullopt;
  }
  return print::output_file_problem(file);
}

std::string shown_cpf(const std::string& cpf) {
  // Eleven characters are masked as a CPF, e.g. 12345678901 is shown as 123.456.789-01; other
  // lengths pass unchanged.
  return cpf.size() == 11 ? TRANSFORM_TEXT(cpf, "@R 999.999.999-99") : cpf;
}

}  // namespace

int imprime(const std::vector<std::string>& args) {
  std::string folder, pdf, queue, text, responsible;
  int queimp = 1, quepag = 1, outputs = 0;
  print::MonthChoice months;
  months.page_per_month = true;
  std::vector<std::string> cpfs;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value refuses a missing or empty argument. It also refuses a target that already holds a
    // value, so repeating --pasta, --pdf or another option stored across arguments is a usage
    // error.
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
      auto q = whole_number(s.substr(0, comma));
      // Without a comma, QUEPAG defaults to 1, so "--selecao 9" means 9,1.
      auto g = comma == std::string::npos ? std::optional<int>(1) : whole_number(s.substr(comma + 1));
      if (!q || !g || !print_selection_known(*q, *g)) {
        std::fprintf(stderr,
                     "tx2014: seleção não disponível: %s (QUEIMP 1 ou 2 com QUEPAG 1 a 11, 3 com QUEPAG 1 a 3, "
                     "4, 6, 7 ou 10; 9, 11, 15; 12,1 etiquetas ou 12,2 lista; 13 comprovantes; 14,1 a 14,4 "
                     "etiquetas de disquete)\n",
                     s.c_str());
        return 2;
      }
      queimp = *q;
      quepag = *g;
    } else if (a == "--meses") {
      std::string s;
      if (!value(s) || !parse_months(s, months)) {
        std::fprintf(stderr, "tx2014: meses inválidos: %s (M1-M2 de 1 a 12, ou um só mês)\n", s.c_str());
        return 2;
      }
    } else if (a == "--saldo") {
      months.previous_balance = true;
    } else if (a == "--sem-avanco") {
      months.page_per_month = false;
    } else if (a == "--responsavel") {
      if (!value(responsible)) return usage_imprime(), 2;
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
      // Any argument that does not start with a dash is taken as a CPF; unknown options print the
      // usage.
      cpfs.push_back(a);
    } else {
      return usage_imprime(), 2;
    }
  }
  // At most one of --pdf, --impressora and --texto may be given.
  if (outputs > 1) return usage_imprime(), 2;
  std::optional<std::vector<std::string>> named = cpf_arguments(cpfs);
  if (!named) return 2;
  cpfs = std::move(*named);
  CommandFolder place;
  // When the folder cannot be opened, its own status becomes the exit code.
  if (!place.open(from_utf8(folder), "tx2014-imprime", true)) return place.status;
  storage::Tables& tables = *place.tables;
  platform::Clock& clock = place.clock;
  const std::string& data = place.data;
  const std::string work_path = place.work;

  // The CPFs as named are kept apart, because cpfs is filled with the whole register when none was
  // given, and office reports must tell the two cases apart.
  const std::vector<std::string> cpfs_named = cpfs;
  if (cpfs.empty()) {
    // With no CPFs, every taxpayer in the folder's register is printed in CPF order; a folder
    // without IMP0914.DBF is refused.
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
  // E.g. --pdf OUT.PDF alone writes the text to IMPRIME.TXT in the work folder and renders it to
  // OUT.PDF, while no output option writes NAO-DOS.TXT.
  const std::string text_path =
      !text.empty() ? text : direct_text ? std::string("NAO-DOS.TXT") : work_path + "/IMPRIME.TXT";
  // Where the print goes is checked before anything is composed.
  if (auto why = destination_problem(direct_text ? text_path : pdf, queue)) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(*why).c_str());
    return 2;
  }
  std::string error;
  auto file = print::FileOutput::create(text_path, error);
  if (!file) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
    return 2;
  }
  // The text made, handed on to the PDF or the printer.
  auto deliver = [&](int done) {
    // done is the count printed; when it is zero, no PDF is rendered and no job is sent, yet
    // delivery still reports success.
    if (!pdf.empty() && done > 0) {
      if (!print::render_pdf_file(text_path, pdf, "TX2014", error)) {
        std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
        return false;
      }
    }
    if (!queue.empty() && done > 0) {
      // For a queue, the text is first rendered to a PDF in the work folder and that file is sent.
      // A failed render leaves job_id at 0, so the render's error is shown.
      const std::string tmp = work_path + "/IMPRIME.PDF";
      int job_id = 0;
      if (print::render_pdf_file(text_path, tmp, "TX2014", error))
        job_id = print::send_file(queue, tmp, "TX2014", print::kPdfFormat, error);
      if (job_id == 0) {
        std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
        return false;
      }
      std::printf("trabalho %d enviado para a impressora %s\n", job_id, queue.c_str());
    }
    return true;
  };
  if (print::is_office_report(queimp)) {
    // Named CPFs limit the report and make it partial; otherwise an empty CPF list with the TOTAL
    // scope and closing total covers the whole folder.
    const bool named = !cpfs_named.empty();
    print::OfficePrintRequest req;
    req.QUEIMP = queimp;
    req.batches = {{tables.places.LOCARQ, named ? cpfs : std::vector<std::string>{}}};
    req.reg.labels = queimp == 12 && quepag == 1;
    req.reg.scope = named ? "PARCIAL" : "TOTAL";
    req.reg.closing_total = !named;
    req.disk_kind = quepag;
    req.responsible = from_utf8(responsible);
    if (queimp == 14) req.reg.label = {0, 0, quepag == 1 ? 9 : 6, 60};
    req.today = clock.DATE();
    req.time = clock.TIME();
    // No terminal session exists here, so the terminal is "00". Only fees above zero in the
    // settings record replace what the request holds.
    req.terminal = "00";
    Globals g;
    if (platform::exists(tables.table_path(kSettingsTable) + ".DBF") && load_settings(tables, g)) {
      if (g.VAL_SEG > Decimal()) req.fees.VAL_SEG = g.VAL_SEG;
      if (g.VAL_BYTE > Decimal()) req.fees.VAL_BYTE = g.VAL_BYTE;
      if (g.VAL_MIN > Decimal()) req.fees.VAL_MIN = g.VAL_MIN;
    }
    print::PrintSink sink;
    sink.open(std::move(file));
    sink.set_dividers('-');
    const print::OfficePrintOutcome o = print::print_office(tables, sink, req);
    // A partly used sheet is ended with a form feed. ok() is read before close, so either a write
    // error or a close error ends with 1.
    if (sink.sheet_used()) sink.form_feed();
    const bool written = sink.ok();
    if (!sink.close() || !written) {
      std::fprintf(stderr, "tx2014: %s\n", to_utf8(sink.error()).c_str());
      return 1;
    }
    if (!o.message.empty()) std::fprintf(stderr, "tx2014: %s\n", to_utf8(o.message).c_str());
    if (!deliver(o.printed)) return 1;
    std::printf("%d contribuinte(s) impresso(s)\n", o.printed);
    // Exit 0 only when at least one taxpayer was printed.
    return o.printed > 0 ? 0 : 1;
  }
  entry::StoreSettings settings;
  settings.NOMEAG = "IMPRIME";
  settings.wait_seconds = 10;
  Globals g;
  // STATRAVA comes from the settings record only when that record exists and loads.
  if (platform::exists(tables.table_path(kSettingsTable) + ".DBF") && load_settings(tables, g))
    settings.STATRAVA = g.STATRAVA;
  print::PrintSink sink;
  print::JobSelection sel;
  sel.QUEIMP = queimp;
  sel.QUEPAG = quepag;
  // A single month needs no page break per month, e.g. --meses 5 prints month 5 without advancing.
  if (months.first == months.last) months.page_per_month = false;
  sel.months = months;
  print::PrintJob job(tables, clock, settings, sink, sel);
  job.NVALDOLAR = g.NVALDOLAR;
  if (platform::exists(tables.table_path(51) + ".DBF") && tables.ABERTURA(51)) {
    job.selic = entry::taxas_selic(tables.area(51));
    tables.area(51).close();
  }
  job.begin(std::move(file));
  // A taxpayer is told printed only once the output holding its pages was
  // written or accepted by the print service.
  std::vector<std::string> composed;
  int failed = 0;
  for (const std::string& cpf : cpfs) {
    entry::MasterInfo info = job.store().find(cpf);
    // A declaration held open at a terminal (NUSUAT set) is skipped and counted as not printed.
    if (info.found && !info.NUSUAT.empty()) {
      std::printf("%s  não impresso: declaração aberta no terminal %s\n", shown_cpf(cpf).c_str(),
                  to_utf8(info.NUSUAT).c_str());
      ++failed;
      continue;
    }
    print::TaxpayerOutcome o = job.print(cpf);
    if (o.ok) {
      composed.push_back(shown_cpf(cpf) + "  " + to_utf8(o.name));
    } else {
      std::printf("%s  erro: %s\n", shown_cpf(cpf).c_str(), to_utf8(o.message).c_str());
      ++failed;
      // A broken sink stops the loop, since nothing more could be written.
      if (!sink.ok()) break;
    }
  }
  // The composed taxpayers are reported printed only after finish and delivery both succeed.
  // Otherwise all of them are listed as not printed, and the count adds the earlier failures.
  bool written = job.finish(error);
  if (!written) std::fprintf(stderr, "tx2014: %s\n", to_utf8(error).c_str());
  else written = deliver(static_cast<int>(composed.size()));
  if (!written) {
    for (const std::string& who : composed) std::printf("%s  não impresso: a saída não foi gravada\n", who.c_str());
    std::printf("0 contribuinte(s) impresso(s), %zu não impresso(s)\n", composed.size() + failed);
    return 1;
  }
  for (const std::string& who : composed) std::printf("%s  impresso\n", who.c_str());
  std::printf("%zu contribuinte(s) impresso(s), %d não impresso(s)\n", composed.size(), failed);
  // Exit 1 when any taxpayer failed, even if others were printed.
  return failed == 0 ? 0 : 1;
}

int imprime_arquivo(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "uso: tx2014 --imprime-arquivo ARQ [96] [pre] [sel]\n");
    return 2;
  }
  bool pre = false, sel = false;
  // Arguments after the file may be pre, sel, pre/sel or 96; 96 is accepted and changes nothing.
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
  // The PDF goes beside the file with its extension replaced, e.g. LISTA.TXT gives LISTA.PDF.
  pdf.replace_extension(".PDF");
  print::ProgramHost host;
  host.tell = [](const std::string& m) { std::fprintf(stderr, "tx2014: %s\n", to_utf8(m).c_str()); };
  std::unique_ptr<platform::Console> console;
  std::unique_ptr<screen::Screen> scr;
  // A terminal console and screen are made only for pre or sel, and print_program_host ties the
  // host to that screen.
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
  // The screen is released before the console it was built on.
  scr.reset();
  console.reset();
  if (o.ok) {
    std::printf("%s\n", to_utf8(o.message).c_str());
    return 0;
  }
  // A cancelled run adds a note; any failure exits with 1.
  if (o.cancelled) std::fprintf(stderr, "tx2014: impressão não feita\n");
  return 1;
}

}  // namespace tx::shell
