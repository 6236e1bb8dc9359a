# Sourced by the measuring scripts in tools/ and by the window test scripts: their options,
# their usage (the script's own header comment), the build they measure, a virtual X server.

# bk_usage LINES: the running script's header comment lines LINES (e.g. 2,9), then exit 2.
bk_usage() {
    sed -n "${1}s/^# \{0,1\}//p" "$0" >&2
    exit 2
}

# bk_options LINES --flag=VAR... -- ARGS...: each "--flag VALUE" of ARGS sets VAR to VALUE;
# an unknown flag, or one without a value, prints the usage (bk_usage LINES).
bk_options() {
    local lines=$1
    shift
    local -A into=()
    while [[ $1 != -- ]]; do
        into[${1%%=*}]=${1#*=}
        shift
    done
    shift
    while [[ $# -gt 0 ]]; do
        [[ -n $1 ]] && [[ -n ${into[$1]:-} && -n ${2:-} ]] || bk_usage "$lines"
        printf -v "${into[$1]}" '%s' "$2"
        shift 2
    done
}

# bk_need_built NAME FILE: FILE, a program of the build, is there; else NAME says to build first.
bk_need_built() {
    [[ -x $2 ]] || {
        echo "$1: no $2 (build first)" >&2
        exit 2
    }
}

# bk_under_xvfb GUARD ARGS...: runs the script again with ARGS on a private virtual X server
# (1280 x 1024, kept up between clients), unless it already is that run (GUARD is set).
bk_under_xvfb() {
    local guard=$1
    shift
    [[ -z ${!guard:-} ]] || return 0
    export "$guard=1"
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -noreset" \
        bash "$0" "$@"
}

# bk_work NAME: a fresh working folder in WORK, removed at exit, after the game whose process
# id is in PID (when one is running) has been killed.
bk_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/brightkeep-$1.XXXXXX")
    PID=""
    trap bk_cleanup EXIT
}
bk_cleanup() {
    if [[ -n $PID ]] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
