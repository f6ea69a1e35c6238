/*
 * Edits one month of the SELIC register in a small dialog. The register's area is opened when it
 * is not already in use, and closed afterwards only in that case. The fields start from
 * mes_proposto. Month, year and rate are bound to three Decimals through field editors, and a
 * FieldEditor is rebuilt for each round of typing. A confirmed month goes to grava_mes; success
 * ends the loop, and a failure is shown before typing resumes. editor points at the live
 * FieldEditor only during read(), so the rate reload can redraw it.
 */
#include "office/selic/selic_dialog.hpp"

#include "base/codepage.hpp"
#include "base/xbase.hpp"
#include "office/selic/selic_register.hpp"
#include "platform/console.hpp"
#include "screen/colour.hpp"
#include "screen/field_editor.hpp"

namespace tx::office::selic {

namespace {

// The dialog's place: rows 1 to 4, columns 1 to 25; its two lines start at
// row 2 and 3, and the columns below count from the dialog's left edge.
constexpr int kTopo = 1, kEsquerda = 1, kBase = 4, kDireita = 25;
// With kTopo and kEsquerda at 1: the month line is row 2 and the rate line row 3; the month goes
// at column 7, its name at 10, the year at 20 and the rate at 7.
constexpr int kLinhaMes = kTopo + 1, kLinhaTaxa = kTopo + 2;
constexpr int kColMes = kEsquerda + 6, kColNome = kEsquerda + 9, kColAno = kEsquerda + 19;
constexpr int kColTaxa = kEsquerda + 6;

// Converts the dialog row to the console's physical row and draws in the COR_SAY colour.
void escreve(screen::Screen& s, int linha, int coluna, std::string_view texto) {
  s.console().put_text(linha + platform::kScreenTop, coluna, texto,
                       static_cast<unsigned char>(screen::ACHACOR(s.colours.COR_SAY)));
}

}  // namespace

bool CAD_UFIR(screen::Screen& s, storage::Tables& tables, Date hoje) {
  storage::WorkArea& area = tables.area(kTabelaSelic);
  const bool abriu = !area.used();
  if (abriu && !tables.ABERTURA(kTabelaSelic)) {
    s.AVISOSN("Não foi possível abrir o cadastro da Selic."_cp.str());
    return false;
  }
  const MesSelic proposto = mes_proposto(area, hoje);
  Decimal mes(proposto.mes), ano(proposto.ano), taxa(proposto.taxa);

  auto janela = s.LDLGSHOW(kTopo, kEsquerda, kBase, kDireita, "Cadastro da Selic Mensal", s.colours.COR_SAY);
  // The trailing blanks clear the rest of the month line under the fields.
  escreve(s, kLinhaMes, kEsquerda + 1, " Mês "_cp.str() + SPACE(18));
  escreve(s, kLinhaTaxa, kEsquerda + 1, "Selic        %");
  auto mostra_nome = [&] { escreve(s, kLinhaMes, kColNome, PADR(nome_do_mes(static_cast<int>(mes.to_long())), 9)); };
  mostra_nome();

  screen::FieldEditor* editor = nullptr;
  // Loads the stored rate for the typed year and month, or 1 when none is stored, and redraws only
  // while an editor is live.
  auto recarrega = [&] {
    taxa = taxa_guardada(area, static_cast<int>(ano.to_long()), static_cast<int>(mes.to_long()));
    if (editor) editor->redraw();
  };
  std::vector<screen::GetField> campos(3);
  campos[0].row = kLinhaMes;
  campos[0].col = kColMes;
  campos[0].name = "MES";
  campos[0].value = screen::bind(mes);
  campos[0].picture = "@ 99";
  // A month outside 1 to 12 cannot be left; an accepted month updates the name and the rate.
  campos[0].valid = [&] {
    const long m = mes.to_long();
    if (m < 1 || m > 12) return false;
    mostra_nome();
    recarrega();
    return true;
  };
  campos[1].row = kLinhaMes;
  campos[1].col = kColAno;
  campos[1].name = "ANO";
  campos[1].value = screen::bind(ano);
  campos[1].picture = "@ 9999";
  campos[1].valid = [&] {
    if (ano.to_long() < 1) return false;
    recarrega();
    return true;
  };
  campos[2].row = kLinhaTaxa;
  campos[2].col = kColTaxa;
  campos[2].name = "TJM";
  campos[2].value = screen::bind(taxa);
  campos[2].picture = "@Ez 999.99";

  bool gravou = false;
  for (;;) {
    // The editor pointer is cleared right after read() so recarrega never redraws a destroyed
    // editor.
    screen::FieldEditor fe(s.console(), campos);
    editor = &fe;
    const bool aceito = fe.read();
    editor = nullptr;
    if (!aceito || s.quitting()) break;
    auto r = s.AVISOSN("Confirma a alteração ?"_cp.str(), 3);
    // An answer that is not a string counts as "I", which leaves.
    const std::string a = std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "I";
    if (a == "I") break;
    // Any answer other than "S", such as "N", returns to typing.
    if (a != "S") continue;
    const int m = static_cast<int>(mes.to_long());
    if (m < 1 || m > 12) continue;
    std::string erro;
    if (grava_mes(tables, kTabelaSelic, {static_cast<int>(ano.to_long()), m, taxa}, erro)) {
      gravou = true;
      break;
    }
    s.AVISOSN(erro);
  }
  if (janela) janela->close();
  if (abriu) area.close();
  return gravou;
}

}  // namespace tx::office::selic
