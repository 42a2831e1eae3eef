#!/bin/sh
# install.sh: QUORVAL @VERSION@ on a busybox router (OpenWrt's layout: cron in
# /etc/crontabs, hotplug scripts in /etc/hotplug.d), from the folder of this
# tarball, as a package would install it:
#   sh install.sh WAN-DEVICE [--server HOST] [--interface NAME]
#   sh install.sh --remove    (the settings, /etc/quorval, stay)
#   sh install.sh --purge     (the settings go too)
# WAN-DEVICE is the kernel's name of the device whose address the internet
# reaches (pppoe-wan, eth0.2, wan); NAME the logical interface of its hotplug
# events, as in /etc/config/network (wan when not given); HOST another update
# server than the built-in one. Run over an earlier install, by hand as the
# first read-me said or by this script, it is the upgrade: the programs are
# replaced, the settings and the state kept. Each step writes only what it
# changes, so a second run writes nothing. Its status: 0 done, 1 a step
# failed, 2 refused with nothing installed.
# It reads no input. QUORVAL_TEST_MACHINE_ELF names another program than
# /bin/busybox whose processor is taken for the router's (for its tests).
set -u
umask 077
version=@VERSION@
arch=@ARCH@
here="$(cd "$(dirname "$0")" && pwd)" || exit 1
bin=/usr/local/bin
settings=/etc/quorval
state=/var/lib/quorval
crontab=/etc/crontabs/root
iface_script=/etc/hotplug.d/iface/90-quorval
clock_script=/etc/hotplug.d/ntp/90-quorval
sysupgrade=/etc/sysupgrade.conf
programs="quorval quorval-log quorval-repeat"
usage="sh install.sh WAN-DEVICE [--server HOST] [--interface NAME] | --remove | --purge"

say() { printf 'install.sh: %s\n' "$*"; }
refuse() { say "$*; nothing is installed" >&2; exit 2; }
die() { say "$*" >&2; exit 1; }

# --- The processor: the tarball that fits an ELF program.

# The first 52 bytes of FILE, in decimal, on one line: hexdump where it is
# (every OpenWrt has it), od otherwise.
elf_bytes() {  # FILE
  if command -v hexdump >/dev/null 2>&1; then
    hexdump -v -n 52 -e '1/1 "%u "' "$1"
  else
    od -A n -v -t u1 -N 52 "$1"
  fi 2>/dev/null | tr -s ' \n' '  '
  echo
}
# The tarball whose program runs where FILE runs, then a colon and what the
# processor is: "x86_64:64-bit x86", or nothing before the colon where no
# tarball fits, or "?" for a file that is no ELF program. ELF's class, byte
# order, machine (e_machine, at 18) and, on 32-bit ARM, the hard-float flag of
# e_flags (at 36, or 48 in a 64-bit file) tell it.
elf_arch() {  # FILE
  elf_bytes "$1" | awk '
    function word(at, size,   i, v) {
      v = 0
      for (i = 0; i < size; i++) v = v * 256 + (big ? b[at + i] : b[at + size - 1 - i])
      return v
    }
    NR == 1 {
      for (i = 1; i <= NF; i++) b[i - 1] = $i
      if (NF < 52 || b[0] != 127 || b[1] != 69 || b[2] != 76 || b[3] != 70 || b[4] < 1 || b[4] > 2) {
        print "?"
        exit
      }
      bits = b[4] == 2 ? 64 : 32
      big = b[5] == 2
      machine = word(18, 2)
      flags = word(bits == 64 ? 48 : 36, 4)
      if (machine == 62 && bits == 64 && !big) print "x86_64:64-bit x86"
      else if (machine == 183 && bits == 64 && !big) print "arm64:64-bit ARM"
      else if (machine == 40 && bits == 32 && !big && int(flags / 1024) % 2) print "armhf:32-bit ARM with hard float"
      else if (machine == 40 && bits == 32) print ":32-bit ARM with soft float"
      else if (machine == 8 && bits == 32) print (big ? "mips:32-bit big-endian MIPS" : "mipsel:32-bit little-endian MIPS")
      else if (machine == 8) print ":64-bit MIPS"
      else if (machine == 3) print ":32-bit x86"
      else print ":a processor of ELF machine " machine " (" bits "-bit, " (big ? "big" : "little") "-endian)"
    }'
}
tarball_name() { echo "quorval-$version-linux-$1-static.tar.gz"; }

