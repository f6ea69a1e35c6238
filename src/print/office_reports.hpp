// The office's reports about its taxpayers, written through the print sink
// from rows read beforehand (print/report_rows.hpp: the folder's register,
// the usage log, the notes), so that each report is a function of its rows
// and its options:
//
//   print_register(sink, rows, options) -> count   IMPR_CAD: the register as
//       a list (complete or summary, CABEC_CAD at the top of each sheet) or
//       on labels (CAD_ETI), in the chosen order, filtered by status range,
//       tax and birth month; "Total de contribuintes" closes the lists of
//       the scopes "Todos" / "todas Pastas"
//   print_fees(sink, rows, fees, folder)   FAZ_PRECO and TOTALDEC (page 11)
//   print_notes(sink, taxpayer, notes, when, terminal, status_name)
//       ANOTE_ESP (page 9): nothing without notes
//   UsageReport(sink, user)   CABEC_RELAT and LIN_RELAT (page 16): the
//       heading at the top of each sheet and when the folder changes, one
//       block per taxpayer of its usage-log rows (all users, or the named
//       one compared in capitals) and its total time
//   print_disk_labels(sink, people, kind, label, nao_dos, one)   FAZ_ETI /
//       GERETI (page 13): kinds 1 "8 Eti. 116x37" and 2 "12 Eti. 90x24" one
//       label a row, 3 "2*5 Eti.70x50" two, 4 "Pimaco 8296" three; the last
//       row's empty places repeat its last taxpayer; one taxpayer fills a row
//   print_statements(sink, statements, responsible, today)   FAZ_COMPROV
//       (page 12): each income statement (FOLHAPG row) on a sheet of its own
//   SEG_HOR_2(seconds)   "ddDhhHmmm" as 00D01h25m
//
// Positions, pictures and texts are as the office has always had them on
// paper; LIN_DIV1 / LIN_DIV2 are the sink's dividers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/date.hpp"
#include "base/decimal.hpp"
#include "print/print_sink.hpp"
#include "print/report_rows.hpp"

namespace tx::print {

using StatusName = std::function<std::string(int code)>;

struct LabelSettings {
  int margin = 0;        // MARESQ
  int first_line = 0;    // INIFOL
  int height = 6;        // LINETI
  int sheet_lines = 60;  // NRO_LIN
};

struct RegisterOptions {
  bool labels = false;        // QUEMOD 1 "Etiquetas" (2 "Folha avulsa": a list)
  bool summary = false;       // "Cadastro resumido" (orders 1-3 only)
  bool nao_dos = true;        // labels on the "NAO DOS" file
  int order = 1;              // 1 CPF 2 name 3 status 4 birth month 5 tax 6 fee
  bool all_status = true;
  int status_from = 1, status_to = 99;
  int tax = 1;                // 1 any, 2 exempt, 3 refund, 4 to pay
  int month_choice = 1;       // order 4: 1 every month, 2 one month, 3 a range
  int month_from = 1, month_to = 12;
  bool one_taxpayer = false;  // scope "Individual": no heading, no total
  bool marked_only = false;   // "Vários", "Grupo selec.": marked rows only
  std::string scope = "TOTAL";  // "PARCIAL", "TOTAL", "TODAS PASTAS", "GRUPO " + name
  bool closing_total = true;    // scopes "Todos" and "todas Pastas"
  std::string folder;
  LabelSettings label;
  Date today;
  StatusName status_name;
};

int print_register(PrintSink& sink, const Rows& taxpayers, const RegisterOptions& o);

struct FeeSettings {
  Decimal VAL_SEG = Decimal(4);    // per minute
  Decimal VAL_BYTE = Decimal(3);   // per kilobyte
  Decimal VAL_MIN = Decimal(120);  // minimum fee
};

void print_fees(PrintSink& sink, const Rows& taxpayers, const FeeSettings& fees, const std::string& folder,
                bool marked_only);

void print_notes(PrintSink& sink, const Row& taxpayer, const std::vector<std::string>& notes, Date today,
                 const std::string& time, const std::string& terminal, const StatusName& status_name);

class UsageReport {
 public:
  UsageReport(PrintSink& sink, std::string user) : sink_(sink), user_(std::move(user)) {}
  // The rows of one taxpayer of `folder` (its usage-log rows, in log order).
  void taxpayer(const std::string& folder, const Row& taxpayer, const Rows& log);

 private:
  void heading();
  void who(const Row& taxpayer);
  PrintSink& sink_;
  std::string user_;
  std::string folder_;
  bool headed_ = false;
};

struct DiskLabel {
  std::string cpf;   // 11 digits
  std::string name;  // as registered
};

void print_disk_labels(PrintSink& sink, const std::vector<DiskLabel>& people, int kind, const LabelSettings& label,
                       bool nao_dos, bool one_taxpayer);

void print_statements(PrintSink& sink, const Rows& statements, const std::string& responsible, Date today);

std::string SEG_HOR_2(long seconds);
// "hh:mm:ss" as seconds (0 for anything else).
long hms_seconds(const std::string& text);

}  // namespace tx::print
