# Shared by the comparison scripts of bench/ (sourced, not run).

# require_packages SCRIPT PACKAGE...: stops with the apt-get line for those not installed.
require_packages() {
  local script=$1 p
  shift
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "$script: missing packages; apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# scratch_home: HOME, the XDG folders and the registry in a temporary folder ($scratch),
# removed on exit, so that no user settings or dictionaries are read or written.
scratch_home() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
  export QUOR_REGISTRY_DIR=$scratch/registry
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$QUOR_REGISTRY_DIR"
}
