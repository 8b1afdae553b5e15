# Sourced by the browser test and benchmark scripts: installs the pinned node
# packages (package-lock.json) into tests/web/node_modules when the lockfile
# changed since the last install.
quarn_web_node_packages() {
  local here
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  if ! cmp -s "$here/package-lock.json" "$here/node_modules/.quarn-installed-lock" 2>/dev/null; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/package-lock.json" "$here/node_modules/.quarn-installed-lock"
  fi
}
