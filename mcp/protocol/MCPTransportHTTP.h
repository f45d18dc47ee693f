// TMCPHTTPServer: a configured TMCPServer on an HTTP/1.1 endpoint of the
// loopback interface. One path ("/mcp"), method POST, one JSON-RPC message
// per request body and one JSON reply (or 202 without a body) per response.
//
// Before a message reaches the server the transport checks, in this order:
// the path (404), the method (405 with "Allow: POST"), a browser Origin that
// is not a loopback origin (403), the bearer token (401, compared in
// constant time), the body size (413, refused from its declared length
// before the body is read) and the agreement of the MCP headers with the
// body (400, -32020). Every request gets a fresh session, so only the
// stateless revision is served over HTTP (the initialize handshake is
// switched off when the transport is created).
//
// Threads: Run blocks its caller with the accept loop; connections are
// served by a pool of worker threads, each request running HandleMessage on
// the frozen server with its own session. Stop may be called from any
// thread; an idle check of the accept loop ends a Run that raced with it.
// The HTTP machinery is cpp-httplib, kept out of this header.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "mcp/protocol/MCPServer.h"

class EMCPHTTPTransport : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The answer to one HTTP request, as the transport decides it.
struct THTTPAnswer {
  int Status = 200;
  std::map<std::string, std::string> Headers;
  std::string Body;
};

// The parts of one HTTP request the transport reads. Header names are
// matched without regard to case.
struct THTTPRequestView {
  std::string Method;
  std::string Path;
  std::function<bool(const std::string& Name, std::string& Value)> Header;
  // Reads the body up to Max bytes; false when it is longer.
  std::function<bool(std::size_t Max, std::string& Body)> ReadBody;
};

class TMCPHTTPServer {
 public:
  // Raises "Server must not be nil"; switches the server's initialize
  // handshake off (which raises the frozen text on a frozen server that
  // still has it on).
  explicit TMCPHTTPServer(TMCPServer* AServer);
  ~TMCPHTTPServer();
  TMCPHTTPServer(const TMCPHTTPServer&) = delete;
  TMCPHTTPServer& operator=(const TMCPHTTPServer&) = delete;

  static constexpr const char* Path = "/mcp";
  static constexpr std::int64_t MaxBodyBytes = 4194304;
  // Worker threads serving connections.
  static constexpr int WorkerThreads = 32;

  // Port 0 binds a free port (BoundPort tells which).
  void SetPort(int APort) { Port = APort; }
  void SetBindAddress(const std::string& Address) { BindAddress = Address; }
  std::string BearerToken;
  // Called on the Run thread once the socket is bound, before accepting.
  std::function<void(int Port)> OnListening;

  // Freezes the server (may raise its registration error), binds (raises
  // EMCPHTTPTransport when it cannot) and accepts until Stop.
  void Run();
  void Stop();
  bool Stopping() const { return FStopping.load(); }
  int BoundPort() const { return FBoundPort.load(); }

  // The decision for one request, without sockets (the HTTP glue and the
  // tests call it).
  THTTPAnswer Serve(const THTTPRequestView& Request);

 private:
  TMCPServer* Server;
  int Port = 47800;
  std::string BindAddress = "127.0.0.1";
  std::atomic<bool> FStopping{false};
  std::atomic<int> FBoundPort{0};
  struct TMCPHTTPListener;
  std::unique_ptr<TMCPHTTPListener> Listener;
};

// Helpers of the checks, exposed for their tests.
namespace mcp {
// http or https (any case), "://", an authority without "@" or "/" whose
// host is localhost (any case), 127.0.0.1 or [::1].
bool IsAllowedOrigin(const std::string& Origin);
// Compares every byte of both texts (time independent of where they differ).
bool SameSecret(const std::string& Presented, const std::string& Expected);
// The status of a reply text: 400 for parse, request and header errors,
// 404 for an unknown method, otherwise 200.
int ReplyStatus(const std::string& Reply);
// The same from the error code the server reported (0 for a result).
int StatusOfErrorCode(std::int64_t Code);
}  // namespace mcp
