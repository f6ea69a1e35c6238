// ItemEditor: lists run from their descriptors, windows and locks (what
// creates or reads a running list lives with ListRun, in list_run.cpp).
#include "items/item_editor.hpp"

#include <filesystem>
#include <vector>

#include "base/codepage.hpp"
#include "platform/keys.hpp"
#include "screen/calculator.hpp"
#include "storage/expr.hpp"

namespace tx::items {

namespace {

// The window of a list or matrix: frame kind 0 draws inside the current
// screen; the other kinds open a dialog whose bottom row is one above the
// given one. Closes itself.
class ListWindow {
 public:
  // With frame 0 the grid is r itself. Otherwise the grid loses its bottom row. kBoxFrame draws a
  // box one cell wider on top, left and right down to r.bottom; for example, r {3,3,22,76} gives
  // box 2,2,22,77 and grid bottom 21.
  ListWindow(screen::Screen& s, screen::Rect r, int frame, const std::string& title) : screen_(s), grid_(r) {
    if (frame == 0) return;
    grid_.bottom = r.bottom - 1;
    if (frame == kBoxFrame) {
      dialog_ = s.LDLGBOX(r.top - 1, r.left - 1, r.bottom, r.right + 1, title, s.colours.COR_SAY);
      return;
    }
    dialog_ = s.LDLGSHOW(r.top, r.left, grid_.bottom, r.right, title, s.colours.COR_SAY);
  }
  // The dialog closes when the window object ends, including on an early return.
  ~ListWindow() {
    if (dialog_) dialog_->close();
  }
  screen::Rect grid() const { return grid_; }

