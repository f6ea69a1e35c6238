// The variable-income sheets of screen 9: one person's common operations,
// day trade or real-estate funds, month by month, kept in table 07's
// working copy.
#include <cstdio>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "entry/store/declaration_tables.hpp"
#include "entry/sheets/sheet_screens.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "tax/rvar_cells.hpp"
#include "tax/rvar_engine.hpp"
#include "tax/rvar_parameters.hpp"

namespace tx::entry {

namespace {

namespace rvar = tax::rvar;

constexpr int kAreaOperations = 27;  // working copy of table 07

std::string month_field(int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "REC_MES%02d", m);
  return buf;
}

// The variable-income rows of area 27, in the order they were keyed.
std::vector<rvar::Registro07> read_records(storage::WorkArea& wa) {
  std::vector<rvar::Registro07> out;
  if (!wa.used()) return out;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (wa.deleted()) continue;
    const int tipo = static_cast<int>(wa.get_number("TIPO_BEM").to_long());
    if (tipo != rvar::kTipoBemRendaVariavel) continue;
    rvar::Registro07 r;
    r.CPF = TRIM(std::string(wa.get_text("CPF")));
    r.BEM_NRO = static_cast<int>(wa.get_number("BEM_NRO").to_long());
    r.RVAR_NRO = static_cast<int>(wa.get_number("RVAR_NRO").to_long());
    r.DAY_TRADE = TRIM(std::string(wa.get_text("DAY_TRADE")));
    r.TIPO_BEM = tipo;
    r.CPF_DEPE = TRIM(std::string(wa.get_text("CPF_DEPE")));
    for (int m = 1; m <= 12; ++m) r.REC_MES[static_cast<std::size_t>(m - 1)] = wa.get_number(month_field(m));
    out.push_back(std::move(r));
  }
  return out;
}

