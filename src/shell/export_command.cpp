/*
 * Connects the exchange module's export code to the program in two ways. The menu commands 61-63
 * and 68 and the export after leaving a declaration build an ExportContext from the running
 * Program's screen, tables, clock and globals. exporta and repara_indice run without the screen
 * through a CommandRun. exporta parses the arguments and resolves and checks the official folder.
 * It then loads each wanted CPF's declaration from a DeclarationStore and hands it to PREPARA with
 * a LineUi that answers every question yes and gathers warnings and errors as text; each
 * taxpayer's line is printed and flushed before the next one starts.
 */
#include "shell/export_command.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/session/declara.hpp"
#include "entry/forms/declara_references.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/export_commands.hpp"
#include "exchange/export_load.hpp"
#include "exchange/index_repair.hpp"
#include "exchange/values.hpp"
#include "platform/paths.hpp"
#include "shell/command_run.hpp"
#include "shell/config_record.hpp"
#include "shell/declara_command.hpp"
#include "shell/identifiers.hpp"
#include "shell/program.hpp"
#include "storage/output_guard.hpp"

namespace tx::shell {

namespace {

// A CPF passes only with exactly 11 characters whose last two equal the check digits computed from
// the first nine; any other length is refused before cpf_check_digits is called.
bool cpf_digits_ok(std::string_view cpf) {
  return cpf.size() == 11 && cpf_check_digits(cpf.substr(0, 9)) == cpf.substr(9);
}

// The settings are copied from the globals at the moment of the call, so each command gets a fresh
// context; the chooser captures p by reference, so the context must not outlive the Program.
exchange::ExportContext context(Program& p) {
  exchange::ExportContext c(p.screen, p.tables, p.clock_);
  c.settings.LOCIRPF = p.g.LOCIRPF;
  c.settings.LOCTRAB = p.g.LOCTRAB;
  c.settings.NUSU = p.g.NUSU;
  c.settings.ENV_STAT = p.g.ENV_STAT;
  c.settings.OPC_TRAN = p.g.OPC_TRAN;
  c.settings.OPCAO_1 = p.g.OPCAO_1;
  c.settings.cpf_ok = cpf_digits_ok;
  c.NOMEAG = p.g.NOMEAG;
  c.STATRAVA = p.g.STATRAVA;
  c.dollar = p.g.NVALDOLAR;
  c.data_folders = entry::spouse_folders(p.tables);
  c.chooser = [&p](entry::DeclaraContext& dc) { declaration_context(p, dc); };
  return c;
}

// The command's arguments: --pasta, --destino and the CPFs.
struct Args {
  std::string folder, destination;
  std::vector<std::string> cpfs;
};

// Index 0 is never looked at. --pasta and --destino are each taken once; a repeat, a flag with no
// value after it, or any other text starting with "-" fails the whole parse. Example: {x, --pasta,
// A, --pasta, B} fails at the second --pasta because folder is no longer empty.
bool parse(const std::vector<std::string>& args, Args& a, bool cpfs_allowed) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--pasta" && i + 1 < args.size() && a.folder.empty()) a.folder = from_utf8(args[++i]);
    else if (args[i] == "--destino" && i + 1 < args.size() && a.destination.empty())
      a.destination = from_utf8(args[++i]);
    else if (cpfs_allowed && !args[i].empty() && args[i][0] != '-') a.cpfs.push_back(args[i]);
    else return false;
  }
  return true;
}

