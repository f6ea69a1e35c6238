// Page 17 of the printed declaration: income from individuals and the
// cash-book expenses, month by month, of the titular and each dependant.
#include <algorithm>
#include <cstdio>

#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "print/declaration_layout.hpp"
#include "print/declaration_print.hpp"

namespace tx::print {

void DeclarationReport::PAGINA17() {
  const int choice = opt_.page17;
  auto items = [this](char kind, bool titular, const std::string& cpf) {
    std::vector<const Row*> out;
    for (const Row& r : income_) {
      if (r.trimmed("I1_1") != std::string(1, kind)) continue;
      const std::string who = ALLTRIM(r.text("I1_8"));
      const std::string holder = r.trimmed("I1_11");
      if (titular ? (who.empty() && holder == "S") : (!who.empty() && holder == "N" && (cpf.empty() || who == cpf)))
        out.push_back(&r);
    }
    return out;
  };
  const bool receipts = choice == 1 || choice == 3, expenses = choice == 2 || choice == 3;
  bool any = false;
  for (const Row& r : income_) {
    const std::string k = r.trimmed("I1_1");
    if ((receipts && k == "F") || (expenses && k == "L")) any = true;
  }
  if (!any) return;
  new_sheet_with_header();
  const std::string income_title = "Rendimento recebido de pessoa fisica pelo";
  const std::string expense_title = "Despesas do Livro caixa pagas pelo";
  // The titular.
  if (!items('F', true, "").empty() || !items('L', true, "").empty()) {
    if (receipts) LISTA_PF(items('F', true, ""), income_title + " titular", income_title + " titular");
    if (expenses) LISTA_PF(items('L', true, ""), expense_title + " titular", expense_title + " titular");
  }
  // The dependants, each in the order of its first item of the kind.
  auto dependants = [&](char kind) {
    std::vector<std::string> cpfs;
    for (const Row* r : items(kind, false, ""))
      if (std::find(cpfs.begin(), cpfs.end(), ALLTRIM(r->text("I1_8"))) == cpfs.end())
        cpfs.push_back(ALLTRIM(r->text("I1_8")));
    return cpfs;
  };
  auto pass = [&](char kind, const std::string& title) {
    const auto cpfs = dependants(kind);
    if (cpfs.empty()) return;
    put(1, title);
    next();
    div1();
    for (const std::string& cpf : cpfs) {
      put(1, "Dependente CPF ");
      put_text(16, cpf, kCpf);
      next();
      div1();
      LISTA_PF(items(kind, false, cpf), "", title);
    }
  };
  if (receipts) pass('F', income_title + " dependente");
  if (expenses) pass('L', expense_title + " dependente");
}

// The items of one list under `title` ("" for a dependant's items, which
// follow their own heading); `repeat` heads the list again on a new sheet.
void DeclarationReport::LISTA_PF(const std::vector<const Row*>& list, const std::string& title,
                                 const std::string& repeat) {
  if (!title.empty()) {
    put(1, title);
    next();
    div1();
  }
  for (const Row* r : list) {
    put(1, r->text("I1_2"));
    put(61, r->number("I1_4"), kMoney);
    next();
    for (int row = 0; row < 3; ++row) {
      for (int k = 0; k < 4; ++k) {
        const int month = row * 4 + k + 1;
        char field[8];
        std::snprintf(field, sizeof field, "I1_4%02d", month);
        put(19 * k, kMonthNames[month - 1]);
        put(19 * k + 4, r->number(field), kMoney);
      }
      next();
    }
    div1();
    if (PULA_PAG(4)) {
      put(1, repeat);
      next();
      div1();
    }
  }
}

}  // namespace tx::print
