#!/usr/bin/env bash
# Makes the reference pictures of the main screens in docs/screens/ with
# scripts/screenshot.sh: the main window, a question box, a new taxpayer's
# identification, the company income, the dependants, the assets and debts,
# the calculation, the balance, the municipalities' pick list, the notes
# after the check and the DARF window. Look at them after any change to a
# screen.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=docs/screens
mkdir -p "$dir"
bash scripts/screenshot.sh "$dir/01-janela-principal.png" - <<'KEYS'
wait-for Ano-calendário
KEYS
bash scripts/screenshot.sh "$dir/02-pergunta.png" - <<'KEYS'
wait-for Ano-calendário
keys Escape
wait-for Confirma
KEYS
# n steps of Enter, one a step (the fields one after another).
enters() { for ((i = 0; i < $1; ++i)); do echo "keys Enter"; done; }
# A new taxpayer included from the main window, his identification opened
# from the bar (which pulls no menu down unasked), his name and birth date
# typed.
new_taxpayer='wait-for Ano-calendário
keys M-i
wait-for C P F
type 11144477735
keys Enter
wait-for sAi
keys Enter
wait-for Notas e Obsv.
keys Enter
wait-for Tit.Eleitor
type N
type MARIA DA SILVA
keys Enter
type 10051970'
bash scripts/screenshot.sh "$dir/08-balanco.png" - <<KEYS
$new_taxpayer
keys Enter
shot docs/screens/03-identificacao.png
keys F1
wait-for RENDIMENTOS TRIBUT
shot docs/screens/04-rendimentos-pj.png
keys F4
wait-for RELAÇÃO DOS DEPENDENTES
shot docs/screens/05-dependentes.png
keys F5
wait-for Discrimina
shot docs/screens/06-bens-e-dividas.png
keys F7
wait-for Declaração Simplificada
shot docs/screens/07-calculo.png
keys F10
wait-for R E C E I T A S
KEYS
# The municipalities of the state typed, in their framed pick list: the
# fields of the identification one after another down to the state (the
# street type's list on the way).
bash scripts/screenshot.sh "$dir/09-municipios.png" - <<KEYS
$new_taxpayer
$(enters 11)
wait-for Tipos de logradouro
$(enters 7)
type SP
keys Enter
wait-for Municípios
KEYS
# The notes screen (F11) with what the check found, inside its frame.
bash scripts/screenshot.sh "$dir/10-notas.png" - <<KEYS
$new_taxpayer
keys Enter
keys F11
wait-for Notas e observa
KEYS
# The DARF window of the second quota of a declaration with tax to pay:
# company income keyed, the declaration left, "Darfes" chosen to print and
# printed for the taxpayer.
bash scripts/screenshot.sh "$dir/11-darf.png" - <<KEYS
$new_taxpayer
keys Enter
keys F1
wait-for RENDIMENTOS TRIBUT
type EMPRESA ABC
keys Enter
type 120000
keys Enter
keys M-t
wait-for Ano-calendário
keys M-s
keys Enter
keys Down Down Down Down Enter
keys F10
keys Left Left Left Left
wait-for Imprime os itens selecionados
keys Enter
wait-for C P F
keys Enter
wait-for Escolha o tipo de Darf
keys Enter
wait-for Qual a quota
type 2
wait-for Data do pagamento
KEYS
