// The carnê-leão sheet of screen 2: one person's twelve months in the
// matrix editor, computed month by month after every change.
#include "entry/sheets/sheet_screens.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/codepage.hpp"
#include "base/picture.hpp"
#include "base/xbase.hpp"
#include "items/item_editor.hpp"
#include "items/matrix_sheets.hpp"
#include "items/monthly_window.hpp"
#include "platform/console.hpp"
#include "platform/keys.hpp"
#include "screen/field_editor.hpp"
#include "tax/carne_leao.hpp"
#include "tax/carne_leao_sheet.hpp"
#include "tax/parameters_2013.hpp"
#include "tax/selic.hpp"

namespace tx::entry {

namespace {

constexpr int kAreaDependants = 23;
constexpr int kAreaMonthly = 32;

std::string field_leao(int x, int m) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "I2_%d%02d", x, m);
  return buf;
}

Decimal& cell(tax::LinhaMensal& row, int x, int m) {
  return row.I2[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(m - 1)];
}

// Positions area 32 on the person's row; false when there is none.
bool find_row(storage::WorkArea& wa, const std::string& cpf_depen) {
  if (!wa.used()) return false;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip())
    if (!wa.deleted() && TRIM(std::string(wa.get_text("CPFdepen"))) == cpf_depen) return true;
  return false;
}

struct Person {
  std::string cpf;   // blank: the titular
  std::string name;
};

// The dependants who have a sheet: codes below 98 with a CPF, in list order.
std::vector<Person> dependants(storage::Tables& t) {
  std::vector<Person> out;
  storage::WorkArea& wa = t.area(kAreaDependants);
  if (!wa.used()) return out;
  for (storage::DbfStatus st = wa.go_top(); st && !wa.eof(); st = wa.skip()) {
    if (wa.deleted() || wa.get_number("CODIDEPEN") >= Decimal(98)) continue;
    std::string cpf = TRIM(std::string(wa.get_text("CPFDEPEN")));
    if (!cpf.empty()) out.push_back({cpf, TRIM(std::string(wa.get_text("NOMEDEPEN")))});
  }
  wa.go_top();
  return out;
}

class LeaoScreen {
 public:
  LeaoScreen(SheetScreen& s, Person p) : s_(s), person_(std::move(p)) {}

  int run() {
    const std::string opened = write_leao(read_leao(s_.rec, s_.tables, person_.cpf), s_.rec, s_.tables);
    if (!opened.empty()) show({opened});
    for (;;) {
      items::Matrix m = load();
      draw_header();
      draw_totals();
      items::CarneLeaoSheet sheet;
      sheet.mode = mode();
      sheet.person.dependants = !person_.cpf.empty();
      sheet.person.dependant_cpf = person_.cpf;
      sheet.recompute = [this](items::Matrix& mx, int row, int) { after_edit(mx, row); };
      // A month's items changed in their list: the sheet is computed again
      // from them before it is shown.
      sheet.after_details = [this](items::Matrix& mx) {
        recompute();
        refresh(mx);
        draw_totals();
      };
      sheet.monthly_row = [this](items::Matrix& mx, int row, int col) { monthly_window(mx, row, col); };
      sheet.leave_keys = {key::Alt('A'), key::Alt('N'), kTotalsKey};
      items::MatrixDescriptor d = items::carne_leao_sheet(s_.items, sheet);
      d.window.bottom = std::min(d.window.bottom, kTotalsRow - 1);  // the totals line stays visible
      s_.items.MOSBROW(m, d);
      const int k = s_.items.ULTTECLA ? s_.items.ULTTECLA : key::kEsc;
      if (s_.screen.quitting()) return k;
      if (k == key::Alt('A')) {
        const int next = tax::leao::proximo_modo(mode());
        s_.rec.set_number("CAL_AUTO", Decimal(next));
        draw_header();
        show(tax::leao::explicacao_modo(next));
        recompute();
      } else if (k == key::Alt('N')) {
        const bool so_rec = !s_.rec.logical("SO_REC");
        s_.rec.set_logical("SO_REC", so_rec);
        show(tax::leao::aviso_so_rec(so_rec));
        recompute();
      } else if (k == kTotalsKey) {
        edit_totals();
      } else {
        return k;
      }
    }
  }

