// The spouse fetch (BUSCA_CONJU): the spouse's values come from the
// spouse's own register row, in this declaration's folder or in another
// folder of the folder list, so that a couple declaring apart shows the
// other's base, tax paid, exempt and exclusive income.
//
// Sound rules kept by the fetch: the spouse's CPF is never the taxpayer's
// own; a spouse whose declaration is open on another terminal (NUSUAT set
// to another terminal) is refused with a message and nothing of the spouse
// is written; the spouse's row is written only under its record lock.
//
// Interface
//   SpouseRow             the register values the fetch reads
//   SpouseRegister        where the rows are: folders(), find(folder, cpf),
//                         write(folder, cpf, changes) under a record lock
//   FolderSpouseRegister  the register tables IMP0914 of the folders
//   BUSCA_CONJU(in)       the check of field I9_4 (the fetch itself)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/decimal.hpp"
#include "entry/forms/form_checks.hpp"
#include "entry/checks/validators.hpp"

namespace tx::entry {

struct SpouseRow {
  std::string folder;  // where it was found
  std::string NUSUAT, I9_4, USAPADRAO;
  Decimal SALDO, I13_35, I13_20, I13_44, I13_45, EXGSUSP;
};

class SpouseRegister {
 public:
  virtual ~SpouseRegister() = default;
  // The data folders to search, in the folder list's order.
  virtual std::vector<std::string> folders() const = 0;
  virtual std::optional<SpouseRow> find(const std::string& folder, const std::string& cpf) = 0;
  // Stores the changes into the row under its record lock; false (and the
  // operator's text in `error`) when the row is held or cannot be written.
  virtual bool write(const std::string& folder, const std::string& cpf, const std::vector<Assign>& changes,
                     std::string& error) = 0;
};

class FolderSpouseRegister : public SpouseRegister {
 public:
  explicit FolderSpouseRegister(std::vector<std::string> folders) : folders_(std::move(folders)) {}
  std::vector<std::string> folders() const override { return folders_; }
  std::optional<SpouseRow> find(const std::string& folder, const std::string& cpf) override;
  bool write(const std::string& folder, const std::string& cpf, const std::vector<Assign>& changes,
             std::string& error) override;

 private:
  std::vector<std::string> folders_;
};

CheckResult BUSCA_CONJU(FormInput& in);

}  // namespace tx::entry
