# shellcheck shell=sh disable=SC2154 # $work, $build and lib.sh's names are the sourcing script's
# The boot check's library: a systemd booted as PID 1 in namespaces of its
# own over an overlay of this machine's root, commands run inside it, bounded
# waits that name what they waited for, and the journal's view of each run.
# Sourced by tests/boot_check after scripts/lib.sh, with $work and $build set.

# As PID 1 of the boot's namespaces: the overlay becomes the root, then systemd
# starts. Only the basic target, so that the machine's own enabled services (a
# web server on port 80, say) stay out of the boot.
become_pid1() {  # OVERLAY
  overlay="$1"
  mount -t overlay overlay -o "lowerdir=/,upperdir=$overlay/upper,workdir=$overlay/work" "$overlay/root"
  cd "$overlay/root" || exit 1
  # pivot_root, not chroot: a user namespace cannot be made from a chroot,
  # and the unit's PrivateUsers= needs one.
  pivot_root . mnt
  mount -t proc proc /proc
  mount -t tmpfs tmpfs /run
  mount -t tmpfs tmpfs /tmp
  mount --rbind /mnt/sys /sys
  mount --rbind /mnt/dev /dev
  umount -l /mnt
  # systemd makes the root shared only when the kernel starts it; without it
  # the credentials a unit's set-up mounts never reach the unit.
  mount --make-rshared /
  export container=docker
  exec /lib/systemd/systemd --system --unit=basic.target
}