# Refuses unless this tarball's program is the router's processor's and runs.
check_processor() {
  machine_elf="${QUORVAL_TEST_MACHINE_ELF:-/bin/busybox}"
  router="$(elf_arch "$machine_elf")"
  [ "$router" != "?" ] || refuse "$machine_elf is no ELF program: this router's processor cannot be told"
  own="$(elf_arch "$here/quorval")"
  [ "$own" != "?" ] || refuse "$here/quorval is no ELF program: the tarball is damaged"
  if [ "${router%%:*}" != "${own%%:*}" ]; then
    if [ -n "${router%%:*}" ]; then
      refuse "this router needs the ${router%%:*} tarball, $(tarball_name "${router%%:*}"): its processor is ${router#*:}, and this $arch one's program is for ${own#*:}"
    fi
    refuse "none of the tarballs fits this router, whose processor is ${router#*:}"
  fi
  version_line="$("$here/quorval" --version 2>&1)" ||
    refuse "$here/quorval does not run on this router: ${version_line:-no answer}"
}

# --- What the command line asks.

device="" server="" interface=wan action=install
while [ "$#" -gt 0 ]; do
  case "$1" in
    --remove) action=remove ;;
    --purge) action=purge ;;
    --server | --interface)
      [ "$#" -ge 2 ] || refuse "$1 needs a value: $usage"
      if [ "$1" = --server ]; then server="$2"; else interface="$2"; fi
      shift
      ;;
    --help | -h)
      echo "$usage"
      exit 0
      ;;
    -*) refuse "no option $1: $usage" ;;
    *)
      [ -z "$device" ] || refuse "one WAN device, not $device and $1"
      device="$1"
      ;;
  esac
  shift
done
# The names go into scripts and settings: only the bytes such names have.
case "$device" in *[!A-Za-z0-9_.-]*) refuse "\"$device\" is no device name such as pppoe-wan or eth0.2" ;; esac
[ "${#device}" -le 15 ] || refuse "\"$device\" is longer than a device name can be (15 bytes)"
case "$interface" in "" | *[!A-Za-z0-9_-]*) refuse "\"$interface\" is no interface name such as wan" ;; esac
case "$server" in -* | *[!A-Za-z0-9._:/-]*) refuse "\"$server\" is no server name such as update.example.net" ;; esac

if [ ! -d /etc/crontabs ] || [ ! -d /etc/hotplug.d ]; then
  refuse "this system has no /etc/crontabs or no /etc/hotplug.d: it is no busybox router such as OpenWrt (on Debian, install the .deb; elsewhere see the read-me, \"On other machines\")"
fi
[ "$(id -u)" = 0 ] || refuse "only root can install on the router"

# --- Files replaced whole, and only when they change.

# The new FILE beside it, put's $new, with the old one's mode when KEEP is set.
copy_to_new() {  # KEEP
  if [ -n "$1" ]; then
    # cp -p gives the copy the file's mode; its content is then the new one.
    cp -p "$file" "$new" && cat "$scratch" >"$new"
  else
    cp "$scratch" "$new" && chmod "$mode" "$new"
  fi
}

changed=""
scratch="$(mktemp /tmp/quorval-install.XXXXXX)" || die "no file could be made in /tmp"
trap 'rm -f "$scratch"' EXIT
# COMMAND's output becomes FILE, with MODE, when it is not what FILE holds;
# a MODE of "the system's NNN" keeps an existing file's mode (a file of the
# system's, which this script edits), NNN for a new one. The output is made
# in /tmp (in memory) first: a file that stays as it is sees no write, and
# flash no wear. A new FILE is a copy beside it, flushed, then renamed over
# it, so that a run or a firmware upgrade meanwhile finds the old file or
# the new one, whole. Its status says whether FILE changed.
put() {  # FILE MODE COMMAND...
  file="$1" mode="${2##* }" new="$1.new-$$" keep=""
  case "$2" in "the system's "*) [ ! -f "$1" ] || keep=yes ;; esac
  shift 2
  "$@" >"$scratch" || die "$file could not be made"
  if [ -f "$file" ] && cmp -s "$scratch" "$file"; then
    [ -n "$keep" ] || chmod "$mode" "$file" || die "$file could not be given mode $mode"
    return 1
  fi
  if ! { copy_to_new "$keep" && sync && mv -f "$new" "$file"; }; then
    rm -f "$new"
    die "$file could not be written"
  fi
  changed=yes
  say "wrote $file"
}
reload_cron() {
  if [ -x /etc/init.d/cron ]; then
    /etc/init.d/cron restart >/dev/null 2>&1 || say "warning: /etc/init.d/cron restart failed: cron reads $crontab at its next restart" >&2
  else
    echo root >>/etc/crontabs/cron.update || die "/etc/crontabs/cron.update could not be written"
  fi
}
# What a firmware upgrade keeps, one a line in sysupgrade.conf.
kept_files() {
  echo "$settings/"
  for program in $programs; do echo "$bin/$program"; done
  echo "$iface_script"
  echo "$clock_script"
}

# --- Install or upgrade.