 private:
  int mode() const {
    const int m = s_.rec.integer("CAL_AUTO");
    return m >= 1 && m <= 4 ? m : 1;
  }

  void show(const std::vector<std::string>& lines) {
    if (s_.box) s_.box(lines);
    else s_.screen.AVISOSN(lines);
  }

  void recompute() {
    if (s_.recompute) s_.recompute();
  }

  // The person's row as the sheet shows it; a cell that cannot be shown is
  // told, and the sheet keeps it blank rather than a wrong number.
  items::Matrix load() {
    items::Matrix m;
    const bool so_rec = s_.rec.logical("SO_REC");
    m.headings = {"Mês"_cp.str(), "Pes.Física"_cp.str(), "Exterior", "Livro Caixa",
                  person_.cpf.empty() ? "Dep+Pre+Pen" : "Previdência"_cp.str(),
                  so_rec ? tax::leao::titulo_coluna_anual(true) : "Leão Pago"_cp.str(),
                  so_rec ? "L. Devido" : tax::leao::titulo_coluna_anual(false), "Corrigido"};
    m.pictures = {"", tax::leao::kPictureLeao, tax::leao::kPictureLeao, tax::leao::kPictureLeao,
                  tax::leao::kPictureLeao, tax::leao::kPictureLeao, tax::leao::kPictureLeao,
                  tax::leao::kPictureLeao};
    tax::leao::TextoLeao t = tax::leao::para_texto(read_leao(s_.rec, s_.tables, person_.cpf));
    if (!t.ok) show({t.mensagem});
    m.rows = std::move(t.linhas);
    return m;
  }

  void refresh(items::Matrix& m) { m.rows = load().rows; }

  // An edit of a month: the sheet into the row, the inverse computation in
  // mode 4, the declaration recomputed, the sheet read back.
  void after_edit(items::Matrix& m, int month) { after_edit(m, std::vector<int>{month}); }

  void after_edit(items::Matrix& m, const std::vector<int>& months) {
    tax::leao::CargaLeao c = tax::leao::de_texto(m.rows, person_.cpf);
    if (!c.ok) {
      refresh(m);
      return;
    }
    for (int month : months)
      if (mode() == 4 && month >= 1 && month <= 12 && !tax::LEAO_INVERSO(c.linha, month)) {
        m.refused = "O rendimento calculado não cabe na célula."_cp.str();
        return;
      }
    // A month whose column total no longer fits is refused before anything
    // is stored: the editor puts the sheet back and shows why.
    const tax::leao::TextoLeao fits = tax::leao::para_texto(c.linha);
    if (!fits.ok) {
      m.refused = fits.mensagem;
      return;
    }
    const std::string err = write_leao(c.linha, s_.rec, s_.tables);
    if (!err.empty()) show({err});
    recompute();
    refresh(m);
    draw_totals();
  }

  // Alt-U: the twelve months of the column in the monthly window (reais and
  // dollars at each month's rate; Alt-B brings the cell's value). What it
  // gives back replaces the column's months as if each had been typed: the
  // changed months go through the same computation, so the stored row stays
  // what the sheet shows. Computed columns have no window.
  void monthly_window(items::Matrix& m, int row, int col) {
    if (col < 2 || col > 6) return;
    std::array<Decimal, 12> amounts{};
    for (int month = 1; month <= 12; ++month)
      amounts[static_cast<std::size_t>(month - 1)] = m.number(month, col).value_or(Decimal());
    // The editor's rates when the program gave it some, else the year's table.
    const items::MonthRate rate = s_.items.dollar_rate ? s_.items.dollar_rate : items::MonthRate([](int month) {
      return month >= 1 && month <= 12 ? tax::TAB_DOLAR[static_cast<std::size_t>(month - 1)].value : Decimal(0);
    });
    items::Matrix w = items::monthly_matrix(amounts, rate);
    if (!w.refused.empty()) {
      m.refused = w.refused;
      return;
    }
    s_.items.MOSBROW(w, items::monthly_descriptor(rate, m.number(row, col).value_or(Decimal())));
    if (s_.items.LSAI) return;
    std::vector<int> changed;
    for (int month = 1; month <= 12; ++month) {
      const Decimal v = w.number(month, 2).value_or(Decimal());
      if (v == amounts[static_cast<std::size_t>(month - 1)]) continue;
      if (!m.set_number(month, col, v)) return;
      changed.push_back(month);
    }
    if (!changed.empty()) after_edit(m, changed);
  }

