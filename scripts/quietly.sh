# shellcheck shell=bash
# Sourced by the set-up and test scripts.
# quietly LOG COMMAND...: runs a step with its whole output in LOG; on failure shows the log's
# tail and stops the script.
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed; the last lines of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}
