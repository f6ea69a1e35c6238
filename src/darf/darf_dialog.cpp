// PREP_DARF: the DARF dialog's flow - whom, the kind, what to pay, the
// DARF window, the DARFs of the choice and their print.
#include "darf/darf_dialog.hpp"

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "darf/darf_compute.hpp"
#include "darf/darf_dates.hpp"
#include "darf/darf_reader.hpp"
#include "darf/darf_settings.hpp"
#include "darf/darf_window.hpp"
#include "darf/selic_interest.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "items/list_selection.hpp"
#include "platform/beep.hpp"

namespace tx::darf {

namespace {

// Work area of the register, opened for list 54 only when no one else has it open.
constexpr int kCadastro = 9;

// State of one dialog run, shared by every step. The payment date, the vertical offset and the
// pause answer outlive a single kind, so the offset and pause questions are asked at most once per
// run.
struct Sessao {
  ContextoDarf& c;
  Parametros par;
  LeitorDarf leitor;
  bool lote = false;
  std::string cpf;                 // the single taxpayer
  std::optional<FonteDarf> fonte;  // its declaration
  std::vector<std::string> cpfs;   // a batch's taxpayers
  Date pagamento;                  // kept from one kind to the next
  int posicao = 1;                 // the menu's entry
  std::optional<int> deslocamento; // NDESLOC, asked once
  std::optional<bool> pausas;      // continuous forms: alignment pauses, asked once

  explicit Sessao(ContextoDarf& ctx)
      : c(ctx), leitor(ctx.tables.host(), ctx.clock, ctx.ARQDEF, ctx.LOCARQ, ctx.espera) {}

