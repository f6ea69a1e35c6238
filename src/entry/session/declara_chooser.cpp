// GET_CODIGO: the taxpayer chooser of the declaration and the load of the
// chosen taxpayer (existing, recovered or new).
#include <optional>

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "entry/session/corrected_tax.hpp"
#include "entry/session/declara.hpp"
#include "entry/forms/declara_references.hpp"
#include "entry/forms/form_run.hpp"
#include "entry/forms/form_spouse.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"
#include "platform/temp_folder.hpp"
#include "screen/field_editor.hpp"
#include "screen/picklist.hpp"

namespace tx::entry {

namespace {

constexpr int kTop = 16, kLeft = 4, kBottom = 20, kRight = 75;
constexpr int kFieldCol = kLeft + 18;
constexpr int kRegisterArea = 9;
constexpr int kWorkingNotes = 31;

void box(DeclaraSession& s, const std::vector<std::string>& lines) { s.ctx.screen.AVISOSN(lines); }

bool ask(DeclaraSession& s, const std::vector<std::string>& lines) {
  auto a = s.ctx.screen.AVISOSN(lines, 1);
  return std::holds_alternative<bool>(a) && std::get<bool>(a);
}

// The chooser's window: labels, the folder and the taxpayer's name.
class ChooserWindow {
 public:
  explicit ChooserWindow(DeclaraSession& s) : s_(s) {
    dialog_ = s.ctx.screen.LDLGSHOW(kTop, kLeft, kBottom, kRight, "", s.ctx.screen.colours.COR_SAY);
  }
  ~ChooserWindow() {
    if (dialog_ && dialog_->is_open()) s_.ctx.screen.close_dialog(*dialog_);
  }
  void draw(const std::string& name) {
    put(kTop + 1, kLeft + 2, "C P F", true);
    put(kTop + 2, kLeft + 2, "Nome", true);
    put(kTop + 2, kFieldCol, PADR(name, 50), false);
    put(kTop + 3, kLeft + 2, "  Pasta atual  :", true);
    put(kTop + 3, kLeft + 19, PADR(s_.ctx.folder ? platform::shown_path(s_.ctx.folder()) : std::string(), 52), false);
    const bool entry = s_.ctx.OPCAO_1 == 11;
    s_.ctx.screen.AVISO(PADR(entry ? "F1=Nome F2=CPF F3=Stat F4=Rec. F5=Corr. F6=Det. F7=Pasta F8=AAR F11=Pend"
                                   : "ESC Sai - Ordenado por (F1=Nome F2=CPF F3=Status) F7=Pasta F8=So AAR",
                             80));
  }

