#!/usr/bin/env bash
# Puts what the data folder needs into it: the empty database (only when the folder has no
# database yet), the chart-of-accounts template file and the report templates.
set -euo pipefail
build=${1:-build}
data=${QOR_XQ_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Qor_XQ_Data}
mkdir -p "$data"
chmod 700 "$data"
if [ -d "$build/data" ]; then
  if [ ! -e "$data/QOR_XQ_X.IB" ] && [ -e "$build/data/QOR_XQ_X_INST.IB" ]; then
    install -m 600 "$build/data/QOR_XQ_X_INST.IB" "$data/QOR_XQ_X_INST.IB"
  fi
  [ -e "$build/data/KONTENVORLAGE.XQS" ] && install -m 600 "$build/data/KONTENVORLAGE.XQS" "$data/"
  if [ -d "$build/data/Berichte" ]; then
    mkdir -p "$data/Berichte"
    cp -r "$build/data/Berichte/." "$data/Berichte/"
  fi
  if [ -d "$build/data/Hilfe" ]; then
    mkdir -p "$data/Hilfe"
    cp -r "$build/data/Hilfe/." "$data/Hilfe/"
  fi
fi
echo "Datenordner: $data"
