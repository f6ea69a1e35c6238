/*
 * Runs the screen commands that hand declarations to the official program. `export_command` checks
 * the folder setting and then either exports one chosen declaration (61) or walks the register's
 * CPFs (62 marked ones, 63 all). Each path builds the references and load options once, opens a
 * read-only declaration store and loads each CPF through `load_export` or `snapshot`. The data
 * then goes to `PREPARA`, with `ScreenUi` turning its questions and messages into screen boxes.
 * `repair_command` runs `RECUP_INDICE` after a confirmation.
 */
#include "exchange/export_commands.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/tax_bridge/tax_bridge.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/export_load.hpp"
#include "exchange/index_repair.hpp"
#include "exchange/values.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/beep.hpp"
#include "platform/paths.hpp"

namespace tx::exchange {

namespace {

constexpr int kRegister = 9;
constexpr int kSelicTable = 51;

// Adapts the screen to the interface `PREPARA` uses. In `ask`, only a boolean true from `AVISOSN`
// counts as yes, and any other alternative counts as no. The tone passed to `tell` is ignored.
class ScreenUi : public ExportUi {
 public:
  explicit ScreenUi(ExportContext& c) : c_(c) {}
  bool ask(const std::vector<std::string>& lines) override {
    auto a = c_.screen.AVISOSN(lines, 1);
    return std::holds_alternative<bool>(a) && std::get<bool>(a);
  }
  void tell(const std::vector<std::string>& lines, Tone) override { c_.screen.AVISOSN(lines); }
  void beep() override { platform::BEEP_ERRO(c_.screen.console()); }
  storage::StorageHost& host() override { return c_.tables.host(); }

