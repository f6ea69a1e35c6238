// Removing marked taxpayers from the current data folder and recovering the
// removed ones, one taxpayer at a time through the declaration store
// (entry/store/declaration_housekeeping.hpp), without a screen: what each one
// came to is told to `progress` and gathered in the outcome.
//
//   marked_taxpayers(tables)      the register's CPFs marked IMPRE "S", in
//                                 CPF order, with their names
//   remove_taxpayers(store, list, kind, progress)
//                                 each one removed (whole, or only its rural
//                                 activity); one open on another terminal,
//                                 or that fails, is named in `refused` with
//                                 the reason and the others go on
//   recover_taxpayers(store, progress)
//                                 every removed taxpayer back; a CPF
//                                 registered again is left removed and named
//                                 in `recreated`
//
// `progress(cpf, name)` is called before each taxpayer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_housekeeping.hpp"

namespace tx::maintenance {

struct Taxpayer {
  std::string cpf;   // 11 characters
  std::string name;  // trimmed, code page 850
};

struct RemovalOutcome {
  int done = 0;
  std::vector<std::string> refused;    // "999.999.999-99 NAME: reason" (code page 850)
  std::vector<std::string> recreated;  // "999.999.999-99 NAME"
};

using Progress = std::function<void(const Taxpayer&)>;

std::vector<Taxpayer> marked_taxpayers(storage::Tables& tables);
RemovalOutcome remove_taxpayers(entry::DeclarationStore& store, const std::vector<Taxpayer>& list,
                                entry::Removal kind, const Progress& progress = {});
RemovalOutcome recover_taxpayers(entry::DeclarationStore& store, const Progress& progress = {});
// The CPF shown as 999.999.999-99.
std::string masked_cpf(const std::string& cpf);

}  // namespace tx::maintenance