  void draw_header() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    const int top = platform::kScreenTop;
    std::string who = person_.cpf.empty() ? std::string("Rendimento do Titular")
                                          : "Dependente CPF " + person_.cpf + " " + person_.name;
    con.put_text(top + 2, 0, PADR(SPACE(16) + who, 80), attr);
    con.put_text(top + 3, 0,
                 PADR(" ALT A Troca (1)Fonte INDIVIDUAL (2)Só TOTAIS (3)Livro Caixa (4)Cálculo Inverso"_cp.str(), 80),
                 attr);
    std::string label;
    for (const auto& md : tax::leao::MODOS_LEAO())
      if (md.CAL_AUTO == mode()) label = md.rotulo;
    con.put_text(top + 4, 0, PADR(" Seta -> Veja Imposto Corrigido.             PREENCHIMENTO ATUAL:" + label, 80),
                 attr);
  }

  // Below the sheet: the person's social security of the year, the
  // titular's alimony and dependant amounts where the items give them
  // (modes 1 and 3), the payment date of the corrections and the last month
  // of the SELIC register.
  void draw_totals() {
    platform::Console& con = s_.screen.console();
    const auto attr = static_cast<unsigned char>(s_.screen.colours.COR_TEL1);
    const int top = platform::kScreenTop;
    std::string line = PADR("Totais: INSS             Pensão             Dependentes"_cp.str(), 80);
    auto put = [&line](int col, const std::string& text) { line.replace(col, text.size(), text); };
    put(13, TRANSFORM(s_.rec.number(person_.cpf.empty() ? "CARNEINSS" : "CARNEDEPEN"), kPictureTotal));
    if (person_.cpf.empty() && (mode() == 1 || mode() == 3)) {
      put(32, TRANSFORM(s_.rec.number("PENSAOM"), kPictureTotal));
      put(56, TRANSFORM(s_.rec.number("NTOTDEP"), kPictureTotal));
    }
    put(68, DTOC(s_.rec.date("DF_PAGTO")));
    con.put_text(top + kTotalsRow, 0, line.substr(0, 80), attr);
    con.put_text(top + kTotalsRow + 1, 0, PADR(ultima_selic(), 80), attr);
  }

  // The fields of the totals line: the social security total where it is
  // typed (modes 2 and 4) and the payment date; what is accepted is kept and
  // the declaration recomputed (I13_09, the corrections). Esc keeps them as
  // they were; a blanked date keeps the previous one.
  void edit_totals() {
    const bool typed_inss = mode() == 2 || mode() == 4;
    const char* inss_name = person_.cpf.empty() ? "CARNEINSS" : "CARNEDEPEN";
    Decimal inss = s_.rec.number(inss_name);
    Date pagto = s_.rec.date("DF_PAGTO");
    std::vector<screen::GetField> fields;
    if (typed_inss) {
      screen::GetField f;
      f.row = kTotalsRow;
      f.col = 13;
      f.name = inss_name;
      f.value = screen::bind(inss);
      f.picture = "@E 999,999.99";
      fields.push_back(f);
    }
    screen::GetField d;
    d.row = kTotalsRow;
    d.col = 68;
    d.name = "DF_PAGTO";
    d.value = screen::bind(pagto);
    fields.push_back(d);
    screen::FieldEditor fe(s_.screen.console(), std::move(fields));
    if (fe.read() && !fe.quit()) {
      if (typed_inss && !(inss < Decimal())) s_.rec.set_number(inss_name, inss);
      const bool new_date = !pagto.empty() && pagto != s_.rec.date("DF_PAGTO");
      if (!pagto.empty()) s_.rec.set_date("DF_PAGTO", pagto);
      recompute();
      if (new_date) warn_stale_selic();
    }
    draw_totals();
  }

  // "Ultima Selic mm/yyyy" of the register's latest month, placed from
  // column 58; blank when the register is empty.
  std::string ultima_selic() const {
    const int last = s_.selic ? tax::RegistroSelic(*s_.selic).ultimo_registro() : 0;
    if (last == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "Ultima Selic %02d/%04d", (last - 1) % 12 + 1, (last - 1) / 12);
    return SPACE(58) + buf;
  }

  // When a payment date typed needs months the register does not know yet,
  // the corrections add what there is and the operator is told the register
  // is out of date (on opening, the "Ultima Selic" line says how far it goes).
  void warn_stale_selic() {
    const Date pagto = s_.rec.date("DF_PAGTO");
    if (!s_.selic || pagto.empty()) return;
    if (!tax::RegistroSelic(*s_.selic).cobre(tax::mes_selic(pagto.year(), pagto.month())))
      show({tax::kSelicDesatualizada});
  }

  static constexpr int kTotalsRow = 22;
  static constexpr int kTotalsKey = key::Alt('P');  // to the fields of the totals line
  static constexpr const char* kPictureTotal = "@EZ 999,999.99";

  SheetScreen& s_;
  Person person_;
};

}  // namespace

