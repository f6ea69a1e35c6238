/*
 * Runs the DARF command without the screen. le_pedido_ turns the arguments into a PedidoDarf and
 * applies the range defaults. executa then reads the due dates and the SELIC table and refuses a
 * payment date or an output it cannot serve. After that it loads each CPF through LeitorDarf,
 * builds its DARFs with FAZ_DARFS, writes one ";" line per DARF to standard output, and finally
 * hands every DARF collected to imprime for the text, PDF or queue output. Reasons for failures,
 * the stale-SELIC warning and the closing count go to standard error.
 */
#include "darf/darf_command.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <optional>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "darf/darf_compute.hpp"
#include "darf/darf_dates.hpp"
#include "darf/darf_print.hpp"
#include "darf/darf_reader.hpp"
#include "darf/darf_settings.hpp"
#include "darf/selic_interest.hpp"
#include "platform/clock.hpp"
#include "platform/paths.hpp"
#include "print/cups_client.hpp"
#include "print/pdf_render.hpp"
#include "print/print_output.hpp"
#include "print/print_sink.hpp"

namespace tx::darf {

const char* const kUsoDarf =
    "uso: tx2014 --darf [--pasta PASTA] --tipo 1|2|3|4|5 [--de N --ate N] --pagamento dd/mm/aaaa\n"
    "                   [--pdf ARQUIVO | --impressora FILA | --texto ARQUIVO] [CPF ...]\n";

namespace {

using Saida = SaidaDarf;
using Pedido = PedidoDarf;

// Accepts only one or two ASCII digits, so std::stoi cannot throw here: "08" gives 8, while "",
// "100", "-1" and "1a" give nullopt.
std::optional<int> numero(const std::string& s) {
  if (s.empty() || s.size() > 2) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(s);
}

// The command line; an error text (UTF-8) when it is not usable.
std::optional<std::string> le_pedido_(const std::vector<std::string>& args, Pedido& p) {
  // These stay unset until their option is seen, so the defaults for --de and --ate can be worked
  // out after the loop, once --tipo is known.
  std::optional<int> tipo, de, ate;
  std::optional<Date> pagamento;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that takes a value is recognised only when another argument follows it; "--tipo"
    // as the last argument falls through to the final else.
    const bool tem_valor = i + 1 < args.size();
    // Allows one output per command line; it consumes the destination by advancing i, and it is
    // called only when tem_valor holds.
    auto saida = [&](Saida s) -> std::optional<std::string> {
      if (p.saida != Saida::Nenhuma) return "escolha só uma saída (--pdf, --impressora ou --texto)";
      p.saida = s;
      p.destino = args[++i];
      return std::nullopt;
    };
    // Only the first --pasta is taken; a repeated one starts with '-', so it reaches the final
    // else and ends in the usage return.
    if (a == "--pasta" && tem_valor && p.pasta.empty()) {
      p.pasta = from_utf8(args[++i]);
    } else if (a == "--tipo" && tem_valor) {
      tipo = numero(args[++i]);
      // Kinds 6 and 7 cannot be asked for here; the upper limit needs no size check because numero
      // already caps the text at two digits.
      if (!tipo || *tipo < 1 || *tipo > 5) return "--tipo deve ser 1, 2, 3, 4 ou 5";
    } else if ((a == "--de" || a == "--ate") && tem_valor) {
      auto n = numero(args[++i]);
      // Zero is refused here; the upper limit waits until after the loop, since it is 8 for quotas
      // and 12 for months.
      if (!n || *n < 1) return a + " deve ser um número";
      (a == "--de" ? de : ate) = n;
    } else if (a == "--pagamento" && tem_valor) {
      const std::string& t = args[++i];
      // Only a 10-character text reaches CTOD: "05/03/2014" is parsed, while "5/3/2014" becomes an
      // empty date and is refused.
      Date d = t.size() == 10 ? CTOD(t) : Date();
      if (d.empty()) return "data de pagamento inválida: " + t;
      pagamento = d;
    } else if (a == "--pdf" && tem_valor) {
      if (auto e = saida(Saida::Pdf)) return e;
    } else if (a == "--impressora" && tem_valor) {
      if (auto e = saida(Saida::Impressora)) return e;
    } else if (a == "--texto" && tem_valor) {
      if (auto e = saida(Saida::Texto)) return e;
    } else if (!a.empty() && a[0] != '-') {
      // Any argument that does not start with '-' is taken as a CPF as typed; executa strips the
      // punctuation later.
      p.cpfs.push_back(a);
    } else {
      // An unknown option, or an option missing its value, returns an empty text, which means only
      // the usage is printed.
      return std::string();
    }
  }
  if (!tipo) return "falta --tipo";
  if (!pagamento) return "falta --pagamento";
  // DOW numbering puts 1 on Sunday and 7 on Saturday, matching the two messages.
  if (pagamento->dow() == 1) return to_utf8(kPagamentoDomingo);
  if (pagamento->dow() == 7) return to_utf8(kPagamentoSabado);
  const int maximo = *tipo == kQuota ? 8 : 12;
  if (*tipo == kMultaAtraso && (de || ate)) return "--de e --ate não se aplicam à multa por atraso";
  // "--ate 3" alone gives 1..3.
  if (ate && !de) de = 1;
  if (de && *de > maximo) return "--de deve ficar entre 1 e " + std::to_string(maximo);
  if (ate && (*ate > maximo || *ate < *de)) return "--ate deve ficar entre --de e " + std::to_string(maximo);
  Escolha& e = p.escolha;
  e.tipo = *tipo;
  e.de = de.value_or(1);
  // "--de 4" alone gives 4..4, and neither option gives 1..8 for quotas or 1..12 for months; kind
  // 5 gets 1..12 here, but FAZ_DARFS ignores it.
  e.ate = ate.value_or(de ? *de : maximo);
  e.pagamento = *pagamento;
  // Both flags are always set for the command: the carnê-leão covers every person, and FAZ_DARFS
  // skips quotas paid by automatic debit.
  e.todas_pessoas = true;
  e.lote = true;
  return std::nullopt;
}

std::string cpf_mostrado(const std::string& cpf) {
  // Anything other than 11 characters is shown unmasked.
  if (cpf.size() != 11) return cpf;
  return TRANSFORM(cpf, "@R 999.999.999-99");
}

// The @E picture swaps the separators and ALLTRIM drops the padding: 1234.5 becomes "1.234,50".
std::string quantia(Decimal v) { return ALLTRIM(TRANSFORM(ROUND(v, 2), "@E 99,999,999,999.99")); }

std::string linha_darf(const Darf& d) {
  // The field order matches the header line
  // CPF;código;período;vencimento;pagamento;principal;multa %;multa;juros %;juros;total.
  return cpf_mostrado(d.cpf) + ";" + d.DF_CODIG + ";" + DTOC(d.DF_PERIODO) + ";" + DTOC(d.DF_VCTO) + ";" +
         DTOC(d.DF_PGTO) + ";" + quantia(d.IMPO_REAL) + ";" + quantia(d.DF_MULTA) + ";" + quantia(d.VAL_MULTA) +
         ";" + quantia(d.DF_JURO) + ";" + quantia(d.VAL_JURO) + ";" + quantia(d.VAL_TOTAL);
}


// The DARFs on the plain sheet into the chosen output: a text file (the one
// asked for, else one in the run's working folder), then its PDF or that
// PDF sent to a queue; false with `erro`.
bool imprime(const std::vector<Darf>& darfs, Saida saida, const std::string& destino, const std::string& trabalho,
             std::string& erro) {
  // Nothing to print counts as success, and no file is created.
  if (saida == Saida::Nenhuma || darfs.empty()) return true;
  // A text output is written straight to the destination; PDF and queue outputs first write
  // DARF.TXT in the run's working folder.
  const std::string texto = saida == Saida::Texto ? destino : trabalho + "/DARF.TXT";
  auto arquivo = print::FileOutput::create(texto, erro);
  if (!arquivo) return false;
  print::PrintSink s(std::move(arquivo));
  OpcoesImpressao o;
  o.QUEMOD = 1;
  // Two copies of each DARF, as the command's description states.
  o.NRO_VIAS = 2;
  FAZ_DARF(s, darfs, o);
  // Write errors surface only at close, so the sink's error text is passed up through erro.
  if (!s.close()) {
    erro = s.error();
    return false;
  }
  if (saida == Saida::Texto) return true;
  if (saida == Saida::Pdf) return print::render_pdf_file(texto, destino, "DARF", erro);
  const std::string pdf = trabalho + "/DARF.PDF";
  // The queue gets the PDF made from the text; success needs a render without error and a positive
  // result from send_file.
  return print::render_pdf_file(texto, pdf, "DARF", erro) &&
         print::send_file(destino, pdf, "DARF", print::kPdfFormat, erro) > 0;
}

// The payment dates the interest can be told for: from the base year's
// first day (or the SELIC register's first month) to the last quota's due
// date or the end of the month after the register's last rate, whichever
// comes later (a payment in a month needs the rates of the months before).
std::pair<Date, Date> datas_cobertas(const Parametros& par) {
  // The earliest date starts at 1 January of the base year, and the latest is at least every
  // quota's due date.
  Date de = Date::ymd(kAnoBase, 1, 1), ate;
  for (int q = 1; q <= 8; ++q) ate = std::max(ate, par.vencimento(q));
  int ultimo = 0;
  for (const auto& s : par.selic) {
    // Months outside 1..12 and zero rates are ignored, so they neither widen the range nor count
    // as the last rate.
    if (s.mes < 1 || s.mes > 12 || s.taxa.is_zero()) continue;
    de = std::min(de, Date::ymd(s.ano, s.mes, 1));
    // A single month index, year*12 + month-1, lets months be compared and advanced across years.
    ultimo = std::max(ultimo, s.ano * 12 + (s.mes - 1));
  }
  if (ultimo > 0) {
    // Example: a last rate of 12/2014 gives 2014*12+11 = 24179, and +1 = 24180 gives year 2015,
    // month 1, so the range ends on 31/01/2015.
    const int seguinte = ultimo + 1, ano = seguinte / 12, mes = seguinte % 12 + 1;
    ate = std::max(ate, Date::ymd(ano, mes, Date::days_in_month(ano, mes)));
  }
  return {de, ate};
}

}  // namespace

