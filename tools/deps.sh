# Sourced by ./play and ./test: installs the Debian packages the project needs that are missing.
ISLAND_PACKAGES=(
  g++ cmake ninja-build pkg-config
  rapidjson-dev nlohmann-json3-dev libmsgpack-cxx-dev libcurl4-openssl-dev libcpp-httplib-dev
  libssl-dev uuid-dev ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  xvfb xauth xdotool
  libgtest-dev libgmock-dev libbenchmark-dev
  # bench/pathfinding compares the path finder with Boost.Graph's astar_search (header-only use)
  libboost-graph-dev
)

island_install_deps() {
  local missing=()
  local pkg
  for pkg in "${ISLAND_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=()
  if [ "$(id -u)" -eq 0 ]; then
    apt=(apt-get)
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    apt=(sudo apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt=(sudo apt-get)
  else
    echo "error: these packages are missing and neither root nor sudo is available to install them:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them with your package manager, then run this command again." >&2
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
    "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
  fi
}
