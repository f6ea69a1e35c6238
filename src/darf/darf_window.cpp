/*
 * Console side of the DARFs. kMenuDarf lists the menu entries and escolhe_tipo lets the operator
 * pick one with keys or the mouse. JanelaDarf shows one DARF and edits its dates; for kQualquer it
 * also edits the period, code, principal, rate and text lines. editar opens the window and calls
 * recalcula_e_mostra, which runs the optional recalcula callback and then desenha. It then loops a
 * FieldEditor over the fields, and the field validators redraw both the form and the editor.
 * edita_vencimentos edits the eight quota due dates and the dollar rate on a copy.
 */
#include "darf/darf_window.hpp"

#include <algorithm>

#include "base/codepage.hpp"
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "darf/darf_compute.hpp"
#include "darf/darf_dates.hpp"
#include "darf/selic_interest.hpp"
#include "platform/keys.hpp"
#include "screen/colour.hpp"
#include "screen/field_editor.hpp"

namespace tx::darf {

// An entry with tipo 0 is a heading that cannot be chosen. A negative tipo ("Sair") makes
// escolhe_tipo return none.
const std::vector<EntradaMenu>& kMenuDarf() {
  static const std::vector<EntradaMenu> k = {
      {"0211 - Imposto de renda", 0, false, true},
      {"   Só uma Quota  "_cp.str(), kQuota, false, true},
      {"   Várias Quotas "_cp.str(), kQuota, true, true},
      {"0190 - Carnê Leão"_cp.str(), 0, false, true},
      {"   Só um Mês  "_cp.str(), kCarneLeao, false, true},
      {"   Vários Meses "_cp.str(), kCarneLeao, true, true},
      {"4600 - Ganho de Capital", 0, false, true},
      {"   Só um Mês  "_cp.str(), kGanhoCapital, false, true},
      {"   Vários Meses "_cp.str(), kGanhoCapital, true, true},
      {"6015 - Renda Variavel  ", 0, false, true},
      {"   Só um Mês  "_cp.str(), kRendaVariavel, false, true},
      {"   Vários Meses "_cp.str(), kRendaVariavel, true, true},
      {"5320 - Multas", kMultaAtraso, false, false},
      {"Darf Qualquer", kQualquer, false, false},
      {"Altera data Darf", kDatas, false, false},
      {"Sair", -1, false, true},
  };
  return k;
}

namespace {

constexpr int kTopoMenu = 3, kColunaMenu = 4, kLarguraMenu = 26;

unsigned char cor(const std::string& c) { return static_cast<unsigned char>(screen::ACHACOR(c)); }

void escreve(screen::Screen& s, int linha, int coluna, std::string_view texto, unsigned char atributo) {
  // Rows are relative to platform::kScreenTop.
  s.console().put_text(linha + platform::kScreenTop, coluna, texto, atributo);
}

}  // namespace

void cabecalho(screen::Screen& s, const std::string& texto) {
  // Padding to 78 columns overwrites whatever an earlier header left on row 1.
  escreve(s, 1, 1, PADR(texto, 78), cor(s.colours.COR_SAY));
}

// posicao is an index into the visible list and is kept between calls. The value returned is an
// index into kMenuDarf itself.
std::optional<int> escolhe_tipo(screen::Screen& s, bool lote, int& posicao) {
  const auto& menu = kMenuDarf();
  std::vector<int> visiveis;
  for (int i = 0; i < static_cast<int>(menu.size()); ++i)
    if (!lote || menu[static_cast<std::size_t>(i)].lote) visiveis.push_back(i);
  const int n = static_cast<int>(visiveis.size());
  auto escolhivel = [&](int k) { return menu[static_cast<std::size_t>(visiveis[static_cast<std::size_t>(k)])].tipo != 0; };
  auto desenha = [&](int atual) {
    for (int k = 0; k < n; ++k) {
      const EntradaMenu& e = menu[static_cast<std::size_t>(visiveis[static_cast<std::size_t>(k)])];
      const unsigned char a = k == atual ? static_cast<unsigned char>(s.colours.COR_ESCOL)
                              : e.tipo == 0 ? cor(s.colours.COR_SAY)
                                            : static_cast<unsigned char>(s.colours.COR_TEL1);
      escreve(s, kTopoMenu + k, kColunaMenu, PADR(e.texto, kLarguraMenu), a);
    }
  };
  // A start position on a heading moves forward to the next choosable entry, wrapping at the end.
  // For example, position 0 ("0211 - Imposto de renda") moves to 1.
  int atual = std::clamp(posicao, 0, n - 1);
  while (!escolhivel(atual)) atual = (atual + 1) % n;
  s.MENS(0, "Escolha o tipo de Darf e tecle Enter; Esc sai."_cp.str());
  for (;;) {
    desenha(atual);
    platform::Event ev = s.wait_event();
    if (ev.kind == platform::Event::Quit) return std::nullopt;
    if (ev.kind == platform::Event::Mouse && ev.button == 1) {
      // Converts the screen row into a list index. A click outside the menu's columns, or on a
      // heading, is ignored.
      const int k = ev.row - platform::kScreenTop - kTopoMenu;
      if (k >= 0 && k < n && ev.col >= kColunaMenu && ev.col < kColunaMenu + kLarguraMenu && escolhivel(k)) {
        atual = k;
        break;
      }
      continue;
    }
    if (ev.kind != platform::Event::Key) continue;
    if (ev.key == key::kEsc) return std::nullopt;
    if (ev.key == key::kEnter) break;
    // The next entry that can be chosen from `de` going `passo`; none: stay.
    auto proxima = [&](int de, int passo) {
      // Searches without wrapping. If Down is pressed on the last choosable entry, nothing is
      // found and the selection stays where it is.
      for (int k = de; k >= 0 && k < n; k += passo)
        if (escolhivel(k)) return k;
      return atual;
    };
    if (ev.key == key::kDown) atual = proxima(atual + 1, 1);
    else if (ev.key == key::kUp) atual = proxima(atual - 1, -1);
    else if (ev.key == key::kHome) atual = proxima(0, 1);
    else if (ev.key == key::kEnd) atual = proxima(n - 1, -1);
  }
  // Drawn once more so that a mouse choice also shows highlighted.
  desenha(atual);
  posicao = atual;
  const int i = visiveis[static_cast<std::size_t>(atual)];
  // "Sair" still stores posicao, so the next call starts on it.
  if (menu[static_cast<std::size_t>(i)].tipo < 0) return std::nullopt;
  return i;
}

// ---- the window "Darfes" ------------------------------------------------------

namespace {

constexpr int kTopo = 2, kBase = 20, kDireita = 78;
constexpr int kRotulo = 2, kValor = 33;
constexpr std::string_view kValorDarf = "@Ez 99,999,999.99";

}  // namespace

void JanelaDarf::desenha() {
  const unsigned char a = cor(s_.colours.COR_SAY);
  auto put = [&](int l, int c, std::string_view t) { escreve(s_, l, c, t, a); };
  for (int l = kTopo + 1; l < kBase; ++l) put(l, 1, std::string(kDireita - 1, ' '));
  // In batch mode the line shows quem. For a single DARF it shows the CPF and the name, plus the
  // telephone unless the DARF is a dependant's or the telephone shows empty.
  if (lote) put(3, kRotulo, PADR(quem, 74));
  else
    put(3, kRotulo, "CPF " + TRANSFORM(d_.cpf, "@R 999.999.999-99") + "  " + PADR(d_.nome, 35) +
                        (d_.dependente || phone_shown(d_.telefone).empty() ? std::string(16, ' ')
                                                                           : "  Tel " + phone_shown(d_.telefone)));
  put(5, kRotulo, "02 Período de apuração ......"_cp.str());
  put(6, kRotulo, "04 Código da receita ........"_cp.str());
  put(7, kRotulo, "06 Data de vencimento .......");
  put(8, kRotulo, "   Data do pagamento ........");
  put(9, kRotulo, "   1º dia útil após o vencto."_cp.str());
  put(10, kRotulo, "07 Valor do principal .......");
  put(11, kRotulo, "08 Multa ....................");
  put(12, kRotulo, "09 Juros ....................");
  put(13, kRotulo, "10 Valor total ..............");
  std::string onde;
  // A single quota DARF reads "Quota 2 de 4"; in batch mode it reads "Quota 2". The monthly kinds
  // name the month instead.
  if (d_.tipo == kQuota) onde = "Quota " + std::to_string(d_.quota) + (lote ? "" : " de " + std::to_string(d_.de));
  else if (d_.tipo >= kCarneLeao && d_.tipo <= kRendaVariavel) onde = "Mês de "_cp.str() + TRIM(TRAZ_MES(d_.quota)) + "/2013";
  put(5, 50, PADR(onde, 27));
  // The values (the fields among them are drawn again by the form while
  // it runs).
  put(5, kValor, DTOC(d_.DF_PERIODO));
  put(6, kValor, PADR(d_.DF_CODIG, 4));
  put(7, kValor, DTOC(d_.DF_VCTO));
  put(8, kValor, DTOC(d_.DF_PGTO));
  put(9, kValor, DTOC(d_.DDATAUTIL));
  const std::string branco(12, ' ');
  // In batch mode the amount columns are blanked and only the rates show.
  put(10, kValor, lote ? std::string(13, ' ') : TRANSFORM(d_.IMPO_REAL, kValorDarf));
  put(11, kValor, TRANSFORM(d_.DF_MULTA, "@EZ 99.99") + " %   " +
                      (lote ? branco : TRANSFORM(d_.VAL_MULTA, "@Ez 9999,999.99")));
  // Both branches take 10 columns: "999.99" plus " %  " is 6+4, and "99.99" plus " %   " is 5+5.
  // The amount therefore starts at the same column either way.
  const std::string juros = d_.tipo == kQualquer ? TRANSFORM(d_.DF_JURO, "@ez 999.99") + " %  "
                                                 : TRANSFORM(d_.DF_JURO, "@EZ 99.99") + " %   ";
  put(12, kValor, juros + (lote ? branco : TRANSFORM(d_.VAL_JURO, "@Ez 9999,999.99")));
  put(13, kValor, lote ? std::string(13, ' ') : TRANSFORM(d_.VAL_TOTAL, kValorDarf));
  if (!lote)
    for (int i = 0; i < 5; ++i) put(15 + i, kRotulo, PADR(d_.DF_OUTR[static_cast<std::size_t>(i)], kLinhaTexto));
}

void JanelaDarf::recalcula_e_mostra() {
  // velha is true only when a callback is set and it returns true. The SELIC warning then replaces
  // the instructions.
  const bool velha = recalcula && recalcula();
  desenha();
  s_.MENS(0, velha ? kSelicDesatualizada : "Altere as datas; Enter segue, PgDn termina, Esc abandona."_cp.str());
}

char JanelaDarf::editar() {
  auto janela = s_.LDLGSHOW(kTopo, 0, kBase, kDireita, "Darfes", s_.colours.COR_SAY);
  recalcula_e_mostra();
  // Only kQualquer makes period, code, principal, rate and the text lines editable.
  const bool livre = d_.tipo == kQualquer;
  screen::FieldEditor* editor = nullptr;
  // editor is non-null only while fe.read() runs, so the editor's fields are redrawn only during
  // editing.
  auto redesenha = [&] {
    recalcula_e_mostra();
    if (editor) editor->redraw();
  };
  // Every refusal says why: an emptied date too.
  auto informada = [&](Date d, const std::string& pedido) {
    if (d.empty()) s_.AVISOSN(pedido);
    return !d.empty();
  };
  auto campo = [&](int l, int c, const char* nome, screen::GetBinding b, std::string pic, int largura = 0) {
    screen::GetField f;
    f.row = l;
    f.col = c;
    f.name = nome;
    f.value = std::move(b);
    f.picture = std::move(pic);
    f.width = largura;
    return f;
  };
  std::vector<screen::GetField> campos;
  if (livre) {
    campos.push_back(campo(5, kValor, "DF_PERIODO", screen::bind(d_.DF_PERIODO), "@D"));
    campos.back().valid = [&] { return informada(d_.DF_PERIODO, "Informe o período de apuração."_cp.str()); };
    // Padded to 4 so the "@r 9999" picture edits the full width.
    d_.DF_CODIG = PADR(d_.DF_CODIG, 4);
    campos.push_back(campo(6, kValor, "DF_CODIG", screen::bind(d_.DF_CODIG), "@r 9999", 4));
  }
  campos.push_back(campo(7, kValor, "DF_VCTO", screen::bind(d_.DF_VCTO), "@D"));
  // In batch mode the due date can be edited only for quota DARFs.
  campos.back().when = [&] { return !lote || d_.tipo == kQuota; };
  campos.back().valid = [&] {
    if (!informada(d_.DF_VCTO, "Informe a data de vencimento.")) return false;
    // The first business day follows the new due date. The vencimento_quota callback is told the
    // quota's new date.
    d_.DDATAUTIL = PROX_DIA(d_.DF_VCTO);
    if (d_.tipo == kQuota && vencimento_quota) vencimento_quota(d_.quota, d_.DF_VCTO);
    redesenha();
    return true;
  };
  campos.push_back(campo(8, kValor, "DF_PGTO", screen::bind(d_.DF_PGTO), "@D"));
  campos.back().valid = [&] {
    const Date p = d_.DF_PGTO;
    if (!informada(p, "Informe a data do pagamento.")) return false;
    // A payment after the due date but before the first business day is refused. For example, with
    // the due date on day 10 and DDATAUTIL on day 12, a payment on day 11 is refused and day 12 is
    // accepted.
    if (p > d_.DF_VCTO && p < d_.DDATAUTIL) {
      s_.AVISOSN("O dia p/ pagamento deve ser maior ou igual a " + DTOC(d_.DDATAUTIL));
      return false;
    }
    // Day 1 of dow() is Sunday and day 7 is Saturday, as the two messages show.
    if (p.dow() == 1) {
      s_.AVISOSN(kPagamentoDomingo);
      return false;
    }
    if (p.dow() == 7) {
      s_.AVISOSN(kPagamentoSabado);
      return false;
    }
    redesenha();
    return true;
  };
  campos.push_back(campo(9, kValor, "DDATAUTIL", screen::bind(d_.DDATAUTIL), "@D"));
  // The first business day can be edited only when payment falls after the due date.
  campos.back().when = [&] { return d_.DF_PGTO > d_.DF_VCTO; };
  campos.back().valid = [&] {
    // It must fall strictly after the due date; a date equal to it is refused.
    if (d_.DDATAUTIL <= d_.DF_VCTO) {
      s_.AVISOSN("O 1º dia útil deve ser posterior ao vencimento."_cp.str());
      return false;
    }
    redesenha();
    return true;
  };
  if (livre) {
    campos.push_back(campo(10, kValor, "IMPO_REAL", screen::bind(d_.IMPO_REAL), std::string(kValorDarf)));
    campos.back().valid = [&] {
      redesenha();
      return true;
    };
    campos.push_back(campo(12, kValor, "DF_JURO", screen::bind(d_.DF_JURO), "@ez 999.99"));
    campos.back().valid = [&] {
      // Recomputes from the typed rate and redraws through desenha. The recalcula callback is not
      // run here.
      juros_digitados(d_);
      desenha();
      if (editor) editor->redraw();
      return true;
    };
    for (int i = 0; i < 5; ++i) {
      std::string& t = d_.DF_OUTR[static_cast<std::size_t>(i)];
      // Padded so that each line edits at its full width.
      t = PADR(t, kLinhaTexto);
      campos.push_back(campo(15 + i, kRotulo, "DF_OUTR", screen::bind(t), "", kLinhaTexto));
    }
  }
  char resposta = 'I';
  for (;;) {
    // A fresh editor is built on each pass over the same campos. The bindings point into d_, so
    // edits made earlier are kept.
    screen::FieldEditor fe(s_.console(), campos);
    editor = &fe;
    const bool aceito = fe.read();
    editor = nullptr;
    // Esc or a quit request leaves with 'I', since resposta is still at its default.
    if (!aceito || s_.quitting()) break;
    if (livre) juros_digitados(d_);
    desenha();
    auto r = s_.AVISOSN("Confirma a alteração ?"_cp.str(), 3);
    // A reply that is not text counts as "I". "S" confirms, "I" abandons, and any other answer
    // goes back to editing.
    const std::string a = std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "I";
    if (a == "S") {
      resposta = 'S';
      break;
    }
    if (a == "I") break;
  }
  if (janela) janela->close();
  return resposta;
}

// ---- the due-date table -----------------------------------------------------------

bool edita_vencimentos(screen::Screen& s, TabelaVencimentos& t) {
  // One column wider than the form needs, so that the caption shows whole.
  auto janela = s.LDLGSHOW(0, 0, 10, 22, "Data vencimento do DARF", s.colours.COR_SAY);
  const unsigned char a = cor(s.colours.COR_SAY);
  std::vector<screen::GetField> campos;
  // The edits go to a copy; t is replaced only when the form is accepted without quitting.
  TabelaVencimentos v = t;
  for (int i = 0; i < 8; ++i) {
    // The label stays at column 1 and the date field starts at column 10.
    escreve(s, 1 + i, 1, "Quota " + std::to_string(i + 1), a);
    screen::GetField f;
    f.row = 1 + i;
    f.col = 10;
    f.name = "VCTO" + std::to_string(i + 1);
    f.value = screen::bind(v.VCTO[static_cast<std::size_t>(i)]);
    f.picture = "@d";
    campos.push_back(std::move(f));
  }
  escreve(s, 9, 1, "Dolar", a);
  screen::GetField dolar;
  dolar.row = 9;
  dolar.col = 10;
  dolar.name = "VAL_DOLAR";
  dolar.value = screen::bind(v.VAL_DOLAR);
  dolar.picture = "@z 99.9999";
  campos.push_back(std::move(dolar));
  screen::FieldEditor fe(s.console(), std::move(campos));
  // Both checks are needed: the read must succeed and the operator must not have quit.
  const bool ok = fe.read() && !fe.quit();
  if (janela) janela->close();
  if (ok) t = v;
  return ok;
}

}  // namespace tx::darf