 private:
  void put(int row, int col, const std::string& text, bool label) {
    const auto& c = s_.ctx.screen.colours;
    s_.ctx.screen.console().put_text(row + platform::kScreenTop, col, text,
                                     static_cast<unsigned char>(label ? c.COR_TEL1 : c.COR_TEL2));
  }
  DeclaraSession& s_;
  std::shared_ptr<screen::Dialog> dialog_;
};

// What the chooser keeps between prompts: F8's filter of the taxpayers
// with rural activity (it holds for every list of the chooser).
struct ChooserState {
  bool rural_only = false;
};

// The folder's taxpayers in one order (1 CPF, 2 name, 3 status); the chosen
// CPF goes into the prompt.
screen::PickResult taxpayer_list(screen::PickList& pick, const ChooserState& st, int order) {
  const screen::PickDef* d = screen::find_pick_list("M->CPF", 0);
  if (!d) return {};
  screen::PickDef def = *d;
  def.order = order;
  if (st.rural_only) def.filter = "TEMRURAL == \"S\"";
  pick.QUALHLP = "M->CPF";
  return pick.show(def);
}

// F6 and F11 of the chooser: the details or the notes (the pending items and
// the findings of the check) of the taxpayer whose CPF is typed. The notes
// are gathered in working copies of a folder of their own, so that what
// this terminal left for recovery stays as it is.
void show_taxpayer(DeclaraSession& s, screen::PickList& pick, const std::string& cpf, bool notes) {
  storage::Tables& t = s.ctx.tables;
  storage::WorkArea& reg = t.area(kRegisterArea);
  const bool opened_here = !reg.used();
  if (opened_here && !t.ABERTURA(kRegisterArea)) return;
  const int order = reg.order();
  const std::uint32_t recno = reg.recno();
  reg.set_order(1);
  reg.seek(cpf_key(cpf));
  if (cpf.size() != 11 || !reg.found() || reg.eof()) {
    box(s, {"Contribuinte não cadastrado na pasta atual."_cp.str()});
  } else if (!notes) {
    pick.MOS_DETAL();
  } else {
    // The notes in the notes list, to be read.
    pick.hooks.pending = [&s](storage::Tables& tables) {
      items::ItemEditor ed(s.ctx.screen, [&tables](int n) { return &tables.area(n); });
      items::CatalogueContext cc;
      cc.notes_from = 2;
      ed.EDITA(items::read_only(items::catalogue_list(kWorkingNotes - 20, cc), "Pendências - ESC sai"_cp));
    };
    platform::TempFolder work("tx2014-pendencias");
    const std::string keep = t.places.LOCTRAB;
    if (!work.path().empty()) t.places.LOCTRAB = work.path() + "/";
    pick.MOS_PEND();
    t.area(kWorkingNotes).close();
    t.places.LOCTRAB = keep;
  }
  if (opened_here) {
    reg.close();
  } else {
    reg.set_order(order);
    if (recno >= 1 && recno <= reg.reccount()) reg.go(recno);
  }
}

// The CPF typed (or picked); none when the operator left with Esc.
std::optional<std::string> ask_cpf(DeclaraSession& s, ChooserWindow& win, ChooserState& st, std::string& cpf) {
  DeclaraContext& c = s.ctx;
  for (;;) {
    win.draw("");
    screen::GetField f;
    f.row = kTop + 1;
    f.col = kFieldCol;
    f.name = "M->CPF";
    f.value = screen::bind(cpf);
    f.picture = "@R 999.999.999-99";
    f.width = 11;
    screen::FieldEditor ed(c.screen.console(), {f});
    screen::PickList pick(c.screen, c.tables);
    pick.editor = &ed;
    pick.QUALHLP = "M->CPF";
    auto list = [&](int order, bool switch_rural) {
      return [&, order, switch_rural](screen::FieldEditor&) {
        if (switch_rural) st.rural_only = !st.rural_only;
        screen::PickResult r = taxpayer_list(pick, st, order);
        win.draw("");
        ed.redraw();
        return r.chosen ? screen::KeyAction::Accept : screen::KeyAction::Stay;
      };
    };
    ed.bind_key(key::F(1), list(2, false));
    ed.bind_key(key::F(2), list(1, false));
    ed.bind_key(key::F(3), list(3, false));
    ed.bind_key(key::F(8), list(1, true));
    ed.bind_key(key::F(7), [&](screen::FieldEditor&) {
      if (c.folders) c.folders();
      win.draw("");
      ed.redraw();
      return screen::KeyAction::Stay;
    });
    if (c.OPCAO_1 == 11)
      ed.bind_key(key::F(4), [&](screen::FieldEditor& e) {
        std::string last = TRIM(s.store.recovery_cpf());
        if (last.empty()) {
          box(s, {"Impossível recuperar o último CPF."_cp.str()});
          return screen::KeyAction::Stay;
        }
        e.set_active_value(last);
        return screen::KeyAction::Accept;
      });
    if (c.OPCAO_1 == 11)
      ed.bind_key(key::F(5), [&](screen::FieldEditor&) {
        IMPOSTO_CORRIGIDO(s);
        win.draw("");
        ed.redraw();
        return screen::KeyAction::Stay;
      });
    if (c.OPCAO_1 == 11)
      for (int k : {key::F(6), key::F(11)})
        ed.bind_key(k, [&, k](screen::FieldEditor& e) {
          const std::optional<GetValue> typed = e.buffer().value();
          const std::string* text = typed ? std::get_if<std::string>(&*typed) : nullptr;
          show_taxpayer(s, pick, text ? digits_of(*text) : std::string(), k == key::F(11));
          win.draw("");
          ed.redraw();
          return screen::KeyAction::Stay;
        });
    if (!ed.read()) return std::nullopt;
    if (c.screen.quitting()) return std::nullopt;
    std::string d = digits_of(cpf);
    if (d.empty()) {
      // No CPF: the taxpayer is looked for by name.
      screen::PickResult r = taxpayer_list(pick, st, 2);
      if (!r.chosen) continue;
      for (const auto& [target, v] : r.values)
        if (UPPER(target) == "M->CPF" && std::holds_alternative<std::string>(v)) d = digits_of(std::get<std::string>(v));
      if (d.empty()) continue;
      cpf = d;
    }
    if (c.cpf) {
      IdVerdict v = c.cpf(d, true);
      if (!v.ok) {
        box(s, v.message.empty() ? std::vector<std::string>{"CPF inválido"_cp.str()} : v.message);
        continue;
      }
    } else if (d.size() != 11) {
      box(s, {"CPF inválido"_cp.str()});
      continue;
    }
    return d;
  }
}

// The spouse's values fetched again from the spouse's register row, which
// may have changed since this declaration was last saved; a box only when
// the fetch refuses or has something to say (the values saved then stay).
void refetch_spouse(DeclaraSession& s) {
  DeclaraContext& c = s.ctx;
  DeclarationRecord& rec = s.decl.rec;
  if (c.OPCAO_1 >= 61 || ALLTRIM(rec.text("I9_4")) != "S") return;
  FolderSpouseRegister spouses(spouse_folders(c.tables));
  FormContext f(c.screen);
  f.spouses = &spouses;
  f.folder = c.tables.places.LOCARQ;
  f.terminal = c.NUSU;
  const DeclarationRecord on_entry = rec;
  FormInput in{f, rec, on_entry, nullptr, std::nullopt};
  CheckResult r = BUSCA_CONJU(in);
  if (!r.ok) rec = on_entry;
  if (!r.message.empty()) box(s, r.message);
}

bool load(DeclaraSession& s, const std::string& cpf, Source source) {
  s.decl = OpenDeclaration{};
  s.decl.cpf = cpf;
  StoreResult r = s.store.INIC_VAR(s.decl, source, s.ctx.OPCAO_1 == 11);
  if (r) {
    refetch_spouse(s);
    return true;
  }
  if (r.code != StoreCode::Cancelled) {
    s.last_error = r.message;
    box(s, {r.message.empty() ? "Não foi possível carregar a declaração."_cp.str() : r.message});
  }
  return false;
}

}  // namespace

bool GET_CODIGO(DeclaraSession& s) {
  DeclaraContext& c = s.ctx;
  ChooserWindow win(s);
  ChooserState st;
  std::string cpf = PADR(digits_of(c.ULT_CPF), 11);
  for (;;) {
    std::optional<std::string> typed = ask_cpf(s, win, st, cpf);
    if (!typed) return false;
    const std::string key = *typed;
    c.ULT_CPF = key;
    MasterInfo info = s.store.find(key);
    if (!info.found && info.error.empty() && c.other_folders && c.other_folders(key)) info = s.store.find(key);
    if (!info.error.empty()) {
      // A register that cannot be read, or a damaged row of this taxpayer:
      // told as it is, never taken for a taxpayer to include.
      s.last_error = info.error;
      box(s, {info.error});
      continue;
    }
    win.draw(info.NOMECONTR);
    const bool recoverable = c.OPCAO_1 == 11 && cpf_key(s.store.recovery_cpf()) == cpf_key(key);
    if (info.found) {
      Source source = Source::Existing;
      if (c.OPCAO_1 == 11) {
        if (info.NUSUAT == c.NUSU && recoverable) {
          if (ask(s, {"A declaração desse contribuinte não terminou corretamente."_cp.str(),
                      "Deseja recuperar as últimas informações trabalhadas?"_cp.str()}))
            source = Source::Recovery;
        } else if (!info.NUSUAT.empty() && info.NUSUAT != c.NUSU) {
          if (!ask(s, {"A declaração desse contribuinte está ou ficou aberta no terminal "_cp + info.NUSUAT,
                       "Caso tenha outra pessoa utilizando os dados daquele que salvar por último que"_cp.str(),
                       "prevalecera. Isso pode alterar o feito naquele terminal. Continua?"_cp.str()}))
            return false;
        }
      }
      if (!load(s, key, source)) continue;
      s.is_new = false;
      return true;
    }
    if (c.OPCAO_1 != 11) {
      box(s, {"O contribuinte não foi localizado em nenhum das pastas "_cp.str(),
              "indicadas. Confira o CPF e/ou a lista das pastas   "_cp.str()});
      return false;
    }
    // A new declaration left unsaved by a crash on this terminal is still in
    // the working copies: it is offered back before anything else.
    if (recoverable && ask(s, {"A declaração desse contribuinte não terminou corretamente."_cp.str(),
                               "Deseja recuperar as últimas informações trabalhadas?"_cp.str()})) {
      if (!load(s, key, Source::Recovery)) continue;
      s.is_new = false;
      return true;
    }
    if (!ask(s, {" Esse Contribuinte não está cadastrado  "_cp.str(),
                 "em nenhuma das Pastas indicadas. Inclui?"_cp.str()}))
      return false;
    if (!load(s, key, Source::New)) continue;
    s.is_new = true;
    return true;
  }
}

}  // namespace tx::entry
