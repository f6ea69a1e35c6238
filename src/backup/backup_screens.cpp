/*
 * Runs the menu's backup commands as dialogs. run_backup_command sends the one-folder commands to
 * one_folder and the series to every_folder. Each asks for its folders or drive, confirms, calls
 * the matching backup_run operation and shows the Outcome in a box. The places passed in serve as
 * proposals and are updated from what the operator typed, so ROTABACK and XDRIVE carry the backup
 * side over to the next command. A blank answer to any question ends the command with a default
 * BackupDone.
 */
#include "backup/backup_screens.hpp"

#include "backup/backup_run.hpp"
#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "platform/keys.hpp"
#include "platform/paths.hpp"

namespace tx::backup {

namespace {

// Typed folders get this field width: the proposal is padded to it and the answer trimmed back,
// while picture "@S50" scrolls the field within a 50-column window.
constexpr int kPathWidth = 76;

// One folder asked on its own row; none after Esc or an empty answer.
std::optional<std::string> ask_folder(screen::Screen& s, std::string_view question, const std::string& proposed,
                                      int top) {
  screen::Variable v = PADR(proposed, kPathWidth);
  screen::MensOptions o;
  o.top = top;
  o.column = "1";
  o.variable = &v;
  o.width = kPathWidth;
  o.picture = "@S50";
  s.MENS(4, question, o);
  std::string typed = ALLTRIM(std::get<std::string>(v));
  if (typed.empty()) return std::nullopt;
  return typed;
}

// True only when AVISOSN answers with the text "S"; any other answer, including one that is not
// text, counts as no.
bool yes(screen::Screen& s, const std::vector<std::string>& question) {
  auto a = s.AVISOSN(question, 2);
  return std::holds_alternative<std::string>(a) && std::get<std::string>(a) == "S";
}

// The field takes one upper-case letter ("@! A") and starts with the last drive. A blank or a
// non-letter resets XDRIVE to "A" and cancels; otherwise a typed "e" becomes "E", is kept, and
// comes back as "E:" for mirrored.
std::optional<std::string> ask_drive(screen::Screen& s, BackupPlaces& places) {
  screen::Variable v = places.XDRIVE;
  screen::MensOptions o;
  o.top = 15;
  o.column = "20";
  o.variable = &v;
  o.width = 1;
  o.picture = "@! A";
  s.MENS(4, "Informe a letra do Drive", o);
  std::string d = ALLTRIM(std::get<std::string>(v));
  if (d.empty() || !std::isalpha(static_cast<unsigned char>(d[0]))) {
    places.XDRIVE = "A";
    return std::nullopt;
  }
  places.XDRIVE = d.substr(0, 1);
  return places.XDRIVE + ":";
}

// Origin and destination of a one-folder command.
bool ask_pair(screen::Screen& s, std::string& origin, std::string& destination) {
  auto o = ask_folder(s, "Pasta origem :", origin, 10);
  if (!o) return false;
  auto d = ask_folder(s, "Pasta destino:", destination, 12);
  if (!d) return false;
  origin = *o;
  destination = *d;
  return true;
}

void tell(screen::Screen& s, const Outcome& r, std::string_view title) {
  std::vector<std::string> lines;
  // A failure is shown with "Erro! " before its reason, followed by at most five notes so the box
  // stays short.
  lines.push_back(r.ok ? r.message : "Erro! "_cp + r.message);
  for (std::size_t i = 0; i < r.notes.size() && i < 5; ++i) lines.push_back(r.notes[i]);
  s.AVISOSN(lines, 0, {}, title);
}

void tell_series(screen::Screen& s, const std::vector<std::string>& lines, std::string_view title) {
  // Up to 14 lines are shown, plus a count of the rest: 20 lines show 14 and "... e mais 6".
  std::vector<std::string> shown(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 14));
  if (lines.size() > shown.size()) shown.push_back("... e mais " + std::to_string(lines.size() - shown.size()));
  s.AVISOSN(shown, 0, {}, title);
}

BackupDone one_folder(screen::Screen& s, int command, BackupPlaces& places) {
  BackupDone done;
  // 71 and 75 read the data folder ROTADOANO into the backup folder ROTABACK; 72 and 76 go the
  // other way, so the proposals swap.
  const bool from_data = command == 71 || command == 75;
  std::string origin = from_data ? places.ROTADOANO : places.ROTABACK;
  std::string destination = from_data ? places.ROTABACK : places.ROTADOANO;
  if (command == 71 && !yes(s, {"Essa opção faz uma cópia direta dos dados"_cp.str(), "Somente de uma pasta escolhida."_cp.str(),
                                "Para copiar todas as pastas use Compacta todos. Continua?"_cp.str()}))
    return done;
  if (command == 72 && !yes(s, {"Atenção! Recuperar uma cópia significa copiar TODOS os CPF"_cp.str(),
                                "contidos na pasta de origem sobre a pasta destino. "_cp.str(),
                                "Se a intenção é copiar apenas alguns CPFs feito em outro local"_cp.str(),
                                "deve ser usada em Opção / Transfere declaração. Continua?"_cp.str()}))
    return done;
  if (!ask_pair(s, origin, destination)) return done;
  // The check runs before the places are recorded, so a refused pair leaves ROTABACK and XDRIVE as
  // they were.
  if (same_place(origin, destination)) {
    s.AVISOSN("ATENÇÃO! As pastas origem e destino não podem ser iguais"_cp.str());
    return done;
  }
  // ROTABACK keeps whichever side was the backup folder, and XDRIVE keeps its first character.
  // This happens before the last confirmation, so it holds even if the operator then declines.
  places.ROTABACK = from_data ? destination : origin;
  if (!places.ROTABACK.empty()) places.XDRIVE = places.ROTABACK.substr(0, 1);
  if (command == 75 && !yes(s, {"Compacta os dados da pasta "_cp.str(), origin})) return done;
  if (command == 76 && !yes(s, {"Recupera os dados em "_cp.str(), destination})) return done;
  s.MENS(0, (from_data ? "Copiando " : "Recuperando ") + origin + " para " + destination);
  // Options{} gives each operation the default wait and entry limit.
  Outcome r = command == 71   ? copy_folder(origin, destination, Options{})
              : command == 72 ? restore_folder(origin, destination, Options{})
              : command == 75 ? backup_folder(origin, destination, Options{})
                              : restore_folder(origin, destination, Options{});
  tell(s, r, command == 71 || command == 75 ? "Backup" : "Recupera o Backup");
  done.completed = r.ok;
  done.backup_made = r.ok && command == 75;
  return done;
}

// Esc typed while the series worked: the operator may abandon it.
bool abandoned(screen::Screen& s) {
  bool esc = false;
  for (int i = 0; i < 256; ++i) {
    const int k = s.console().peek_key(true);
    if (k == 0) break;
    esc = esc || k == key::kEsc;
  }
  return esc && yes(s, {"Abandona a cópia?"_cp.str()});
}

BackupDone every_folder(screen::Screen& s, int command, BackupPlaces& places) {
  BackupDone done;
  auto drive = ask_drive(s, places);
  if (!drive) return done;
  std::vector<std::string> lines;
  int failed = 0;
  for (const std::string& folder : places.folders) {
    // Folders that do not exist are skipped without a line. For 73, a folder without the register
    // is reported and skipped; for 74, the mirrored folder must already exist.
    if (!platform::is_dir(folder)) continue;
    if (command == 73 && !has_data(folder)) {
      lines.push_back("A pasta "_cp + folder + " não tem dados do TX2014!"_cp);
      continue;
    }
    const std::string there = mirrored(folder, *drive);
    // Every folder onto itself would replace the only copy there is.
    if (same_place(folder, there)) {
      s.AVISOSN({"ATENÇÃO! O drive destino não pode ser o mesmo"_cp.str(),
                 "de onde está a base de Dados. Troque"_cp.str()});
      // The series stops at the first such folder, with completed false and the earlier result
      // lines not shown.
      return done;
    }
    Outcome r;
    if (command == 73) {
      s.MENS(0, "Compactando " + folder + " em " + there);
      r = backup_folder(folder, there, Options{});
    } else if (!platform::is_dir(there)) {
      r = Outcome::fail("Pasta "_cp + there + " não encontrada. Cópia dessa pasta cancelada"_cp);
    } else {
      s.MENS(0, "Recuperando " + folder + " de " + there);
      r = restore_folder(there, folder, Options{});
    }
    lines.push_back(folder + ": " + (r.ok ? "OK"_cp.str() : r.message));
    if (!r.ok) ++failed;
    // The question comes after each folder's result. Abandoning counts as a failure, so completed
    // ends false.
    if (abandoned(s)) {
      lines.push_back("Cópia abandonada"_cp.str());
      ++failed;
      break;
    }
  }
  if (lines.empty()) lines.push_back("Nenhuma pasta da lista foi encontrada"_cp.str());
  tell_series(s, lines, command == 73 ? "Compacta todos" : "Descompacta todos");
  // completed needs no counted failure and a non-empty list. Skipped folders are not counted, so a
  // list whose folders are all missing still ends completed.
  done.completed = failed == 0 && !places.folders.empty();
  return done;
}

}  // namespace

BackupDone run_backup_command(screen::Screen& s, int command, BackupPlaces& places) {
  switch (command) {
    case 71:
    case 72:
    case 75:
    case 76: return one_folder(s, command, places);
    case 73:
    case 74: return every_folder(s, command, places);
    // 77, 78 and any other number only show the notice, and are reported completed with no backup
    // made.
    default:
      s.AVISOSN({"A cópia compactada é feita pelo próprio programa, no formato zip,"_cp.str(),
                 "que qualquer compactador lê. Não há programa a escolher."_cp.str()});
      return {true, false};
  }
}

}  // namespace tx::backup
