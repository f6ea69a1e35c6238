// Page 10: the rural and the normal cash book.
#include "print/cash_book.hpp"

#include <algorithm>
#include <cstdio>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/rural_layout.hpp"
#include "print/rural_pages.hpp"

namespace tx::print {

using namespace rural_layout;

namespace {

constexpr int kIncome = 22, kProperties = 36, kRuralBook = 39;

std::string three(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    const std::string t = ALLTRIM(p);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

}  // namespace

CashBook::CashBook(PrintSink& sink, const entry::DeclarationRecord& rec, storage::Tables& tables, int kind,
                   MonthChoice months)
    : sink_(sink), w_(sink), rec_(rec), tables_(tables), kind_(kind), months_(months) {
  months_.first = std::clamp(months_.first, 1, 12);
  months_.last = std::clamp(months_.last, months_.first, 12);
}

std::vector<CashBook::Entry> CashBook::entries() const {
  std::vector<Entry> out;
  if (kind_ == kRuralCashBook) {
    std::vector<Decimal> shares;
    for (const Row& p : rows(tables_, kProperties)) shares.push_back(p.number("I2R_04"));
    for (const Row& r : rows(tables_, kRuralBook)) {
      Entry e{r.date("DT_LC"), r.trimmed("DESCR"), r.number("VALOR"), r.trimmed("TIPOCR") == "D"};
      const long n = r.number("NROIMO").to_long();
      // An entry naming no property, or one beyond the list, counts whole.
      if (n >= 1 && n <= static_cast<long>(shares.size()))
        e.amount = (e.amount * shares[static_cast<std::size_t>(n - 1)] / Decimal(100)).round(2);
      out.push_back(std::move(e));
    }
  } else {
    for (const Row& r : rows(tables_, kIncome)) {
      const std::string k = r.trimmed("I1_1");
      if (k != "F" && k != "L") continue;
      out.push_back({r.date("DT_LC"), TRIM(r.text("I1_2").substr(0, 40)), r.number("I1_4"),
                     r.trimmed("TIPOCR") == "D" || k == "L"});
    }
  }
  std::erase_if(out, [this](const Entry& e) {
    return e.date.empty() || e.date.month() < months_.first || e.date.month() > months_.last;
  });
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
  return out;
}

bool CashBook::LIVRO_CAIXA() {
  if (kind_ == kRuralCashBook) {
    if (rec_.logical("SO_TOTAL")) return false;
  } else if (rec_.number("CAL_AUTO").to_long() != 3) {
    return false;
  }
  const std::vector<Entry> list = entries();
  if (list.empty()) return false;
  LIVRO_CX(list);
  if (kind_ == kRuralCashBook && months_.summary) {
    RuralPages rural(sink_, rec_, tables_);
    if (rural.has("S")) {
      sink_.end_sheet();
      rural.CABECPAG(0, "S");
      sink_.QLIN = 15;
      rural.IMPRECDEC("S");
      sink_.end_sheet();
    }
  }
  return true;
}

void CashBook::new_sheet() { sink_.end_sheet(); }

void CashBook::CABECLCX() {
  sink_.QLIN = 0;
  w_.normal();
  w_.div1();
  w_.put(0, "Livro Caixa de");
  w_.put(15, ALLTRIM(rec_.text("NOMECONTR")).substr(0, 38));
  if (months_.page_per_month)
    w_.put(55, "Ref. " + std::string(kMonthShort[month_ - 1]) + "/2013" + " Pag. " + three(page_));
  else
    w_.put(70, " Pag. " + three(page_));
  w_.next();
  w_.div1();
  w_.div1();
  w_.put(1, kBookColumns);
  w_.next();
  w_.div1();
}

void CashBook::balance_at(int receipt_col, int expense_col, Decimal v) {
  if (v.negative()) w_.put(expense_col, -v, kBookMoney);
  else w_.put(receipt_col, v, kBookMoney);
}

void CashBook::LIVRO_CX(const std::vector<Entry>& list) {
  page_ = whole_year() ? 2 : 1;
  // The book opens at the month of its first entry: a month without
  // entries before it gets no sheet of its own.
  month_ = list.front().date.month();
  accumulated_ = Decimal();
  if (months_.previous_balance && months_.first > 1) {
    for (int m = 1; m < months_.first; ++m) {
      char in[8], out[8];
      std::snprintf(in, sizeof in, "I2_1%02d", m);
      std::snprintf(out, sizeof out, "I2_3%02d", m);
      accumulated_ += rec_.number(in) - rec_.number(out);
    }
  }
  month_balance_ = month_receipts_ = month_expenses_ = Decimal();
  new_sheet();
  CABECLCX();
  bool show_balance = months_.previous_balance;
  for (const Entry& e : list) {
    if (e.date.month() != month_) {
      if (months_.page_per_month) {
        SALDOS(1);
        w_.div1();
        new_sheet();
        ++page_;
        month_ = e.date.month();
        CABECLCX();
        show_balance = months_.previous_balance;
      } else {
        SALDOS(2);
        month_ = e.date.month();
      }
    }
    if (sink_.QLIN > kBookLastLine) {
      w_.div1();
      w_.next();
      new_sheet();
      ++page_;
      CABECLCX();
    }
    if (show_balance) {
      w_.div1();
      char first[12];
      std::snprintf(first, sizeof first, "01/%02d/2013", month_);
      w_.put(0, first);
      w_.put(kTotalsCaption, "Saldo Anterior");
      balance_at(kReceiptCol, kExpenseCol, accumulated_);
      w_.next();
      show_balance = false;
    }
    const std::string date = DTOC(e.date);
    w_.put(0, date.substr(0, 6) + date.substr(8, 2));
    w_.put(9, e.description);
    w_.put(e.expense ? kExpenseCol : kReceiptCol, e.amount, kBookMoney);
    w_.next();
    if (e.expense) {
      accumulated_ -= e.amount;
      month_balance_ -= e.amount;
      month_expenses_ += e.amount;
    } else {
      accumulated_ += e.amount;
      month_balance_ += e.amount;
      month_receipts_ += e.amount;
    }
  }
  if (months_.page_per_month) {
    SALDOS(1);
    w_.div1();
    w_.next();
  } else {
    SALDOS(2);
    w_.next();
  }
  if (whole_year()) {
    ++page_;
    ENCERRAMENTO(page_);
  }
}

void CashBook::SALDOS(int mode) {
  if (mode == 1) TRAC_SEP();
  w_.div1();
  w_.put(kTotalsCaption, "Totais do Mes");
  w_.put(kReceiptCol, month_receipts_, kBookMoney);
  w_.put(kExpenseCol, month_expenses_, kBookMoney);
  w_.next();
  w_.put(kTotalsCaption, month_balance_.negative() ? "Deficit do Mes" : "Saldo do Mes");
  balance_at(kReceiptCol, kExpenseCol, month_balance_);
  w_.next();
  w_.put(kTotalsCaption, accumulated_.negative() ? "Deficit Acumulado" : "Saldo Acumulado");
  balance_at(kReceiptCol, kExpenseCol, accumulated_);
  w_.next();
  if (mode == 2) w_.div1();
  month_balance_ = month_receipts_ = month_expenses_ = Decimal();
}

// The rest of the sheet struck through down to line 50: a stair of dashes
// from column 10, then a column of "--" at column 48.
void CashBook::TRAC_SEP() {
  const int n = 50 - sink_.QLIN;
  if (n <= 0) return;
  const int step = 45 / n;
  w_.put(0, "--------");
  for (int col = 10; sink_.QLIN <= 46; col += step) {
    w_.put(col, std::string(static_cast<std::size_t>(step + 1), '-'));
    w_.next();
  }
  while (sink_.QLIN <= 50) {
    w_.put(48, "--");
    w_.next();
  }
}

void CashBook::ENCERRAMENTO(int last_page) {
  term(true, last_page);
  term(false, last_page);
}

void CashBook::term(bool opening, int last_page) {
  const bool rural = kind_ == kRuralCashBook;
  const std::string n = std::to_string(last_page);
  new_sheet();
  sink_.QLIN = 1;
  w_.put(19, "LIVRO CAIXA (Lei Numero 9.250/95 , art. 18)         Pag. " + (opening ? std::string("001") : three(last_page)));
  w_.next();
  w_.put(19, std::string(42, '_'));
  w_.next(3);
  if (opening) {
    w_.put(23, "T E R M O   D E   A B E R T U R A ");
    w_.next();
    w_.put(23, std::string(33, '_'));
  } else {
    w_.put(19, "T E R M O   D E   E N C E R R A M E N T O");
    w_.next();
    w_.put(19, std::string(41, '_'));
  }
  sink_.QLIN = 15;
  const std::string contains =
      "Este livro contem " + n + " folhas numeradas sequencialmente de 1 a " + n + " e";
  const std::string year = "no ano calendario 2013, de que trata o artigo 18 da Lei numero 9.250/95,";
  const std::string use = std::string(opening ? "servira" : "serviu") + " para o lancamento das receitas e despesas " +
                          (rural ? "na atividade rural," : "de trabalho nao assalariado,");
  w_.put(5, contains);
  w_.next();
  if (opening) {
    w_.put(1, use);
    w_.next();
    w_.put(1, year);
  } else {
    w_.put(1, year);
    w_.next();
    w_.put(1, use);
  }
  w_.next();
  w_.put(1, "do contribuinte abaixo identificado:");
  w_.next(3);
  NOME_IDEN();
}

void CashBook::NOME_IDEN() {
  const std::string name = ALLTRIM(rec_.text("NOMECONTR"));
  w_.put(1, name + " CPF nro " + TRANSFORM_TEXT(rec_.text("CPF"), "@R 999.999.999-99"));
  w_.next();
  std::string street = joined({rec_.text("TIPOEND"), rec_.text("ENDERECO")});
  if (!ALLTRIM(rec_.text("NUMERO")).empty()) street += "," + ALLTRIM(rec_.text("NUMERO"));
  w_.put(1, joined({street, rec_.text("COMPLEM"), rec_.text("BAIRRO")}));
  w_.next();
  w_.put(1, TRANSFORM_TEXT(rec_.text("CEP"), "@r 99999-999") + "  - " + ALLTRIM(rec_.text("MUNICIPIO")) + " " +
                ALLTRIM(rec_.text("UF")));
  w_.next();
  w_.put(1, "TEL:");
  w_.put(5, "(" + ALLTRIM(rec_.text("DDDTEL")) + ")");
  // An eight-digit number stands right in the nine places of the picture.
  w_.put_text(11, PADL(ALLTRIM(rec_.text("TELEFO")), 9), "@R #9999-9999");
  if (!ALLTRIM(rec_.text("NROFAX")).empty()) {
    w_.put(21, "FAX:");
    w_.put(25, "(" + ALLTRIM(rec_.text("DDDFAX")) + ")");
    w_.put(31, ALLTRIM(rec_.text("NROFAX")));
    w_.next();
    w_.put(1, "Email");
    w_.put(7, ALLTRIM(rec_.text("EMAIL")));
  } else {
    w_.put(25, "Email");
    w_.put(31, ALLTRIM(rec_.text("EMAIL")));
  }
  w_.next(13);
  w_.put(18, std::string(50, '_'));
  w_.next();
  w_.put(18, name);
  w_.next();
}

}  // namespace tx::print
