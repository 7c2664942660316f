# Helpers shared by the scripts in this folder; sourced, not run.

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
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_test PRESET [CMAKE ARGS...]: a fresh build with warnings as
# errors, then every CTest case of it.
configure_and_test() {
  local preset=$1
  shift
  cmake --preset "$preset" --fresh -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}
