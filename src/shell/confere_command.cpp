/*
 * Implements --confere: parses the folder and CPFs, opens the folder through CommandFolder, builds
 * a DeclarationStore and runs a Run over each CPF named or, when none is, every CPF of the
 * register. The SELIC table and the dollar rate are read once from the office tables when present
 * and handed to every check. Run::one prints each taxpayer's counters and findings, or why it was
 * not checked, and tracks whether any declaration had errors; the final status comes from that
 * flag and the not-checked count.
 */
#include "shell/confere_command.hpp"

#include <cstdio>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "check/confere.hpp"
#include "entry/store/declaration_notes.hpp"
#include "entry/store/declaration_store.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "shell/command_folder.hpp"
#include "storage/tables.hpp"

namespace tx::shell {

namespace {

using check::Catalogue;
using check::CheckOutcome;
using check::Counters;
using check::Note;

constexpr int kSettings = 43;
constexpr int kSelicTable = 51;

int usage() {
  std::fprintf(stderr, "uso: tx2014 --confere [--pasta PASTA] [CPF ...]\n");
  return 2;
}

// A table of the program folder read once, when it is there.
template <class Fn>
void with_office_table(storage::Tables& t, int number, Fn&& fn) {
  // Skipped when the .DBF file is absent or cannot be opened, so the caller's defaults stay; the
  // table is closed after fn.
  if (!platform::exists(t.table_path(number) + ".DBF") || !t.ABERTURA(number)) return;
  fn(t.area(number));
  t.area(number).close();
}

enum class Outcome { Clean, Findings, NotChecked };

struct Run {
  storage::Tables& tables;
  entry::DeclarationStore& store;
  const Catalogue& catalogue;
  Date today;
  std::vector<tax::TaxaSelic> selic;
  Decimal dollar;
  bool any_error = false;

  // The declaration is read before the open-on-terminal test is left behind, and every path after
  // store.read releases the working copies with close_working.
  Outcome one(const std::string& cpf) {
    const entry::MasterInfo info = store.find(cpf);
    if (!info.found) return not_checked(punctuated_cpf(cpf), "contribuinte não encontrado na pasta");
    const std::string who = punctuated_cpf(cpf) + "  " + to_utf8(info.NOMECONTR);
    if (!info.NUSUAT.empty()) return not_checked(who, "declaração aberta no terminal " + info.NUSUAT);
    entry::OpenDeclaration d;
    d.cpf = cpf;
    entry::StoreResult r = store.read(d);
    if (!r) {
      store.close_working();
      return not_checked(who, one_line(r.message));
    }
    if (dollar > Decimal()) d.rec.set_number("NVALDOLAR", dollar);
    const CheckOutcome out = check::check_loaded(d.rec, tables, today, selic, catalogue);
    // Findings are replaced only when the check itself ran, so a failed check leaves the folder's
    // earlier notes as they were.
    if (out.error.empty())
      r = entry::replace_folder_findings(store, cpf, check::finding_rows(out.notes), check::separator_row());
    store.close_working();
    if (!out.error.empty()) return not_checked(who, one_line(out.error));
    if (!r) return not_checked(who, "pendências não gravadas: " + one_line(r.message));
    const Counters& c = out.counters;
    std::printf("%s  erros: %d  perigos: %d  atenções: %d\n", who.c_str(), c.errors, c.dangers, c.attentions);
    for (const Note& n : out.notes)
      std::printf("  %02d  %-7s  %s  pág. %d\n", n.code, to_utf8(check::grade_name(n.grade)).c_str(),
                  to_utf8(TRIM(n.text)).c_str(), n.page);
    // Only errors set the flag; dangers and attentions make Findings but keep the exit status at
    // 0.
    if (c.errors > 0) any_error = true;
    return c.total() == 0 ? Outcome::Clean : Outcome::Findings;
  }

  static Outcome not_checked(const std::string& who, const std::string& why) {
    std::printf("%s  não conferido: %s\n", who.c_str(), why.c_str());
    return Outcome::NotChecked;
  }
};

}  // namespace

int confere_command(const std::vector<std::string>& args) {
  std::string folder;
  std::vector<std::string> cpfs;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Same parsing as --recalcula: one --pasta with a value, then words not starting with '-' as
    // CPFs; anything else is a usage error.
    if (args[i] == "--pasta" && i + 1 < args.size() && folder.empty()) folder = from_utf8(args[++i]);
    else if (!args[i].empty() && args[i][0] != '-') cpfs.push_back(args[i]);
    else return usage();
  }
  // A CPF refused refuses the command before anything is read or written.
  std::optional<std::vector<std::string>> named = cpf_arguments(cpfs);
  if (!named) return 2;
  CommandFolder place;
  if (!place.open(folder, "tx2014-confere", true)) return place.status;
  storage::Tables& tables = *place.tables;
  entry::StoreSettings settings;
  settings.NOMEAG = "CONFERE";
  settings.wait_seconds = 10;
  entry::DeclarationStore store(tables, place.clock, settings);
  std::vector<std::string> wanted = std::move(*named);
  // An empty list after the CPF check means every CPF of the register.
  if (wanted.empty()) {
    std::string error;
    auto all = register_cpfs(tables, &error);
    if (!all) {
      std::fprintf(stderr, "tx2014: o cadastro de contribuintes da pasta %s não pôde ser lido: %s\n",
                   to_utf8(place.data).c_str(), one_line(error).c_str());
      return 1;
    }
    wanted = std::move(*all);
  }
  const Catalogue catalogue = check::office_catalogue(tables);
  // SELIC and dollar start empty and are filled below only when their office tables are there.
  Run run{tables, store, catalogue, place.clock.DATE(), {}, {}};
  with_office_table(tables, kSelicTable, [&run](storage::WorkArea& wa) { run.selic = entry::taxas_selic(wa); });
  with_office_table(tables, kSettings, [&run](storage::WorkArea& wa) {
    if (wa.go_top() && !wa.eof()) run.dollar = wa.get_number("VAL_DOLAR");
  });

  int clean = 0, with_findings = 0, not_checked = 0;
  for (const std::string& cpf : wanted) {
    switch (run.one(cpf)) {
      case Outcome::Clean: ++clean; break;
      case Outcome::Findings: ++with_findings; break;
      case Outcome::NotChecked: ++not_checked; break;
    }
  }
  std::printf("%d declaração(ões) OK, %d com pendências, %d não conferida(s)\n", clean, with_findings, not_checked);
  // Status 1 when any declaration had errors or any was not checked; findings of other grades
  // alone give 0.
  return run.any_error || not_checked > 0 ? 1 : 0;
}

}  // namespace tx::shell
