#!/usr/bin/env bash
# Installs the Debian packages Selvo needs to build, run and test; only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qtqml-workerscript qml6-module-qttest qml6-module-qt-labs-folderlistmodel
  qt6-translations-l10n libgl-dev
  # the desktop's own file dialogs through Qt's platform integration (GTK desktops, the portal)
  qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme
  portaudio19-dev sox dbus-daemon
  libgtest-dev libgmock-dev libbenchmark-dev
  # speech: the station's announcer
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  # desktop integration: the global hot key on X11, the display's loss noticed through Xlib; an X
  # server, keys and a media client for tests
  libxcb1-dev libxcb-keysyms1-dev libx11-dev xvfb xauth xdotool playerctl
  # Mesa's OpenGL on the processor: the screens under both scene graphs
  libgl1-mesa-dri libglx-mesa0
  # the health export's streaming XML parser; time zones for the sleep diary's nights
  libexpat1-dev tzdata
  # a Bluetooth stack stand-in for tests; clang for the sanitizer and fuzzing builds
  python3-dbusmock clang libclang-rt-14-dev
  # the formatting check (scripts/check-format.sh)
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
