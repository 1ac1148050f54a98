#!/usr/bin/env bash
# Installs every Debian package the whole game needs and makes the locale the tests use. Installing needs
# root or sudo; does nothing when everything is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libbullet-dev libglm-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libimgui-dev fonts-dejavu-core nlohmann-json3-dev libspdlog-dev libfmt-dev
  libcli11-dev libcurl4-openssl-dev libstb-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libexpat1-dev
  xvfb xauth locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The number formatting tests switch the process to a German locale (decimal comma) to prove the game's
# texts ignore it. Enabled in /etc/locale.gen so that later updates of the locales package keep it.
test_locale="de_DE.UTF-8"
if ! locale -a 2>/dev/null | grep -qix "de_DE.utf8"; then
  echo "setup: generating the locale ${test_locale}"
  if grep -q "^# *${test_locale} UTF-8" /etc/locale.gen; then
    $SUDO sed -i "s/^# *${test_locale} UTF-8/${test_locale} UTF-8/" /etc/locale.gen
  elif ! grep -q "^${test_locale} UTF-8" /etc/locale.gen; then
    echo "${test_locale} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
