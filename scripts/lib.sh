# Helpers shared by the scripts in this folder; sourced, not run.

# Every core, for the builds that are not Ninja's (which takes them unasked)
# and for CTest outside a workflow (whose presets can name only a fixed count).
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n==== %s ====\n' "$*"; }

# Installs the Debian packages that are not installed yet. Only root can;
# anyone else gets told what is missing.
need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  case " ${missing[*]}" in
    *:armhf*) dpkg --print-foreign-architectures | grep -qx armhf || dpkg --add-architecture armhf ;;
  esac
  # The install waits up to 5 minutes for dpkg's lock, which an automatic
  # upgrade may hold (apt 2.6 waits so for no other lock: the update's lists
  # lock it does not).
  local wait=(-o DPkg::Lock::Timeout=300)
  apt-get "${wait[@]}" update -q
  DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_test PRESET: the preset's workflow from a fresh configure
# (its configure preset has warnings as errors), then why each skipped test
# skipped; the workflow's status.
configure_and_test() {
  local status=0
  cmake --workflow --preset "$1" --fresh || status=$?
  skip_reasons "build/$1/Testing/Temporary/LastTest.log"
  return "$status"
}

# run_ctest PRESET: every CTest case of the preset's build, then why each
# skipped one skipped; CTest's status.
run_ctest() {
  local status=0
  ctest --preset "$1" -j "$jobs" || status=$?
  skip_reasons "build/$1/Testing/Temporary/LastTest.log"
  return "$status"
}

# hide_programs FOLDER PROGRAM...: FOLDER, made anew, holds a link to each
# program on PATH (the first of a name, as PATH finds it) but the PROGRAMs,
# for a PATH without them.
hide_programs() {
  local folder=$1 dir program
  shift
  local hidden=" $* "
  rm -rf "$folder"
  mkdir -p "$folder"
  local IFS=:
  for dir in $PATH; do
    for program in "$dir"/*; do
      [ -x "$program" ] && [ ! -d "$program" ] || continue
      case $hidden in *" ${program##*/} "*) continue ;; esac
      [ -e "$folder/${program##*/}" ] || ln -s "$program" "$folder/"
    done
  done
}

# skip_reasons LOG: "skipped: NAME: REASON" for each test of a CTest log
# whose output says it skipped, which CTest's summary does not say: the
# line after GoogleTest's "FILE:LINE: Skipped", or a test's own line
# "skipped: REASON" (vekimager_skipped_test in tests/CMakeLists.txt).
skip_reasons() {
  [ -f "$1" ] || return 0
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[^:]*: /, "", name); sub(/  # GetParam\(\) = .*/, "", name) }
       /^Output:$/ { output = 1; reason = ""; next }
       !output { next }
       /^<end of output>$/ { if (reason != "") print "skipped: " name ": " reason; output = 0; next }
       next_line { next_line = 0; reason = ($0 == "" ? "no reason given" : $0); next }
       reason == "" && /: Skipped$/ { next_line = 1; next }
       reason == "" && /^skipped: / { reason = substr($0, 10) }' "$1"
}

# describe_debs DEB...: each package's file size, installed size and Depends.
describe_debs() {
  local package
  for package in "$@"; do
    [ -f "$package" ] || { echo "FAIL: no $package" >&2; return 1; }
    printf '%s: %s bytes, Installed-Size %s KiB, Depends: %s\n' "$(basename "$package")" "$(stat -c %s "$package")" \
      "$(dpkg-deb -f "$package" Installed-Size)" "$(dpkg-deb -f "$package" Depends)"
  done
}

# lintian_clean CHANGES: lintian --pedantic on a build's .changes, its hints
# shown, failing on any error or warning. Overridden hints are shown too
# (O:), so the overrides stay in sight; lintian's --fail-on would count them
# as the warnings they override.
lintian_clean() {
  local hints
  echo "lintian --pedantic --display-info --show-overrides $(basename "$1"):"
  hints=$(lintian --pedantic --display-info --show-overrides --fail-on none "$1") ||
    { echo "FAIL: lintian stopped" >&2; return 1; }
  [ -z "$hints" ] || echo "$hints"
  if grep -q '^[EW]: ' <<<"$hints"; then
    echo "FAIL: lintian reports errors or warnings (E:, W: above)" >&2
    return 1
  fi
  echo "ok: lintian: no error, no warning"
}

# copy_sources DIR: the tracked files, as they are in the work tree
# (uncommitted edits too), in DIR.
copy_sources() {
  mkdir -p "$1"
  git ls-files -z | tar -c --null -T - | tar -x -C "$1"
}
