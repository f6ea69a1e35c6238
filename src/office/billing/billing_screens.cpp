/*
 * Runs three billing dialogs on the console: editing the issuer settings, entering slips one at a
 * time, and producing the remittance file. Each dialog draws its labels with escreve and builds a
 * vector of GetField bindings into local variables. It then reruns a FieldEditor over those
 * bindings until the operator leaves, or until the confirmation and the store both succeed. The
 * settings table is opened here only when its area is not already in use, and closed only in that
 * case, so an area the caller had open is left as found. Storing and file writing are done by the
 * issuer and remittance functions; these screens only show their messages.
 */
#include "office/billing/billing_screens.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "office/billing/issuer.hpp"
#include "platform/console.hpp"
#include "platform/paths.hpp"
#include "screen/colour.hpp"
#include "base/picture.hpp"
#include "screen/field_editor.hpp"

namespace tx::office::billing {

namespace {

// Rows are relative to the dialog: kScreenTop shifts them to console rows. The text is always
// drawn in the COR_SAY colour.
void escreve(screen::Screen& s, int linha, int coluna, std::string_view texto) {
  s.console().put_text(linha + platform::kScreenTop, coluna, texto,
                       static_cast<unsigned char>(screen::ACHACOR(s.colours.COR_SAY)));
}

// Width defaults to 0 for fields that give none, such as the date field.
screen::GetField campo(int linha, int coluna, const char* nome, screen::GetBinding valor, const char* figura,
                       int largura = 0) {
  screen::GetField f;
  f.row = linha;
  f.col = coluna;
  f.name = nome;
  f.value = std::move(valor);
  f.picture = figura;
  f.width = largura;
  return f;
}

// An AVISOSN result counts as yes only when it holds a bool that is true; a string result counts
// as no.
bool sim(const screen::AvisoResult& r) { return std::holds_alternative<bool>(r) && std::get<bool>(r); }

// Three-way answers come back as strings. Any other result becomes "I", which UNICO_BOL treats as
// leaving the dialog.
std::string resposta3(const screen::AvisoResult& r) {
  return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "I";
}

// The dialogs' lines start at row 1, column 2 (inside the frame).
constexpr int kLinha = 1, kColuna = 2;

}  // namespace

void CONF_BOLETO(screen::Screen& s, storage::Tables& tables) {
  storage::WorkArea& define = tables.area(kTabelaDefine);
  // abriu records whether this function opened the table, so the table is closed again only in
  // that case.
  const bool abriu = !define.used();
  if (abriu && !tables.ABERTURA(kTabelaDefine)) {
    s.AVISOSN("Não foi possível abrir a tabela de configuração."_cp.str());
    return;
  }
  Emitente e = le_emitente(define);
  if (abriu) define.close();
  // Padded to the field's 30 columns for editing; trimmed again before storing.
  e.BOL_NOME = PADR(e.BOL_NOME, 30);
  auto janela = s.LDLGSHOW(0, 0, 5, 47, "Configura o Boleto para o Itaú"_cp.str(), s.colours.COR_SAY);
  escreve(s, kLinha, kColuna, "Banco     Agência      Conta Corrente"_cp.str());
  escreve(s, kLinha + 1, kColuna, "Nome Cedente");
  escreve(s, kLinha + 2, kColuna, "CNPJ                    ou CPF");
  escreve(s, kLinha + 3, kColuna, "Carteira");
  // The bank is shown but is not one of the edit fields.
  escreve(s, kLinha, kColuna + 6, e.BOL_BANCO);
  std::vector<screen::GetField> campos;
  campos.push_back(campo(kLinha, kColuna + 18, "BOL_AGENCI", screen::bind(e.BOL_AGENCI), "@ 9999", 4));
  campos.push_back(campo(kLinha, kColuna + 38, "BOL_CONTA", screen::bind(e.BOL_CONTA), "@R 99999-9", 6));
  campos.push_back(campo(kLinha + 1, kColuna + 13, "BOL_NOME", screen::bind(e.BOL_NOME), "", 30));
  campos.back().upper = true;
  campos.push_back(campo(kLinha + 2, kColuna + 5, "BOL_CNPJ", screen::bind(e.BOL_CNPJ), "@R 99.999.999/9999-99", 14));
  campos.push_back(campo(kLinha + 2, kColuna + 31, "BOL_CPF", screen::bind(e.BOL_CPF), "@R 999.999.999-99", 11));
  // The CPF field can be edited only while the CNPJ is blank, matching grava_emitente, which
  // stores the CPF only when the CNPJ is empty.
  campos.back().when = [&e] { return TRIM(e.BOL_CNPJ).empty(); };
  campos.push_back(campo(kLinha + 3, kColuna + 9, "BOL_CARTEI", screen::bind(e.BOL_CARTEI), "@R 999", 3));
  for (;;) {
    // A fresh editor is built on each pass, but the bindings keep the values in e, so answering no
    // reopens the form with what was typed.
    screen::FieldEditor fe(s.console(), campos);
    if (!fe.read() || s.quitting()) break;
    if (!sim(s.AVISOSN("Confirma os dados ?", 1))) continue;
    e.BOL_NOME = TRIM(e.BOL_NOME);
    std::string erro;
    if (grava_emitente(tables, e, erro)) break;
    // On a store failure the message is shown and editing resumes instead of the dialog closing.
    s.AVISOSN(erro);
  }
  if (janela) janela->close();
}

void UNICO_BOL(screen::Screen& s, storage::Tables& tables, const Vizinhos& v, Date hoje) {
  Boleto b;
  b.DATADOC = hoje;
  std::string cpf, nome = SPACE(30);
  // nrodoc starts at 1. proposto stays zero when the settings table cannot be opened, and then
  // shows as zero.
  Decimal nrodoc(1), proposto;
  {
    storage::WorkArea& define = tables.area(kTabelaDefine);
    const bool abriu = !define.used();
    if (!abriu || tables.ABERTURA(kTabelaDefine)) {
      // std::max makes a stored 0 or a negative number show as 1.
      proposto = Decimal(std::max(1L, le_emitente(define).BOL_NOSNRO));
      if (abriu) define.close();
    }
  }
  auto janela = s.LDLGSHOW(0, 0, 5, 47, "Prepara Boleto", s.colours.COR_SAY);
  escreve(s, kLinha, kColuna, "CPF");
  escreve(s, kLinha + 1, kColuna, "Nome");
  escreve(s, kLinha + 2, kColuna, "Vencimento               Valor R$");
  escreve(s, kLinha + 3, kColuna, "Nosso Nro.           Nro. Documento");
  // Name and proposed number are not edit fields, so they are redrawn by hand whenever they
  // change.
  auto mostra = [&] {
    escreve(s, kLinha + 1, kColuna + 5, PADR(nome, 30));
    escreve(s, kLinha + 3, kColuna + 12, TRANSFORM(proposto, "@ 99999999"));
  };
  mostra();
  // editor is set only while read() runs, so the CPF validation can redraw the amount it fills in.
  // Outside read() it stays nullptr.
  screen::FieldEditor* editor = nullptr;
  std::vector<screen::GetField> campos;
  campos.push_back(campo(kLinha, kColuna + 5, "CPFSAC", screen::bind(cpf), "@R 999.999.999-99", 11));
  // A blank CPF passes so the operator can move between fields; it is refused at confirmation
  // instead. A found CPF fills the name and possibly the amount.
  campos.back().valid = [&] {
    if (TRIM(cpf).empty()) return true;
    if (!v.cpf_ok(TRIM(cpf))) {
      s.AVISOSN("CPF inválido."_cp.str());
      return false;
    }
    const std::optional<Pagador> p = v.pagador(TRIM(cpf));
    if (!p) {
      s.AVISOSN(std::vector<std::string>{"O contribuinte não foi localizado em nenhum das pastas "_cp.str(),
                                         "registradas. Confira o CPF ou as pastas digitadas.   "});
      return false;
    }
    nome = LEFT(p->nome, 30);
    // An amount already typed is kept; the register's amount is used only when the field is still
    // zero.
    if (b.VALORDOC.is_zero()) b.VALORDOC = p->valor;
    mostra();
    if (editor) editor->redraw();
    return true;
  };
  campos.push_back(campo(kLinha + 2, kColuna + 12, "DATADOC", screen::bind(b.DATADOC), "@D"));
  campos.push_back(campo(kLinha + 2, kColuna + 34, "VALORDOC", screen::bind(b.VALORDOC), "@EZ 999,999.99"));
  campos.push_back(campo(kLinha + 3, kColuna + 36, "NRODOCUM", screen::bind(nrodoc), "@ 99999"));
  for (;;) {
    screen::FieldEditor fe(s.console(), campos);
    editor = &fe;
    const bool aceito = fe.read();
    editor = nullptr;
    if (!aceito || s.quitting()) break;
    // "S" stores the slip, "I" leaves the dialog, and any other answer returns to editing.
    const std::string a = resposta3(s.AVISOSN("Confirma os dados ?", 3));
    if (a == "I") break;
    if (a != "S") continue;
    if (TRIM(cpf).empty()) { s.AVISOSN("Preencha o CPF do Sacado"); continue; }
    if (!(b.VALORDOC > Decimal())) { s.AVISOSN("Preencha o Valor do boleto"); continue; }
    // The due date may be today but not earlier.
    if (b.DATADOC.empty() || b.DATADOC < hoje) { s.AVISOSN("Data em branco ou inválida "_cp.str()); continue; }
    if (!(nrodoc > Decimal())) { s.AVISOSN("Preencha o nro interno do documento"); continue; }
    std::string erro;
    // The bank number is reserved only now, one number at a time, so the proposed value shown is
    // never used for the slip itself.
    const std::optional<long> n = reserva_numeros(tables, 1, erro);
    b.NOSSONRO = n.value_or(0);
    b.NRODOCUM = static_cast<long>(nrodoc.to_long());
    b.CPFSAC = TRIM(cpf);
    b.NOMESAC = TRIM(nome);
    if (!n || !grava_boleto(tables, b, erro)) {
      s.AVISOSN(erro);
      continue;
    }
    s.MENS(0, "Boleto " + std::to_string(b.NOSSONRO) + " gravado.");
    if (!sim(s.AVISOSN("Outro boleto ? ", 1))) break;
    // Prepares the next slip: document number plus one, proposal after the number just stored,
    // amount and payer cleared, due date kept.
    nrodoc += Decimal(1);
    proposto = Decimal(b.NOSSONRO + 1);
    b.VALORDOC = Decimal();
    cpf.clear();
    nome = SPACE(30);
    mostra();
  }
  if (janela) janela->close();
}

void GERA_ARQUIVO(screen::Screen& s, storage::Tables& tables, const Vizinhos& v, Date hoje) {
  // An empty destination lets nome_remessa choose a free file name in the ARQDEF folder.
  const Resultado r = GERA_BOLETO(tables, {tables.places.ARQDEF, "", v.sacado, v.cpf_ok, hoje});
  if (r.estado == Resultado::Estado::Gerado)
    s.AVISOSN("Arquivo " + platform::shown_path(r.arquivo) + " gerado com sucesso.");
  else
    s.AVISOSN(r.erro);
  // Refusals are shown even after success, because a generated file may still leave some slips
  // pending. Each line is cut to 70 characters.
  if (!r.recusados.empty()) {
    std::vector<std::string> linhas{"Boletos que continuam pendentes:"};
    for (const std::string& l : r.recusados) linhas.push_back(LEFT(l, 70));
    s.AVISOSN(linhas);
  }
}

}  // namespace tx::office::billing
