# Sourced by the checks that need tools beyond the build's. A check whose tool
# is missing is skipped with the reason, except under CI, where
# scripts/install-deps has installed them all and a missing one is a failure.
#   needs_tools CHECK TOOL...
needs_tools() {
  check="$1"
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    if [ "${CI:-}" = "true" ]; then
      echo "$check: no $tool under CI" >&2
      exit 1
    fi
    echo "$check: skipped, no $tool here (scripts/install-deps installs it)"
    exit 0
  done
}
