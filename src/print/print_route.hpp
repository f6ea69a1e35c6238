// Where a print goes (PREP_IMP) and the outputs of each route.
//
// The route of a terminal's printer record, in this order:
//   1. the type "NAO DOS": the file "NAO-DOS.TXT" in the working folder;
//   2. both port numbers 0: the file SAIDAPR + ".TXT" there, or
//      "RELATOR.TXT" when SAIDAPR is blank; a SAIDAPR that is not a plain
//      name (letters, digits, "-", "_") is refused;
//   3. the network place "R": the CUPS queue NOMEREDE (the raw bytes, as the
//      printer takes them; they are spooled in the working folder first, so
//      the file stays for a later reprint when the queue refuses);
//   4. LPTn: /dev/lp(n-1), else /dev/usb/lp(n-1); COMn: /dev/ttyS(n-1) in
//      raw mode, 9600 8N1.
// Every file is created anew for each selection.
//
// Readiness (PRONTO): a serial port and a network queue are taken as ready
// (a queue that is stopped or missing is told when the job is sent); a
// parallel port is asked for its status where the kernel gives one:
// NotReady when it is off line, out of paper or in error; Missing when the
// device cannot be opened.
//
// Interface
//   Route decide_route(rec, work_folder, &error)   work_folder: Linux path
//                       with or without the trailing "/"; kind None with
//                       `error` for a refused file name
//   std::string lpt_device(n, dev_root = "/dev")   the device of LPTn
//   std::string com_device(n, dev_root = "/dev")
//   PortState port_state(route)                    the readiness check
//   open_route(route, title, &error) -> Output     the output opened, or
//                       none with the operator's message ("Impressora
//                       desligada ou sem papel" for a port that cannot be
//                       opened)
//   SpoolOutput         a file that is sent to a CUPS queue when finished;
//                       finish() is false with the service's message when
//                       the queue refuses (the file stays)
#pragma once

#include <memory>
#include <string>

#include "print/print_output.hpp"
#include "print/printer_setup.hpp"

namespace tx::print {

enum class RouteKind { None, File, Parallel, Serial, Network };

struct Route {
  RouteKind kind = RouteKind::None;
  std::string path;  // the file, the device, or the spool file of a queue
  std::string name;  // "NAO-DOS.TXT", "LPT1", "COM2", the queue
  int port = 0;
  bool text_file() const { return kind == RouteKind::File; }
};

Route decide_route(const PrinterRecord& rec, const std::string& work_folder, std::string& error);
std::string lpt_device(int n, const std::string& dev_root = "/dev");
std::string com_device(int n, const std::string& dev_root = "/dev");

enum class PortState { Ready, NotReady, Missing };
PortState port_state(const Route& route);

std::unique_ptr<Output> open_route(const Route& route, const std::string& title, std::string& error);

class SpoolOutput : public Output {
 public:
  static std::unique_ptr<SpoolOutput> create(const std::string& spool, const std::string& queue,
                                             const std::string& title, std::string& error);
  bool write(std::string_view bytes) override;
  bool finish() override;
  int job() const { return job_; }

 private:
  SpoolOutput(std::unique_ptr<FileOutput> f, std::string queue, std::string title)
      : file_(std::move(f)), queue_(std::move(queue)), title_(std::move(title)) {}
  std::unique_ptr<FileOutput> file_;
  std::string queue_, title_;
  int job_ = 0;
};

// A plain name for a file (letters, digits, blank, "-", "_"; not empty).
bool plain_name(std::string_view name, bool blank_allowed = false);

}  // namespace tx::print
