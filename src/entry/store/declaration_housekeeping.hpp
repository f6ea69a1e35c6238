// Removing taxpayers from a data folder, taking them back, and giving one a
// new CPF, through the taxpayers' locks and the save's redo journal
// (declaration_journal.hpp), so that a crash at any moment leaves a taxpayer
// whole in exactly one place - where it was, among the removed ones, or
// under its new CPF - never half of it in each.
//
// Removal only marks rows deleted; they stay until the folder is
// reorganised, and recovery recalls them.
//
//   remove_taxpayer(store, cpf, Removal::Whole)
//     refused while another terminal has the declaration open ("A declaração
//     está aberta no terminal NN."); under the taxpayer's lock a pending save
//     is completed first, then
//       1. the register row is deleted and flushed - the moment the taxpayer
//          leaves the folder;
//       2. a journal that empties the taxpayer's rows of tables 01-20 but 09
//          is written; the lock goes, and the journal is applied as any
//          interrupted save is (DeclarationStore::replay).
//     Stopped before 1: nothing changed. After 1: the taxpayer is among the
//     removed, its rows perhaps still live; whoever takes that CPF next
//     applies a journal left over, and recovery takes the rows back either way.
//   remove_taxpayer(store, cpf, Removal::Rural)
//     one journal: the register row with TEMRURAL "N" and ATV_BRASIL blank,
//     and tables 15-19 emptied (every place of activity).
//   removed_taxpayers(store, out)   the CPFs whose register row is deleted,
//     each once, in CPF order, with the name of the last such row and whether
//     a live register row holds the CPF again (re-created)
//   recover_taxpayer(store, cpf)
//     a CPF registered again is left alone (Recreated): its old rows stay
//     deleted, so no second copy of a taxpayer is ever made. Otherwise, under
//     the taxpayer's lock: every row of the CPF in tables 01-20 but 09 (the
//     deleted ones with the live ones) goes into a journal, the last deleted
//     register row is recalled and flushed, the lock goes and the journal is
//     applied - recalling the rows in their own places. Stopped before the
//     recall: still removed, recovery can run again; after it: the journal
//     completes at the next access to that CPF.
//
//   change_cpf(store, old, new)
//     the new CPF must already be checked (its check digits) by the caller.
//     Refused: the new CPF registered ("CPF novo já  existente. Não é
//     possível a troca"), the old one not registered ("CPF original não
//     encontrado. Confira o número digitado"), the declaration open on
//     another terminal. Under both taxpayers' locks (taken in CPF order):
//       1. a journal of the new CPF holds every live row of the old one in
//          tables 01-20 but 09, stamped with the new CPF (the capital gains'
//          CPFALIEN too where it named the old one);
//       2. the register row's CPF is changed in place and flushed - the
//          moment the taxpayer takes its new CPF (notes, status and every
//          register field go with the row);
//       3. a journal of the old CPF empties its rows;
//     the locks go and both journals are applied. Stopped before 2: the
//     taxpayer is as it was (rows the first journal may still bring under
//     the new CPF belong to no register row and are replaced by whoever
//     saves that CPF); after 2: under the new CPF, the journals completing
//     at the next access to either CPF.
//   pending_journals(store)   every journal left in the data folder applied
//     (a reorganisation does this first); the CPFs it could not complete
//
// `on_write` (test hook) is called before every change of a shared file,
// counted from 1 across the whole operation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/store/declaration_store.hpp"

namespace tx::entry {

enum class Removal { Whole, Rural };

struct RemovedTaxpayer {
  std::string cpf;   // 11 characters
  std::string name;  // trimmed, code page 850
  bool recreated = false;
};

enum class RecoverCode { Recovered, Recreated, NotRemoved };

StoreResult remove_taxpayer(DeclarationStore& store, const std::string& cpf, Removal kind,
                            const std::function<void(int)>& on_write = {});
StoreResult removed_taxpayers(DeclarationStore& store, std::vector<RemovedTaxpayer>& out);
StoreResult recover_taxpayer(DeclarationStore& store, const std::string& cpf, RecoverCode& code,
                             const std::function<void(int)>& on_write = {});
StoreResult change_cpf(DeclarationStore& store, const std::string& old_cpf, const std::string& new_cpf,
                       const std::function<void(int)>& on_write = {});
std::vector<std::string> pending_journals(DeclarationStore& store);

}  // namespace tx::entry
