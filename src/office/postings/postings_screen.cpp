/*
 * Runs the postings command for one taxpayer: a menu loop sends each choice to the posting form,
 * the transfer, the list of postings or the chart editor. The chart and the taxpayer's postings
 * are held in memory as chart_ and postings_. run() reads both before the menu opens. After any
 * action that may change the tables, the in-memory copy is refreshed: the transfer reloads before
 * it starts, and the view and the chart editor reread after editing. Each posting confirmed in the
 * form is appended to postings_ and the whole list is written back at once.
 */
#include "office/postings/postings_screen.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "items/catalogue_lists.hpp"
#include "items/item_editor.hpp"
#include "office/postings/posting_book.hpp"
#include "office/postings/posting_checks.hpp"

namespace tx::office::postings {

namespace {

// List numbers handed to items::catalogue_list: kPostingsList by view(), kChartList by chart().
constexpr int kPostingsList = 25, kChartList = 28;
constexpr int kPostingsArea = 33;  // list 25 runs over the postings here

class PostingsCommand {
 public:
  PostingsCommand(screen::Screen& scr, entry::DeclarationStore& store, std::string cpf, const TransferContext& ctx)
      : scr_(scr), store_(store), tables_(store.tables()), cpf_(std::move(cpf)), ctx_(ctx) {}

  // The chart is read before the postings, so the form's checks always have it. If the postings
  // cannot be read, the menu never opens. Any answer other than 1 to 4 ends the command, including
  // closing the box.
  void run(const std::string& name) {
    chart_ = Chart::read(tables_);
    if (!reload()) return;
    for (;;) {
      const int b = scr_.MSGALERT({"Lancamentos para " + ALLTRIM(name)},
                                  {"Lancar", "Transferir", "Visualizar", "Modificar", "Sair"}, "W+/B",
                                  "Lancamentos", true);
      switch (b) {
        case 1: FAZLANC(); break;
        case 2: transfer(); break;
        case 3: view(); break;
        case 4: chart(); break;
        default: return;
      }
    }
  }

 private:
  // On success postings_ is replaced by what the table holds for cpf_. On failure the operator
  // sees the reason and false is returned.
  bool reload() {
    std::string error;
    if (read_postings(tables_, cpf_, postings_, error)) return true;
    scr_.AVISOSN({"Não foi possível ler os lançamentos:"_cp.str(), error});
    return false;
  }
  // Writes the whole postings_ list for cpf_. An empty error string is success.
  bool keep() {
    const std::string error = write_postings(tables_, cpf_, postings_);
    if (error.empty()) return true;
    scr_.AVISOSN({"Não foi possível gravar os lançamentos:"_cp.str(), error});
    return false;
  }

  // The posting form: the account first, then what it asks for. Each
  // round opens the form afresh over the values kept from the last one.
  void FAZLANC() {
    // Blanks of each field's full width, so the gets have their full length. They are declared
    // outside the loop, so values survive from one round to the next.
    std::string code(4, ' '), description(60, ' '), number(18, ' '), dependant(11, ' ');
    Decimal value, first, last;
    std::optional<Account> account;
    for (;;) {
      // The dialog is reopened each round. When it cannot be shown, the form ends.
      auto d = scr_.LDLGSHOW(0, 0, 8, 75, "Criando Lancamentos", scr_.colours.COR_ENCH_C);
      if (!d) return;
      platform::Console& con = scr_.console();
      // Redraws the fixed labels and the account name. The code field's valid calls it again so
      // the name follows the typed code.
      auto labels = [&] {
        const unsigned char attr = static_cast<unsigned char>(scr_.colours.COR_TEL1);
        auto at = [&](int row, int col, const std::string& t) {
          con.put_text(row + platform::kScreenTop, col, t, attr);
        };
        at(1, 1, " Código  Conta"_cp.str());
        // Cut to 50 characters and padded to 50, so a shorter name fully covers a longer one drawn
        // before it.
        at(2, 11, PADR(account ? account->NMDESCRICA.substr(0, 50) : std::string(), 50));
        at(3, 1, " Desc./Nome");
        at(4, 1, "Valor             CPF/CNPJ             do mês    até o mês CPF Dependente"_cp.str());
      };
      labels();
      auto field = [](int row, int col, screen::GetBinding b, const char* pic, int width) {
        screen::GetField g;
        g.row = row;
        g.col = col;
        g.value = std::move(b);
        g.picture = pic;
        g.width = width;
        return g;
      };
      std::vector<screen::GetField> f(7);
      f[0] = field(2, 4, screen::bind(code), "@R 9.999", 4);
      // Leaving the code field is refused until check_account accepts it. An account without
      // TEMDESCR fills the description with its own name, cut to 60 characters.
      f[0].valid = [&] {
        PostingCheck c = check_account(chart_, code);
        if (!c.ok) {
          scr_.AVISOSN(c.message);
          return false;
        }
        account = c.account;
        if (!account->TEMDESCR) description = PADR(account->NMDESCRICA.substr(0, 60), 60);
        labels();
        return true;
      };
      f[1] = field(3, 14, screen::bind(description), "@S58", 60);
      // The when-clauses make a field editable only when the current account asks for that value;
      // with no account yet, only the code and the value are open.
      f[1].when = [&] { return account && account->TEMDESCR; };
      f[2] = field(5, 3, screen::bind(value), "@Ez 99,999,999.99", 0);
      f[3] = field(5, 20, screen::bind(number), "@S18", 18);
      f[3].when = [&] { return account && (account->TEMCPF || account->TEMCGC); };
      f[4] = field(5, 41, screen::bind(first), "99", 2);
      f[4].when = [&] { return account && account->LIVROCX; };
      f[5] = field(5, 51, screen::bind(last), "99", 2);
      f[5].when = f[4].when;
      // Checks both months on leaving either month field. With no account chosen the check is
      // skipped.
      auto months_valid = [&] {
        if (!account) return true;
        PostingCheck c = check_months(*account, static_cast<int>(first.to_long()), static_cast<int>(last.to_long()));
        if (!c.ok) scr_.AVISOSN(c.message);
        return c.ok;
      };
      f[4].valid = months_valid;
      f[5].valid = months_valid;
      f[6] = field(5, 56, screen::bind(dependant), "@R 999.999.999-99", 11);
      f[6].when = [&] { return account && account->TEMCPF && account->TEMCGC; };
      // False means the form was left (Esc): the dialog is closed and the form ends.
      if (!d->readmodal(f)) {
        d->close();
        return;
      }
      const int answer = scr_.MSGALERT({" Confirma ? "}, {"Sim", "Não"_cp.str(), "Fim"}, "W+/B", "Lancamentos", true);
      d->close();
      if (answer != 1 && answer != 2) return;  // "Fim" or closed
      // "Não" reopens the form over the values already typed.
      if (answer == 2) continue;
      Posting p;
      p.CPF = cpf_;
      p.CDCONTA = account_code(code);
      p.DESCONTA = ALLTRIM(description);
      p.VALODESP = value;
      p.NROCGCCPF = ALLTRIM(number);
      p.MESINI = static_cast<int>(first.to_long());
      p.MESFIM = static_cast<int>(last.to_long());
      p.CPFDEPEN = ALLTRIM(dependant);
      // The whole posting is checked again against the chart and the identifier rules. A refusal
      // shows the message and reopens the form with the typed values kept.
      PostingCheck c = check_posting(chart_, p, ctx_.ids);
      if (!c.ok) {
        scr_.AVISOSN(c.message);
        continue;
      }
      // For accounts without TEMDESCR, the chart's name (60 characters) replaces whatever the
      // description field holds.
      if (!c.account->TEMDESCR) p.DESCONTA = c.account->NMDESCRICA.substr(0, 60);
      postings_.push_back(p);
      // When writing fails the posting is taken out of memory again, so postings_ keeps matching
      // the table.
      if (!keep()) postings_.pop_back();
      // The account stays for the next posting; the rest is cleared.
      description = PADR(account && !account->TEMDESCR ? account->NMDESCRICA.substr(0, 60) : std::string(), 60);
      number.assign(18, ' ');
      dependant.assign(11, ' ');
      value = first = last = Decimal();
    }
  }

