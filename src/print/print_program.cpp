/*
 * Turns a finished print file into sheets and sends them to a CUPS queue or a PDF file. IMP_TXT
 * prepares the file and the names taken from the hand-off, then calls run_print_program. That
 * reads the sheets, refuses a file with nothing struck, offers the preview, picks the destination
 * and hands over to to_queue or to_pdf_file. Each error message put in an outcome is also passed
 * to tell, which does nothing when the host has no tell.
 */
#include "print/print_program.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "print/cups_client.hpp"
#include "print/pdf_render.hpp"
#include "print/preview.hpp"
#include "print/print_output.hpp"

namespace tx::print {

namespace {

namespace fs = std::filesystem;

void tell(const ProgramHost& host, const std::string& message) {
  if (host.tell) host.tell(message);
}

ProgramOutcome to_pdf_file(const ProgramHost& host, const std::vector<Sheet>& sheets, const std::string& preset,
                           const std::string& title) {
  ProgramOutcome out;
  std::string name = preset;
  if (host.ask_text) {
    // Without ask_text the preset is used. With it, giving up cancels and a blank answer falls
    // back to the preset.
    auto typed = host.ask_text("Nome do arquivo PDF:", from_utf8(preset));
    if (!typed) {
      out.cancelled = true;
      return out;
    }
    name = to_utf8(ALLTRIM(*typed));
    if (name.empty()) name = preset;
  }
  std::string error;
  if (!render_pdf(sheets, name, title, error)) {
    out.message = error;
    tell(host, error);
    return out;
  }
  out.ok = true;
  out.destination = std::string(kPdfChoice) + " " + name;
  out.message = "Arquivo PDF gravado: "_cp.str() + from_utf8(name);
  return out;
}

ProgramOutcome to_queue(const ProgramHost& host, const std::vector<Sheet>& sheets, const std::string& queue,
                        const std::string& file, const std::string& title) {
  ProgramOutcome out;
  out.destination = queue;
  std::string state_text;
  QueueState st = queue_state(queue, state_text);
  // Any state but Ready stops before rendering, and the print file is kept for a reprint.
  if (st != QueueState::Ready) {
    out.message = state_text + " - o arquivo " + from_utf8(file) + " foi mantido";
    tell(host, out.message);
    return out;
  }
  char tmpl[] = "/tmp/tx2014-printXXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) {
    out.message = io_error("criar o arquivo", tmpl, errno);
    tell(host, out.message);
    return out;
  }
  ::close(fd);
  const std::string pdf = tmpl;
  std::string error;
  if (render_pdf(sheets, pdf, title, error)) {
    out.job = send_file(queue, pdf, title.empty() ? std::string("TX2014") : to_utf8(title), kPdfFormat, error);
  }
  std::error_code ec;
  fs::remove(pdf, ec);
  // Job 0 means the render or the send failed; `error` holds the text of whichever did.
  if (out.job == 0) {
    out.message = error + " - o arquivo " + from_utf8(file) + " foi mantido";
    tell(host, out.message);
    return out;
  }
  out.ok = true;
  out.message = "Enviado para a impressora "_cp.str() + from_utf8(queue);
  return out;
}

}  // namespace

ProgramOutcome run_print_program(const ProgramHost& host, const std::string& file, bool pre, bool sel,
                                 const std::string& default_pdf, const std::string& title) {
  ProgramOutcome out;
  std::string error;
  const std::string bytes = read_file(file, error);
  if (!error.empty()) {
    out.message = error;
    tell(host, error);
    return out;
  }
  const std::vector<Sheet> sheets = read_sheets(bytes);
  // A file with no sheets also counts as blank.
  bool blank = true;
  for (const auto& s : sheets)
    for (const auto& l : s.lines)
      if (!l.strikes.empty()) blank = false;
  if (blank) {
    out.message = "Nada para imprimir!!";
    tell(host, out.message);
    return out;
  }
  if (pre && host.screen) {
    if (run_preview(*host.screen, sheets, title) != PreviewResult::Print) {
      out.cancelled = true;
      return out;
    }
  }
  std::string queue;
  if (sel && host.choose) {
    std::string cups_error;
    std::vector<Destination> dests = destinations(cups_error);
    std::vector<std::string> lines = {"Escolha a impressora"};
    for (const auto& d : dests) lines.push_back(from_utf8(d.name) + (d.is_default ? " (padrão)"_cp.str() : ""));
    lines.push_back(std::string(kPdfChoice));
    if (!cups_error.empty()) tell(host, cups_error);
    const int chosen = host.choose(lines, "Impressoras");
    if (chosen <= 0) {
      out.cancelled = true;
      return out;
    }
    if (chosen <= static_cast<int>(dests.size())) queue = dests[static_cast<std::size_t>(chosen - 1)].name;
  } else {
    queue = default_destination();
  }
  if (queue.empty()) return to_pdf_file(host, sheets, default_pdf, title);
  return to_queue(host, sheets, queue, file, title);
}

ProgramOutcome IMP_TXT(int mode, const HandOff& h, const ProgramHost& host) {
  ProgramOutcome out;
  if (h.file.empty()) {
    out.ok = true;
    return out;
  }
  std::error_code ec;
  // A missing file gets a message only in mode 2; other modes return a not-ok outcome with no
  // text.
  if (!fs::exists(h.file, ec)) {
    if (mode == 2) {
      out.message = "Gere antes o arquivo NAO DOS usando no item acima";
      tell(host, out.message);
    }
    return out;
  }
  const auto size = fs::file_size(h.file, ec);
  if (ec || size == 0) {
    out.message = "Nada para imprimir!!";
    tell(host, out.message);
    return out;
  }
  if (size >= 2) {
    if (std::FILE* f = std::fopen(h.file.c_str(), "r+b")) {
      if (std::fseek(f, static_cast<long>(size) - 2, SEEK_SET) == 0 && std::fgetc(f) == '\x0C') {
        // The stream is positioned again before writing, as C requires between a read and a write.
        std::fseek(f, static_cast<long>(size) - 2, SEEK_SET);
        std::fputc(' ', f);
      }
      std::fclose(f);
    }
  }
  std::string copy;
  if (mode == 1 && h.single && ALLTRIM(h.MOSCPF) == "S" && !ALLTRIM(h.cpf).empty()) {
    copy = (fs::path(h.work_folder) / (ALLTRIM(h.cpf) + ".TXT")).string();
    fs::copy_file(h.file, copy, fs::copy_options::overwrite_existing, ec);
    // A failed copy is told but does not stop the print.
    if (ec) tell(host, io_error("copiar o arquivo para", copy, ec.value()));
  }
  // The PDF is named after the trimmed CPF only in mode 1 with one taxpayer and a CPF; otherwise
  // it is NAO-DOS.PDF in the work folder.
  const std::string base = mode == 1 && h.single && !ALLTRIM(h.cpf).empty() ? ALLTRIM(h.cpf) : "NAO-DOS";
  const std::string pdf = (fs::path(h.work_folder) / (base + ".PDF")).string();
  return run_print_program(host, h.file, ALLTRIM(h.MOSTEL) == "S", ALLTRIM(h.MOSIMP) == "S", pdf,
                           h.single ? ALLTRIM(h.cpf) : std::string("NAO-DOS"));
}

}  // namespace tx::print
