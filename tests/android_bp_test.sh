#!/bin/sh
# The platform build's Android.bp, checked on the host with Debian's Blueprint
# tools:
#   format SRCDIR                   bpfmt leaves the file as it is;
#   properties SRCDIR               it uses only Android 7.1's module
#                                   properties (the device's tree, API level
#                                   25): proprietary: true, not vendor: true,
#                                   and no -std= of its own;
#   sources SRCDIR WORK SOURCE...   its srcs are the CMake library's SOURCEs
#                                   (in any order; headers left out);
#   build SRCDIR WORK READELF       mini-soong builds the library from it with
#                                   the flags it names and, last, the tree's
#                                   -std=gnu++14, and the library exports
#                                   exactly the four functions.
# mini-soong reads Android.bp and builds in the current folder, so the scratch
# folder WORK gets links to the file and the folders it names.
set -u
mode=$1
srcdir=$2
status=0

fail() { echo "FAIL: $*"; status=1; }

# The makefile mini-soong writes for Android.bp, in a fresh WORK.
mini_soong() {
  rm -rf "$work" && mkdir -p "$work" &&
    ln -s "$srcdir/Android.bp" "$srcdir/src" "$srcdir/include" "$work/" &&
    (cd "$work" && mini-soong Android.bp -o soong.mk) ||
    { echo "FAIL: mini-soong could not read $srcdir/Android.bp"; exit 1; }
  # mini-soong stops quietly at a syntax error, with the modules before it.
  grep -q '^libvekimager_utils_SRCS ' "$work/soong.mk" ||
    { echo "FAIL: mini-soong found no libvekimager_utils in $srcdir/Android.bp"; exit 1; }
}

case $mode in
format)
  diff=$(bpfmt -d "$srcdir/Android.bp") || fail "bpfmt could not read $srcdir/Android.bp"
  [ -z "$diff" ] || fail "Android.bp is not as bpfmt writes it (bpfmt -w Android.bp):
$diff"
  ;;
properties)
  # In bpfmt's layout a module's properties start their lines four spaces in;
  # comments are left out.
  bp=$(bpfmt -o "$srcdir/Android.bp") || { echo "FAIL: bpfmt could not read $srcdir/Android.bp"; exit 1; }
  bp=$(echo "$bp" | sed 's|[[:space:]]*//.*||')
  # Android 7's Soong stops at a property it does not know: the file keeps
  # to these, which it has.
  for property in $(echo "$bp" | sed -n 's/^    \([A-Za-z0-9_]*\):.*/\1/p'); do
    case $property in
      name | srcs | cflags | cppflags | shared_libs | export_include_dirs | stl | proprietary) ;;
      *) fail "Android.bp sets $property, beyond the Android 7 properties it keeps to" ;;
    esac
  done
  echo "$bp" | grep -qx '    proprietary: true,' ||
    fail "Android.bp does not set proprietary: true (the vendor partition, in Android 7's words)"
  if echo "$bp" | grep -q '^ *vendor:'; then
    fail "Android.bp sets vendor:, which Android 7's Soong does not know (proprietary: true says the same)"
  fi
  # The tree's -std=gnu++14 comes after the module's flags; its clang has no
  # -std=c++17.
  if echo "$bp" | grep -q '"-std='; then
    fail "Android.bp sets a language standard of its own: $(echo "$bp" | grep -o '"-std=[^"]*"' | tr '\n' ' ')"
  fi
  ;;
sources)
  work=$3
  shift 3
  mini_soong
  # Make itself expands the variable, cc_defaults' sources included. An
  # outer make's variables (a package build's jobserver) would make it a
  # sub-make, which writes its "Entering directory" lines into the list.
  bp=$(cd "$work" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -f soong.mk --eval 'print-srcs: ; @echo $(libvekimager_utils_SRCS)' print-srcs |
    tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ')
  cmake=$(for src in "$@"; do
    case $src in
      *.c | *.cc | *.cpp | *.cxx | *.S) echo "${src#"$srcdir"/}" ;;
    esac
  done | sort | tr '\n' ' ')
  [ -n "$bp" ] || fail "Android.bp has no srcs for libvekimager_utils"
  [ "$bp" = "$cmake" ] || fail "Android.bp compiles [$bp], the CMake library [$cmake]"
  ;;
build)
  work=$3
  readelf=$4
  mini_soong
  # The tree's standard last, as Android 7's Soong gives it (mini-soong's own
  # -std=c++11 comes before the module's flags).
  echo 'libvekimager_utils_CXXFLAGS += -std=gnu++14' >>"$work/soong.mk"
  # -O0 keeps the standard library's inline helpers out of line, where a
  # missing visibility flag shows as more exports; -Werror as in every build
  # of the test command.
  log=$(cd "$work" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL DEB_BUILD_OPTIONS=noopt DEB_CFLAGS_APPEND=-Werror make -f soong.mk 2>&1)
  built=$?
  echo "$log"
  [ $built -eq 0 ] || { echo "FAIL: the mini-soong build failed"; exit 1; }
  compile=$(echo "$log" | grep -m1 ' -shared ')
  for flag in -std=gnu++14 -fno-exceptions -fno-rtti -fvisibility=hidden -fvisibility-inlines-hidden; do
    case " $compile " in
      *" $flag "*) ;;
      *) fail "the compile line has no $flag" ;;
    esac
  done
  # mini-soong gives every library a versioned SONAME of its own: only the
  # exports are the shipped library's.
  sh "$(dirname "$0")/exports_test.sh" "$readelf" "$work/libvekimager_utils.so" || status=1
  ;;
*)
  echo "usage: $0 format SRCDIR | properties SRCDIR | sources SRCDIR WORK SOURCE... | build SRCDIR WORK READELF" >&2
  exit 2
  ;;
esac

[ $status -eq 0 ] && echo "Android.bp: $mode ok"
exit $status