std::optional<std::string> le_pedido(const std::vector<std::string>& args, PedidoDarf& p) {
  return le_pedido_(args, p);
}

int executa(const PedidoDarf& pedido, storage::Tables& t, platform::Clock& relogio, const std::string& trabalho) {
  LeitorDarf leitor(t, relogio, 10);
  Parametros par;
  par.hoje = relogio.DATE();
  Decimal dolar;
  // Without the DEFINE table, or when it cannot be read, par.VCTO stays as constructed and dolar
  // stays zero; vencimento then falls back to the tax table's dates for empty slots.
  if (platform::exists(t.table_path(kTabelaDefine) + ".DBF"))
    if (auto v = le_vencimentos(t)) {
      par.VCTO = v->VCTO;
      dolar = v->VAL_DOLAR;
    }
  if (platform::exists(t.table_path(kTabelaSelic) + ".DBF")) par.selic = le_selic(t);
  const auto [primeira, ultima] = datas_cobertas(par);
  // A date outside the covered range stops the run with status 2 before any taxpayer is read.
  if (pedido.escolha.pagamento < primeira || pedido.escolha.pagamento > ultima) {
    std::fprintf(stderr,
                 "tx2014: data de pagamento fora do período que o cadastro da SELIC e os vencimentos cobrem: "
                 "%s (aceitas de %s a %s)\n",
                 DTOC(pedido.escolha.pagamento).c_str(), DTOC(primeira).c_str(), DTOC(ultima).c_str());
    return 2;
  }
  // Where the DARFs go is checked before any is computed.
  if (pedido.saida != Saida::Nenhuma) {
    std::string problema;
    if (pedido.saida == Saida::Impressora) {
      // A ready queue clears any text queue_state left behind; for any other state that text
      // becomes the refusal.
      if (print::queue_state(pedido.destino, problema) == print::QueueState::Ready) problema.clear();
    } else if (auto p = print::output_file_problem(pedido.destino)) {
      problema = *p;
    }
    if (!problema.empty()) {
      std::fprintf(stderr, "tx2014: %s\n", to_utf8(problema).c_str());
      return 2;
    }
  }

  std::vector<std::string> cpfs = pedido.cpfs;
  // When no CPF is named, every taxpayer in the folder's register is used.
  if (cpfs.empty()) {
    auto todos = leitor.contribuintes(false);
    if (!todos) {
      std::fprintf(stderr, "tx2014: a pasta não tem o cadastro de contribuintes: %s\n",
                   to_utf8(t.places.LOCARQ).c_str());
      return 2;
    }
    cpfs = std::move(*todos);
  }

  std::vector<Darf> darfs;
  int com_darf = 0, sem_darf = 0, falhas = 0;
  bool selic = false;
  for (const std::string& digitado : cpfs) {
    std::string cpf;
    // Only digits are kept: "123.456.789-09" becomes 11 digits and passes, while a short or long
    // CPF is counted as a failure.
    for (char c : digitado)
      if (c >= '0' && c <= '9') cpf += c;
    auto falha = [&](const std::string& porque) {
      std::fprintf(stderr, "tx2014: %s: %s\n", digitado.c_str(), to_utf8(porque).c_str());
      ++falhas;
    };
    if (cpf.size() != 11) {
      falha("CPF inválido"_cp.str());
      continue;
    }
    Carga c = leitor.carrega(cpf, par.hoje, par.selic, dolar);
    if (!c.fonte) {
      falha(c.erro);
      continue;
    }
    // A declaration held open on a terminal is skipped and counted as a failure, so the exit
    // status becomes 1.
    if (!c.aberta.empty()) {
      falha("declaração aberta no terminal "_cp.str() + c.aberta + ", não emitida"_cp.str());
      continue;
    }
    Lote l = FAZ_DARFS(*c.fonte, pedido.escolha, par);
    // The stale-SELIC flag collects over every taxpayer, so the warning is printed once, after the
    // loop.
    selic = selic || l.selic_desatualizada;
    if (l.darfs.empty()) {
      ++sem_darf;
      // Only the first reason is shown; a taxpayer without a DARF does not change the exit status.
      const std::string porque = l.sem_valor.empty() ? std::string() : l.sem_valor.front();
      std::printf("%s;sem DARF;%s\n", cpf_mostrado(cpf).c_str(), to_utf8(porque).c_str());
      continue;
    }
    ++com_darf;
    for (const Darf& d : l.darfs) std::printf("%s\n", linha_darf(d).c_str());
    darfs.insert(darfs.end(), l.darfs.begin(), l.darfs.end());
  }
  // Every table is closed once the computing is done and before the output is made.
  t.FECHA_TUDO();
  if (selic) std::fprintf(stderr, "tx2014: %s\n", to_utf8(kSelicDesatualizada).c_str());
  std::string erro;
  const bool impresso = imprime(darfs, pedido.saida, pedido.destino, trabalho, erro);
  if (!impresso) std::fprintf(stderr, "tx2014: impressão não concluída: %s\n", to_utf8(erro).c_str());
  else if (pedido.saida != Saida::Nenhuma && !darfs.empty())
    std::fprintf(stderr, "DARF(s) %s %s\n", pedido.saida == Saida::Impressora ? "enviados para a impressora" : "gravados em",
                 pedido.destino.c_str());
  // Standard output is flushed before the closing count so that, when both streams share a file or
  // terminal, the DARF lines come first.
  std::fflush(stdout);
  std::fprintf(stderr, "%zu DARF(s) de %d contribuinte(s), %d sem valor a pagar, %d com erro\n", darfs.size(),
               com_darf, sem_darf, falhas);
  // A print failure or any counted failure gives 1, and usage or refused inputs returned 2
  // earlier.
  return falhas == 0 && impresso ? 0 : 1;
}

}  // namespace tx::darf
