// TRANF_PARTE: a part of one taxpayer's declaration copied into another
// taxpayer of the same folder, as a save of the destination (its lock and
// journal), so a crash leaves the destination as it was or with the whole
// copy.
//
// Parts (1-10): 1 every item but the register (rural tables only when the
// origin has its rural main record), 2 assets (04), 3 cash book and income
// from individuals (02 kinds "L" and "F"), 4 income from companies (02 kind
// "J"), 5 payments (06), 6 capital gains (07 and 08), 7 the whole rural
// activity (15-19), 8 rural assets and debts (17, 18), 9 rural cash book
// (19), 10 rural properties (16). The single-row tables (01 main values, 12
// carnê-leão, 15 rural main record) are never doubled: part 1 leaves 01 and
// 12 alone, and 15 is copied only where the destination has none.
//
//   copy_part(store, from, to, part, keep_existing, outcome)
//     Refused: the destination not registered ("CPF Destino não existe
//     nessa pasta.\nCadastre-o antes para fazer a cópia"), the origin not
//     registered ("CPF original não encontrado.\nConfira o número
//     digitado"), a rural part of an origin without rural activity ("O CPF
//     original não tem Atividade Rural para ser copiado"), the destination
//     open on another terminal. `keep_existing` false first drops the
//     destination's rows of the part. The copied rows take the destination's
//     CPF and, for rural rows, its place of activity (the origin's when it
//     has none), and a rural part marks its register row TEMRURAL "S" with
//     that place. `copied` tells whether anything was copied ("Dados não
//     transferidos" otherwise; parts 2-6, 9, 10 say why in `nothing`).
#pragma once

#include <string>

#include "entry/store/declaration_store.hpp"

namespace tx::entry {

struct PartCopyOutcome {
  bool copied = false;
  std::string nothing;  // the part's "nothing to copy" message (code page 850)
};

StoreResult copy_part(DeclarationStore& store, const std::string& from_cpf, const std::string& to_cpf, int part,
                      bool keep_existing, PartCopyOutcome& outcome);

}  // namespace tx::entry
