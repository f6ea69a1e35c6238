#!/usr/bin/env bash
# Makes the reference pictures of the main screens in docs/screens/ with
# scripts/screenshot.sh: the main window, a question box, a new taxpayer's
# identification, the company income, the dependants, the assets and debts,
# the calculation and the balance. Look at them after any change to a screen.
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
bash scripts/screenshot.sh "$dir/08-balanco.png" - <<'KEYS'
wait-for Ano-calendário
keys M-i
wait-for C P F
type 11144477735
keys Enter
wait-for Notas e Obsv.
keys Enter
wait-for Tit.Eleitor
type N
type MARIA DA SILVA
keys Enter
type 10051970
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
