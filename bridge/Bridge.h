// velmo-mcp, the relay between an AI client that speaks MCP over standard
// input and output and the running velmo, whose MCP endpoint listens on
// 127.0.0.1. It learns the port, the token and whether the endpoint is on
// from velmo's settings file, copies velmo's tools, resources and prompts
// into its own protocol server at start (and into a cache file, so a client
// started while velmo is down still sees the tools), answers the protocol
// requests itself, and forwards only tool calls, resource reads and prompt
// requests, each as one HTTP request.
//
// The token is sent only in the Authorization header: never logged, never on
// a command line. Diagnostics go to standard error, each line beginning
// "velmo-mcp: ".
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "mcp/protocol/MCPSchema.h"
#include "mcp/protocol/MCPServer.h"

class EBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The upstream endpoint: HTTP on 127.0.0.1 at Port, path "/mcp".
struct TVelmoClient {
  int Port = 47800;
  std::string Token;
  // Per read or write (three minutes).
  int IoTimeoutSeconds = 180;
};

// One proxy per upstream entry; the relay's protocol server holds each only
// as the data of its handler, RunBridge owns them.
struct TToolProxy {
  const TVelmoClient* Client = nullptr;
  std::string Name;
};
struct TResourceProxy {
  const TVelmoClient* Client = nullptr;
};
struct TPromptProxy {
  const TVelmoClient* Client = nullptr;
  std::string Name;
};

// The handlers: a failed upstream tool call becomes a failed tool result; a
// failed resource read or prompt request raises (the protocol library
// answers with its error).
void ToolProxyCall(const TToolProxy& Proxy, TMCPToolResult& Result, const TJson& Arguments);
TJson ResourceProxyRead(const TResourceProxy& Proxy, const std::string& Uri);
TJson PromptProxyGet(const TPromptProxy& Proxy, const TJson& Arguments);
// The fallback tool velmo_status: BridgeStatusText as a failed result.
void StatusToolCall(TMCPToolResult& Result);
extern std::string BridgeStatusText;

// $HOME/.config/Velmo/ (with the final "/").
std::string BridgeConfigDir();
void BridgeLog(const std::string& Message);
// The parsed top-level object, or null when the file does not exist or is
// not an object; raises on read and syntax errors.
TJson LoadJsonObjectFile(const std::string& Path);
bool ReadBridgeSettings(int& Port, std::string& Token, std::string& Error);
// The reply's "result" object; raises EBridgeError.
TJson CallUpstream(const TVelmoClient& Client, const std::string& Method, const std::string& Name, const TJson* Params);
// The catalogue {"tools","resources","prompts"}, or null.
TJson FetchCatalogue(const TVelmoClient& Client, bool& FromCache);
// The exit code (0 when standard input ends).
int RunBridge();
