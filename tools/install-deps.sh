#!/usr/bin/env bash
# Installs the Debian packages and the locale that building and testing need.
# Quick when everything is there already. As root it installs; otherwise it
# prints the one command to run and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libzip-dev libpolyclipping-dev
  libassimp-dev libdxflib-dev
  locales zip unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

need_locale=0
if ! locale -a 2>/dev/null | grep -qi '^nb_NO\.utf-\?8$'; then
  need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages or locale. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]:-locales} && sed -i 's/^# *nb_NO.UTF-8 UTF-8/nb_NO.UTF-8 UTF-8/' /etc/locale.gen && locale-gen" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
fi
if [ $need_locale -eq 1 ]; then
  if grep -q 'nb_NO.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *nb_NO.UTF-8 UTF-8/nb_NO.UTF-8 UTF-8/' /etc/locale.gen
  else
    echo 'nb_NO.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen
fi
