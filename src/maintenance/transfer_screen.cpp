/*
 * TRANOME copies or moves taxpayers between two data folders. It asks for and checks the folders,
 * then the scope (some or all), copy or move, and the part. It builds two Tables that differ only
 * in LOCARQ, each with its own DeclarationStore, and settles any move into the destination that
 * was cut short. It picks taxpayers from the origin register, through catalogue list 51 when
 * partial, asks whether equal CPFs are overwritten, then transfers them one by one. It returns the
 * destination only when the operator switches to it after at least one transfer, otherwise "".
 */
#include "maintenance/transfer_screen.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/store/declaration_transfer.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "maintenance/removal_run.hpp"
#include "platform/paths.hpp"
#include "storage/catalogue.hpp"

namespace tx::maintenance {

namespace {

constexpr int kRegister = 9;

// Trims, then adds a backslash unless either slash already ends it; "DADOS" becomes "DADOS\" and
// an empty path stays empty.
std::string with_backslash(std::string p) {
  p = TRIM(p);
  if (!p.empty() && p.back() != '\\' && p.back() != '/') p += '\\';
  return p;
}

// One folder asked; "" after Esc.
std::string ask_folder(ScreenContext& c, std::string_view question, const std::string& proposed) {
  // The proposal is padded to the 76-character field and shown through a 40-column picture; the
  // answer is trimmed.
  screen::Variable v = PADR(proposed, 76);
  screen::MensOptions o;
  o.top = 8;
  o.column = "2";
  o.variable = &v;
  o.width = 76;
  o.picture = "@S40";
  c.screen.MENS(4, question, o);
  // An answer of only blanks comes back empty, which ask_folders treats like Esc.
  return TRIM(std::get<std::string>(v));
}

// The folders, checked; false after Esc.
bool ask_folders(ScreenContext& c, const std::string& proposed, std::string& origin, std::string& destination) {
  // Each retry proposes the previous answers again for both folders.
  origin = proposed;
  for (;;) {
    origin = ask_folder(c, "Transfere Declaração - pasta de origem: "_cp.str(), origin);
    if (origin.empty() || c.screen.quitting()) return false;
    destination = ask_folder(c, "Transfere Declaração - pasta de destino:"_cp.str(), destination);
    if (destination.empty() || c.screen.quitting()) return false;
    origin = with_backslash(origin);
    destination = with_backslash(destination);
    // A destination that maps to "/" is refused and both folders are asked again.
    if (platform::map_path(destination) == "/") {
      c.screen.AVISOSN("A pasta de destino não pode ser a raiz do disco"_cp.str());
      continue;
    }
    // Compared upper-cased, so folders differing only in letter case count as the same.
    if (storage::upper_path(origin) == storage::upper_path(destination)) {
      c.screen.AVISOSN("ATENÇÃO! As Pastas não podem ser iguais"_cp.str());
      continue;
    }
    if (!platform::is_dir(origin)) {
      c.screen.AVISOSN("Pasta de  origem "_cp + origin + " inexistente !!");
      continue;
    }
    std::string missing;
    // The origin must hold tables 1 to 11 under their terminal-0 names; the first one missing is
    // named.
    for (int n = 1; n <= 11 && missing.empty(); ++n) {
      const std::string name = storage::table_file_name(n, 0);
      if (!platform::exists(origin + name + ".DBF")) missing = name + ".DBF";
    }
    if (!missing.empty()) {
      c.screen.AVISOSN("Não encontrado o Arquivo "_cp + missing);
      continue;
    }
    // A missing destination is created; if that fails, the folders are asked again.
    if (!platform::is_dir(destination) && !platform::make_dirs(destination)) {
      c.screen.AVISOSN("Problemas ao criar a pasta "_cp + destination);
      continue;
    }
    return true;
  }
}

// Returns the chosen button's index (1 for the first), or 0 when the answer is not a button.
int buttons(ScreenContext& c, const std::vector<std::string>& text, const std::vector<std::string>& captions) {
  auto a = c.screen.AVISOSN(text, 6, captions);
  return std::holds_alternative<int>(a) ? std::get<int>(a) : 0;
}

bool yes(ScreenContext& c, const std::vector<std::string>& question) {
  auto a = c.screen.AVISOSN(question, 2);
  return std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
}

// The origin's taxpayers (rural ones only for "Só AAR"); with `marked`
// only those the operator marked.
std::vector<Taxpayer> origin_taxpayers(storage::WorkArea& reg, bool marked, bool rural) {
  std::vector<Taxpayer> out;
  reg.set_order(0);
  for (auto st = reg.go_top(); st && !reg.eof(); st = reg.skip()) {
    if (marked && TRIM(reg.get_text("IMPRE")) != "S") continue;
    if (rural && TRIM(reg.get_text("TEMRURAL")) != "S") continue;
    // Rows with a blank CPF never reach the list.
    if (TRIM(reg.get_text("CPF")).empty()) continue;
    out.push_back({entry::cpf_key(std::string(reg.get_text("CPF"))), TRIM(reg.get_text("NOMECONTR"))});
  }
  // Sorted by CPF but not de-duplicated.
  std::sort(out.begin(), out.end(), [](const Taxpayer& a, const Taxpayer& b) { return a.cpf < b.cpf; });
  return out;
}

}  // namespace

std::string TRANOME(ScreenContext& c, const std::string& proposed_origin) {
  // Only a notice; its answer is not used.
  c.screen.AVISOSN({"Para usar a transferência é preciso estar só. "_cp.str(),
                    "Se equipamento está na rede fique só em um terminal"_cp.str(), "saindo do programa nos demais."});
  std::string origin, destination;
  if (!ask_folders(c, proposed_origin, origin, destination)) return {};
  const int scope = buttons(c, {"PARCIAL - Copia alguns selecionados ", "TOTAL  - Copia todos da pasta      "},
                            {"Parcial", "Total "});
  // Esc on any of the three questions ends the screen with "".
  if (scope < 1) return {};
  const int how = buttons(c, {"COPIAR - Copia e mantem o original ", "MOVER - Copia e APAGA o original  "},
                          {"Copiar", "Mover"});
  if (how < 1) return {};
  const int part = buttons(c, {"Tudo - Transfere IR e AAR ", "So IR - Transfere so o IR  ", "So AAR Transfere so o AAR"},
                           {"Tudo", "Só Ir"_cp.str(), "Só AAR"_cp.str()});
  if (part < 1) return {};
  entry::TransferRequest request;
  // The second button of the second question means move; part buttons 1, 2 and 3 give All, Income
  // and Rural.
  request.move = how == 2;
  request.parts = part == 1 ? entry::TransferParts::All : part == 2 ? entry::TransferParts::Income
                                                                    : entry::TransferParts::Rural;

  // The two folders as this terminal sees them.
  storage::Tables from(c.tables.host()), to(c.tables.host());
  // Both copy every place of the current Tables and change only LOCARQ, so everything but the data
  // folder is as this terminal has it.
  from.places = c.tables.places;
  from.places.LOCARQ = origin;
  to.places = c.tables.places;
  to.places.LOCARQ = destination;
  entry::DeclarationStore origin_store(from, c.clock, c.settings), destination_store(to, c.clock, c.settings);
  // A move into the destination cut short is settled before anything else.
  if (entry::StoreResult r = entry::settle_transfers(destination_store); !r) {
    c.screen.AVISOSN(r.message);
    return {};
  }

  std::vector<Taxpayer> chosen;
  {
    storage::WorkArea& reg = from.area(kRegister);
    if (!entry::detail::open_folder_table(from, reg, kRegister, false)) {
      c.screen.AVISOSN("Não foi possível abrir o cadastro da pasta de origem"_cp.str());
      return {};
    }
    if (scope == 1) {
      // An origin without any taxpayer that has a CPF ends here, before any mark is cleared.
      if (origin_taxpayers(reg, false, false).empty()) {
        c.screen.AVISOSN("Sem contribuintes para transferencia"_cp.str());
        return {};
      }
      // Every mark cleared, then the operator's.
      if (reg.lock_file()) {
        for (auto st = reg.go_top(); st && !reg.eof(); st = reg.skip())
          if (TRIM(reg.get_text("IMPRE")) != "N") reg.replace_text("IMPRE", "N");
        reg.commit();
        reg.unlock();
      }
      // The editor's area lookup points at the origin Tables, so list 51 edits the origin register
      // in area 9.
      items::ItemEditor editor(c.screen, [&from](int n) { return &from.area(n); });
      items::register_catalogue(editor);
      items::CatalogueContext ctx;
      ctx.transfer = true;
      items::ListDescriptor list = items::catalogue_list(51, ctx);
      list.area = kRegister;
      list.title = "Transfere Declaração"_cp.str();
      if (request.parts == entry::TransferParts::Rural) list.filter = "TEMRURAL=\"S\"";
      editor.EDITA(list);
      if (c.screen.quitting()) return {};
      // Marks are read back after editing; for a rural transfer, marked rows without rural
      // activity are left out.
      chosen = origin_taxpayers(reg, true, request.parts == entry::TransferParts::Rural);
      if (chosen.empty()) {
        c.screen.AVISOSN(std::vector<std::string>{"Nenhum contribuinte foi marcado para a transferencia.",
                          "Marque com S (sim) nos que deseja transferir.    "});
        return {};
      }
    } else {
      // Total scope takes every taxpayer with a CPF, or only the rural ones when the part is
      // Rural.
      chosen = origin_taxpayers(reg, false, request.parts == entry::TransferParts::Rural);
    }
    reg.close();
  }
  auto same = c.screen.AVISOSN(std::vector<std::string>{"Encontrando CPF iguais ", "Sim - Sobrepõe os dados"_cp.str(),
                                                        "Não - Salta o CPF      "_cp.str()},
                               2);
  // Esc here still ends the screen; "S" overwrites and any other string skips a CPF the
  // destination already has.
  if (!std::holds_alternative<std::string>(same)) return {};
  request.overwrite = std::get<std::string>(same) == "S";

  int done = 0;
  std::vector<std::string> skipped, refused;
  c.tables.host().status("ESC - Interrompe a transferência"_cp);
  for (const Taxpayer& t : chosen) {
    // Esc is checked only between taxpayers; answering no carries on with the next one.
    if (c.tables.host().esc_waiting() && yes(c, {"Abandona a transferência dos dados?"_cp.str()})) break;
    c.tables.host().progress(masked_cpf(t.cpf) + " " + t.name + "\n" + (request.move ? "Movendo" : "Copiando") +
                             " os dados...");
    entry::TransferCode code;
    const entry::StoreResult r = entry::transfer_taxpayer(origin_store, destination_store, t.cpf, request, code);
    // An error goes to refused with its message, Skipped is listed apart, and any other code
    // counts as done.
    if (!r) refused.push_back(masked_cpf(t.cpf) + " " + t.name + ": " + r.message);
    else if (code == entry::TransferCode::Skipped) skipped.push_back(masked_cpf(t.cpf) + " " + t.name);
    else ++done;
  }
  c.tables.host().progress_close();
  c.tables.host().status("");
  // Both local Tables close every area before the summary is shown.
  from.FECHA_TUDO();
  to.FECHA_TUDO();
  std::vector<std::string> box{std::to_string(done) + " contribuinte(s) " + (request.move ? "movido(s)" : "copiado(s)") +
                                   " para a pasta",
                               from_utf8(platform::map_path(destination))};
  if (!skipped.empty()) box.push_back(std::to_string(skipped.size()) + " já existente(s) no destino, não transferido(s)"_cp);
  // At most eight refused lines are shown.
  for (std::size_t k = 0; k < refused.size() && k < 8; ++k) box.push_back(refused[k]);
  c.screen.AVISOSN(box);
  // Offered only after at least one transfer; the folder returned keeps the trailing backslash
  // added by with_backslash.
  if (done > 0 && yes(c, {"Muda para a nova Pasta?"})) return destination;
  return {};
}

}  // namespace tx::maintenance
