#!/usr/bin/env bash
# Compares entries::filterDuplicates with awk '!seen[$0]++' on the same
# generated name lists (see entries_bench.cpp), written as UTF-8 lines.
#
#   bench/awk_compare.sh [BENCH_BINARY] [ENTRIES...]
#
# BENCH_BINARY defaults to build/bench/zd_entries_bench; ENTRIES
# to 100000 1000000. Each time is the best of REPEATS runs (default 5),
# the same number for awk and for the filter.
#
# Both drop repeated whole lines; the filter also drops blank lines and
# lines that differ only by invisible characters or by White_Space at their
# ends, which the generated lists do not hold, so both must keep the same
# number of lines. awk's time includes starting up and reading and writing
# the file; so does the "tool" column, which runs the filter the same way:
# read UTF-8, filter, write UTF-8. The "filter" column times the call alone,
# in memory.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bench/zd_entries_bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
repeats=${REPEATS:-5}

if [ ! -x "$bench" ]; then
    echo "no bench binary at $bench; build it first (see the README)" >&2
    exit 1
fi

awk_path=$(command -v awk)
awk_real=$(readlink -f "$awk_path")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best of $repeats: prints "wall cpu" in seconds for the command in "$@",
# whose output goes to $work/out.
best_of() {
    local best_wall="" best_cpu="" t wall user sys cpu k
    for ((k = 0; k < repeats; ++k)); do
        t=$( { TIMEFORMAT='%R %U %S'; time "$@" > "$work/out"; } 2>&1 )
        read -r wall user sys <<< "$t"
        cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
        if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
            best_wall=$wall
        fi
        if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
            best_cpu=$cpu
        fi
    done
    echo "$best_wall $best_cpu"
}

echo "awk: $awk_path -> $awk_real; LC_ALL=${LC_ALL:-} LANG=${LANG:-}"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%9s %9s | %9s %9s %8s | %10s %10s %7s | %9s %9s %7s\n' \
    "entries" "MB" "awk wall" "awk cpu" "awk kept" "filter wall" "filter cpu" "ratio" "tool wall" "tool cpu" "ratio"

for n in "${sizes[@]}"; do
    file=$work/list-$n.txt
    "$bench" --write-utf8 "$n" "$file"
    mb=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1e6 }')

    read -r awk_wall awk_cpu <<< "$(best_of awk '!seen[$0]++' "$file")"
    awk_kept=$(wc -l < "$work/out")

    # In memory: the list is generated in the process, timed around the call.
    read -r f_wall f_cpu f_entries f_kept <<< "$("$bench" --time-filter "$n" "$repeats")"
    lines=$(wc -l < "$file")
    if [ "$f_entries" != "$lines" ]; then
        echo "the bench generated $f_entries entries but wrote $lines lines" >&2
        exit 1
    fi

    # As a tool, like awk: whole process, file in, file out.
    read -r t_wall t_cpu <<< "$(best_of "$bench" --filter-file "$file")"
    t_kept=$(wc -l < "$work/out")
    if [ "$t_kept" != "$f_kept" ] || [ "$f_kept" != "$awk_kept" ]; then
        echo "kept lines differ: awk $awk_kept, filtering the file $t_kept, in memory $f_kept" >&2
        exit 1
    fi

    printf '%9s %9s | %9.3f %9.3f %8s | %10.3f %10.3f %7.2f | %9.3f %9.3f %7.2f\n' \
        "$n" "$mb" "$awk_wall" "$awk_cpu" "$awk_kept" "$f_wall" "$f_cpu" \
        "$(awk -v a="$f_cpu" -v b="$awk_cpu" 'BEGIN { print a / b }')" "$t_wall" "$t_cpu" \
        "$(awk -v a="$t_cpu" -v b="$awk_cpu" 'BEGIN { print a / b }')"
done
echo
echo "ratio = CPU time of the filter / CPU time of awk. Goal for the filter at 10^6 and 10^7 entries: at"
echo "most 0.1 (stretch: 0.05)."
