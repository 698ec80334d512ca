#!/usr/bin/env bash
# Runs the add-on's commands in the simulated host on a demo machine and
# project under BUILD/demo, and shows what happened.
set -euo pipefail
BUILD=${1:-build}
HOSTSIM="$BUILD/bin/hostsim"
ADDON="$BUILD/AddOns/AC26/Tolvane"
DEMO="$BUILD/demo"
rm -rf "$DEMO"
mkdir -p "$DEMO/machine" "$DEMO/project"

step() { printf '\n== %s\n' "$*"; }

cat > "$DEMO/about-en.json" <<'JSON'
{"steps": [{"dialog": 32504, "actions": [{"click": 1}]}]}
JSON
cat > "$DEMO/about-no.json" <<'JSON'
{"steps": [{"dialog": 32524, "actions": [{"click": 1}]}]}
JSON

step "About Tolvane (English edition)"
"$HOSTSIM" --addon "$ADDON" --machine "$DEMO/machine" --project "$DEMO/project" \
  --script "$DEMO/about-en.json" --menu 32506

step "About Tolvane (Norwegian edition)"
"$HOSTSIM" --addon "$ADDON" --machine "$DEMO/machine" --project "$DEMO/project" \
  --language NOR --script "$DEMO/about-no.json" --menu 32526

step "An unknown menu identifier"
"$HOSTSIM" --addon "$ADDON" --machine "$DEMO/machine" --project "$DEMO/project" --menu 32507

SAMPLE="$(cd "$(dirname "$0")/../.." && pwd)/samples/Sentrum.zip"
# Add the sample in the project list, select its row, tick the fences and the
# objects (the shipped settings leave them out), import, accept the colours.
cat > "$DEMO/import.json" <<JSON
{"steps": [
  {"dialog": 32501, "actions": [{"click": 15}]},
  {"file": "$SAMPLE"},
  {"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 5}, {"list": 14, "row": 1, "column": 6},
                                {"click": 1}]},
  {"dialog": 32508, "actions": [{"click": 1}]}
]}
JSON

step "Import of the sample delivery samples/Sentrum.zip (the 3DS reader's trace left out)"
"$HOSTSIM" --addon "$ADDON" --machine "$DEMO/machine" --project "$DEMO/project" \
  --script "$DEMO/import.json" --menu 32502 | grep -E '^(report|alert|dialog|file dialog|script)'

step "What the project holds: elements by type and layer"
"$HOSTSIM" show --project "$DEMO/project" | sed -n '/^\t"summary"/,/^\t}/p'

step "Its undo steps and geographic reference"
"$HOSTSIM" show --project "$DEMO/project" |
  grep -E '"name": "Placing |"(latitude|longitude|eastings|northings|geodeticDatum|verticalDatum)":' | sed 's/^\t*//'

step "The project's report log (the whole project: $HOSTSIM show --project $DEMO/project)"
"$HOSTSIM" show --project "$DEMO/project" | sed -n '/"reportLog"/,/\]/p' 
