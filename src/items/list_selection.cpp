// Ordering and marking the taxpayer selection lists.
#include "items/list_selection.hpp"

#include <functional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "screen/screen.hpp"
#include "items/item_editor.hpp"

namespace tx::items {

namespace {

// The order whose key is `field` (or UPPER(field)); 0 when there is none.
int order_on(storage::WorkArea& wa, const std::string& field) {
  // Orders are numbered from 1 and the first match wins; the key is upper-cased before comparing,
  // so `field` must be given in upper case to match.
  for (int k = 1; k <= wa.order_count(); ++k) {
    std::string key = UPPER(ALLTRIM(wa.order_at(k)->expr.text()));
    if (key == field || key == "UPPER(" + field + ")") return k;
  }
  return 0;
}

// When no order has that key the action returns Stay and leaves the order and position alone;
// otherwise it sets the order, goes to the top and asks for a refresh.
Action set_order(const std::string& field) {
  return [field](EditContext& c) {
    int k = order_on(c.area, field);
    if (!k) return ActionResult::Stay;
    c.area.set_order(k);
    c.area.go_top();
    return ActionResult::Refresh;
  };
}

// An empty `wanted` marks every row the skip reaches. A shared area must take the file lock first;
// if refused, only the message is shown and Refresh is returned.
Action mark(const std::string& value, std::function<bool(storage::WorkArea&)> wanted) {
  return [value, wanted](EditContext& c) {
    storage::WorkArea& wa = c.area;
    if (!wa.exclusive() && !wa.lock_file()) {
      c.editor.screen().AVISOSN("ATENÇÃO! Registro não ficou disponível. Dado não será gravado."_cp.str(), 0);
      return ActionResult::Refresh;
    }
    // 0 stands for being at eof, so afterwards the area returns to its record or else to the top.
    const std::uint32_t here = wa.eof() ? 0 : wa.recno();
    for (wa.go_top(); !wa.eof(); wa.skip())
      if (!wanted || wanted(wa)) wa.replace_text("IMPRE", value);
    wa.commit();
    wa.unlock();
    if (here) wa.go(here);
    else wa.go_top();
    return ActionResult::Refresh;
  };
}

// True when any of the four counts is above zero.
bool has_darf(storage::WorkArea& wa) {
  for (const char* count : {"NRQUOTA", "NRCLEAO", "NRGCAPIT", "NRRVARIV"})
    if (wa.get_number(count) > Decimal(0)) return true;
  return false;
}

}  // namespace

void add_selection_actions(Registry& registry) {
  registry.add_action("ORDEM_NOME", set_order("NOMECONTR"));
  registry.add_action("ORDEM_CPF", set_order("CPF"));
  registry.add_action("ORDEM_STATUS", set_order("ESTATUS"));
  registry.add_action("MARCA_TODOS", mark("S", {}));
  registry.add_action("MARCA_DARF", mark("S", has_darf));
  registry.add_action("DESMARCA_TODOS", mark("N", {}));
}

}  // namespace tx::items
