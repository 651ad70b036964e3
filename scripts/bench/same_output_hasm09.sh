#!/usr/bin/env bash
# Assembles every assembler source of the repository, and the compiler's
# output for every C source of the tests, the examples and the C library,
# with two hasm09 programs and names every object, message list or exit
# status that differs. For a change that must keep the bytes as they were
# and add no warning to correct code.
#   scripts/bench/same_output_hasm09.sh OLD/hasm09 NEW/hasm09 [STAGE]
# STAGE (default build-release/stage) gives tcx09, cpp and the headers that
# make the compiler's output.
set -u
old=$(realpath "$1") new=$(realpath "$2")
stage=$(realpath "${3:-$(dirname "$0")/../../build-release/stage}")
cd "$(dirname "$0")/../.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/old" "$work/new" "$work/cc"

# The compiler's output: each C source under each option set.
n=0
for src in $(find tests/compiler tests/sld data/examples data/src scripts/bench -name '*.c' | sort); do
    in=$work/in.i
    if grep -q '^[[:space:]]*#' "$src" &&
        "$stage/bin/cpp" -D__ZUN09 -I "$stage/include" "$src" "$in" >/dev/null 2>&1; then :
    else
        cp "$src" "$in"
    fi
    for opts in "" "-g -O"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        "$stage/bin/tcx09" $opts "$in" "$work/cc/c$n.s09" >/dev/null 2>&1 || rm -f "$work/cc/c$n.s09"
    done
done

asm_sources=$(find . -path ./build -prune -o -path './build-*' -prune -o \
    \( -name '*.s09' -o -name '*.asm' \) -type f -print | sort)
files=0 runs=0 differ=0
# One source with one option set through both programs, each in turn in the
# same fresh folder (debug records name it) that holds a copy of `from` (the
# source's folder, so that includes are found as in the tree, or the source
# alone).
compare() {
    local src=$1 from=$2 shown=$3
    shift 3
    runs=$((runs + 1))
    for side in old new; do
        local prog=$old
        [ $side = new ] && prog=$new
        rm -rf "${work:?}/$side" "$work/run"
        mkdir "$work/run" "$work/$side"
        cp -R "$from" "$work/run/"
        (cd "$work/run" && "$prog" "$@" -o out.o09 "$(basename "$src")" >.out 2>.err
         echo "rc $?" >>.err)
        cp "$work/run/.out" "$work/run/.err" "$work/$side/"
        [ -f "$work/run/out.o09" ] && cp "$work/run/out.o09" "$work/$side/"
    done
    for k in out.o09 .out .err; do
        if ! cmp -s "$work/old/$k" "$work/new/$k"; then
            echo "differs: $shown ($*) $k"
            differ=$((differ + 1))
        fi
    done
}
for src in $asm_sources; do
    files=$((files + 1))
    compare "$src" "$root/$(dirname "$src")/." "$src" -w
    compare "$src" "$root/$(dirname "$src")/." "$src" -w -g -e
done
for src in "$work"/cc/*.s09; do
    files=$((files + 1))
    compare "$src" "$src" "compiler output $(basename "$src")" -w -e
    compare "$src" "$src" "compiler output $(basename "$src")" -w -g -e
done
echo "$files sources ($n compiler outputs), $runs assemblies by each program, $differ differences"
[ "$differ" -eq 0 ]
