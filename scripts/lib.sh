# Shared by scripts/play and scripts/test. Sourced, not run.
set -euo pipefail

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$REPO_ROOT"

# ccache keeps its cache in the user's cache folder, so rebuilds of a fresh clone stay quick;
# the sloppiness lets it cache files built with precompiled headers.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

# Installs the Debian packages from scripts/packages.txt (or the lists given) that are missing;
# apt-get update runs once, and only when something is missing. Root runs apt-get directly, anyone
# else through sudo.
ensure_packages() {
    local lists=("$@")
    [[ ${#lists[@]} -gt 0 ]] || lists=("$REPO_ROOT/scripts/packages.txt")
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < <(cat "${lists[@]}")
    [[ ${#missing[@]} -eq 0 ]] && return 0

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}; run as root or install sudo." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds a preset; extra arguments name targets.
build_preset() {
    local preset="$1"
    shift
    if [[ ! -f "build/$preset/build.ninja" ]]; then
        cmake --preset "$preset" >/dev/null
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "build/$preset" "${targets[@]}" -j "$(nproc)"
}

# Runs a test binary as parallel shards, one per core (POPFOLD_TEST_SHARDS sets another count):
# one process per shard instead of one per test, which under the sanitizers is most of the cost.
# A shard that fails, hangs past 15 minutes or leaks prints its whole log; any failure fails the run.
run_test_shards() {
    local binary="$1"
    local shards="${POPFOLD_TEST_SHARDS:-$(nproc)}"
    local logs
    logs="$(mktemp -d)"
    local pids=()
    local i
    for ((i = 0; i < shards; i++)); do
        GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
            timeout 900 "$binary" >"$logs/shard$i.log" 2>&1 &
        pids+=($!)
    done
    local failed=0
    for ((i = 0; i < shards; i++)); do
        if ! wait "${pids[$i]}"; then
            # LeakSanitizer's tracer can crash at exit on a busy machine after every test passed;
            # that says nothing about the code, so such a shard runs once more. A leak report or
            # a failed test is never retried.
            if grep -q '^\[  PASSED  \]' "$logs/shard$i.log" &&
                grep -q 'LeakSanitizer has encountered a fatal error' "$logs/shard$i.log" &&
                ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$logs/shard$i.log"; then
                echo "test shard $((i + 1)) of $shards: the leak checker crashed after its tests passed; running it again" >&2
                if GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
                    timeout 900 "$binary" >"$logs/shard$i.log" 2>&1; then
                    continue
                fi
            fi
            echo "---- test shard $((i + 1)) of $shards failed:" >&2
            cat "$logs/shard$i.log" >&2
            failed=1
        fi
    done
    local passed
    passed=$(awk '/^\[  PASSED  \]/ { n += $4 } END { print n + 0 }' "$logs"/shard*.log)
    rm -rf "$logs"
    [[ $failed -eq 0 ]] || return 1
    echo "$binary: ${passed:-0} tests passed in $shards shards"
}

# The fuzz targets (tests/fuzz/<Name>Fuzz.cpp), by name.
fuzz_targets() {
    local source
    for source in "$REPO_ROOT"/tests/fuzz/*Fuzz.cpp; do
        source="$(basename "$source" .cpp)"
        echo "${source%Fuzz}"
    done
}

# Runs one fuzz target of the fuzz build with libFuzzer's options after its name: new inputs go to
# the folder given as second argument, the seeds come from tests/fuzz/corpus/<Name>/ (never written
# to) and a crashing input is kept as build/fuzz/findings/<Name>-crash-<hash>. Its log goes to
# stdout.
fuzz_run() {
    local name="$1" corpus="$2"
    shift 2
    mkdir -p "$corpus" "$REPO_ROOT/build/fuzz/findings"
    "$REPO_ROOT/build/fuzz/tests/fuzz/${name}Fuzz" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$REPO_ROOT/build/fuzz/findings/$name-" "$@" "$corpus" "$REPO_ROOT/tests/fuzz/corpus/$name" 2>&1
}

# Every fuzz target for a fixed number of inputs from a fixed seed, so a run repeats, side by side;
# what they find new goes to a scratch folder. A crash prints its log and fails.
fuzz_briefly() {
    local runs="$1" scratch name failed=0
    scratch="$(mktemp -d)"
    local names=() pids=()
    while read -r name; do
        fuzz_run "$name" "$scratch/$name" -runs="$runs" -seed=1 >"$scratch/$name.log" &
        names+=("$name")
        pids+=($!)
    done < <(fuzz_targets)
    local i
    for i in "${!names[@]}"; do
        if ! wait "${pids[$i]}"; then
            echo "---- fuzz target ${names[$i]} found a fault:" >&2
            cat "$scratch/${names[$i]}.log" >&2
            failed=1
        fi
    done
    rm -rf "$scratch"
    [[ $failed -eq 0 ]] || return 1
    echo "fuzz targets: ${names[*]}: $runs inputs each, nothing found"
}

# What emscripten needs around it: its linker's node scripts find their modules (acorn) only in
# Debian's node module folder.
web_environment() {
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
}

# Builds the web version into build/web/site: the Debian packages, the libraries (scripts/web-deps,
# cached outside the checkout), then the game.
build_web() {
    ensure_packages "$REPO_ROOT/scripts/packages.txt" "$REPO_ROOT/scripts/packages-web.txt"
    web_environment
    local deps
    deps="$("$REPO_ROOT/scripts/web-deps")"
    # Configured with the exact prefix each time (quick once configured), so a prefix rebuilt for
    # new versions, or another checkout moving the cache's "current" link, never mixes libraries.
    cmake --preset web -DPOPFOLD_WEB_DEPS="$deps" >/dev/null
    cmake --build build/web --target popfold -j "$(nproc)"
}

# The game under the sanitizers: leaks reported at exit, the first report fatal.
sanitizer_environment() {
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$REPO_ROOT/tests/lsan.supp}"
}

# The soak: the sanitizer build's autoplayer wins N levels from level 1 in a fresh data folder,
# taking every route the screens offer once (then no thanks), seeded so a run repeats, with memory
# printed every 10 levels. Fails on a level
# not won, a sanitizer report, an error in the log or a heap that grows after the warm-up; the
# log is printed only then.
run_soak() {
    local levels="$1"
    local data
    data="$(mktemp -d)"
    local status=0
    (
        sanitizer_environment
        POPFOLD_DATA_DIR="$data" timeout "$((levels * 6 + 120))" "$REPO_ROOT/build/asan/app/popfold" \
            --headless --autoplay --all-routes --seed 1 --level 1 --levels "$levels" --memory-every 10 \
            >"$data/soak.out" 2>"$data/soak.log"
    ) || status=$?
    grep -v '^autoplay: level [0-9]* won' "$data/soak.out" || true
    if [[ $status -eq 0 ]] && grep -q '^\[error\]' "$data/soak.log"; then
        echo "soak: the log has errors:" >&2
        status=1
    fi
    if [[ $status -ne 0 ]]; then
        echo "---- soak of $levels levels failed (exit $status); its log:" >&2
        cat "$data/soak.log" >&2
    fi
    rm -rf "$data"
    return "$status"
}

# The monkey: the sanitizer build's game from its first start, under EVENTS events of seeded random
# input (taps, drags, slides, the back key). Fails on an error in the log, a sanitizer report, a
# crash or a hang (the time-out); the log is printed only then.
run_monkey() {
    local events="$1" seed="$2"
    local data
    data="$(mktemp -d)"
    local status=0
    (
        sanitizer_environment
        POPFOLD_DATA_DIR="$data" timeout "$((events / 200 + 120))" "$REPO_ROOT/build/asan/app/popfold" \
            --headless --monkey "$events" --seed "$seed" >"$data/monkey.out" 2>"$data/monkey.log"
    ) || status=$?
    grep -v 'starting it again$' "$data/monkey.out" || true
    if [[ $status -ne 0 ]]; then
        echo "---- monkey of $events events (seed $seed) failed (exit $status); its log's errors and last lines:" >&2
        grep -v '^\[info\]' "$data/monkey.log" | tail -n 200 >&2
    fi
    rm -rf "$data"
    return "$status"
}