unshare_pid="" boot_pid="" service_pid=""
stop_boot() {
  [ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null || true
  [ -z "$boot_pid" ] || kill -s RTMIN+4 "$boot_pid" 2>/dev/null || true  # the manager's power-off
  for _ in $(seq 50); do { [ -n "$unshare_pid" ] && kill -0 "$unshare_pid" 2>/dev/null; } || break; sleep 0.1; done
  [ -z "$unshare_pid" ] || kill -KILL "$unshare_pid" 2>/dev/null || true
  unshare_pid="" boot_pid="" service_pid=""
}
passed() { echo "boot_check: $*"; }

# Boots this script's PID 1 over the overlay and starts the local update
# service in the boot's network namespace; a machine that cannot boot systemd
# in namespaces skips (under CI it fails).
booted() { boot_pid="$(pgrep -P "$unshare_pid" || true)"; [ -n "$boot_pid" ]; }
# The manager's and a unit's state as systemctl shows them: a property, so
# that no status of systemctl's own stands for the answer.
system_state() { in_boot systemctl show -p SystemState --value; }
active_state() { show ActiveState "$1"; }
running() { [ "$(system_state 2>/dev/null)" = running ]; }  # polled from the boot on
listening() { grep -q listening "$work/service.log"; }
boot() {  # SCRIPT OVERLAY ACCOUNTS
  unshare --mount --pid --fork --uts --net --ipc "$1" --pid1 "$2" >"$work/console.log" 2>&1 &
  unshare_pid=$!
  poll_for 10 booted || skip "the boot's PID 1 did not start: $(tail -3 "$work/console.log")"
  poll_for 30 running || skip "systemd did not boot in namespaces: $(tail -3 "$work/console.log")"
  # The man page index would cost seconds at every dpkg run. A machine built
  # from a container image may carry a policy-rc.d that forbids every
  # maintainer script to start or stop a unit; a booted system has none.
  in_boot rm -f /var/lib/man-db/auto-update /usr/sbin/policy-rc.d
  # The boot's own namespaces, a booted system's: its network has the
  # address every private network of the suites can have (scripts/lib.sh).
  nsenter -t "$boot_pid" -n sh -c "ip link set lo up && $network_address_setup" ||
    fail "the boot's network could not be set up"
  nsenter -t "$boot_pid" -n "$build/tools/update_service/quorval-update-service" --address 127.0.0.1 \
    --port 80 --accounts "$3" 2>"$work/service.log" &
  service_pid=$!
  wait_for 5 "the update service to listen: $(cat "$work/service.log")" listening
}

# Every command in the boot is stopped after 30 s, and named.
in_boot() { bounded 30 nsenter -t "$boot_pid" -m -p -u -n -i -r -w "$@"; }
package_step() { in_boot dpkg "$@" >"$work/dpkg.log" 2>&1 || fail "dpkg $* failed: $(cat "$work/dpkg.log")"; }
journal() { in_boot journalctl --no-pager "$@"; }
show() { in_boot systemctl show -p "$1" --value "$2"; }
expect_state() {  # UNIT ENABLED ACTIVE WHEN
  state="$(in_boot systemctl is-enabled "$1" 2>/dev/null || true) $(in_boot systemctl is-active "$1" 2>/dev/null || true)"
  [ "$state" = "$2 $3" ] || fail "$4: $1 is $state, not $2 $3"
}

# A run is known by its process. journald names the unit and the invocation
# from the process's control group, which is gone when journald reads a run
# that has already ended (a busy journal): then the entries keep _PID, _UID,
# the identifier and, as a fallback, _SYSTEMD_UNIT, but no invocation ID.
run_pids() { journal -o export SYSLOG_IDENTIFIER=quorval | sed -n 's/^_PID=//p' | sort -u; }
runs() { run_pids | wc -l; }
run_uid() { journal -o export _PID="$1" SYSLOG_IDENTIFIER=quorval | sed -n 's/^_UID=//p' | sort -u; }
# Runs a command with journald stopped until it has ended, as a busy journal is.
busy_journal() {  # COMMAND...
  in_boot pkill -STOP -x systemd-journal || fail "journald could not be stopped"
  status=0
  "$@" || status=$?
  in_boot pkill -CONT -x systemd-journal || fail "journald could not be continued"
  return "$status"
}
new_run() { run="$(run_pids | comm -13 "$work/runs-before" -)"; [ -n "$run" ]; }
whole_report() { journal -o cat _PID="$run" SYSLOG_IDENTIFIER=quorval >"$work/report"; grep -q 'Done\.$' "$work/report"; }
# Runs a command that starts one run of the program, and leaves that run's
# process in $run and its whole report in $work/report.
start_run() {  # COMMAND...
  run_pids >"$work/runs-before"
  "$@" || fail "$* failed: $(journal -n 20)"
  collect_run "$@"
}
# The same for a run that does not update: the command that starts it fails,
# as systemctl start does when the unit's run exits with a failure status.
start_failing_run() {  # COMMAND...
  run_pids >"$work/runs-before"
  if "$@" 2>"$work/start.err"; then fail "$* succeeded, though its run did not update"; fi
  collect_run "$@"
}
collect_run() {  # COMMAND...
  wait_for 10 "a new run of $* in the journal" new_run
  [ "$(printf '%s\n' "$run" | wc -l)" -eq 1 ] || fail "$* made more than one run: $run"
  wait_for 10 "the whole report of run $run" whole_report
}

# The requests that reached the update service, which logs one line each.
served() { matches 'served request' "$work/service.log"; }
served_is() { [ "$(served)" -eq "$1" ]; }
expect_sent_nothing() {  # COMMAND...: a run that reaches no service, and says why
  requests="$(served)"
  start_run "$@"
  grep -q '^■ Nothing sent: the address is unchanged since the update at ' "$work/report" ||
    fail "a run of $* with nothing changed reported: $(cat "$work/report")"
  sleep 0.3  # a request would have been logged as its run ended
  [ "$(served)" -eq "$requests" ] || fail "a run of $* with nothing changed reached the update service"
}
expect_private_state() {  # FOLDER USER: the state as that user's alone, and no password byte in it
  for file in state salt; do
    owner_mode="$(in_boot stat -c '%u %a' "$1/$file" || true)"
    [ "$owner_mode" = "$2 600" ] || fail "$1/$file is '$owner_mode', not '$2 600'"
  done
  if in_boot grep -rq -e demo-pass -e alice-pass -e bob-pass "$1"; then fail "$1 holds a password"; fi
}
refused_without_settings() {  # WHEN: the run fails before the program, and names the file to write
  if in_boot systemctl start quorval.service 2>"$work/start.err"; then fail "$1: the service ran without its settings file"; fi
  grep -q "Job for quorval.service failed" "$work/start.err" || fail "$1: systemctl start said $(cat "$work/start.err")"
  [ "$(show Result quorval.service)" = exit-code ] ||
    fail "$1: the service ended with $(show Result quorval.service), not exit-code (its condition's 255)"
}
