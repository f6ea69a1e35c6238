/*
 * Chooses where a terminal's print goes and opens that output. decide_route turns a printer record
 * into a Route, and the order of its tests sets which record fields win. port_state checks a
 * parallel port's status bits before printing. open_route turns a Route into an Output: a
 * FileOutput, a SpoolOutput that fills a spool file and hands it to a CUPS queue on finish(), or a
 * DeviceOutput over an opened port descriptor. Callers go decide_route, then optionally
 * port_state, then open_route, then write and finish.
 */
#include "print/print_route.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "print/cups_client.hpp"

namespace tx::print {

namespace {

// Adds exactly one "/" between folder and name, and an empty folder gives the bare name: "/w" and
// "/w/" both give "/w/A.TXT".
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

const std::string kPortOff = "Impressora desligada ou sem papel";

// A port device written with blocking writes.
class DeviceOutput : public Output {
 public:
  // Takes ownership of an already opened descriptor. The destructor closes it only if finish() has
  // not done so.
  DeviceOutput(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~DeviceOutput() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // A write may accept only part of the bytes, so the loop repeats until the view is empty. EINTR
  // retries, and any other error records the message and stops. Once an error is recorded, every
  // later write returns false without touching the descriptor.
  bool write(std::string_view bytes) override {
    if (failed() || fd_ < 0) return false;
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = io_error("gravar na porta", path_, errno);
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // tcdrain waits until queued serial output has left before the close. A close error is recorded
  // only if there was no earlier error, so the first cause is kept. Setting fd_ to -1 makes a
  // second finish() and the destructor do nothing.
  bool finish() override {
    if (fd_ < 0) return !failed();
    if (isatty(fd_)) tcdrain(fd_);
    if (::close(fd_) != 0 && !failed()) error_ = io_error("gravar na porta", path_, errno);
    fd_ = -1;
    return !failed();
  }

 private:
  int fd_;
  std::string path_;
};

int open_device(const std::string& path) {
  // Opened without waiting for a printer that is off, then written blocking.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int flags = fcntl(fd, F_GETFL);
  // Clearing O_NONBLOCK after the open makes the loop in DeviceOutput::write block instead of
  // failing with EAGAIN. If F_GETFL fails, the flags stay as opened.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool serial_raw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE);
  // CLOCAL makes the port ignore the modem control lines. TCSANOW applies the settings at once.
  t.c_cflag |= CS8 | CLOCAL;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

// The record's SAIDAPR becomes part of a path, so only these bytes pass. "REL-1" passes, "REL 1"
// passes only with blank_allowed, and "../x" fails on "." and "/". Each byte is cast to unsigned
// char before isalnum.
bool plain_name(std::string_view name, bool blank_allowed) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '_') continue;
    if (c == ' ' && blank_allowed) continue;
    return false;
  }
  return true;
}

// n is 1-based, so LPT1 looks for /dev/lp0 and then /dev/usb/lp0. If neither exists, the lp path
// is returned so the later open error names it. A filesystem error counts as not existing.
std::string lpt_device(int n, const std::string& dev_root) {
  const std::string lp = dev_root + "/lp" + std::to_string(n - 1);
  std::error_code ec;
  if (std::filesystem::exists(lp, ec)) return lp;
  const std::string usb = dev_root + "/usb/lp" + std::to_string(n - 1);
  if (std::filesystem::exists(usb, ec)) return usb;
  return lp;
}

// COM2 gives /dev/ttyS1. Nothing is checked here, and open_route reports a port that is absent.
std::string com_device(int n, const std::string& dev_root) { return dev_root + "/ttyS" + std::to_string(n - 1); }

Route decide_route(const PrinterRecord& rec, const std::string& work_folder, std::string& error) {
  error.clear();
  Route r;
  if (rec.nao_dos()) {
    r.kind = RouteKind::File;
    r.name = "NAO-DOS.TXT";
    r.path = join(work_folder, r.name);
    return r;
  }
  if (rec.NROLPT == 0 && rec.NROCOM == 0) {
    const std::string name = ALLTRIM(rec.SAIDAPR);
    if (!name.empty() && !plain_name(name)) {
      error = "Nome de arquivo de impressão inválido: "_cp.str() + name;
      return r;
    }
    r.kind = RouteKind::File;
    r.name = name.empty() ? std::string("RELATOR.TXT") : UPPER(name) + ".TXT";
    r.path = join(work_folder, r.name);
    return r;
  }
  // This test is reached only when a port number is set, so a record with both ports 0 and place
  // "R" still prints to a file. Terminal "03" spools to "SPOOL03.PRN" in the working folder.
  if (ALLTRIM(UPPER(rec.LOCIMPR)) == "R") {
    r.kind = RouteKind::Network;
    r.name = ALLTRIM(rec.NOMEREDE);
    r.path = join(work_folder, "SPOOL" + rec.NRO_TERM + ".PRN");
    if (r.name.empty()) {
      error = "Informe o nome da impressora da rede";
      r.kind = RouteKind::None;
    }
    return r;
  }
  // A parallel number above 0 wins over the serial one.
  if (rec.NROLPT > 0) {
    r.kind = RouteKind::Parallel;
    r.port = rec.NROLPT;
    r.name = "LPT" + std::to_string(rec.NROLPT);
    r.path = lpt_device(rec.NROLPT);
  } else {
    r.kind = RouteKind::Serial;
    r.port = rec.NROCOM;
    r.name = "COM" + std::to_string(rec.NROCOM);
    r.path = com_device(rec.NROCOM);
  }
  return r;
}

// A failed open counts as Missing. If the ioctl fails (no status from the kernel), the port stays
// Ready. LP_PERRORP is set when there is no error, so its absence is read as an error.
PortState port_state(const Route& route) {
  if (route.kind != RouteKind::Parallel) return PortState::Ready;
  int fd = open_device(route.path);
  if (fd < 0) return PortState::Missing;
  int status = 0;
  PortState s = PortState::Ready;
  if (ioctl(fd, LPGETSTATUS, &status) == 0) {
    const bool online = status & LP_PSELECD;
    const bool paper_out = status & LP_POUTPA;
    const bool error = !(status & LP_PERRORP);
    if (!online || paper_out || error) s = PortState::NotReady;
  }
  ::close(fd);
  return s;
}

std::unique_ptr<Output> open_route(const Route& route, const std::string& title, std::string& error) {
  error.clear();
  switch (route.kind) {
    case RouteKind::None:
      if (error.empty()) error = "Nenhuma saída de impressão escolhida"_cp.str();
      return nullptr;
    case RouteKind::File: {
      auto f = FileOutput::create(route.path, error);
      return f;
    }
    case RouteKind::Network:
      return SpoolOutput::create(route.path, route.name, title, error);
    case RouteKind::Parallel:
    case RouteKind::Serial: {
      // The errno of the failed open goes into the operator's message.
      int fd = open_device(route.path);
      if (fd < 0) {
        error = kPortOff + " (" + route.name + ": " + error_text(errno) + ")";
        return nullptr;
      }
      if (route.kind == RouteKind::Serial && !serial_raw(fd)) {
        // The descriptor is closed here because no DeviceOutput owns it yet.
        error = io_error("configurar a porta", route.path, errno);
        ::close(fd);
        return nullptr;
      }
      return std::make_unique<DeviceOutput>(fd, route.path);
    }
  }
  // Reached only by a kind value outside the listed ones.
  return nullptr;
}

std::unique_ptr<SpoolOutput> SpoolOutput::create(const std::string& spool, const std::string& queue,
                                                 const std::string& title, std::string& error) {
  // If the spool file cannot be created, error keeps FileOutput::create's message and no
  // SpoolOutput is built.
  auto f = FileOutput::create(spool, error);
  if (!f) return nullptr;
  return std::unique_ptr<SpoolOutput>(new SpoolOutput(std::move(f), queue, title));
}

bool SpoolOutput::write(std::string_view bytes) {
  if (!file_->write(bytes)) {
    error_ = file_->error();
    return false;
  }
  return true;
}

bool SpoolOutput::finish() {
  // The file is finished before sending so the queue receives it complete. A job number of 0 means
  // the service refused the job. The spool file is not removed, and the message names its path.
  // After a successful finish, job() gives the job number.
  if (!file_->finish()) {
    error_ = file_->error();
    return false;
  }
  std::string err;
  job_ = send_file(queue_, file_->path(), title_, kRawFormat, err);
  if (job_ == 0) {
    error_ = err + " - o arquivo " + from_utf8(file_->path()) + " foi mantido";
    return false;
  }
  return true;
}

}  // namespace tx::print
