# shellcheck shell=bash
# What the bash scripts in script/ share: one usage line, and the same answer to --help and to
# an option they do not know. Sourced before the script changes folder:
#   . "$(dirname "$0")/lib/args.sh"
#   usage "script/test [--sanitize | --tsan | --clang]" "$@"
#   [ $# -le 1 ] || refuse
# --help (or -h) anywhere prints the usage line and the script's header comment, and exits 0;
# refuse prints the usage line on stderr and exits 2.
script_file=$(realpath "$0")
usage_line=
usage() {
    usage_line="usage: $1"
    shift
    local arg
    for arg; do
        case "$arg" in
        --help | -h)
            echo "$usage_line"
            # The header comment below the #! line, without its comment signs.
            sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$script_file"
            exit 0 ;;
        esac
    done
}
refuse() {
    echo "$usage_line" >&2
    exit 2
}