// The official folder: --destino, else the terminal's ROTAJAVA.
std::string destination(CommandRun& cmd, const std::string& given) {
  // Without --destino the terminal's configuration record is read, only when the table's .DBF
  // exists and opens; TERMINAL "7" gives key "07", unset or empty gives "00". A record that is not
  // found leaves dest empty.
  std::string dest = given;
  if (dest.empty() && platform::exists(cmd.tables->table_path(kConfigTable) + ".DBF") &&
      cmd.tables->ABERTURA(kConfigTable)) {
    Globals g;
    const char* term = std::getenv("TERMINAL");
    g.NUSU = term && *term ? PADL(term, 2, '0') : "00";
    storage::WorkArea& wa = cmd.tables->area(kConfigTable);
    if (wa.seek(g.NUSU) && wa.found()) {
      load_config(wa, g);
      dest = TRIM(g.ROTAJAVA);
    }
    wa.close();
  }
  // An empty result is the failure signal; both callers turn it into exit code 2.
  if (TRIM(dest).empty()) {
    std::fprintf(stderr,
                 "tx2014: a pasta do programa da Receita não foi informada (ROTAJAVA vazio); use --destino PASTA\n");
    return {};
  }
  if (!platform::is_dir(dest)) {
    std::fprintf(stderr, "tx2014: pasta do programa da Receita não encontrada: %s\n",
                 to_utf8(platform::shown_path(dest)).c_str());
    return {};
  }
  // Checked before anything is exported: a folder the operator may write,
  // neither the system's nor one of the program's.
  std::optional<std::string> why = storage::refused_output_folder(platform::locate(dest));
  // Both sides are made canonical, so another spelling of the program or data folder is still
  // refused; once any canonical call sets ec, the remaining comparisons are skipped.
  std::error_code ec;
  const auto real = std::filesystem::canonical(platform::locate(dest), ec);
  for (const std::string& own : {cmd.program, cmd.data})
    if (!why && !ec && real == std::filesystem::canonical(platform::locate(own), ec))
      why = "Pasta recusada: "_cp.str() + dest + " é uma pasta de dados ou do programa; escolha outra pasta"_cp.str();
  if (why) {
    std::fprintf(stderr, "tx2014: %s\n", to_utf8(*why).c_str());
    return {};
  }
  return with_backslash(dest);
}

// The export told as lines: questions are answered yes and noted.
class LineUi : public exchange::ExportUi {
 public:
  explicit LineUi(storage::StorageHost& h) : host_(h) {}
  // Only the first line of a question is noted, and the answer is always yes, so the export never
  // stops to wait.
  bool ask(const std::vector<std::string>& lines) override {
    if (!lines.empty()) notes.push_back("atenção: " + one_line(TRIM(lines[0])));
    return true;
  }
  // Lines are joined with single spaces; a tone other than Warning or Error is dropped.
  void tell(const std::vector<std::string>& lines, exchange::Tone tone) override {
    std::string text;
    for (const auto& l : lines) text += (text.empty() ? "" : " ") + one_line(ALLTRIM(l));
    if (tone == exchange::Tone::Warning) notes.push_back("atenção: " + text);
    else if (tone == exchange::Tone::Error) errors.push_back(text);
  }
  storage::StorageHost& host() override { return host_; }
  std::vector<std::string> notes, errors;

 private:
  storage::StorageHost& host_;
};

}  // namespace

void install_export_commands(Program& program) {
  // The three codes share one lambda that passes the code it captured to export_command; the
  // background is redrawn only while the program is still running.
  for (int code : {61, 62, 63})
    program.set_command(code, [code](Program& p, int) {
      exchange::ExportContext c = context(p);
      exchange::export_command(c, code);
      if (p.running()) p.draw_background();
    });
  program.set_command(68, [](Program& p, int) {
    exchange::ExportContext c = context(p);
    exchange::repair_command(c);
  });
}

void export_on_leaving(Program& p, const std::string& cpf, int status) {
  // OPTTRAN 1 always exports, 2 only when status equals SOESTE, and any other value never does.
  if (!(p.g.OPTTRAN == 1 || (p.g.OPTTRAN == 2 && status == p.g.SOESTE))) return;
  exchange::ExportContext c = context(p);
  exchange::export_on_leaving(c, cpf);
}

