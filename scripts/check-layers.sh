#!/usr/bin/env bash
# Checks that every file of platform/ includes only from its own folder and from the folders
# below it, and that only platform/qt/ sees Qt. Prints each include that breaks the order.
set -euo pipefail
cd "$(dirname "$0")/.."
# From the bottom up: each folder may include from those before it.
order=(core system design components process qt)
status=0
for ((i = 0; i < ${#order[@]}; i++)); do
    folder=${order[i]}
    allowed=" ${order[*]:0:i+1} "
    while IFS=: read -r file line include; do
        used=${include#*\"}
        used=${used%%/*}
        if [[ $allowed != *" $used "* ]]; then
            echo "$file:$line: platform/$folder may not include $used/: $include"
            status=1
        fi
    done < <(grep -Hn '^#include "[a-z]*/' "platform/$folder"/*.h "platform/$folder"/*.cpp || true)
    if [[ $folder != qt ]] && grep -Hn '^#include <Q' "platform/$folder"/*.h "platform/$folder"/*.cpp; then
        echo "platform/$folder may not see Qt"
        status=1
    fi
done
exit "$status"