 private:
  screen::Screen& screen_;
  screen::Rect grid_;
  std::shared_ptr<screen::Dialog> dialog_;
};

}  // namespace

ItemEditor::ItemEditor(screen::Screen& screen, AreaOf areas) : screen_(&screen), areas_(std::move(areas)) {}

// A set lock_record hook replaces the whole default, message included. An exclusive area needs no
// lock.
bool ItemEditor::lock(storage::WorkArea& area) {
  if (lock_record) return lock_record(area);
  if (area.exclusive() || area.lock_record()) return true;
  screen_->AVISOSN("ATENÇÃO! Registro não ficou disponível. Dado não será gravado."_cp.str(), 0);
  return false;
}

bool ItemEditor::lock_whole(storage::WorkArea& area) {
  if (lock_file) return lock_file(area);
  if (area.exclusive() || area.lock_file()) return true;
  screen_->AVISOSN("ATENÇÃO! Registro não ficou disponível. Dado não será gravado."_cp.str(), 0);
  return false;
}

bool ItemEditor::append(storage::WorkArea& area) {
  if (append_record) return append_record(area);
  if (area.append_blank()) return true;
  screen_->AVISOSN("ATENÇÃO! Registro não ficou disponível. Dado não será gravado."_cp.str(), 0);
  return false;
}

// An unknown name returns "" without running anything. The descriptor is copied, so changes to the
// catalogue during the run do not reach it.
std::string ItemEditor::EDITA(const std::string& name, int extra) {
  auto it = catalogue.find(name);
  if (it == catalogue.end()) return "";
  const ListDescriptor list = it->second;
  return EDITA(list, extra);
}

std::string ItemEditor::EDITA(const ListDescriptor& list, int /*extra*/) {
  storage::WorkArea* wa = area(list.area);
  if (!wa || !wa->used() || list.columns.empty()) return "";
  // The area as the caller had it comes back afterwards.
  const std::string filter = wa->filter_text();
  const int order = wa->order();
  const bool hide = wa->hide_deleted();
  wa->set_hide_deleted(true);
  if (!list.filter.empty()) wa->set_filter(list.filter);
  if (list.order >= 0) wa->set_order(list.order);
  wa->go_top();
  if (!list.start_at.empty()) {
    std::string error;
    // If start_at fails to compile, it is ignored and the list starts at the top. If no row makes
    // it true, the scan ends at eof and goes back to the top.
    if (auto at = storage::Expr::try_compile(list.start_at, wa->table(), &error)) {
      while (!wa->eof() && !at->eval(wa->table()).logical) wa->skip();
      if (wa->eof()) wa->go_top();
    }
  }

  // The orders the area has now; sorting adds temporary ones.
  struct Order { std::string path, key; };
  std::vector<Order> orders;
  // Each order's path and key are recorded before the run, so they can be reopened afterwards.
  for (int k = 1; k <= wa->order_count(); ++k) orders.push_back({wa->order_at(k)->path, wa->order_at(k)->expr.text()});

  MOSTRA(list);

  // Only when the run added orders: all orders are closed and the saved ones reopened in the same
  // sequence, so the saved order number means the same order again. Errors removing the temporary
  // files are ignored through ec.
  if (wa->order_count() > static_cast<int>(orders.size())) {
    // Drop the temporary sort orders (and their files); the list's own
    // orders are opened again as they were.
    std::vector<std::string> temporary;
    for (int k = static_cast<int>(orders.size()) + 1; k <= wa->order_count(); ++k)
      temporary.push_back(wa->order_at(k)->path);
    wa->close_orders();
    for (const auto& o : orders) wa->add_order(o.path, o.key);
    std::error_code ec;
    for (const auto& path : temporary) std::filesystem::remove(path, ec);
  }
  // Restored only after the orders are reopened, because the number refers to their sequence.
  wa->set_order(order);
  if (filter.empty()) wa->clear_filter(); else wa->set_filter(filter);
  wa->set_hide_deleted(hide);
  return "";
}

void ItemEditor::MOSTRA(const ListDescriptor& list) {
  storage::WorkArea* wa = area(list.area);
  if (!wa || !wa->used()) return;
  {
    // The inner scope closes the window before the area is committed.
    ListWindow win(*screen_, list.window, list.frame, list.title);
    CL5BROWSE(list, win.grid());
  }
  wa->commit();
}

void ItemEditor::MOSBROW(Matrix& m, const MatrixDescriptor& d) {
  ListWindow win(*screen_, d.window, d.frame, d.title);
  MBROWSE(m, d, win.grid());
}

std::vector<int> ItemEditor::taken_keys(bool calculator_key, bool declaration_keys) const {
  std::vector<int> keys;
  if (calculator_key) keys.push_back(key::Alt('S'));
  if (declaration_keys && declaration)
    for (char c : {'W', 'H', 'T'}) keys.push_back(key::Alt(c));
  return keys;
}

ItemEditor::Common ItemEditor::common_key(int k, bool calculator_key, bool declaration_keys,
                                          std::optional<Decimal>* result) {
  if (k == key::Alt('S') && calculator_key) {
    Decimal r;
    // *result is set only when the calculator accepted and result is not null; a cancel leaves it
    // unchanged.
    const bool accepted = calculator ? calculator(r) : screen::CALCULADORA(*screen_, 0, 11, 11, r);
    if (accepted && result) *result = r;
    return Common::Done;
  }
  if (!declaration_keys || !declaration) return Common::None;
  if (k == key::Alt('W')) {
    if (declaration->save) declaration->save();
    return Common::Done;
  }
  if (k == key::Alt('H')) {
    if (declaration->clock) declaration->clock();
    return Common::Done;
  }
  if (k == key::Alt('T')) {
    // The flag stays set until the outermost RunScope ends, so every nested run sees
    // leaving_declaration and ends too.
    leaving_declaration_ = true;
    return Common::Leave;
  }
  return Common::None;
}

ItemEditor::RunScope::RunScope(ItemEditor& ed, const std::vector<int>& keys) : ed_(ed), claimed_(keys) {
  ++ed_.depth_;
  // Each key is claimed from the window, and any existing screen binding is kept aside and cleared
  // while the run lasts.
  for (int k : keys) {
    ed_.screen_->claim_key(k);
    if (const auto* b = ed_.screen_->key_binding(k)) {
      put_aside_.emplace_back(k, *b);
      ed_.screen_->set_key(k, std::nullopt);
    }
  }
}

ItemEditor::RunScope::~RunScope() {
  // Restores the put-aside bindings and releases the claimed keys. The last run to end clears the
  // leaving flag.
  for (auto& [k, b] : put_aside_) ed_.screen_->set_key(k, b);
  for (int k : claimed_) ed_.screen_->release_key(k);
  if (--ed_.depth_ == 0) ed_.leaving_declaration_ = false;
}

}  // namespace tx::items
