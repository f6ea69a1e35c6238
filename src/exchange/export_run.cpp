/*
 * Exports one declaration to the official program's folder. PREPARA checks the folder, the cash
 * balance, an earlier delivery and the CPF, asking the operator where the answer may stop the
 * export. It then builds the file from ExportData, writes a working copy, and hands the XML to
 * deliver. deliver takes the index lock, prepares the new file beside the old one, and renames it
 * into place inside index.replace's callback, so the file and its index entry change together. The
 * result is Stopped when the operator or a missing folder ends it, Failed on an invalid CPF or a
 * failed write, and Exported otherwise.
 */
#include "exchange/export_run.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "exchange/declaration_file.hpp"
#include "exchange/official_index.hpp"
#include "exchange/values.hpp"
#include "platform/paths.hpp"
#include "platform/process.hpp"

namespace tx::exchange {

FileResult deliver(const std::string& folder, const std::string& cpf, const std::string& xml,
                   const std::string& moment, storage::StorageHost& host) {
  // The index entry is the file's own identification record.
  std::string entry;
  // rfind takes the last identification tag. 19 is the length of "<copiaIdentificador", so the
  // entry keeps the tag's attributes and its "/>" behind "<item": `<copiaIdentificador a="1"/>`
  // becomes `<item a="1"/>`. Without the tag the entry stays empty.
  const std::size_t at = xml.rfind("<copiaIdentificador");
  if (at != std::string::npos) {
    const std::size_t end = xml.find("/>", at);
    entry = "<item" + xml.substr(at + 19, end + 2 - (at + 19));
  }
  // Under the index's lock: the file written beside its old one, the new
  // index beside the index, then both put in place one right after the
  // other, so the index lists the declarations that are there.
  IndexUpdate index(folder);
  // begin takes the index lock; its failure returns before any file is written.
  IndexResult i = index.begin(host);
  if (!i.ok) return {false, i.message};
  DeclarationWrite file;
  // The file is written beside the old one; a failure returns before the index is touched.
  FileResult f = file.prepare(folder, cpf, xml);
  if (!f.ok) return f;
  platform::stop_point("arquivo");
  // The new index carries one entry keyed by the masked CPF. The callback renames the declaration
  // file into place, and its result becomes the IndexResult that replace acts on.
  i = index.replace({{cpf_mask(cpf), entry}}, moment, [&] {
    platform::stop_point("indice");
    FileResult put = file.put_in_place();
    platform::stop_point("renomeado");
    return IndexResult{put.ok, put.message};
  });
  if (i.ok) platform::stop_point("listado");
  return {i.ok, i.message};
}

ExportOutcome PREPARA(ExportUi& ui, const ExportSettings& s, entry::DeclarationStore& store, const ExportData& data) {
  const entry::DeclarationRecord& rec = data.rec;
  // Without an official folder the export always stops; the message appears only when OPCAO_1 is
  // above 60, and other callers stop without a word.
  if (s.LOCIRPF.empty()) {
    if (s.OPCAO_1 > 60)
      ui.tell({"Preencha em Env Receita o Local onde está o programa da receita"_cp.str()}, Tone::Error);
    return ExportOutcome::Stopped;
  }
  // A negative SALDO needs the operator's consent; a "Não" answer stops.
  if (rec.number("SALDO") < Decimal()) {
    ui.beep();
    if (!ui.ask({"ATENÇÃO! Essa declaração NÂO DEVE ser transferida "_cp.str(),
                 "nessas condições. Ela está com PROBLEMAS de CAIXA."_cp.str(), "Continua assim mesmo ?"}))
      return ExportOutcome::Stopped;
  }
  // A non-blank RECIBOATU marks a delivered declaration, so a second export asks first.
  if (!trim(rec.text("RECIBOATU")).empty()) {
    if (!ui.ask({"ATENÇÃO! Essa declaração já foi entregue na receita."_cp.str(),
                 "Se transferir novamente pode alterar dados já transmitidos"_cp.str(), "Continua assim mesmo ?"}))
      return ExportOutcome::Stopped;
  }
  const std::string cpf = trim(rec.text("CPF"));
  // The trimmed CPF names the declaration's folder, so it is checked with s.cpf_ok before any file
  // is written.
  if (!valid_cpf_folder(cpf, s.cpf_ok)) {
    ui.tell({"CPF inválido: "_cp + cpf, "Os dados não foram transferidos para o programa da receita!"_cp.str()},
            Tone::Error);
    return ExportOutcome::Failed;
  }

  // GERAR.
  ui.host().status("Pasta " + platform::shown_path(s.LOCIRPF));
  // The file's warnings are shown but never stop the export.
  DeclarationFile file = declaration_file(data);
  for (const auto& w : file.warnings) ui.tell(w, Tone::Warning);
  // With LOCTRAB "C:\TRAB\" and NUSU "00" the working copy is "C:\TRAB\Decla00.xml"; a failed
  // write stops before the official folder is touched.
  FileResult work = write_working_file(s.LOCTRAB + "Decla" + s.NUSU + ".xml", file.xml);
  if (!work.ok) {
    work.message.push_back("Os dados não foram transferidos para o programa da receita!"_cp.str());
    ui.tell(work.message, Tone::Error);
    return ExportOutcome::Failed;
  }

  // DISQUETE and the index.
  FileResult done = deliver(s.LOCIRPF, cpf, file.xml, moment_text(data.today, data.time), ui.host());
  // The status line is cleared whether delivery succeeded or not.
  ui.host().status("");
  if (!done.ok) {
    done.message.push_back("A declaração NÃO foi transferida para o programa da receita!"_cp.str());
    ui.tell(done.message, Tone::Error);
    return ExportOutcome::Failed;
  }
  ui.tell({"A declaração foi transferida para o programa da receita!"_cp.str()}, Tone::Info);
  // The status changes only when ENV_STAT is 1; a failure there is only a warning and the outcome
  // stays Exported.
  if (s.ENV_STAT == 1) {
    entry::StoreResult r = store.set_status(cpf, s.OPC_TRAN);
    if (!r) ui.tell({r.message}, Tone::Warning);
  }
  return ExportOutcome::Exported;
}

}  // namespace tx::exchange
