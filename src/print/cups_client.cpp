#include "print/cups_client.hpp"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>

#include "base/codepage.hpp"

namespace tx::print {

namespace {

std::string last_error() {
  const char* e = cupsLastErrorString();
  return from_utf8(e ? e : "");
}

// In the office's words, with what to do; the technical cause on a line
// of its own for whoever looks after the computer.
std::string unreachable_text() {
  const std::string cause = cupsLastErrorString() && *cupsLastErrorString() ? last_error() : "sem resposta";
  return "Nenhum serviço de impressão está funcionando neste computador.\n"_cp.str() +
         "Escolha \"Arquivo PDF\" ou inicie o serviço de impressão (CUPS).\n"_cp.str() +
         "Causa técnica: "_cp.str() + cause;
}

QueueState state_of(const cups_dest_t& d) {
  const char* st = cupsGetOption("printer-state", d.num_options, d.options);
  const char* acc = cupsGetOption("printer-is-accepting-jobs", d.num_options, d.options);
  if (st && std::strcmp(st, "5") == 0) return QueueState::Stopped;
  if (acc && (std::strcmp(acc, "false") == 0 || std::strcmp(acc, "0") == 0)) return QueueState::Stopped;
  return QueueState::Ready;
}

// The destination's own options that are job options (the rest describe the
// printer).
bool job_option(const char* name) {
  static const char* const kPrinterOnly[] = {"printer-", "marker-", "device-uri", "auth-info-required",
                                             "job-sheets"};
  for (const char* p : kPrinterOnly)
    if (std::strncmp(name, p, std::strlen(p)) == 0) return false;
  return true;
}

// Lists the destinations; false when the service cannot be reached.
struct Dests {
  cups_dest_t* list = nullptr;
  int n = 0;
  bool reached = false;
  Dests() {
    n = cupsGetDests2(CUPS_HTTP_DEFAULT, &list);
    // No destination and an error: the service is not there.
    reached = n > 0 || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ||
              cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
  }
  ~Dests() { cupsFreeDests(n, list); }
  Dests(const Dests&) = delete;
  Dests& operator=(const Dests&) = delete;
  const cups_dest_t* find(const std::string& name) const {
    return cupsGetDest(name.c_str(), nullptr, n, list);
  }
};

}  // namespace

std::vector<Destination> destinations(std::string& error) {
  error.clear();
  std::vector<Destination> out;
  Dests d;
  if (!d.reached) {
    error = unreachable_text();
    return out;
  }
  for (int i = 0; i < d.n; ++i) {
    const cups_dest_t& x = d.list[i];
    if (x.instance) continue;
    Destination dest;
    dest.name = x.name;
    const char* info = cupsGetOption("printer-info", x.num_options, x.options);
    dest.info = from_utf8(info ? info : "");
    dest.is_default = x.is_default != 0;
    dest.state = state_of(x);
    out.push_back(std::move(dest));
  }
  return out;
}

std::string default_destination() {
  Dests d;
  for (int i = 0; i < d.n; ++i)
    if (d.list[i].is_default) return d.list[i].name;
  return "";
}

QueueState queue_state(const std::string& name, std::string& text) {
  text.clear();
  Dests d;
  if (!d.reached) {
    text = unreachable_text();
    return QueueState::Unreachable;
  }
  const cups_dest_t* x = d.find(name);
  if (!x) {
    text = "A impressora " + from_utf8(name) + " não existe no serviço de impressão"_cp.str();
    return QueueState::Missing;
  }
  QueueState s = state_of(*x);
  if (s == QueueState::Stopped)
    text = "A impressora " + from_utf8(name) + " está parada ou não aceita trabalhos"_cp.str();
  return s;
}

int send_file(const std::string& name, const std::string& path, const std::string& title, std::string_view format,
              std::string& error) {
  error.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "Não foi possível ler o arquivo "_cp.str() + from_utf8(path);
    return 0;
  }
  Dests d;
  if (!d.reached) {
    std::fclose(f);
    error = unreachable_text();
    return 0;
  }
  const cups_dest_t* dest = d.find(name);
  if (!dest) {
    std::fclose(f);
    error = "A impressora " + from_utf8(name) + " não existe no serviço de impressão"_cp.str();
    return 0;
  }
  cups_option_t* options = nullptr;
  int n = 0;
  for (int i = 0; i < dest->num_options; ++i)
    if (job_option(dest->options[i].name))
      n = cupsAddOption(dest->options[i].name, dest->options[i].value, n, &options);
  const std::string fmt(format);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (job <= 0) {
    std::fclose(f);
    error = "O serviço de impressão recusou o trabalho: "_cp.str() + last_error();
    return 0;
  }
  bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), fmt.c_str(), 1) ==
            HTTP_STATUS_CONTINUE;
  char buf[65536];
  std::size_t got;
  while (ok && (got = std::fread(buf, 1, sizeof buf, f)) > 0)
    ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buf, got) == HTTP_STATUS_CONTINUE;
  std::fclose(f);
  const ipp_status_t st = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
  if (!ok || st > IPP_STATUS_OK_CONFLICTING) {
    error = "O serviço de impressão recusou o trabalho: "_cp.str() + last_error();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
    return 0;
  }
  return job;
}

}  // namespace tx::print