 private:
  ExportContext& c_;
};

void box(ExportContext& c, const std::vector<std::string>& lines) { c.screen.AVISOSN(lines); }

// Every command needs the official program's folder; without it the user is told where to fill it
// in and nothing runs.
bool folder_set(ExportContext& c) {
  if (!c.settings.LOCIRPF.empty()) return true;
  box(c, {"Preencha abaixo em Pasta do IRPF a pasta do programa da receita"});
  return false;
}

void warn_single(ExportContext& c) {
  box(c, {"Evite o envio da declaração com o IRPF da Receita aberto. "_cp.str(),
          "O programa aceita, mas pode causar problemas"});
}

// The returned options keep a pointer to `refs`, so callers must keep `refs` alive while the
// options are used, as `batch` and `single` do. The rate table is read only when its file exists
// and opens. It is closed right after reading; otherwise `selic` keeps its default.
LoadOptions options(ExportContext& c, const ExportReferences& refs) {
  LoadOptions o;
  o.today = c.clock.DATE();
  o.time = c.clock.TIME();
  o.dollar = c.dollar;
  o.refs = &refs;
  storage::Tables& t = c.tables;
  if (platform::exists(t.table_path(kSelicTable) + ".DBF") && t.ABERTURA(kSelicTable)) {
    o.selic = entry::taxas_selic(t.area(kSelicTable));
    t.area(kSelicTable).close();
  }
  return o;
}

entry::StoreSettings store_settings(const ExportContext& c) {
  entry::StoreSettings s;
  s.NOMEAG = c.NOMEAG;
  s.STATRAVA = c.STATRAVA;
  return s;
}

// One taxpayer of a batch or of the automatic export: loaded, exported.
ExportOutcome export_cpf(ExportContext& c, entry::DeclarationStore& store, const LoadOptions& o,
                         const std::string& cpf) {
  ExportData data;
  entry::StoreResult r = load_export(store, cpf, o, data);
  if (!r) {
    if (r.code != entry::StoreCode::Cancelled) box(c, {cpf_mask(cpf), r.message});
    return ExportOutcome::Failed;
  }
  ScreenUi ui(c);
  return PREPARA(ui, c.settings, store, data);
}

// The CPFs of the register in its current order; only the marked ones.
std::vector<std::string> register_cpfs(ExportContext& c, bool marked_only) {
  std::vector<std::string> out;
  storage::WorkArea& reg = c.tables.area(kRegister);
  if (!reg.used() && !c.tables.ABERTURA(kRegister)) return out;
  const std::uint32_t at = reg.recno();
  for (auto st = reg.go_top(); st && !reg.eof(); st = reg.skip()) {
    const std::string cpf = TRIM(reg.get_text("CPF"));
    if (cpf.empty() || (marked_only && TRIM(reg.get_text("IMPRE")) != "S")) continue;
    out.push_back(cpf);
  }
  if (at >= 1 && at <= reg.reccount()) reg.go(at);
  return out;
}

// Returns false, so that `batch` stops, when the register cannot be opened or the user quits the
// list. The marks set in the list are what `register_cpfs` later reads from IMPRE.
bool choose_marked(ExportContext& c) {
  storage::Tables& t = c.tables;
  if (!t.area(kRegister).used() && !t.ABERTURA(kRegister)) return false;
  items::ItemEditor ed(c.screen, [&t](int n) { return &t.area(n); });
  items::register_catalogue(ed);
  items::ListDescriptor d = items::catalogue_list(53);
  d.title = "Selecione os contribuintes para enviar para a receita.";
  d.window = {4, 4, 24, 70};
  ed.EDITA(d);
  return !c.screen.quitting();
}

void batch(ExportContext& c, bool marked_only) {
  if (marked_only && !choose_marked(c)) return;
  box(c, {"Evite enviar várias declarações com o IRPF da Receita aberto"_cp.str(),
          "O programa aceita, mas podem causar problemas"});
  const ExportReferences refs = export_references(c.tables);
  const LoadOptions o = options(c, refs);
  entry::DeclarationStore store(c.tables, c.clock, store_settings(c));
  bool first = true;
  for (const std::string& cpf : register_cpfs(c, marked_only)) {
    // Esc is checked only between two taxpayers, never before the first. Only a yes to the
    // question stops the loop.
    if (!first && c.tables.host().esc_waiting()) {
      auto a = c.screen.AVISOSN("Abandona a transferência para a receita? "_cp.str(), 1);
      if (std::holds_alternative<bool>(a) && std::get<bool>(a)) break;
    }
    first = false;
    if (c.screen.quitting()) break;
    c.tables.host().status("Transferência para o programa da Receita  "_cp + cpf_mask(cpf));
    export_cpf(c, store, o, cpf);
  }
  c.tables.host().status("");
}

// Fixes OPCAO_1 at 61 after the chooser runs. If `GET_CODIGO` yields no declaration, nothing is
// exported.
void single(ExportContext& c) {
  warn_single(c);
  entry::DeclaraContext dc(c.screen, c.tables, c.clock);
  if (c.chooser) c.chooser(dc);
  dc.OPCAO_1 = 61;
  entry::DeclarationStore store(c.tables, c.clock, store_settings(c));
  entry::DeclaraSession s(dc, store);
  if (!entry::GET_CODIGO(s)) return;
  const ExportReferences refs = export_references(c.tables);
  ExportData data;
  entry::StoreResult r = snapshot(store, s.decl, options(c, refs), data);
  // Released before the result is checked, so a failed snapshot still frees the declaration.
  release(store, s.decl);
  if (!r) {
    box(c, {r.message});
    return;
  }
  ScreenUi ui(c);
  PREPARA(ui, c.settings, store, data);
}

}  // namespace

void export_command(ExportContext& ctx, int command) {
  // Stored before the folder check, so even a refused or unknown command leaves its number in the
  // settings. Numbers other than 61, 62 and 63 do nothing else.
  ctx.settings.OPCAO_1 = command;
  if (!folder_set(ctx)) return;
  if (command == 61) single(ctx);
  else if (command == 62 || command == 63) {
    box(ctx, {"Evite o envio da declaração com o IRPF da Receita aberto. "_cp.str(),
              "O programa aceita, mas pode causar problemas"});
    batch(ctx, command == 62);
  }
}

void export_on_leaving(ExportContext& ctx, const std::string& cpf) {
  // Unlike `export_command`, a missing folder ends this silently, with no box.
  if (ctx.settings.LOCIRPF.empty()) return;
  warn_single(ctx);
  ctx.tables.host().status("Transferindo os dados para o programa da Receita...."_cp.str());
  const ExportReferences refs = export_references(ctx.tables);
  entry::DeclarationStore store(ctx.tables, ctx.clock, store_settings(ctx));
  export_cpf(ctx, store, options(ctx, refs), cpf);
  ctx.tables.host().status("");
}

void repair_command(ExportContext& ctx) {
  if (ctx.settings.LOCIRPF.empty()) {
    box(ctx, {"Preencha abaixo em Pasta do IRPF a pasta do programa da receita"});
    return;
  }
  auto a = ctx.screen.AVISOSN({"Essa opção deve ser usada para recuperar a lista dos CPFs"_cp.str(),
                               "perdidas no programa da Receita. Continua?"},
                              1);
  // Anything but a yes answer, including a cancelled box, ends the command.
  if (!std::holds_alternative<bool>(a) || !std::get<bool>(a)) return;
  RepairResult r = RECUP_INDICE(ctx.settings.LOCIRPF, ctx.data_folders,
                                moment_text(ctx.clock.DATE(), ctx.clock.TIME()), ctx.tables.host());
  for (const auto& m : r.messages) box(ctx, m);
  if (!r.report.empty()) ctx.screen.AVISOSN(r.report, 0, {}, kRepairTitle.view());
}

}  // namespace tx::exchange
