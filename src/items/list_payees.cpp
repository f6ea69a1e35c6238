// The payees register's descriptor and links.
#include "items/list_payees.hpp"

#include "base/codepage.hpp"
#include "platform/keys.hpp"

namespace tx::items {

ListDescriptor payees_list(bool rural) {
  ListDescriptor d;
  d.code = kPayeesListCode;
  d.name = "payees";
  d.area = kPayeesTable;
  d.window = {3, 2, 14, 77};
  d.frame = kBoxFrame;
  d.hint = "Anote dados repetitivos - Crtl Enter - Transfere os dados";
  d.columns = {
      {.heading = "Descrição"_cp.str(), .field = "NOME", .picture = "@S50"},
      {.heading = "CPF/CNPJ", .field = "CGCCPF", .picture = "@S18", .valid = "CPF_CNPJ"},
      {.heading = "Cod.", .field = "CODIGO", .picture = "@Z 99", .valid = "TES_COD"},
  };
  // Each of F1 to F11 ends the register's run and hands the key back as the last key; a rural list
  // also adds Alt-F2 and F12.
  for (int f = 1; f <= 11; ++f) d.caps.leave_keys.push_back(key::F(f));
  if (rural) {
    d.caps.leave_keys.push_back(key::AltF(2));
    d.caps.leave_keys.push_back(key::F(12));
  }
  // Ctrl-Enter in the register copies NOME, CGCCPF and CODIGO into I6_1, I6_2 and I6_3 of the list
  // below, with no line field written.
  d.caps.take = RegisterTake{{{"NOME", "I6_1"}, {"CGCCPF", "I6_2"}, {"CODIGO", "I6_3"}}, ""};
  return d;
}

RegisterSend payees_send() {
  // The mirror mapping: the list's I6_1 to I6_3 go to the register, looked up by NOME.
  return RegisterSend{kPayeesTable, "NOME", {{"I6_1", "NOME"}, {"I6_2", "CGCCPF"}, {"I6_3", "CODIGO"}}};
}

// Alt-F4 opens the register; with no take given, rows come in as the register's own list says.
RegisterOpen payees_open() { return RegisterOpen{key::AltF(4), "payees"}; }

}  // namespace tx::items
