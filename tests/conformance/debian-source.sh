# Fetching Debian's source package `protobuf` without touching the system's apt state: a
# private source list made from the system's own package sources, turned into `deb-src`
# entries, with private package lists and cache. Sourced by build-runner.sh (the conformance
# runner v21.12), v33/fetch-runner.sh (which takes `private_apt_get` for Debian 13's binary
# packages) and tests/proto/protobuf-test-protos.sh (protobuf's test schemas). The caller sets
# `work` (a scratch folder) and `apt_dir` (inside it), and defines `log`.

# One-line sources (sources.list, *.list): every enabled `deb` line as a `deb-src` line.
one_line_sources_as_deb_src() {
  sed -nE 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$@"
}

# deb822 sources (*.sources): every stanza's Types field as `deb-src` only.
deb822_sources_as_deb_src() {
  sed -E 's/^Types:.*/Types: deb-src/' "$1"
}

# Writes the private source list and parts folder into $1.
write_private_sources() {
  local dir=$1 file
  mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache"
  : >"$dir/sources.list"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && one_line_sources_as_deb_src "$file" >>"$dir/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && deb822_sources_as_deb_src "$file" >"$dir/parts/$(basename "$file")"
  done
  return 0
}

# apt-get with the private source list, package lists and cache in $apt_dir.
private_apt_get() {
  local options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
  )
  # The download folder belongs to root: let apt download as root rather than warn that its
  # unprivileged download user cannot write there.
  [ "$(id -u)" -eq 0 ] && options+=(-o "APT::Sandbox::User=root")
  apt-get "${options[@]}" "$@"
}

# Unpacks protobuf's source package of version $1 into the folder $2.
fetch_source_package() {
  local source_version=$1 tree=$2
  write_private_sources "$apt_dir"
  log "fetching the package lists of the source packages"
  private_apt_get update -qq >&2 || log "apt-get update reported errors; trying the download"
  log "fetching protobuf $source_version"
  (cd "$work" && private_apt_get source --download-only -qq "protobuf=$source_version" >&2)
  dpkg-source --no-check -x "$work"/protobuf_*.dsc "$tree" >/dev/null
}
