#!/usr/bin/env bash
# The yardstick of the general ledger: Debian's hledger prints the register of a journal of
# 20,000 transactions on this machine, then reports_bench prepares the general ledger of a
# year of 20,000 bookings and writes it as PDF. Installs hledger when it is missing.
#   reports/bench/hledger_vergleich.sh [build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
if ! command -v hledger >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends hledger >/dev/null
fi
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
# 20,000 transactions over one year on three financial accounts, each against income or expense.
awk 'BEGIN {
  srand(1);
  split("31 29 31 30 31 30 31 31 30 31 30 31", tage, " ");
  konten[0] = "Aktiva:Kasse"; konten[1] = "Aktiva:Girokonto"; konten[2] = "Aktiva:Sparbuch";
  for (i = 0; i < 20000; i++) {
    tag = int(i * 366 / 20000); monat = 1;
    while (tag >= tage[monat]) { tag -= tage[monat]; monat++ }
    cent = int(rand() * 200001) - 100000;
    gegen = cent >= 0 ? "Einnahmen:Beitraege" : "Ausgaben:Miete";
    printf "2024-%02d-%02d Buchung %d\n    %s  %.2f EUR\n    %s\n\n", monat, tag + 1, i + 1, konten[i % 3], cent / 100, gegen;
  }
}' > "$ordner/verein.journal"
beste=""
for lauf in 1 2 3; do
  start=$(date +%s.%N)
  hledger -f "$ordner/verein.journal" register > "$ordner/register.txt"
  ende=$(date +%s.%N)
  beste=$(awk -v a="$start" -v b="$ende" -v m="$beste" 'BEGIN { z = b - a; if (m == "" || z < m) m = z; printf "%.3f", m }')
done
echo "hledger register, 20000 Buchungen ($(wc -l < "$ordner/register.txt") Zeilen): bester von 3 Läufen ${beste} s"
"$build/reports/reports_bench" --benchmark_filter=general_ledger
