// dependentes, alimentandos and herdeiros: the dependants table by its code
// (below 98 a dependant, 98 an alimentando abroad, 99 one in Brazil, 100 and
// above an heir).
#include "exchange/body.hpp"
#include "exchange/values.hpp"

namespace tx::exchange::body {

namespace {

constexpr Field kDependente[] = {
    {"codigo", Enc::Whole, "CODIDEPEN"},
    {"cpfDependente", Enc::Cpf, "CPFDEPEN"},
    {"dataNascimento", Enc::DateKept, "DATADEPEN"},
    {"indSaidaPaisMesmaData", Enc::Literal, "1", "SAIUJUNT", ""},
    {"nome", Enc::Text, "NOMEDEPEN"},
};

constexpr Field kAlimentando[] = {
    {"cpf", Enc::Cpf, "CPFDEPEN"},
    {"dtNascimento", Enc::DateKept, "DATADEPEN"},
    {"nome", Enc::Text, "NOMEDEPEN"},
    {"residente", Enc::Raw, "@residente"},
};

constexpr Field kHerdeiro[] = {
    {"niHerdeiro", Enc::Raw, "CPFHERDE"},
    {"nome", Enc::Text, "NOMEDEPEN"},
};

// One collection of the table's named records whose code passes `takes`.
template <class Takes>
void collection(Doc& doc, std::string_view element, std::string_view tipo, std::span<const Field> item,
                Takes takes) {
  doc.x.open(element).attr("tipoItens", tipo).close();
  for (const Row& r : doc.d.of(kDependants)) {
    const long code = r.number("CODIDEPEN").to_long();
    if (r.trimmed("NOMEDEPEN").empty() || !takes(code)) continue;
    Scope s(doc.top, &r);
    s.set("@residente", std::string(code == 98 ? "1" : "0"));
    element_ends(doc.x, "item", s, item);
  }
  doc.x.end_tag(element);
}

}  // namespace

void people(Doc& doc) {
  collection(doc, "dependentes", "serpro.ppgd.irpf.dependentes.Dependente", kDependente,
             [](long c) { return c < 98; });
  collection(doc, "alimentandos", "serpro.ppgd.irpf.alimentandos.Alimentando", kAlimentando,
             [](long c) { return c == 98 || c == 99; });
  collection(doc, "herdeiros", "serpro.ppgd.irpf.herdeiros.Herdeiro", kHerdeiro,
             [](long c) { return c >= 100; });
}

}  // namespace tx::exchange::body
