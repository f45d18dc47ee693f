#!/bin/bash
# The end-to-end test of the MCP server and its relay with real MCP clients:
# velmo runs under a private Xvfb server with a temporary HOME whose
# settings.json turns MCP on; the MCP TypeScript SDK client and the MCP
# inspector's command-line mode start velmo-mcp over standard input and
# output. Then velmo goes and the relay, started again, serves the cached
# tool list and answers calls with the not-reachable error.
#   run-e2e.sh <velmo> <velmo-mcp> <folder with node_modules>
set -euo pipefail
velmo=$1
relay=$2
modules=$3
here=$(cd "$(dirname "$0")" && pwd)

home=$(mktemp -d "${TMPDIR:-/tmp}/velmo-e2e-mcp.XXXXXX")
velmo_pid=""
cleanup() {
  if [ -n "$velmo_pid" ]; then kill "$velmo_pid" 2>/dev/null || true; wait "$velmo_pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT

port=$(node -e 'const s=require("net").createServer();s.listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close();})')
token=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')
mkdir -p "$home/.config/Velmo"
chmod 700 "$home/.config/Velmo"
umask 077
cat > "$home/.config/Velmo/settings.json" <<JSON
{"mcp": {"enabled": true, "port": $port, "token": "$token", "allowScripts": true}}
JSON

export HOME=$home
export NODE_PATH=$modules/node_modules
"$velmo" > "$home/velmo.log" 2>&1 &
velmo_pid=$!

# velmo listens once its window is up.
for _ in $(seq 1 300); do
  if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then break; fi
  if ! kill -0 "$velmo_pid" 2>/dev/null; then echo "velmo ended early"; cat "$home/velmo.log"; exit 1; fi
  sleep 0.2
done

cp "$here/client.mjs" "$modules/client.mjs"
node "$modules/client.mjs" "$relay" live

inspector=$modules/node_modules/@modelcontextprotocol/inspector-cli/build/cli.js
# The inspector finds its own package.json through "../package.json" seen
# from the working folder: run it from node_modules, whose parent has one.
listed=$(cd "$modules/node_modules" && node "$inspector" --cli "$relay" --method tools/list)
echo "$listed" | node -e '
  let s = ""; process.stdin.on("data", (d) => (s += d)).on("end", () => {
    const names = JSON.parse(s).tools.map((t) => t.name);
    for (const n of ["get_drawing_info", "list_layers", "list_entities", "run_command_script"])
      if (!names.includes(n)) { console.error("inspector: missing " + n); process.exit(1); }
    console.log("mcp inspector: " + names.length + " tools listed");
  });'

kill "$velmo_pid"
wait "$velmo_pid" 2>/dev/null || true
velmo_pid=""
test -f "$home/.config/Velmo/mcp-bridge-cache.json"
node "$modules/client.mjs" "$relay" down

# The relay ends cleanly at the end of its input.
echo '{"jsonrpc":"2.0","id":1,"method":"ping"}' | "$relay" > "$home/ping.out" 2>/dev/null
grep -q '"result":{}' "$home/ping.out"
echo "1 passed, 0 failed"
