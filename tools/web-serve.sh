#!/usr/bin/env bash
# Builds the browser version and serves it as a static host would (tools/web_server.py: precompressed
# files, cache headers): on 127.0.0.1 by default, on the local network with --lan (to play on a phone).
# Usage: tools/web-serve.sh [--lan] [--port N]
set -euo pipefail
source "$(dirname "$0")/web-build.sh"

bind=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) bind=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) echo "usage: $0 [--lan] [--port N]"; exit 0 ;;
    *) echo "$0: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

web_build_site

# A busy port is no reason to stop: take one the system picks.
if ! python3 -c 'import socket,sys; s=socket.socket(); s.bind((sys.argv[1], int(sys.argv[2])))' "$bind" "$port" 2>/dev/null; then
  port="$(python3 -c 'import socket,sys; s=socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$bind")"
fi

echo "Lumora is served at http://127.0.0.1:$port/"
if [ "$bind" = 0.0.0.0 ]; then
  for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) continue ;; esac
    echo "  on the local network: http://$address:$port/"
  done
  echo "  (over plain http on the network, browsers keep the offline cache and the motion sensor for"
  echo "   secure pages: tap the ball there; on this machine's 127.0.0.1 everything works)"
fi
echo "Press Ctrl+C to stop."
exec python3 "$web_root/tools/web_server.py" "$web_site" --port "$port" --bind "$bind"