// One sheet's rows - those of the person and kind in `records` - into area
// 27 in place: the rows already there (and deleted ones of that sheet) are
// overwritten, the extra ones appended and the surplus deleted, so editing a
// sheet does not pile deleted rows up in the working copy. Every other row
// (other people and kinds, the capital gains) is left as it is.
std::string write_sheet(storage::WorkArea& wa, const std::vector<rvar::Registro07>& records,
                        const std::string& person, char kind) {
  if (!wa.used()) return {};
  const std::string day_trade(1, kind);
  auto of_sheet = [&](const std::string& cpf_depe, const std::string& dt) {
    return cpf_depe == person && dt == day_trade;
  };
  std::vector<const rvar::Registro07*> rows;
  for (const auto& r : records)
    if (r.TIPO_BEM == rvar::kTipoBemRendaVariavel && of_sheet(r.CPF_DEPE, r.DAY_TRADE)) rows.push_back(&r);
  const bool hidden = wa.hide_deleted();
  wa.set_hide_deleted(false);
  std::vector<detail::RowSlot> slots;
  storage::DbfStatus st;
  for (st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (wa.get_number("TIPO_BEM") == Decimal(rvar::kTipoBemRendaVariavel) &&
        of_sheet(TRIM(std::string(wa.get_text("CPF_DEPE"))), TRIM(std::string(wa.get_text("DAY_TRADE")))))
      slots.push_back({wa.recno(), !wa.deleted()});
  if (st) {
    st = detail::fill_slots(wa, std::move(slots), rows.size(), [&](std::size_t k) {
      const rvar::Registro07& r = *rows[k];
      storage::DbfStatus w = wa.replace_text("CPF", r.CPF);
      if (w) w = wa.replace_number("BEM_NRO", Decimal(r.BEM_NRO));
      if (w) w = wa.replace_number("RVAR_NRO", Decimal(r.RVAR_NRO));
      if (w) w = wa.replace_text("DAY_TRADE", r.DAY_TRADE);
      if (w) w = wa.replace_number("TIPO_BEM", Decimal(r.TIPO_BEM));
      if (w) w = wa.replace_text("CPF_DEPE", r.CPF_DEPE);
      for (int m = 1; m <= 12 && w; ++m)
        w = wa.replace_number(month_field(m), r.REC_MES[static_cast<std::size_t>(m - 1)]);
      return w;
    });
  }
  if (st) st = wa.commit();
  wa.set_hide_deleted(hidden);
  wa.go_top();
  return st ? std::string() : st.message;
}

class RvarScreen {
 public:
  RvarScreen(SheetScreen& s, char kind, std::string person) : s_(s), kind_(kind), person_(std::move(person)) {}

  int run() {
    rvar::Carga c = rvar::carrega_planilha(read_records(area()), kind_, person_);
    sheet_ = c.planilha;
    items::Matrix m;
    m.headings = {rvar::titulo_coluna(kind_), "Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                  "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    m.pictures.assign(13, rvar::kPictureCelula);
    m.pictures[0] = "";
    rvar::Texto t = rvar::para_texto(sheet_);
    if (!c.ok || !t.ok) {
      // What is stored cannot be shown: the sheet is not opened, so nothing
      // typed over it could lose the stored months.
      show({t.ok ? PICTURE_TOO_LARGE(rvar::kPictureCelula) : t.mensagem});
      return key::kEsc;
    }
    m.rows = std::move(t.linhas);
    items::MatrixDescriptor d;
    d.code = 14;
    d.window = {3, 0, 22, 79};
    d.frame = 0;
    d.frozen = 1;
    d.calculator = true;
    d.refuse = [this](const items::Matrix&, int row, int col) {
      const rvar::Digitacao p = col < 2 ? rvar::Digitacao{} : rvar::pode_digitar(sheet_, row, col - 1);
      if (p.permitido) return std::string();
      return p.mensagem.empty() ? "Não é permitido inserir valor nesse campo."_cp.str() : p.mensagem;
    };
    d.recompute = [this](items::Matrix& mx, int row, int col) { after_edit(mx, row, col); };
    s_.items.MOSBROW(m, d);
    return s_.items.ULTTECLA ? s_.items.ULTTECLA : key::kEsc;
  }

 private:
  storage::WorkArea& area() { return s_.tables.area(kAreaOperations); }

  void show(const std::vector<std::string>& lines) {
    if (s_.box) s_.box(lines);
    else s_.screen.AVISOSN(lines);
  }

  // A typed month: the sheet recomputed, saved and shown; a value that does
  // not fit anywhere is refused before anything is stored.
  void after_edit(items::Matrix& m, int row, int col) {
    const std::optional<Decimal> v = m.number(row, col);
    if (!v) return;
    rvar::Planilha next = sheet_;
    const rvar::Resultado r = rvar::digita(next, row, col - 1, *v);
    rvar::Texto t = rvar::para_texto(next);
    if (!r.ok || !t.ok) {
      m.refused = t.ok ? PICTURE_TOO_LARGE(rvar::kPictureCelula) : t.mensagem;
      return;
    }
    const std::string err = write_sheet(area(), rvar::grava_planilha(read_records(area()), next, s_.rec.trimmed("CPF")),
                                        person_, kind_);
    if (!err.empty()) {
      m.refused = err;
      return;
    }
    sheet_ = next;
    m.rows = std::move(t.linhas);
    if (s_.recompute) s_.recompute();
  }

  SheetScreen& s_;
  char kind_;
  std::string person_;
  rvar::Planilha sheet_;
};

}  // namespace

int rvar_screen(SheetScreen& s, int item) {
  const int n = item % 10;  // 1-3 titular, 4-6 a dependant
  if (n < 1 || n > 6) return 0;
  std::string person;
  if (n > 3) {
    person = choose_dependant(s);
    if (person.empty()) return key::kEsc;
  }
  const char kind = static_cast<char>('0' + (n - 1) % 3 + 1);
  RvarScreen screen(s, kind, person);
  return screen.run();
}

}  // namespace tx::entry
