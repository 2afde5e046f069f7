#!/usr/bin/env bash
# Makes sure the spooler tests can run: they start a private cupsd of their
# own (no system scheduler is used or changed). Installs what is missing when
# run as root or through sudo, otherwise says what to install. The tests skip
# themselves when cupsd is absent, so this script is optional.
set -euo pipefail

packages=(cups-daemon cups-client libcups2-dev)
needed=(/usr/sbin/cupsd /usr/lib/cups/backend/socket /usr/sbin/lpadmin /usr/bin/lpstat
        /usr/sbin/cupsreject /usr/sbin/cupsaccept /usr/sbin/cupsdisable /usr/include/cups/cups.h)

missing() {
    local path
    for path in "${needed[@]}"; do
        [[ -e $path ]] || { echo "$path"; return 0; }
    done
    return 1
}

if ! gone=$(missing); then
    echo "cups_test_env: cupsd, the socket backend, the admin commands and libcups headers are present"
    exit 0
fi

echo "cups_test_env: missing $gone"
if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${packages[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${packages[@]}"
else
    echo "cups_test_env: install the Debian packages: ${packages[*]}" >&2
    exit 1
fi
