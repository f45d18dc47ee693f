// velmo-mcp: the MCP relay between an AI client's standard input and output
// and the running velmo (bridge/Bridge.h says how). Command-line arguments
// are ignored.
#include <csignal>

#include "bridge/Bridge.h"

int main() {
  // A client that goes away mid-reply must not kill the relay with SIGPIPE
  // before it sees the end of its input.
  std::signal(SIGPIPE, SIG_IGN);
  return RunBridge();
}
