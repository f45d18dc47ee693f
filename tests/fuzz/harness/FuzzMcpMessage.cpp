// The MCP JSON-RPC message parser and the server's handling of one message,
// as the relay serves it: a session with the initialize handshake allowed.
// An input of several lines is several messages of one session (the
// handshake, then requests). The server never raises for a session it made.
#include <string>

#include "FuzzHarness.h"
#include "McpFuzzServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const std::unique_ptr<TMCPServer> server = velmo::fuzz::MakeFuzzMcpServer(true);
  const std::string_view input = velmo::fuzz::AsText(Data, Size);
  ParseJSONRPCMessage(input);
  const std::unique_ptr<TMCPSession> session = server->CreateSession();
  std::size_t begin = 0;
  while (begin <= input.size()) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    std::string reply;
    std::int32_t code = 0;
    server->HandleMessage(session.get(), input.substr(begin, end - begin), reply, &code);
    begin = end + 1;
  }
  return 0;
}
