/*
 * Menu screen that copies one part of a declaration from one CPF to another. TRANF_PARTE asks for
 * both CPFs through ask_cpf and closes register area 9 while a DeclarationStore works on the
 * folder. It confirms using the part's description and both names, asks whether the destination's
 * existing data is kept, then runs copy_part. Once the register is closed, every path reopens area
 * 9 at the end.
 */
#include "maintenance/part_copy_screen.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_part_copy.hpp"

namespace tx::maintenance {

namespace {

// Indexed by the part number 1 to 10; entry 0 is never used because TRANF_PARTE refuses part 0.
constexpr std::string_view kPartText[] = {
    "",
    "Copia todos itens da declaração exceto o cadastro",
    "Copia só a declaração de bens ",
    "Copia o Livro caixa ou os Rendimentos recebido de P. Física",
    "Copia apenas os rendimentos Recebido de P. Jurídica.",
    "Copia apenas os pagamentos e doações efetuados.",
    "Copia ganho de capital.",
    "Copia a toda atividade Rural.",
    "Copia a declaração de Bens e Dívidas Rural",
    "Copia o Livro Caixa Rural",
    "Copia os imóveis rurais",
};

// Splits on '\n' and keeps empty pieces: "a\nb\n" gives {"a", "b", ""}, because the text after the
// last newline is always pushed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(text.substr(at, nl - at));
  out.push_back(text.substr(at));
  return out;
}

}  // namespace

void TRANF_PARTE(ScreenContext& c, int part, const CpfCheck& check) {
  // Parts outside 1..10 would index past kPartText, so they end before any question is asked.
  if (part < 1 || part > 10) return;
  const std::string from = ask_cpf(c, "Transfere declaração - CPF original:"_cp.str(), check);
  if (from.empty()) return;
  const std::string to = ask_cpf(c, "Transfere declaração - CPF destino: "_cp.str(), check);
  if (to.empty()) return;
  // The register is closed before the store is built; ABERTURA(9) at the end reopens it whatever
  // the outcome.
  c.tables.area(9).close();
  entry::DeclarationStore store(c.tables, c.clock, c.settings);
  const entry::MasterInfo origin = store.find(from), destination = store.find(to);
  std::string text(from_utf8(kPartText[part]));
  bool go = true;
  // The confirmation is asked only when both CPFs are found; otherwise go stays true and the
  // screen goes straight to the keep question.
  if (origin.found && destination.found) {
    auto a = c.screen.AVISOSN({"Confirme..", text, "De   " + origin.NOMECONTR, "para " + destination.NOMECONTR}, 2);
    go = std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
  }
  bool keep = true;
  if (go) {
    auto a = c.screen.AVISOSN({" Encontrando Dados na declaração? "_cp.str(), " Sim - Acrecente os novos dados   ",
                               " Não - Retire os dados anteriores "_cp.str()},
                              2);
    // Any string answer goes on, but only "S" keeps the destination's rows and any other string
    // sets keep false. A non-string answer (Esc) stops.
    go = std::holds_alternative<std::string>(a);
    keep = go && std::get<std::string>(a) == "S";
  }
  if (go) {
    c.tables.host().status("Copiando !!!");
    entry::PartCopyOutcome out;
    const entry::StoreResult r = entry::copy_part(store, from, to, part, keep, out);
    c.tables.host().status("");
    // A failing result's message becomes one box line per newline. A success that copied nothing
    // shows out.nothing when it holds text.
    if (!r) c.screen.AVISOSN(lines(r.message));
    else if (!out.copied && !out.nothing.empty()) c.screen.AVISOSN({from_utf8(out.nothing), "Dados não transferidos"_cp.str()});
    else c.screen.AVISOSN(out.copied ? "Dados  transferidos" : "Dados não transferidos"_cp.str());
  }
  c.tables.ABERTURA(9);
}

}  // namespace tx::maintenance
