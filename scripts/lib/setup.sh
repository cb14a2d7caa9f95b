# Shared by scripts/run and scripts/test: install what is missing, then
# configure and build. Sourced, not run.

FERROWICK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the build, the tests and the local node need, and the
# fonts the window asks for (Liberation Sans stands in for Arial). The
# keyring test runs gnome-keyring on a D-Bus session bus of its own.
FERROWICK_APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools qtkeychain-qt5-dev
  libssl-dev libsecp256k1-dev libbenchmark-dev
  valgrind clang libclang-rt-dev clang-format
  xvfb xauth x11-apps netpbm xdotool
  fonts-liberation2 fonts-dejavu-core
  dpkg-dev desktop-file-utils
  dbus-daemon gnome-keyring
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends $missing
}

ensure_node() {
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    install_packages nodejs npm
  fi
}

# npm ci only when the lockfile changed since the last install.
ensure_devnode_modules() {
  local dir="$FERROWICK_ROOT/devnode"
  [ -f "$dir/package-lock.json" ] || return 0
  local stamp="$dir/node_modules/.ferrowick-lock"
  if [ -f "$stamp" ] && cmp -s "$stamp" "$dir/package-lock.json"; then
    return 0
  fi
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) || return 1
  cp "$dir/package-lock.json" "$stamp"
}

ferrowick_setup() {
  install_packages "${FERROWICK_APT_PACKAGES[@]}" || return 1
  ensure_node || return 1
  ensure_devnode_modules || return 1
}

# ferrowick_configure BUILD_DIR [cmake options...]
ferrowick_configure() {
  local dir="$1"; shift
  [ -f "$dir/CMakeCache.txt" ] && return 0
  cmake -S "$FERROWICK_ROOT" -B "$dir" -G Ninja "$@"
}

# ferrowick_build BUILD_DIR [cmake options...]: everything, tests included.
ferrowick_build() {
  ferrowick_configure "$@" || return 1
  cmake --build "$1" --parallel "$(nproc)"
}
