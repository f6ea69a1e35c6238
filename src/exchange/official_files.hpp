// The files of an export besides the index: the working copy of the file
// being built and the declaration's own folder and file in the official
// program's data folder (DISQUETE), with the file-error messages (VEJAERRO).
//
//   VEJAERRO(code, name)   the operator's text for a system error on a file:
//                          2 "Erro! Arquivo <name> não encontrado", 3 "Erro!
//                          Caminho não encontrado", 4 "Erro! Muitos arquivos
//                          abertos. Confira o Config e Autoexec.", 5 "Erro!
//                          Acesso negado. Outro terminal usando? ", any other
//                          "Erro nro: " + the code in three places; "" for 0.
//                          dos_error(errno) gives the code of a Linux error.
//   valid_cpf_folder(cpf, check)  a CPF becomes a folder name only when it
//                          is 11 digits and `check` accepts its check digits
//   write_working_file(path, xml)  LOCTRAB + "Decla" + NUSU + ".xml"
//   DeclarationWrite       DISQUETE, <folder><CPF>\<CPF>.xml, in two steps
//                          so that the index is written between them
//                          (official_index.hpp):
//     prepare(folder, cpf, xml)
//       1. the CPF's folder is made when missing (one level: the official
//          program's folder must exist) - else the three-line message
//          "Problemas ao criar a pasta indicada abaixo. ..." and the folder;
//       2. a <CPF>.xml that this system did not write (changed by the
//          official program since, or never ours) is kept first as
//          <CPF>.xml.bak - the operator's work in the official program is
//          never lost; what this system wrote is remembered in <CPF>.tx2014
//          (size and checksum of the new bytes, and of the old ones until
//          the new are in place, so an export stopped in between keeps no
//          .bak of our own file);
//       3. the new file is written beside the old one and flushed;
//     put_in_place()  renamed over the old one, so the folder never holds
//       half a file.
//   Failures come back as the operator's lines; nothing is half done.
//   read_file(path)        a whole file, none when it cannot be read
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.hpp"

namespace tx::exchange {

using CpfDigitsCheck = std::function<bool(std::string_view cpf11)>;

struct FileResult {
  bool ok = true;
  std::vector<std::string> message;  // code page 850
};

std::string VEJAERRO(int code, std::string_view name);
int dos_error(int linux_errno);

bool valid_cpf_folder(std::string_view cpf, const CpfDigitsCheck& check);

FileResult write_working_file(const std::string& path, const std::string& xml);

class DeclarationWrite {
 public:
  FileResult prepare(const std::string& folder, const std::string& cpf, const std::string& xml);
  FileResult put_in_place();

 private:
  std::unique_ptr<platform::TempFile> temp_;
  std::string file_;
};

// The declaration file of a CPF in the official folder (program path).
std::string declaration_path(const std::string& folder, const std::string& cpf);

// A whole file (program path); none when it cannot be read.
std::optional<std::string> read_file(const std::string& program_path);

// The checksum kept beside an exported file.
std::string content_stamp(std::string_view bytes);

}  // namespace tx::exchange