tax::LinhaMensal read_leao(const DeclarationRecord& rec, storage::Tables& tables, const std::string& cpf_depen) {
  tax::LinhaMensal row;
  row.CPFdepen = cpf_depen;
  storage::WorkArea& wa = tables.area(kAreaMonthly);
  const bool in_area = !cpf_depen.empty() && find_row(wa, cpf_depen);
  for (int x = 1; x <= 7; ++x)
    for (int m = 1; m <= 12; ++m)
      cell(row, x, m) = cpf_depen.empty() ? rec.number(field_leao(x, m))
                        : in_area         ? wa.get_number(field_leao(x, m))
                                          : Decimal();
  return row;
}

std::string write_leao(const tax::LinhaMensal& row, DeclarationRecord& rec, storage::Tables& tables) {
  tax::LinhaMensal copy = row;
  if (row.CPFdepen.empty())
    for (int x = 1; x <= 7; ++x) {
      Decimal year;
      for (int m = 1; m <= 12; ++m) {
        rec.set_number(field_leao(x, m), cell(copy, x, m));
        year += cell(copy, x, m);
      }
      rec.set_number(field_leao(x, 13), year);
    }
  storage::WorkArea& wa = tables.area(kAreaMonthly);
  if (!wa.used()) return {};
  storage::DbfStatus st;
  if (!find_row(wa, row.CPFdepen)) {
    st = wa.append_blank();
    if (st) st = wa.replace_text("CPF", rec.text("CPF"));
    if (st) st = wa.replace_text("CPFdepen", row.CPFdepen);
  }
  for (int x = 1; x <= 7 && st; ++x) {
    Decimal year;
    for (int m = 1; m <= 12 && st; ++m) {
      st = wa.replace_number(field_leao(x, m), cell(copy, x, m));
      year += cell(copy, x, m);
    }
    if (st) st = wa.replace_number(field_leao(x, 13), year);
  }
  if (st) st = wa.commit();
  return st ? std::string() : st.message;
}

std::string choose_dependant(SheetScreen& s) {
  const std::vector<Person> deps = dependants(s.tables);
  if (deps.empty()) return {};
  std::vector<std::string> captions;
  for (const auto& d : deps) captions.push_back(d.cpf);
  const int chosen = s.screen.MSGALERT({"Dependente CPF"}, captions, "W+/B", "Dependentes", true);
  if (chosen < 1 || chosen > static_cast<int>(deps.size())) return {};
  return deps[static_cast<std::size_t>(chosen - 1)].cpf;
}

int carne_leao_screen(SheetScreen& s, int item) {
  Person p;
  if (item == 22) {
    p.cpf = choose_dependant(s);
    if (p.cpf.empty()) return key::kEsc;
    for (const auto& d : dependants(s.tables))
      if (d.cpf == p.cpf) p.name = d.name;
  }
  LeaoScreen screen(s, p);
  return screen.run();
}

}  // namespace tx::entry