  void transfer() {
    // Reloading first makes the transfer work on the table's current postings.
    if (!reload()) return;
    TransferResult r = LANCAVAL(store_, chart_, postings_, cpf_, ctx_);
    if (!r.ok) {
      scr_.AVISOSN({"Transferência não feita:"_cp.str(), r.message});
      return;
    }
    // LANCAVAL marks the postings it wrote LANCADO in postings_. keep() writes those marks back
    // only when something was moved.
    if (r.transferred > 0) keep();
    std::vector<std::string> lines = {"Transferidos: "_cp.str() + std::to_string(r.transferred),
                                      "Não transferidos: "_cp.str() + std::to_string(r.kept)};
    // At most ten notes, each cut to 70 characters, are added to the box.
    for (std::size_t i = 0; i < r.notes.size() && i < 10; ++i) lines.push_back(r.notes[i].substr(0, 70));
    scr_.AVISOSN(lines, 0, {}, "Transferência"_cp.str());
  }

  // List 25 over the folder's postings of this taxpayer.
  void view() {
    // The area is closed first so ABREARQ opens the postings table afresh in kPostingsArea. The
    // filter then limits the list to cpf_.
    storage::WorkArea& wa = tables_.area(kPostingsArea);
    wa.close();
    const std::string path = tables_.table_path(kPostingsTable);
    if (!tables_.ABREARQ(kPostingsArea, false, path)) return;
    wa.set_filter("CPF = '" + cpf_ + "'");
    items::ItemEditor editor(scr_, [this](int n) { return &tables_.area(n); });
    items::CatalogueContext c;
    editor.EDITA(items::catalogue_list(kPostingsList, c));
    // Edits made in the list reach postings_ only through this reload.
    wa.close();
    reload();
  }

  void chart() {
    storage::WorkArea& wa = tables_.area(kChartTable);
    // The chart table is opened here only when its area is not in use, and closed only in that
    // case, so an area already open stays open.
    const bool opened = !wa.used();
    if (opened && !tables_.ABERTURA(kChartTable)) return;
    items::ItemEditor editor(scr_, [this](int n) { return &tables_.area(n); });
    editor.EDITA(items::catalogue_list(kChartList));
    if (opened) wa.close();
    // Rereading the chart lets the form and the transfer see the edits.
    chart_ = Chart::read(tables_);
  }

  screen::Screen& scr_;
  entry::DeclarationStore& store_;
  storage::Tables& tables_;
  std::string cpf_;
  const TransferContext& ctx_;
  Chart chart_;
  std::vector<Posting> postings_;
};

}  // namespace

// The command object lives only for this call; each call starts from fresh reads.
void LANCAMEN(screen::Screen& scr, entry::DeclarationStore& store, const std::string& cpf, const std::string& name,
              const TransferContext& ctx) {
  PostingsCommand(scr, store, cpf, ctx).run(name);
}

}  // namespace tx::office::postings