install_programs() {
  mkdir -p "$bin" || die "$bin could not be made"
  for program in $programs; do
    put "$bin/$program" 755 cat "$here/$program" || :
  done
}
# The crontab with LINE in place of every line that runs quorval-log (the
# first one's place), or after its lines.
with_cron_line() {  # LINE
  awk -v line="$1" 'index($0, "quorval-log") { if (!done) print line; done = 1; next }
    { print } END { if (!done) print line }' "$crontab"
}
# A cron line and the hotplug scripts, for one command: the same folder,
# state and server.
install_runs() {
  [ -f "$crontab" ] || : >"$crontab" || die "$crontab could not be made"
  line="*/10 * * * * cd $settings && STATE_DIRECTORY=$state $bin/quorval-log${server:+ $server}"
  if put "$crontab" "the system's 600" with_cron_line "$line"; then reload_cron; fi
  mkdir -p "${iface_script%/*}" "${clock_script%/*}" || die "the hotplug folders could not be made"
  server_line="s|^QUORVAL_SERVER= *#|QUORVAL_SERVER=$server  #|"
  put "$iface_script" 755 sed -e "s/^QUORVAL_INTERFACE=[^ ]*/QUORVAL_INTERFACE=$interface/" -e "$server_line" \
    "$here/hotplug/iface/90-quorval" || :
  put "$clock_script" 755 sed -e "$server_line" "$here/hotplug/ntp/90-quorval" || :
}
# The last iface: of quorval.ini, as the program reads it: after the colon
# and one blank, without the blanks and CR at its end; "=" in front.
named_device() {  # FILE
  awk '/^iface:/ { v = substr($0, 7); sub(/^[ \t]/, "", v); sub(/[ \t\r]+$/, "", v); last = v; found = 1 }
    END { if (found) print "=" last }' "$1"
}
install_settings() {
  ini="$settings/quorval.ini"
  if [ ! -d "$settings" ]; then
    { mkdir -p "$settings" && chmod 700 "$settings"; } || die "$settings could not be made"
  fi
  if [ ! -e "$ini" ]; then
    put "$ini" 600 sed "s/@DEVICE@/$device/" "$here/quorval.ini.router" || :
    return
  fi
  named="$(named_device "$ini")"
  case "$named" in
    "" | "=") say "$ini is kept; it names no iface:, so its cron runs would send another interface's address than the hotplug runs' $device, by turns: write iface: $device in it" ;;
    "=$device") ;;
    *) say "$ini is kept; it names iface: ${named#=}, and the hotplug runs $device: the two would send their addresses by turns; write iface: $device in it, or name ${named#=} to install.sh" ;;
  esac
}
# sysupgrade.conf with each of the kept files once.
with_kept_files() {
  awk 1 "$sysupgrade"
  kept_files | while read -r kept; do grep -qxF "$kept" "$sysupgrade" || echo "$kept"; done
}
install_all() {
  check_processor
  if [ -z "$device" ]; then
    say "name the WAN device, the one whose address the internet reaches; the interfaces with an IPv4 address:" >&2
    ip -4 -o addr show 2>/dev/null | awk '$2 != "lo" { printf "  %-16s %s\n", $2, $4 }' >&2
    refuse "then: $usage"
  fi
  install_programs
  install_settings
  install_runs
  if [ -f "$sysupgrade" ]; then put "$sysupgrade" "the system's 644" with_kept_files || :; fi
  sync
  if [ -z "$changed" ]; then
    say "QUORVAL $version is installed for $device as it was: nothing changed"
    return
  fi
  say "QUORVAL $version is installed for $device: a run every 10 minutes, and one when $interface comes up or the clock is set"
  if ! grep -q '^username:' "$settings/quorval.ini"; then
    say "now write the account in $settings/quorval.ini (vi $settings/quorval.ini), then try a run: cd $settings && $bin/quorval"
  fi
}

# --- Remove.

without_cron_lines() { awk '!index($0, "quorval-log")' "$crontab"; }
without_kept_files() { kept_files | awk 'NR == FNR { kept[$0] = 1; next } !($0 in kept)' - "$sysupgrade"; }
remove_all() {
  for program in $programs; do rm -f "$bin/$program"; done
  rm -f "$iface_script" "$clock_script"
  if [ -f "$crontab" ] && put "$crontab" "the system's 600" without_cron_lines; then
    # A crontab that held quorval alone goes with it.
    [ -s "$crontab" ] || rm -f "$crontab"
    reload_cron
  fi
  if [ -f "$sysupgrade" ]; then put "$sysupgrade" "the system's 644" without_kept_files || :; fi
  rmdir "$bin" /usr/local 2>/dev/null || :
  rm -rf "$state"
  if [ "$action" = purge ]; then
    rm -rf "$settings"
    say "removed QUORVAL and its settings"
  else
    say "removed QUORVAL; its settings stay in $settings (sh install.sh --purge takes them too)"
  fi
  sync
}

if [ "$action" = install ]; then install_all; else remove_all; fi
