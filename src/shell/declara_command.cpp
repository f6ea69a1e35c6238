/*
 * Builds the entry::DeclaraContext that both the declaration and the office check run on.
 * declaration_context copies the terminal, settings and operator globals into it and adapts this
 * layer's routines into its callbacks. Those routines are the identifier checks, punctuation,
 * folder list, other-folder search, check and note targets. run_declaration also hooks the export
 * after the final save, and run_check switches to option 13. Both finish with keep_last_cpf.
 */
#include "shell/declara_command.hpp"

#include "base/xbase.hpp"
#include "check/confere.hpp"
#include "check/jump.hpp"
#include "entry/session/declara.hpp"
#include "shell/config_record.hpp"
#include "shell/export_command.hpp"
#include "shell/folders.hpp"
#include "shell/identifiers.hpp"
#include "shell/program.hpp"

namespace tx::shell {

void declaration_context(Program& p, entry::DeclaraContext& c) {
  c.OPCAO_1 = 11;
  c.NUSU = p.g.NUSU;
  c.TEMP_SAL = p.g.TEMP_SAL;
  c.STATRAVA = p.g.STATRAVA;
  c.TEMP_DES = p.g.TEMP_DES;
  c.VAL_SEG = p.g.VAL_SEG;
  c.VAL_BYTE = p.g.VAL_BYTE;
  c.VAL_MIN = p.g.VAL_MIN;
  c.OPCIRPF = p.g.OPCIRPF;
  c.NOMEAG = p.g.NOMEAG;
  c.ULT_CPF = p.g.ULT_CPF;
  // The identifier callbacks only translate this layer's IdCheck into the entry layer's IdVerdict,
  // keeping ok and message.
  c.cpf = [](std::string_view cpf, bool required) {
    IdCheck r = check_cpf(cpf, required);
    return entry::IdVerdict{r.ok, r.message};
  };
  c.cnpj = [](std::string_view cnpj, bool required) {
    IdCheck r = check_cgc(cnpj, required);
    return entry::IdVerdict{r.ok, r.message};
  };
  c.cpf_cnpj = [](std::string_view id, bool required) {
    IdCheck r = check_cpfcgc(id, required);
    return entry::IdVerdict{r.ok, r.message};
  };
  // The NIT check ignores the required flag.
  c.nit = [](std::string_view id, bool) {
    IdCheck r = check_nit(id);
    return entry::IdVerdict{r.ok, r.message};
  };
  c.punctuate = [](std::string_view id, int payment_code) { return POEPONTO(id, 1, payment_code); };
  c.folder = [&p] { return p.g.LOCARQ; };
  // MENUSELECT sets OPCAO_1 to the command it ran (15), so it is put back to 11 for the
  // declaration that called it.
  c.folders = [&p] {
    p.MENUSELECT(15);
    p.g.OPCAO_1 = 11;
  };
  c.other_folders = [&p](const std::string& cpf) {
    FolderRoutines f(p.screen, p.tables, p.g);
    std::string value = cpf;
    return f.BUSCA_OUTRO(value, "M->CPF", 1, 1);
  };
  c.check = check::CONFERE;
  c.note_target = [](int code, int page, const std::string& text) -> std::optional<entry::DeclaraContext::NoteTarget> {
    auto t = check::note_target(code, page, text);
    if (!t) return std::nullopt;
    return entry::DeclaraContext::NoteTarget{t->screen, t->item};
  };
}

namespace {

// The last CPF chosen into the terminal's configuration record.
void keep_last_cpf(Program& p, const entry::DeclaraContext& c) {
  // Once the program has left, nothing is written and nothing is redrawn.
  if (!p.running()) return;
  // The global is kept padded to 11, so it is trimmed before comparing. An empty CPF never
  // replaces the stored one.
  if (c.ULT_CPF != TRIM(p.g.ULT_CPF) && !c.ULT_CPF.empty()) {
    p.g.ULT_CPF = PADR(c.ULT_CPF, 11);
    write_config(p.tables, p.g, {"ULT_CPF"});
  }
  p.draw_background();
}

}  // namespace

void run_declaration(Program& p, int) {
  entry::DeclaraContext c(p.screen, p.tables, p.clock_);
  declaration_context(p, c);
  c.after_final_save = [&p](const std::string& cpf, int status) { export_on_leaving(p, cpf, status); };
  entry::DECLARA(c);
  keep_last_cpf(p, c);
}

void run_check(Program& p, int) {
  entry::DeclaraContext c(p.screen, p.tables, p.clock_);
  declaration_context(p, c);
  c.OPCAO_1 = 13;
  check::office_check(c);
  keep_last_cpf(p, c);
}

}  // namespace tx::shell
