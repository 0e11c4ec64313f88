#!/bin/sh
# A throwaway PostgreSQL server for the tests, on a Unix socket in DIR only.
#
#   pg-server.sh start DIR [PORT [tls]]  make a new cluster in DIR and start it
#   pg-server.sh stop DIR                stop it and remove DIR
#   pg-server.sh pause DIR               stop it, keeping its data
#   pg-server.sh resume DIR              start a paused one again
#
# With "tls" the server also listens on 127.0.0.1:PORT, where it takes
# only TLS connections, with a self-signed certificate made here.
#
# The superuser "postgres" logs on over the socket without a password
# (peer, whatever the operating-system user), every other role with its
# password (scram-sha-256). DIR/conninfo holds the superuser's libpq
# connection string. Run as root, the server runs as the "postgres" account
# (or "nobody"), since the server refuses to run as root.
set -eu

cmd=${1:-}
dir=${2:-}
port=${3:-5432}
tls=${4:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|pause|resume DIR [PORT]" >&2; exit 2; }

bindir=${PG_BINDIR:-}
if [ -z "$bindir" ]; then
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$d/initdb" ]; then bindir=$d; break; fi
  done
fi
if [ -z "$bindir" ]; then
  initdb_path=$(command -v initdb || true)
  [ -n "$initdb_path" ] || { echo "pg-server.sh: initdb not found (install postgresql)" >&2; exit 1; }
  bindir=$(dirname "$initdb_path")
fi

runas=""
if [ "$(id -u)" = 0 ]; then
  if id postgres >/dev/null 2>&1; then runas=postgres; else runas=nobody; fi
fi

as_server() {
  if [ -n "$runas" ]; then
    runuser -u "$runas" -- "$@"
  else
    "$@"
  fi
}

data="$dir/data"

server_start() {
  listen="''"
  [ ! -f "$data/server.crt" ] || listen=127.0.0.1
  as_server "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=$listen -k $dir -p $(cat "$dir/port") -c fsync=off -c synchronous_commit=off \
-c full_page_writes=off -c max_connections=200 -c unix_socket_permissions=0700" start >/dev/null
}

server_stop() {
  if [ -f "$data/postmaster.pid" ]; then
    as_server "$bindir/pg_ctl" -D "$data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
  fi
}

case "$cmd" in
start)
  if [ -d "$dir" ]; then server_stop; rm -rf "$dir"; fi
  mkdir -p "$dir"
  chmod 0700 "$dir"
  [ -z "$runas" ] || chown "$runas" "$dir"
  echo "$port" >"$dir/port"
  as_server "$bindir/initdb" -D "$data" -U postgres -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  cat >"$data/pg_hba.conf" <<HBA
local all postgres peer map=owner
local all all scram-sha-256
HBA
  if [ "$tls" = tls ]; then
    openssl req -new -x509 -days 2 -nodes -subj /CN=localhost -keyout "$data/server.key" -out "$data/server.crt" \
      >/dev/null 2>&1
    [ -z "$runas" ] || chown "$runas" "$data/server.key" "$data/server.crt"
    chmod 0600 "$data/server.key"
    echo "hostssl all all 127.0.0.1/32 scram-sha-256" >>"$data/pg_hba.conf"
    echo "ssl = on" >>"$data/postgresql.conf"
  fi
  cat >"$data/pg_ident.conf" <<IDENT
owner /^.*\$ postgres
IDENT
  if ! server_start; then cat "$dir/server.log" >&2; exit 1; fi
  echo "host=$dir port=$port user=postgres dbname=postgres" >"$dir/conninfo"
  ;;
stop)
  [ -d "$dir" ] || exit 0
  server_stop
  rm -rf "$dir"
  ;;
pause)
  server_stop
  ;;
resume)
  if ! server_start; then cat "$dir/server.log" >&2; exit 1; fi
  ;;
*)
  echo "usage: $0 start|stop|pause|resume DIR [PORT]" >&2
  exit 2
  ;;
esac
