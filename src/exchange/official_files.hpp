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
//   DISQUETE(folder, cpf, xml)     <folder><CPF>\<CPF>.xml:
//     1. the CPF's folder is made when missing (one level: the official
//        program's folder must exist) - else the three-line message
//        "Problemas ao criar a pasta indicada abaixo. ..." and the folder;
//     2. a <CPF>.xml that is not the one this system wrote last (changed by
//        the official program, or never ours) is kept first as
//        <CPF>.xml.bak; what was written last is remembered in <CPF>.tx2014
//        (size and checksum of the bytes);
//     3. the new file is written beside the old one, flushed and renamed
//        over it, so the folder never holds half a file.
//   Failures come back as the operator's lines; nothing is half done.
//   read_file(path)        a whole file, none when it cannot be read
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
FileResult DISQUETE(const std::string& folder, const std::string& cpf, const std::string& xml);

// The declaration file of a CPF in the official folder (program path).
std::string declaration_path(const std::string& folder, const std::string& cpf);

// A whole file (program path); none when it cannot be read.
std::optional<std::string> read_file(const std::string& program_path);

// The checksum kept beside an exported file.
std::string content_stamp(std::string_view bytes);

}  // namespace tx::exchange
