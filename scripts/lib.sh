# shellcheck shell=sh
# What the scripts and the checks share; sourced, after setting `me` to the
# name their messages start with.
top="$(cd "$(dirname "${0}")/.." && pwd)"

# A failure is one line that says what was found. What shows it (a report, a
# diff, a build's log) goes to a log that the line names: the folder
# QUORVAL_CHECK_LOGS, or check-logs in the folder it ran in (for CTest, the
# build tree), which outlives the check's own work folder.
check_logs() {
  logs="${QUORVAL_CHECK_LOGS:-$(pwd)/check-logs}"
  mkdir -p "$logs"
  echo "$logs"
}
# shellcheck disable=SC2154 # `me` is the sourcing script's
fail() {
  message="$*"
  first="${message%%
*}"
  if [ "$first" = "$message" ]; then
    echo "$me: $message" >&2
  else
    log="$(check_logs)/$me.log"
    printf '%s\n' "$message" >"$log"
    echo "$me: $first ... (the whole of it: $log)" >&2
  fi
  exit 1
}
# FILE MESSAGE: a failure whose detail is the file, kept among the check
# logs; a file that cannot be copied there is named where it stands.
fail_see() {
  kept="$(check_logs)/$me.$(basename "$1")"
  cp "$1" "$kept" 2>/dev/null || kept="$1"
  shift
  fail "$* (the detail: $kept)"
}

# A check that cannot run here says why and exits 77, which ctest shows as
# skipped; under CI, where scripts/install-deps has installed everything,
# the same is a failure.
skip() {
  [ "${CI:-}" != true ] || fail "$* under CI"
  echo "$me: skipped, $*"
  exit 77
}
needs() { for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || skip "no $tool here"; done; }

# The release's FIELD (Version, Timestamp) from the top entry of
# debian/changelog, the one place that names it.
release() { dpkg-parsechangelog -l "$top/debian/changelog" -S "$1"; }

# How many lines of the files, or of standard input, match: grep -c's count.
# Its status 1 means none, and the count it printed is 0; any other status
# (a file it cannot read) fails the check. In $(...), where `fail` ends the
# subshell alone, no number stands there, and the comparison fails too.
matches() {  # GREP-ARGUMENTS...
  grep -c "$@" || [ "$?" -eq 1 ] || fail "grep -c $* could not read what it counts"
}

# Waits, bounded: every tenth of a second the command is tried again until
# it succeeds or the time is up.
poll_for() {  # SECONDS COMMAND...: whether the command succeeds within the time
  seconds="$1"
  shift
  for _ in $(seq "$((seconds * 10))"); do "$@" && return 0; sleep 0.1; done
  return 1
}
wait_for() {  # SECONDS WHAT COMMAND...: every wait is bounded and says what it waited for
  waited="$1" what="$2"
  shift 2
  poll_for "$waited" "$@" || fail "waited ${waited}s for $what"
}

# The one way every script and suite makes a private network: a user and
# network namespace of the command's own, so that ports are its own and
# nothing of the machine's network is touched, with its loopback up and
# QUORVAL_PRIVATE_NETWORK=yes in its environment (a script started in one
# runs in it, and makes no other). With --mount, a mount namespace too; with
# --ipc, an IPC namespace (System V shared memory of fixed keys). With
# --address, one interface with an address on a network, as a machine whose
# runs are scheduled has (a scheduled run never sends a loopback address):
# one end of a veth pair with 192.0.2.10, an address of the documentation's,
# which nothing routes: nothing is ever sent to it.
#   in_private_network [--mount] [--ipc] [--address] COMMAND...
private_network_ready() { unshare --user --map-root-user --net true 2>/dev/null; }
network_address_setup='ip link add quorval0 type veth peer name quorval1 && ip link set quorval0 up &&
  ip addr add 192.0.2.10/24 dev quorval0'
in_private_network() {
  namespaces="--user --map-root-user --net" setup="ip link set lo up"
  while :; do
    case "${1:-}" in
      --mount) namespaces="$namespaces --mount" ;;
      --ipc) namespaces="$namespaces --ipc" ;;
      --address) setup="$setup && $network_address_setup" ;;
      *) break ;;
    esac
    shift
  done
  # shellcheck disable=SC2086 # the namespaces' options, one word each
  QUORVAL_PRIVATE_NETWORK=yes unshare $namespaces sh -c "$setup"' && exec "$@"' private-network "$@"
}
# The calling script, run again in a private network of its own (the
# options are in_private_network's), unless it runs in one already; a
# machine that makes none skips it. The script goes on in the network.
#   run_in_private_network [--mount] [--ipc] [--address] -- "$@"
run_in_private_network() {
  options=""
  while [ "$1" != -- ]; do
    options="$options $1"
    shift
  done
  shift
  [ -z "${QUORVAL_PRIVATE_NETWORK:-}" ] || return 0
  private_network_ready || skip "no private network namespace here"
  # shellcheck disable=SC2086 # the options, one word each
  in_private_network $options "$0" "$@"
  exit
}