int exporta(const std::vector<std::string>& args) {
  Args a;
  if (!parse(args, a, true)) {
    std::fprintf(stderr, "uso: tx2014 --exporta [--pasta PASTA] [--destino PASTA] [CPF ...]\n");
    return 2;
  }
  CommandRun cmd;
  // A failed open returns the status CommandRun set, not a fixed code.
  if (!cmd.open(a.folder, "tx2014-exporta", true)) return cmd.status;
  exchange::ExportSettings s;
  s.LOCIRPF = destination(cmd, a.destination);
  if (s.LOCIRPF.empty()) return 2;
  s.LOCTRAB = cmd.tables->places.LOCTRAB;
  s.cpf_ok = cpf_digits_ok;
  // No list means the lookup already failed and set cmd.status.
  std::optional<std::vector<std::string>> listed = cmd.wanted(a.cpfs);
  if (!listed) return cmd.status;
  const std::vector<std::string>& wanted = *listed;
  entry::StoreSettings ss;
  ss.NOMEAG = "EXPORTA";
  ss.wait_seconds = 10;
  entry::DeclarationStore store(*cmd.tables, cmd.clock, ss);
  const exchange::ExportReferences refs = exchange::export_references(*cmd.tables);
  exchange::LoadOptions o;
  o.today = cmd.clock.DATE();
  o.time = cmd.clock.TIME();
  o.selic = cmd.selic;
  o.dollar = cmd.dollar;
  o.refs = &refs;
  // Each declaration enters the index as its file is put in place, so a
  // command stopped half-way leaves an index of the files that are there.
  struct Line {
    std::string text, notes;
    bool exported = false;
  };
  // Each taxpayer's line as soon as its file and its entry are in place.
  auto say = [](const Line& l) {
    std::puts((l.text + l.notes).c_str());
    std::fflush(stdout);
  };
  int done = 0, skipped = 0, failed = 0;
  // Every path through the loop prints exactly one line for the CPF and adds it to exactly one
  // counter.
  for (const std::string& typed : wanted) {
    const std::string cpf = exchange::digits_of(typed);
    Line l{punctuated_cpf(cpf) + "  ", "", false};
    entry::MasterInfo info;
    if (!cpf_digits_ok(cpf)) {
      // The typed text replaces the punctuated one, since an invalid CPF has no sensible
      // punctuation.
      l.text = typed + "  erro: CPF inválido";
    } else if (!(info = store.find(cpf)).found) {
      l.text += "erro: contribuinte não encontrado na pasta";
    } else if (!info.NUSUAT.empty()) {
      l.text += "não exportado: declaração aberta no terminal " + info.NUSUAT;
      ++skipped;
      say(l);
      continue;
    } else {
      exchange::ExportData data;
      entry::StoreResult r = exchange::load_export(store, cpf, o, data);
      LineUi ui(cmd.host);
      if (!r) {
        l.text += "erro: " + one_line(r.message);
      } else if (exchange::PREPARA(ui, s, store, data) == exchange::ExportOutcome::Exported) {
        l.exported = true;
        l.text += "exportado: " + to_utf8(platform::shown_path(exchange::declaration_path(s.LOCIRPF, cpf)));
      } else {
        l.text += "erro:";
        for (const auto& e : ui.errors) l.text += " " + e;
      }
      // Notes are appended whether or not the export succeeded.
      for (const auto& n : ui.notes) l.notes += "  (" + n + ")";
    }
    // Invalid and not-found CPFs reach here with exported false and count as failed. Example: one
    // exported, one open elsewhere and one invalid print counts 1, 1, 1 and return 1.
    ++(l.exported ? done : failed);
    say(l);
  }
  std::printf("%d contribuinte(s) exportado(s), %d não exportado(s), %d com erro\n", done, skipped, failed);
  return skipped + failed == 0 ? 0 : 1;
}

int repara_indice(const std::vector<std::string>& args) {
  Args a;
  // CPFs are not accepted here, so any bare argument fails the parse.
  if (!parse(args, a, false)) {
    std::fprintf(stderr, "uso: tx2014 --repara-indice [--pasta PASTA] [--destino PASTA]\n");
    return 2;
  }
  CommandRun cmd;
  if (!cmd.open(a.folder, "tx2014-repara")) return cmd.status;
  const std::string dest = destination(cmd, a.destination);
  if (dest.empty()) return 2;
  exchange::RepairResult r = exchange::RECUP_INDICE(dest, entry::spouse_folders(*cmd.tables),
                                                    exchange::moment_text(cmd.clock.DATE(), cmd.clock.TIME()),
                                                    cmd.host);
  // Each message's lines are joined into one line on stderr; the report goes to stdout, one line
  // per entry.
  for (const auto& m : r.messages) {
    std::string text;
    for (const auto& l : m) text += (text.empty() ? "" : " ") + one_line(ALLTRIM(l));
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  for (const auto& l : r.report) std::puts(one_line(l).c_str());
  return r.ok ? 0 : 1;
}

}  // namespace tx::shell
