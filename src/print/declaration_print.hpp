// The printed declaration: pages 1-5 and 17 of the report dispatcher, in the
// two styles (QUEIMP 1 "IRenda modo Receita", 2 "IRenda modo  ZEFO  ").
//
// It reads the loaded taxpayer - the declaration record and this terminal's
// working copies (areas 22 income items, 23 dependants, 24 assets, 25 debts,
// 26 payments, 32 monthly carnê-leão rows) - and writes through the print
// sink. It never writes to the folder's tables; the record only receives
// the values the pages compute afresh (asset and debt totals, the balance).
//
// Sheets. Every section writes at (sink.QLIN, col) and advances QLIN; the
// page header CABEC_PAG(kind) (kinds 2, 3, 4, 6, 7 end the sheet first and
// add a continuation heading), PULA_PAG(n) (a new sheet with the header when
// fewer than n lines remain of NROLINHAS) and the flow of the pages onto
// sheets by the page choice QUEPAG:
//   1 "Tudo na declaração" pages 1-6, page 2 on page 1's sheet; 2 the same
//   ending page 4 with the patrimony summary; 3, 4 pages 1-4; 5 page 1;
//   6 page 17; 7 page 2 (payments only with CSOPAG "N": the payments of
//   NDESINI..NDESFIM alone); 8 page 3 (only the assets of codes
//   NDESINI..NDESFIM with CSOPAG "N"); 9, 10 page 4 (10: patrimony summary);
//   11 page 5.
//
// Interface
//   DeclarationPrintOptions   QUEIMP QUEPAG QUEMOD CSOPAG NDESINI NDESFIM,
//                             page17 (1 receipts, 2 cash-book expenses, 3
//                             both), TEM_LASER
//   DeclarationReport(sink, rec, tables, options)
//     FOLHA(page)             one report page (1-5, 17; others: nothing)
//     CABEC_PAG(kind)  PULA_PAG(n)
//     country_name            the name of a country code (table 60); set by
//                             the caller (blank when unknown)
//     status                  shows the page's message on the status line
//   pages_for(QUEIMP, QUEPAG) the report pages of a print selection
//                             (declaration 1-6 / 1-4 / 1 / 17 / 2 / 3 / 4 / 5;
//                             other kinds as their dispatcher table says)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_record.hpp"
#include "print/print_sink.hpp"
#include "print/report_rows.hpp"
#include "storage/tables.hpp"

namespace tx::print {

struct DeclarationPrintOptions {
  int QUEIMP = 1;
  int QUEPAG = 1;
  int QUEMOD = 1;
  std::string CSOPAG = "N";
  int NDESINI = 0;
  int NDESFIM = 99;
  int page17 = 3;
};

std::vector<int> pages_for(int queimp, int quepag);

class DeclarationReport {
 public:
  DeclarationReport(PrintSink& sink, entry::DeclarationRecord& rec, storage::Tables& tables,
                    DeclarationPrintOptions options);

  void FOLHA(int page);
  void CABEC_PAG(int kind);
  bool PULA_PAG(int n);

  std::function<std::string(const std::string& code)> country_name;
  std::function<void(const std::string& message)> status;

 private:
  friend struct DeclarationReportProbe;  // tests reach single sections
  // Sections.
  void PAGINA1();
  void PAGINA2();
  void PAGINA3();
  void PAGINA4();
  void PAGINA5();
  void PAGINA17();
  void IDENTIFICA();
  void estate_block();
  void departure_block();
  void representative(std::string_view title, std::string_view who);
  void LISTA_DEPEN();
  void TRIBUPJ(int kind);
  void detail_list(int kind);
  void suspended_income();
  void cumulative_income();
  void QUADRO2(const Row* row);
  void company_line(const Row& r, std::string_view last);
  void company_totals(Decimal income, Decimal social, Decimal withheld, Decimal last);
  void REL_PAGAMENTO(int first, int last);
  void income_lines(bool exempt);
  void section_title(std::string_view title);
  void RASCBENS();
  void RASCDIV();
  void holding_text(const std::string& description, int kind);
  void holdings(bool assets);
  void asset_lines(const Row& last, int code);
  void spouse_block();
  void MOSBALAN();
  void refresh_balance();
  void LISTA_PF(const std::vector<const Row*>& items, const std::string& title, const std::string& repeat);
  void dependants_titles();
  void alimony_titles();
  void assets_titles(bool assets);
  std::string person_name(int number) const;

  // Writing helpers: all at the current line QLIN.
  void put(int col, std::string_view text);
  void put(int col, Decimal v, std::string_view picture);
  void put(int col, Date d, std::string_view picture);
  void put_text(int col, std::string_view text, std::string_view picture);
  void next(int n = 1) { sink_.QLIN += n; }
  void line(std::string_view text) { put(0, text); next(); }
  void normal();     // STRING0 at column 0 of the current line
  void condensed();  // STRING1 at column 0 of the current line
  void div1() { line(sink_.LIN_DIV1); }
  void div2() { line(sink_.LIN_DIV2); }
  void div3() { line(sink_.LIN_DIV3); }
  void end_sheet() { sink_.end_sheet(); }
  void new_sheet_with_header() {
    end_sheet();
    CABEC_PAG(0);
  }
  void money_line(int label_col, std::string_view label, int value_col, Decimal v);

  // Values.
  std::string t(std::string_view name) const { return rec_.text(name); }
  std::string tr(std::string_view name) const { return rec_.trimmed(name); }
  Decimal n(std::string_view name) const { return rec_.number(name); }
  bool yes(std::string_view name) const;
  bool style1() const { return opt_.QUEIMP != 2; }
  bool final_estate() const { return yes("DECFINAL"); }
  bool departure() const { return yes("DECSAIDA"); }

  PrintSink& sink_;
  entry::DeclarationRecord& rec_;
  storage::Tables& tables_;
  DeclarationPrintOptions opt_;
  bool LIMPBAL = true;
  bool LDUPLACOL = false;
  std::vector<std::string> ARELDEP;
  Rows income_, dependants_, assets_, debts_, payments_, monthly_;
  Decimal subtotal12_, subtotal13_;  // running sums of the assets or debts list
};

}  // namespace tx::print
