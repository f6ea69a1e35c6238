// Where the bytes of a print go. The print sink (print_sink.hpp) writes the
// raw bytes the reports produce - code page 850 text, line ends, form feeds
// and the printer's control strings - into one Output.
//
// Interface
//   Output                 write(bytes) and finish(); both false once the
//                          output failed, with error() the operator's text
//                          (code page 850). finish() flushes and closes; an
//                          output never reports success for bytes it lost.
//   MemoryOutput           keeps the bytes (tests, the preview of a text
//                          built in memory); bytes()
//   FileOutput::create(path, &error)   a file made anew (never appended),
//                          written through a buffer into a temporary file
//                          beside `path` and put in its place by finish()
//                          (an output stopped before leaves no half file
//                          under the name); a device or pipe is written
//                          directly. None when it cannot be created ("Não
//                          foi possível criar o arquivo <path>: <reason>")
//                          or when `path` is a file of the program
//                          (storage/output_guard.hpp)
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths.hpp"

namespace tx::print {

class Output {
 public:
  virtual ~Output() = default;
  // False when the bytes could not be written; the output stays failed.
  virtual bool write(std::string_view bytes) = 0;
  // Flushes and closes; false when anything written was lost.
  virtual bool finish() = 0;
  virtual bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

class MemoryOutput : public Output {
 public:
  bool write(std::string_view bytes) override;
  bool finish() override { return !failed(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class FileOutput : public Output {
 public:
  // `path` is a Linux path.
  static std::unique_ptr<FileOutput> create(const std::string& path, std::string& error);
  ~FileOutput() override;
  bool write(std::string_view bytes) override;
  bool finish() override;
  const std::string& path() const { return path_; }

 private:
  FileOutput(std::string path, std::FILE* f, std::unique_ptr<platform::TempFile> temp)
      : path_(std::move(path)), f_(f), temp_(std::move(temp)) {}
  bool flush_buffer();
  std::string path_;
  std::FILE* f_ = nullptr;
  std::unique_ptr<platform::TempFile> temp_;
  std::string buffer_;
};

// Before anything is composed: none when a file may be made at `path` (a
// Linux path): not a file of the program (storage/output_guard.hpp), in a
// folder that exists and this user may write; else the operator's text.
std::optional<std::string> output_file_problem(const std::string& path);

// "Não foi possível <what> <path>: <reason>" in code page 850; the reason
// of an errno in Portuguese (error_text).
std::string io_error(std::string_view what, const std::string& path, int err);
std::string error_text(int err);

}  // namespace tx::print
