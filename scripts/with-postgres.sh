#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster: the cluster lives in a temporary folder,
# listens on a free loopback port and on a socket in that folder, runs as the postgres user, and is
# stopped whatever happens. The command finds it through ZQHRM_PG_HOST, ZQHRM_PG_PORT, ZQHRM_PG_USER.
# If the cluster cannot start, the command is not run and the script fails.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: with-postgres.sh COMMAND [ARGS...]" >&2; exit 2; }

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ]; then
  echo "run-tests: no PostgreSQL server found (scripts/install-deps.sh --test installs it)" >&2
  exit 1
fi

as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@";
  elif [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@";
  else sudo -u postgres "$@"; fi
}

free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 30000 ))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

pg_dir=$(mktemp -d /tmp/zqhrm-pg.XXXXXX)
chmod 755 "$pg_dir"
chown postgres "$pg_dir" 2>/dev/null || true

stop_cluster() {
  as_postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap stop_cluster EXIT INT TERM

as_postgres "$pg_bin/initdb" -D "$pg_dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$pg_dir/initdb.log" 2>&1 || {
  cat "$pg_dir/initdb.log" >&2; echo "run-tests: initdb failed" >&2; exit 1; }

started=""
for _ in 1 2 3 4 5; do
  port=$(free_port) || break
  if as_postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -w -t 60 -l "$pg_dir/server.log" \
       -o "-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
       start >/dev/null; then
    started=yes; break
  fi
done
if [ -z "$started" ]; then
  cat "$pg_dir/server.log" >&2 || true
  echo "run-tests: the PostgreSQL test server did not start" >&2
  exit 1
fi

export ZQHRM_PG_HOST="$pg_dir" ZQHRM_PG_PORT="$port" ZQHRM_PG_USER=postgres
echo "with-postgres: PostgreSQL test server on port $port (socket in $pg_dir)"
"$@"
