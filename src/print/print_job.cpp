/*
 * Prints a selection's pages for one taxpayer at a time through a shared sink. The constructor
 * settles the selection, and begin opens the sink and fills in country_name. Each print call loads
 * the taxpayer through the store, recomputes, prints through print_pages and discards the working
 * copy; finish closes the output. Once cancel answers true, cancelled_ stays set and every later
 * print call is refused.
 */
#include "print/print_job.hpp"

#include <map>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/forms/form_balance.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "platform/paths.hpp"
#include "print/statement_pages.hpp"

namespace tx::print {

namespace {
constexpr int kCountries = 60;
}

std::function<std::string(const std::string&)> country_names(storage::Tables& tables) {
  auto names = std::make_shared<std::map<long, std::string>>();
  storage::WorkArea& wa = tables.area(kCountries);
  // An area not in use is opened here, only when its DBF resolves and ABERTURA succeeds, and
  // closed after reading. An area already in use is read and left open.
  const bool opened = !wa.used();
  if (!opened || (platform::resolve(tables.table_path(kCountries) + ".DBF") && tables.ABERTURA(kCountries))) {
    for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
      // Codes are keyed by number, so " 076" and "76" match. An unparsable code is skipped, and
      // every copy of the returned function shares one map.
      auto code = Decimal::parse(ALLTRIM(wa.get_text("CODPAIS")));
      if (code) (*names)[code->to_long()] = wa.trimmed("NOMPAIS");
    }
    if (opened) wa.close();
  }
  return [names](const std::string& code) {
    auto c = Decimal::parse(ALLTRIM(code));
    if (!c) return std::string();
    auto it = names->find(c->to_long());
    return it == names->end() ? std::string() : it->second;
  };
}

PrintJob::PrintJob(storage::Tables& tables, platform::Clock& clock, entry::StoreSettings settings, PrintSink& sink,
                   JobSelection selection)
    : tables_(tables), clock_(clock), store_(tables, clock, std::move(settings)), sink_(sink),
      selection_(std::move(selection)) {
  selection_.declaration.QUEIMP = selection_.QUEIMP;
  selection_.declaration.QUEPAG = selection_.QUEPAG;
  selection_.declaration.QUEMOD = selection_.QUEMOD;
  // Fewer than one copy becomes one, so every selected page prints at least once.
  if (selection_.NRO_VIAS < 1) selection_.NRO_VIAS = 1;
  add_statement_pages(*this);
}

void PrintJob::begin(std::unique_ptr<Output> output) {
  sink_.open(std::move(output));
  sink_.set_dividers(sink_.printer.nao_dos ? '_' : '.');
  if (!country_name) country_name = country_names(tables_);
}

bool PrintJob::print_pages(entry::DeclarationRecord& rec) {
  const std::vector<int> pages = pages_for(selection_.QUEIMP, selection_.QUEPAG);
  DeclarationReport report(sink_, rec, tables_, selection_.declaration);
  report.country_name = country_name;
  report.status = status;
  const bool declaration = selection_.QUEIMP == 1 || selection_.QUEIMP == 2;
  for (int copy = 0; copy < selection_.NRO_VIAS; ++copy) {
    for (int page : pages) {
      // With QUEIMP 1 or 2, pages 1 to 5 and 17 come from FOLHA. Any other page uses its handler
      // in `reports`, after the '-' dividers and a 60-line page are set. A page with neither
      // prints nothing.
      if (declaration && (page <= 5 || page == 17)) {
        report.FOLHA(page);
      } else if (auto it = reports.find(page); it != reports.end()) {
        sink_.set_dividers('-');
        sink_.NROLINHAS = 60;
        ReportContext ctx{sink_, rec, tables_, selection_, page};
        it->second(ctx);
      }
      if (!sink_.ok()) return false;
      // A cancel returns true, so print() counts this taxpayer as printed. Later calls get
      // "Impressão cancelada".
      if (cancel && cancel()) {
        cancelled_ = true;
        return true;
      }
    }
  }
  // Six pages is the whole declaration; its appendices follow once, after all copies.
  if (declaration && pages.size() == 6) {
    for (const ReportPage& appendix : appendices) {
      ReportContext ctx{sink_, rec, tables_, selection_, 0};
      appendix(ctx);
      if (!sink_.ok()) return false;
    }
  }
  if (sink_.sheet_used()) sink_.form_feed();
  return sink_.ok();
}

TaxpayerOutcome PrintJob::print(const std::string& typed) {
  TaxpayerOutcome out;
  out.cpf = entry::cpf_key(typed);
  if (cancelled_) {
    out.message = "Impressão cancelada"_cp.str();
    return out;
  }
  entry::MasterInfo info = store_.find(out.cpf);
  if (!info.found) {
    out.message = "Contribuinte não encontrado na pasta"_cp.str();
    return out;
  }
  out.name = info.NOMECONTR;
  entry::OpenDeclaration d;
  d.cpf = out.cpf;
  entry::StoreResult r = store_.read(d);
  if (!r) {
    out.message = r.message;
    store_.close_working();
    return out;
  }
  // The register keeps the operator who last worked on the declaration;
  // the print shows that one, not the job's own name.
  storage::WorkArea& reg = tables_.area(29);
  if (reg.used() && reg.go_top() && !reg.eof()) d.rec.set_text("NOMEAG", reg.get_text("NOMEAG"));
  if (NVALDOLAR > Decimal()) d.rec.set_number("NVALDOLAR", NVALDOLAR);
  std::string erro;
  // A false result with an empty text lets the print go on; only a reported text refuses the
  // taxpayer.
  if (!entry::RECALCULA(d.rec, tables_, clock_.DATE(), selic, erro) && !erro.empty()) {
    out.message = erro;
    store_.discard(d);
    return out;
  }
  entry::balance_values(d.rec);
  const bool ok = print_pages(d.rec);
  store_.discard(d);
  if (!ok) {
    out.message = sink_.error();
    return out;
  }
  out.ok = true;
  ++printed_;
  return out;
}

bool PrintJob::finish(std::string& error) {
  const bool ok = sink_.close();
  error = ok ? std::string() : sink_.error();
  return ok;
}

}  // namespace tx::print
