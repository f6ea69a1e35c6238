// Page 1 of the printed declaration: identification, estate or departure,
// dependants, income from legal entities, monthly income from individuals.
#include "base/helpers.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/declaration_layout.hpp"
#include "print/declaration_print.hpp"

namespace tx::print {

namespace {
bool blank(std::string_view s) { return ALLTRIM(s).empty(); }
}  // namespace

void DeclarationReport::PAGINA1() {
  CABEC_PAG(0);
  IDENTIFICA();
  if (final_estate()) estate_block();
  else if (departure()) departure_block();
  LISTA_DEPEN();
  TRIBUPJ(1);
  bool any = false;
  for (const Row& r : monthly_) {
    QUADRO2(&r);
    any = true;
  }
  if (!any) QUADRO2(nullptr);
  if (opt_.QUEPAG != 1) end_sheet();
}

void DeclarationReport::IDENTIFICA() {
  LDUPLACOL = opt_.QUEPAG == 1 || opt_.QUEPAG == 9 || !style1();
  line("IDENTIFICACAO DO CONTRIBUINTE");
  condensed();
  div2();
  put(0, "CPF:");
  put_text(6, t("CPF"), kCpf);
  put(38, "Nome:");
  put(43, t("NOMECONTR"));
  put(102, "Status:");
  put(109, n("ESTATUS"), "@z 99");
  put(112, ALLTRIM(t("NOMEAG")));
  next();
  put(0, "Data de nascimento:");
  put(20, rec_.date("NASCIMENTO"), "@d");
  put(38, "Titulo Eleitoral:");
  put_text(55, t("TITULO"), "@R !!!!!!!!!!!-!!");
  next();
  put(0, "Houve mudanca de endereco?");
  put(27, yes("NOVOEND") ? "SIM" : "NAO");
  next();
  put(0, "Endereco:");
  put(9, ALLTRIM(t("TIPOEND")) + "  " + ALLTRIM(t("ENDERECO")) + "  ,  " + t("NUMERO"));
  put(94, "Complemento:");
  put(106, t("COMPLEM"));
  next();
  const bool abroad = ALLTRIM(t("UF")) == "EX";
  put(0, "Bairro/Distrito:");
  put(16, t("BAIRRO"));
  put(38, "Municipio:");
  put(48, t("MUNICIPIO"));
  if (!abroad) {
    put(120, "UF:");
    put_text(124, t("UF"), "@!");
  } else {
    put(107, "Pais:");
    put(112, t("CODPAIS"));
    put(116, "Cod. Ext:");
    put(125, t("CODEMB"));
  }
  next();
  put(0, abroad ? "ZIP:" : "CEP:");
  put_text(6, t("CEP"), "@r 99999-999");
  put(38, abroad ? "DDI/Telefone:" : "DDD/Telefone:");
  put(53, PADL(area_code_shown(t("DDDTEL")), 4));
  put(58, phone_shown(t("TELEFO")));
  next();
  put(0, "Correio Eletronico(e-mail):");
  put(27, t("EMAIL"));
  next();
  put(0, "Natureza da ocupacao:");
  put(21, t("CODAT"));
  put(28, t("DESCRAT"));
  next();
  put(0, "Ocupacao principal:");
  put(19, t("CDPRO"));
  put(28, t("OCUPACAO"));
  next();
  put(0, final_estate() ? "CPF do Meeiro:" : "  CPF conjuge:");
  put_text(15, t("CPFCONJU"), kCpf);
  put(54, "Retificadora?");
  if (yes("RETIFICA")) {
    put(68, "SIM");
    put(72, "Numero do recibo da declaracao anterior:");
    put_text(112, t("NRORECIBO"), "@R 99.99.99.99.99-99");
  } else {
    put(68, "NAO");
  }
  next();
  put(0, "Numero do ultimo recibo de 2013:");
  put_text(34, t("RECIBOANT"), "@R 99.99.99.99.99-99");
  put(53, "Numero do recibo de 2014:");
  put_text(79, t("RECIBOATU"), "@R 99.99.99.99.99-99");
  next();
  if (ALLTRIM(t("USAPADRAO")) == "N" && LDUPLACOL) {
    put(0, "Banco");
    put_text(7, t("BANCO"), "@R ###");
    put(12, "Agencia");
    put_text(21, t("AGENCIA"), "@R #####-#");
    put(32, "Conta para credito");
    put_text(51, t("CONTACO"), "@R !!!!!!!!!!!!!-!!");
    put(68, "Deb. Automatico");
    put(84, yes("DEBITAUT") ? "SIM" : "NAO");
    next();
  }
  condensed();
  div2();
}

// The heading of the estate or departure block and the person who answers
// for it (inventariante or procurador).
void DeclarationReport::representative(std::string_view title, std::string_view who) {
  normal();
  line(title);
  div1();
  line(who);
  put(0, "CPF");
  put_text(5, t("CPFINVENT"), "@r 999.999.999-99");
  put(21, "Nome");
  put(26, t("NOMINVENT"));
  next();
  put(0, "Endereco");
  put(9, t("ENDINVENT"));
  next();
}

void DeclarationReport::estate_block() {
  representative("ESPOLIO", "INDENTIFICACAO DO INTERESSADO COMO PODERES DE INVENTARIANTE");
  if (yes("DECJUDI")) {
    line("INFORMACOES SOBRE A DECISAO JUDICIAL");
    div1();
    put(0, "Nro processo judicial");
    put(22, t("NROPROCES"));
    put(48, "Comarca");
    put(56, t("COMARCA"));
    next();
    put(0, "Identificacao da Vara Civel");
    put(28, t("VARACIVIL"));
    put(53, "UF");
    put_text(56, t("UFPROCES"), "@!");
    next();
    put(0, "Data da decisao Judicial");
    put(26, rec_.date("DATAPARTI"), "@D");
    put(37, "Data do transito em Julgado");
    put(65, rec_.date("DATADECIS"), "@D");
    next();
  } else {
    line("INFORMACOES SOBRE A ESCRITURA PUBLICA");
    div1();
    put(0, "CNPJ do Cartorio");
    put_text(17, t("CNPJCARTO"), "@r 99.999.999/9999-99");
    put(40, "Data da Lavratura ");
    put(59, rec_.date("DATALAVRA"), "@D");
    next();
    put(0, "Nome do Cartorio");
    put(17, SUBSTR(t("NOMECARTO"), 1, 63));
    next();
    put(0, "Livro ");
    put(7, n("LIVRCARTO"), "@ 9999999");
    put(16, "Folha ");
    put(22, n("FOLHCARTO"), "@ 9999999");
    next();
    put(0, "Municipio ");
    put(10, t("MUNICARTO"));
    put(41, "UF ");
    put_text(44, t("UFPROCES"), "@!");
    next();
  }
  next();
}

void DeclarationReport::departure_block() {
  representative("SAIDA", "INDENTIFICACAO DO PROCURADOR");
  put(0, "Data da caracterizacao da condicao de nao residente");
  put(59, rec_.date("DATASAIDA"), "@D");
  next();
  put(0, "Data da caracterizacao da condicao de residente no pais");
  put(59, rec_.date("DATADECIS"), "@D");
  next();
  next();
}

void DeclarationReport::dependants_titles() {
  put(0, "CODIGO");
  put(30, "NOME");
  put(85, "DATA DE NASCIMENTO");
  put(119, "CPF");
  next();
}

void DeclarationReport::alimony_titles() {
  put(1, "NOME");
  put(70, "RESIDENTE");
  put(85, "DATA DE NASCIMENTO");
  put(119, "CPF");
  next();
}

void DeclarationReport::LISTA_DEPEN() {
  if (sink_.passes(6)) new_sheet_with_header();
  normal();
  line("DEPENDENTES ");
  condensed();
  div2();
  ARELDEP.clear();
  if (dependants_.empty()) {
    line("Sem informacoes");
    div2();
    line("ALIMENTANDOS");
    condensed();
    div2();
    line("Sem informacoes");
    if (final_estate()) {
      line("HERDEIROS");
      condensed();
      div2();
      line("Sem informacoes");
    }
    return;
  }
  dependants_titles();
  div2();
  int alimony = 0, heirs = 0;
  for (const Row& d : dependants_) {
    const int code = d.integer("CODIDEPEN");
    if (code < 100) ARELDEP.push_back(d.text("NOMEDEPEN"));
    if (code == 98 || code == 99) ++alimony;
    if (code >= 100) ++heirs;
    if (code >= 98) continue;
    put(5, Decimal(code), "@z 99");
    put(11, d.text("NOMEDEPEN"));
    put(90, d.date("DATADEPEN"), "@D");
    put_text(117, d.text("CPFDEPEN"), kCpf);
    next();
    if (sink_.QLIN > 59) CABEC_PAG(2);
  }
  PULA_PAG(5);
  normal();
  line("ALIMENTANDOS");
  condensed();
  div2();
  if (alimony == 0) {
    line("Sem informacoes");
  } else {
    alimony_titles();
    div2();
    for (const Row& d : dependants_) {
      const int code = d.integer("CODIDEPEN");
      if (code != 98 && code != 99) continue;
      put(1, d.text("NOMEDEPEN"));
      put(70, code == 98 ? "No Exterior" : "No Brasil");
      put(90, d.date("DATADEPEN"), "@D");
      put_text(117, d.text("CPFDEPEN"), kCpf);
      next();
      if (sink_.QLIN > 59) CABEC_PAG(7);
    }
  }
  div2();
  if (!final_estate()) return;
  PULA_PAG(5);
  auto heir_titles = [this] {
    normal();
    line("HERDEIROS");
    condensed();
    div2();
    put(1, "CPF/CNPJ");
    put(50, "NOME");
    next();
    div2();
  };
  if (heirs == 0) {
    normal();
    line("HERDEIROS");
    condensed();
    div2();
    line("Sem informacoes");
  } else {
    heir_titles();
    for (const Row& d : dependants_) {
      if (d.integer("CODIDEPEN") < 100) continue;
      put(1, d.text("CPFHERDE"));
      put(50, d.text("NOMEDEPEN"));
      next();
      if (sink_.QLIN > 59) {
        new_sheet_with_header();
        heir_titles();
      }
    }
  }
  div2();
}

void DeclarationReport::TRIBUPJ(int kind) {
  if (kind == 21) return suspended_income();
  if (kind == 22) return cumulative_income();
  if (kind != 1) return detail_list(kind);
  for (const char* pass : {"J", "D"}) {
    const bool titular = pass[0] == 'J';
    const std::string title = titular ? "RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE PESSOAS JURIDICAS PELO TITULAR"
                                      : "RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE PESSOAS JURIDICAS PELOS DEPENDENTES";
    normal();
    line(title);
    div1();
    Decimal total;
    for (const Row& r : income_)
      if (r.trimmed("I1_1") == pass) total += r.number("I1_4");
    if (total == Decimal() && style1()) {
      line("Sem informacoes");
      continue;
    }
    condensed();
    line(kCompanyTitles);
    Decimal s5, s6, s7;
    for (const Row& r : income_) {
      if (r.trimmed("I1_1") != pass) continue;
      if (!(r.number("I1_4") > Decimal()) && !(titular && !blank(r.text("I1_3")))) continue;
      company_line(r, "I1_7");
      if (!titular) {
        put(10, "CPF do dependente:");
        put_text(31, r.text("I1_8"), kCpf);
        next();
      }
      s5 += r.number("I1_5");
      s6 += r.number("I1_6");
      s7 += r.number("I1_7");
      if (PULA_PAG(4)) {
        line(title);
        div1();
        condensed();
        line(kCompanyTitles);
      }
    }
    company_totals(total, s6, s5, s7);
  }
}

// An item of the income from companies (or of cumulative income, whose last
// column is the alimony): source, CNPJ/CPF, income, social security, tax
// withheld and `last`.
void DeclarationReport::company_line(const Row& r, std::string_view last) {
  put(1, SUBSTR(r.text("I1_2"), 1, 40));
  put(42, r.text("I1_3"));
  put(64, r.number("I1_4"), kMoney);
  put(81, r.number("I1_6"), kMoney);
  put(102, r.number("I1_5"), kMoney);
  put(117, r.number(last), kMoney);
  next();
}

void DeclarationReport::company_totals(Decimal income, Decimal social, Decimal withheld, Decimal last) {
  div2();
  put(0, "TOTAIS");
  put(64, income, kMoney);
  put(81, social, kMoney);
  put(102, withheld, kMoney);
  put(117, last, kMoney);
  next();
  normal();
  div1();
  PULA_PAG(5);
}

void DeclarationReport::QUADRO2(const Row* row) {
  const bool dependant = row && !blank(row->text("CPFDEPEN"));
  if (sink_.passes(19)) new_sheet_with_header();
  normal();
  line(dependant ? "RENDIMENTOS TRIBUTAVEIS RECEBIDO DE P. FISICAS E EXTERIOR PELOS DEPENDENTES"
                 : "RENDIMENTOS TRIBUTAVEIS RECEBIDO DE P. FISICAS E EXTERIOR PELO TITULAR");
  if (dependant) {
    put(0, "Rendimentos do dependente CPF");
    put_text(31, row->text("CPFDEPEN"), kCpf);
    next();
  }
  normal();
  div1();
  auto cell = [row](int column, int month) {
    if (!row) return Decimal();
    char name[16];
    std::snprintf(name, sizeof name, "I2_%d%02d", column, month);
    return row->number(name);
  };
  Decimal all;
  for (int c = 1; c <= 6; ++c)
    for (int m = 1; m <= 12; ++m) all += cell(c, m);
  if (style1() && all == Decimal()) {
    line("Sem Informacoes");
    normal();
    div1();
    return;
  }
  const bool paid_only = rec_.logical("SO_REC");
  line(std::string(dependant ? "  MES  PES. FISICA  EXTERIOR   LIVRO CAIXA PREVIDENCIA   LEAO PAGO"
                             : "  MES  PES. FISICA  EXTERIOR   LIVRO CAIXA DEP+PRE+PEN   LEAO PAGO") +
       (paid_only ? "*" : " ") + " LEAO DEV." + (paid_only ? " " : "*") + "  ");
  static constexpr int kCols[6] = {7, 19, 31, 43, 55, 67};
  Decimal sums[7];
  for (int m = 1; m <= 12; ++m) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d-", m);
    put(0, std::string(label) + std::string(kMonthNames[m - 1]));
    for (int c = 1; c <= 6; ++c) {
      put(kCols[c - 1], cell(c, m), kMonthMoney);
      sums[c] += cell(c, m);
    }
    next();
  }
  div1();
  put(0, "TOTAIS");
  for (int c : {1, 2, 3, 5, 6}) put(kCols[c - 1], sums[c], kMonthMoney);
  next();
  div1();
}

}  // namespace tx::print
