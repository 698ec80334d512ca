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

step "The project's report log (the whole project: $HOSTSIM show --project $DEMO/project)"
"$HOSTSIM" show --project "$DEMO/project" | sed -n '/"reportLog"/,/\]/p' 