  screen::Screen& s() { return c.screen; }
  void aviso(const std::string& m) { s().AVISOSN(m); }
  bool sim(const std::vector<std::string>& linhas) {
    auto r = s().AVISOSN(linhas, 1);
    // Any answer that is not a bool true, such as Esc, counts as No.
    return std::holds_alternative<bool>(r) && std::get<bool>(r);
  }
  // A number asked on a notice; none for Esc (or 0).
  std::optional<int> numero(const std::string& pergunta, const char* picture) {
    screen::Variable v = Decimal();
    screen::MensOptions o;
    o.variable = &v;
    o.width = 2;
    o.picture = picture;
    o.column = "C";
    s().MENS(4, pergunta, o);
    const long n = std::get<Decimal>(v).to_long();
    // Esc leaves the Decimal at 0, which ends up here.
    if (n <= 0) return std::nullopt;
    return static_cast<int>(n);
  }
};

// ---- whom -----------------------------------------------------------------------

bool marca_na_lista(ContextoDarf& c) {
  storage::WorkArea& area = c.tables.area(kCadastro);
  // The area is opened only when it was free, and closed only in that case, so an area already in
  // use is left open.
  const bool abriu = !area.used();
  if (abriu && !c.tables.ABERTURA(kCadastro)) return false;
  items::ItemEditor editor(c.screen, [&c](int n) { return &c.tables.area(n); });
  items::add_selection_actions(editor.registry);
  editor.EDITA(items::catalogue_list(54));
  if (abriu) area.close();
  // Quitting the list editor stops the batch before any taxpayer is read.
  return !c.screen.quitting();
}

bool quem(Sessao& z) {
  if (!z.lote) {
    if (!z.c.escolhe_cpf) return false;
    auto cpf = z.c.escolhe_cpf();
    if (!cpf || cpf->empty()) return false;
    z.cpf = entry::cpf_key(*cpf);
    z.s().AVISO(PADR("Calculando a declaração do CPF "_cp.str() + TRANSFORM(z.cpf, "@R 999.999.999-99"), 80));
    Carga carga = z.leitor.carrega(z.cpf, z.par.hoje, z.par.selic, z.c.NVALDOLAR);
    // The reader is released as soon as the declaration is loaded, before any further dialog.
    z.leitor.solta();
    z.s().AVISO(std::string(80, ' '));
    if (!carga.fonte) {
      z.aviso(carga.erro.empty() ? "Não foi possível ler a declaração."_cp.str() : carga.erro);
      return false;
    }
    z.fonte = std::move(carga.fonte);
    // The last CPF is updated only after a successful load.
    z.c.ULT_CPF = z.cpf;
    return true;
  }
  // With 2 only the taxpayers marked in the list are taken; with 3 every taxpayer is taken.
  if (z.c.QUECON == 2 && !marca_na_lista(z.c)) return false;
  auto lista = z.leitor.contribuintes(z.c.QUECON == 2);
  if (!lista || lista->empty()) {
    z.aviso("Nenhum contribuinte selecionado para imprimir"_cp.str());
    return false;
  }
  z.cpfs = std::move(*lista);
  return true;
}

std::string linha_de_quem(const Sessao& z) {
  if (z.lote)
    return "  Todos Marcados  " +
           std::string(z.c.QUECON == 2 ? "Nomes marcados com S conforme lista" : "Todos nomes Cadastrados ");
  return TRANSFORM(z.fonte->cpf, "@R 999.999.999-99") + "  " + z.fonte->nome;
}

// ---- what to pay --------------------------------------------------------------------

// The principal of one quota or month of the single taxpayer, or why none.
std::optional<std::string> nada(Sessao& z, const Escolha& e, int n) {
  Darf d;
  // BUS_IMPO uses the payment date already in the DARF, so it is set first. The result is nullopt
  // when there is something to pay, otherwise the message saying why not.
  d.DF_PGTO = e.pagamento;
  return BUS_IMPO(d, *z.fonte, e.tipo, n, e.dependente, z.par);
}

// Kind 2: the holder or a dependant; false when there is nobody to pay for.
bool pessoa(Sessao& z, Escolha& e) {
  const FonteDarf& f = *z.fonte;
  // An empty CPF selects the holder's own monthly sheet.
  const tax::LinhaMensal* titular = leao_de(f, "");
  const bool do_titular = titular && tem_leao(*titular);
  std::vector<std::string> dependentes;
  for (const auto& s : f.leao)
    if (!s.CPFdepen.empty() && tem_leao(s)) dependentes.push_back(s.CPFdepen);
  if (!do_titular && dependentes.empty()) {
    z.aviso(mensagem_sem_valor(kCarneLeao));
    return false;
  }
  bool titular_escolhido = do_titular;
  // The question is asked only when both the holder and at least one dependant have something to
  // pay; otherwise the only one who does is taken.
  if (do_titular && !dependentes.empty())
    titular_escolhido = z.sim({"Responda com Sim para Darf do Titular", " Não se Darf do Dependente."_cp.str()});
  if (titular_escolhido) {
    e.dependente.clear();
    return true;
  }
  // Starts pre-filled with the first dependant who has income.
  screen::Variable v = dependentes.front();
  screen::MensOptions o;
  o.variable = &v;
  o.width = 11;
  o.picture = "@R 999.999.999-99";
  o.column = "C";
  for (;;) {
    z.s().MENS(4, "CPF do dependente:", o);
    std::string cpf;
    // Only digits are kept, so a CPF typed with the picture's punctuation compares equal to the
    // stored digits.
    for (char ch : std::get<std::string>(v))
      if (ch >= '0' && ch <= '9') cpf += ch;
    if (cpf.empty() || z.s().quitting()) return false;
    bool cadastrado = false;
    for (const auto& d : f.dependentes) cadastrado = cadastrado || d.cpf == cpf;
    // An unregistered CPF asks again; a registered dependant without carnê-leão ends the choice.
    if (!cadastrado) {
      z.aviso("Esse CPF não é de um dependente cadastrado."_cp.str());
      continue;
    }
    if (std::find(dependentes.begin(), dependentes.end(), cpf) == dependentes.end()) {
      z.aviso("Esse dependente não tem rendimentos!");
      return false;
    }
    e.dependente = cpf;
    return true;
  }
}

// The quotas or months of the choice; false when the operator gave up.
bool o_que(Sessao& z, Escolha& e, bool varios) {
  const bool quota = e.tipo == kQuota;
  const int maximo = quota ? 8 : 12;
  const char* pic = quota ? "@z  9" : "@z 99";
  // For a single taxpayer, quotas are refused up front when there are none or I13_37 is not
  // positive.
  if (!z.lote && quota && (z.fonte->QTD_QUOTA <= 0 || z.fonte->I13_37 <= Decimal())) {
    z.aviso(kSemSaldo);
    return false;
  }
  if (!z.lote && e.tipo == kCarneLeao && !pessoa(z, e)) return false;
  for (;;) {
    std::optional<int> de, ate;
    if (!varios) {
      de = z.numero(quota ? "Qual a quota?" : "Qual o mês?"_cp.str(), pic);
      if (!de) return false;
      ate = de;
    } else {
      de = z.numero(quota ? "Da quota:" : "Do mês:"_cp.str(), pic);
      if (!de) return false;
      ate = z.numero(quota ? "Até a quota:"_cp.str() : "Até o mês:"_cp.str(), pic);
      if (!ate) return false;
      // A reversed range is asked again.
      if (*ate < *de) continue;
    }
    // Example: QTD_QUOTA 3 and quota 5 typed gives kQuotaNaoExiste and a new question. A batch is
    // checked only against 8 quotas or 12 months.
    if (*ate > maximo || (!z.lote && quota && *ate > z.fonte->QTD_QUOTA)) {
      z.aviso(quota ? kQuotaNaoExiste : "Mês inválido: de 1 a 12."_cp.str());
      continue;
    }
    e.de = *de;
    e.ate = *ate;
    // In a batch, or for quotas, the range stands as typed; a single taxpayer's months are
    // narrowed below.
    if (z.lote || quota) break;
    // Months: the first one with something to pay.
    int primeiro = 0;
    std::optional<std::string> porque;
    // Example: months 1..4 with nothing in 1 and 2 give de = 3 and ate = 4. porque keeps the first
    // reason met, for the case where no month has anything to pay.
    for (int m = e.de; m <= e.ate && !primeiro; ++m) {
      auto r = nada(z, e, m);
      if (!r) primeiro = m;
      else if (!porque) porque = r;
    }
    if (!primeiro) {
      z.aviso(porque ? *porque : mensagem_sem_valor(e.tipo));
      continue;
    }
    e.de = primeiro;
    break;
  }
  // Asked only for several quotas; in every other case juros_futuros keeps its default of true.
  if (quota && varios)
    e.juros_futuros = z.sim({"Ao imprimir Darfs com data futura imprime o Juros e o Total? (S/N) ",
                             "Obs. Utilizar quando for quitar mais de uma quota no mesmo mês ou "_cp.str(),
                             "para a segunda quota, pois o juros e conhecido de 1% "});
  return true;
}

// ---- the DARFs of the choice ---------------------------------------------------

// The DARF the window shows first.
Darf primeiro(Sessao& z, const Escolha& e) {
  Darf d;
  d.DF_PGTO = e.pagamento;
  // Kind 6 starts blank with the taxpayer's data, period 31 Dec 2013, and a due date equal to the
  // payment date.
  if (e.tipo == kQualquer) {
    d.tipo = kQualquer;
    d.cpf = z.fonte->cpf;
    d.nome = z.fonte->nome;
    d.telefone = z.fonte->telefone;
    d.DF_PERIODO = Date::ymd(kAnoBase, 12, 31);
    d.DF_VCTO = d.DF_PGTO;
    d.DDATAUTIL = PROX_DIA(d.DF_VCTO);
    d.DF_OUTR.fill(std::string(kLinhaTexto, ' '));
    return d;
  }
  // Example for kind 3, month 3: period MES_ANTER(3) = 29 Mar 2013, due ULTIMO_DIA(3, 2013) = 30
  // Apr 2013, first business day 1 May.
  if (z.lote) {
    // No taxpayer yet: the kind's code, period and due date.
    d.tipo = e.tipo;
    d.quota = e.de;
    d.DF_CODIG = std::string(codigo_receita(e.tipo));
    d.DF_PERIODO = e.tipo == kQuota ? Date::ymd(kAnoBase, 12, 31) : MES_ANTER(e.de);
    d.DF_VCTO = e.tipo == kQuota ? z.par.vencimento(e.de) : ULTIMO_DIA(e.de, kAnoBase);
    d.DDATAUTIL = PROX_DIA(d.DF_VCTO);
    return d;
  }
  BUS_IMPO(d, *z.fonte, e.tipo, e.de, e.dependente, z.par);
  // Set again after BUS_IMPO, so the window always starts from the session's payment date.
  d.DF_PGTO = e.pagamento;
  return d;
}

std::vector<Darf> do_contribuinte(Sessao& z, const Escolha& e, const Darf& mostrado) {
  // These cases produce a single DARF, so the one edited in the window is returned as is.
  if (e.tipo == kQualquer || e.tipo == kMultaAtraso || e.de == e.ate) return {mostrado};
  // FAZ_DARFS recomputes the whole range with the confirmed payment date.
  Lote l = FAZ_DARFS(*z.fonte, e, z.par);
  // The DARF shown keeps what was changed in the window (its first
  // business day after the due date).
  for (Darf& d : l.darfs)
    if (d.quota == mostrado.quota && d.cpf == mostrado.cpf) d = mostrado;
  return l.darfs;
}

std::vector<Darf> do_lote(Sessao& z, Escolha e) {
  // e is a copy, so the batch flags do not reach the caller's choice.
  e.lote = true;
  e.todas_pessoas = true;
  std::vector<Darf> darfs;
  std::vector<std::string> sem;
  bool selic = false;
  for (const auto& cpf : z.cpfs) {
    z.s().AVISO(PADR("Calculando " + TRANSFORM(cpf, "@R 999.999.999-99"), 80));
    Carga c = z.leitor.carrega(cpf, z.par.hoje, z.par.selic, z.c.NVALDOLAR);
    if (!c.fonte) {
      // An unreadable declaration is listed with the reader's error and skipped.
      sem.push_back(TRANSFORM(cpf, "@R 999.999.999-99") + ": " + c.erro);
      continue;
    }
    Lote l = FAZ_DARFS(*c.fonte, e, z.par);
    selic = selic || l.selic_desatualizada;
    // A taxpayer is listed only when nothing came out, with the first reason given.
    if (l.darfs.empty() && !l.sem_valor.empty())
      sem.push_back(TRANSFORM(cpf, "@R 999.999.999-99") + ": " + l.sem_valor.front());
    darfs.insert(darfs.end(), l.darfs.begin(), l.darfs.end());
  }
  z.leitor.solta();
  z.s().AVISO(std::string(80, ' '));
  if (selic) z.s().MENS(0, kSelicDesatualizada);
  // Example: 10 CPFs with 2 listed gives "n Darf(s) para 8 contribuinte(s)". At most 12 names are
  // shown, each cut to 70 characters.
  std::vector<std::string> resumo = {std::to_string(darfs.size()) + " Darf(s) para " +
                                     std::to_string(z.cpfs.size() - sem.size()) + " contribuinte(s)."};
  if (!sem.empty()) resumo.push_back("Sem Darf:");
  for (std::size_t i = 0; i < sem.size() && i < 12; ++i) resumo.push_back(LEFT(sem[i], 70));
  z.s().AVISOSN(resumo);
  return darfs;
}

bool imprime(Sessao& z, const std::vector<Darf>& darfs) {
  // Returns false without printing when there is no DARF or no print routine.
  if (darfs.empty() || !z.c.imprime) return false;
  OpcoesImpressao o;
  o.QUEMOD = z.c.QUEMOD;
  o.NRO_VIAS = z.c.NRO_VIAS;
  if (o.QUEMOD == 3) {
    if (!z.deslocamento) {
      screen::Variable v = Decimal();
      screen::MensOptions m;
      m.variable = &v;
      m.width = 2;
      m.picture = "@z 99";
      m.column = "C";
      z.s().MENS(4, "Informe deslocamento vertical: ", m);
      // Stored even when 0 (Esc), so the offset is not asked again in this run.
      z.deslocamento = static_cast<int>(std::get<Decimal>(v).to_long());
    }
    o.NDESLOC = *z.deslocamento;
  }
  if (o.QUEMOD == 2) {
    if (!z.pausas)
      z.pausas = z.sim({"Imprime com pausas para o ajuste do formulário?"_cp.str()});
    // The pause callback beeps and asks again; every Sim means one more pause.
    if (*z.pausas)
      o.pausa = [&z] {
        platform::BEEP_ERRO(z.s().console());
        return z.sim({"Pausa p/ um ajuste fino. ", "Tecle Sim para mais pausa"});
      };
  }
  // A batch passes an empty CPF.
  return z.c.imprime(darfs, o, z.lote ? std::string() : z.cpf);
}

// Kind 7: the due-date table, stored at once.
void altera_datas(Sessao& z) {
  TabelaVencimentos t;
  // Blank due dates are shown with the year's defaults through vencimento.
  for (int i = 0; i < 8; ++i) t.VCTO[static_cast<std::size_t>(i)] = z.par.vencimento(i + 1);
  t.VAL_DOLAR = z.c.NVALDOLAR;
  if (!edita_vencimentos(z.s(), t)) return;
  // Only a stored table reaches the context and the session, so later DARFs use the new dates.
  if (!grava_vencimentos(z.c.tables, t)) {
    z.aviso("Não foi possível gravar as datas de vencimento."_cp.str());
    return;
  }
  z.c.DAT_VENC = t.VCTO;
  z.c.NVALDOLAR = t.VAL_DOLAR;
  z.par.VCTO = t.VCTO;
}

// One kind, from its choice to its print; false when the dialog is to end.
bool um_tipo(Sessao& z, const EntradaMenu& entrada) {
  if (entrada.tipo == kDatas) {
    altera_datas(z);
    // Returns to the menu.
    return true;
  }
  Escolha e;
  e.tipo = entrada.tipo;
  e.pagamento = z.pagamento;
  // Kinds 5 and 6 need no quota or month. Giving up in o_que returns to the menu, not out of the
  // dialog.
  if (e.tipo != kQualquer && e.tipo != kMultaAtraso && !o_que(z, e, entrada.varios)) return true;
  Darf d = primeiro(z, e);
  JanelaDarf janela(z.s(), d);
  janela.lote = z.lote;
  janela.quem = linha_de_quem(z);
  janela.recalcula = [&z, &d] {
    // For the late-delivery fine, BUS_IMPO recomputes the DARF but overwrites its dates, so the
    // three dates typed in the window are saved and put back before CALCJU. CALCJU's result
    // reports a stale SELIC register to the window.
    if (d.tipo == kMultaAtraso && z.fonte) {
      const Date pgto = d.DF_PGTO, vcto = d.DF_VCTO, util = d.DDATAUTIL;
      BUS_IMPO(d, *z.fonte, kMultaAtraso, 0, "", z.par);
      d.DF_PGTO = pgto;
      d.DF_VCTO = vcto;
      d.DDATAUTIL = util;
    }
    return CALCJU(d, z.par);
  };
  janela.vencimento_quota = [&z](int q, Date v) {
    // A quota outside 1..8 is ignored. A valid change is written to the session, the context and
    // storage at once.
    if (q < 1 || q > 8) return;
    z.par.VCTO[static_cast<std::size_t>(q - 1)] = v;
    z.c.DAT_VENC = z.par.VCTO;
    TabelaVencimentos t{z.par.VCTO, z.c.NVALDOLAR};
    if (!grava_vencimentos(z.c.tables, t)) z.aviso("Não foi possível gravar a data de vencimento."_cp.str());
  };
  // Anything but S (such as I, to abandon) returns to the menu.
  if (janela.editar() != 'S') return true;
  // The confirmed payment date becomes the default for the next kind.
  z.pagamento = d.DF_PGTO;
  e.pagamento = d.DF_PGTO;
  std::vector<Darf> darfs = z.lote ? do_lote(z, e) : do_contribuinte(z, e, d);
  // DARFs without a positive principal are dropped, e.g. a kind 6 DARF with no principal typed.
  std::erase_if(darfs, [](const Darf& x) { return x.IMPO_REAL <= Decimal(); });
  if (darfs.empty()) {
    if (!z.lote) z.aviso(mensagem_sem_valor(e.tipo));
    // In a batch an empty result ends the dialog; a single taxpayer goes back to the menu.
    return !z.lote;
  }
  imprime(z, darfs);
  // A batch always ends after its one print.
  if (z.lote || z.s().quitting()) return false;
  return z.sim({"Outro tipo de DARF? "});
}

}  // namespace

void PREP_DARF(ContextoDarf& ctx) {
  Sessao z(ctx);
  // QUECON 2 and 3 are batches; 1 is a single taxpayer.
  z.lote = ctx.QUECON == 2 || ctx.QUECON == 3;
  z.par.VCTO = ctx.DAT_VENC;
  z.par.hoje = ctx.clock.DATE();
  z.par.selic = le_selic(ctx.tables);
  z.pagamento = pagamento_padrao(z.par.hoje);
  // Values above 3 are refused before anything is read.
  if (ctx.QUECON > 3) {
    z.aviso("Darfes: escolha Individual, Vários ou Todos em Quem imprimir."_cp.str());
    return;
  }
  if (!z.leitor.pronto()) {
    z.aviso("Não foi possível criar a pasta de trabalho."_cp.str());
    return;
  }
  if (!quem(z)) return;
  auto janela = ctx.screen.LDLGSHOW(0, 0, 24, 79, "Impressão de Darfes"_cp.str(), ctx.screen.colours.COR_SAY);
  for (;;) {
    cabecalho(ctx.screen, linha_de_quem(z));
    auto i = escolhe_tipo(ctx.screen, z.lote, z.posicao);
    if (!i || ctx.screen.quitting()) break;
    // The chosen index picks the entry of the menu table; um_tipo returning false ends the loop.
    if (!um_tipo(z, kMenuDarf()[static_cast<std::size_t>(*i)])) break;
  }
  // The status line is cleared before the window closes.
  ctx.screen.MENS(0, "");
  if (janela) janela->close();
}

}  // namespace tx::darf