# The table of targets, cmake/targets.tsv: `targets COLUMN [NAME=VALUE | NAME!=VALUE]...`
# prints that column of each line whose columns match, one a line, in order.
targets() {
  targets_column="$1"
  shift
  awk -F '\t' -v column="$targets_column" -v filters="$*" '
    /^#/ { next }
    !header { for (i = 1; i <= NF; i++) at[$i] = i; header = 1; next }
    {
      n = split(filters, filter, " ")
      for (k = 1; k <= n; k++) {
        negated = index(filter[k], "!=") > 0
        split(filter[k], pair, negated ? "!=" : "=")
        if (($at[pair[1]] == pair[2]) == negated) next
      }
      print $at[column]
    }' "$top/cmake/targets.tsv"
}

# Debian's musl source package, for the static programs of the architectures
# Debian no longer builds (the table's musl column says "source"):
# scripts/install-deps fetches it, scripts/build-musl builds it.
musl_source_cache=/var/cache/quorval/musl

# The cross builds and the Windows build can be made and tested here.
cross_ready() {
  [ -n "$(targets triplet launcher=qemu)" ] || return 1
  for triplet in $(targets triplet launcher=qemu); do
    command -v "$triplet-g++" >/dev/null 2>&1 && command -v "qemu-${triplet%%-*}-static" >/dev/null 2>&1 || return 1
  done
  # The packages' dependencies are worked out from the C library of each
  # architecture packaged; the static programs link musl's.
  for arch in $(targets arch launcher=qemu package=deb); do
    dpkg-query -W -f='${Status}' "libc6-dev:$arch" 2>/dev/null | grep -q "install ok installed" || return 1
  done
  for triplet in $(targets triplet package=tar musl=deb); do
    [ -f "/usr/lib/${triplet%-gnu*}-musl${triplet#*-gnu}/libc.a" ] || return 1
  done
  [ -z "$(targets triplet musl=source)" ] || [ -n "$(find "$musl_source_cache" -name 'musl_*.dsc' 2>/dev/null)" ]
}
windows_ready() {
  for tool in i686-w64-mingw32-g++-posix wine wineserver wixl msiinfo; do
    command -v "$tool" >/dev/null 2>&1 || return 1
  done
}

# A command stopped after SECONDS, and named when it was: its own status otherwise.
bounded() {  # SECONDS COMMAND...
  bounded_seconds="$1"
  shift
  if timeout "$bounded_seconds" "$@"; then return 0; else bounded_code=$?; fi
  [ "$bounded_code" -ne 124 ] || fail "$* did not end within $bounded_seconds s"
  return "$bounded_code"
}

# The source tree without its builds and its history, into DIR, as a package build takes it.
copy_tree() { mkdir -p "$1" && tar -C "$top" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -; }

# Jobs side by side: each in a process group of its own under `timeout`, so
# that a job that hangs, or the end of the script, ends it and all it started.
# Each job's name and log are kept in variables named for its process, so a
# log's path may hold any character. (Shell variables are global: these keep
# to names of their own.)
jobs_started=""
start_job() {  # NAME (one word) SECONDS LOG COMMAND...
  job_name="$1" job_seconds="$2" job_log="$3"
  shift 3
  timeout -k 10 "$job_seconds" "$@" >"$job_log" 2>&1 &
  eval "job_name_$!=\$job_name job_log_$!=\$job_log"
  jobs_started="$jobs_started $!"
}
# Waits for each job; a failed one is named with the end of its log.
wait_jobs() {
  job_status=0
  for job_pid in $jobs_started; do
    eval "job_name=\$job_name_$job_pid job_log=\$job_log_$job_pid"
    job_code=0
    wait "$job_pid" || job_code=$?
    if [ "$job_code" -ne 0 ]; then
      [ "$job_code" -ne 124 ] || echo "$me: $job_name: no end within its time; stopped" >&2
      echo "$me: $job_name failed; the end of $job_log:" >&2
      tail -30 "$job_log" >&2
      job_status=1
    fi
  done
  jobs_started=""
  return "$job_status"
}
stop_jobs() {
  for job_pid in $jobs_started; do kill "$job_pid" 2>/dev/null || true; done
  jobs_started=""
}

# What make package ships in a folder OUT: the packages, the installer, the
# zip, the tarballs and the image's archive, one name a line.
products() { (cd "$1" && for file in *.deb *.msi *.zip *.tar.gz *.tar; do [ ! -e "$file" ] || echo "$file"; done); }
# SHA256SUMS in OUT, what a user checks a download against (sha256sum -c):
# every product's SHA-256, in the order of their names.
write_checksums() {  # OUT
  (cd "$1" && products . | LC_ALL=C sort | xargs -r sha256sum >SHA256SUMS)
}
