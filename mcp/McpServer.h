// TMcpServerHost: the MCP server inside the program. It owns one protocol
// server and one HTTP transport bound to 127.0.0.1, runs the transport's
// accept loop on a listener thread (4 MiB stack), and carries every tool call
// and resource read over to the GUI thread, where the drawing lives. There it
// checks that a drawing is open and that the user interface is free, runs the
// tool's handler against the active drawing, groups the undo records the call
// made into one undo step, turns the handler's output into the MCP result and
// writes one log line per call.
//
// Threads. The connection threads of the transport reach the GUI thread only
// through the dispatcher (core/Dispatcher.h), with a time-out: a call the GUI
// thread does not take in time is withdrawn and answered with an error, one
// it started but did not finish in time is left to finish and its result
// dropped. The state those threads share with the host (the stop flag, the
// count of calls in flight, the dispatcher) lives in a shared core object, so
// a late call after the host is gone finds "shutting down" rather than a
// freed host; the main window's call-backs are reached only from the GUI
// thread, and only while the host exists.
//
// Re-entrance. A tool that changes the drawing is refused while another tool
// call runs on the GUI thread (a nested event loop must not start a second
// mutating call in the middle of the first).
//
// Tools come from tool modules: each has a registrar that the host runs while
// it starts (registration is possible only then, because the protocol
// server's configuration freezes at the start).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "mcp/protocol/MCPServer.h"
#include "mcp/protocol/MCPTransportHTTP.h"

class TCADCanvas;
class TCADCommandRegistry;
class TUndoManager;
class TMcpServerHost;

namespace velmo {
class IGuiDispatcher;
}  // namespace velmo

class EMcpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Registration flags.
inline constexpr std::uint32_t McpToolNoDrawing = 1;     // runs with no drawing open
inline constexpr std::uint32_t McpToolReadOnly = 2;      // no busy check, no undo grouping; readOnlyHint
inline constexpr std::uint32_t McpToolAppValidated = 4;  // checks its own arguments
inline constexpr std::uint32_t McpToolNoBusyCheck = 8;   // the host does no busy check

struct TMcpToolContext {
  TCADCanvas* Canvas = nullptr;  // the active drawing; nullptr only for flag 1 with none open
  std::string FileName;
};

// What one call produces. Json: the structured result (the client gets it
// as structured content and as its text); or ImageData with its MIME type
// (and Text after it); or Text alone; nothing gives "OK". Summary is for
// the log only.
struct TMcpToolOutput {
  bool HasJson = false;
  TJson Json;
  std::string Text;
  std::string ImageData;
  std::string ImageMimeType;
  std::string Summary;
  void SetJson(TJson Value) {
    Json = std::move(Value);
    HasJson = true;
  }
};

// A tool handler runs on the GUI thread and returns an error text (empty on
// success); it may raise.
using TMcpToolHandler = std::function<std::string(const TMcpToolContext& Context, TJson& Arguments,
                                                  TMcpToolOutput& Output)>;
using TMcpToolRegistrar = void (*)(TMcpServerHost& Host);

// The host's record of one registration, handed to the protocol server's
// handler; owned by the host.
struct TMcpToolAdapter {
  virtual ~TMcpToolAdapter() = default;
  std::string Name;
  TMcpToolHandler Handler;
  bool NeedsDrawing = true;
  bool ReadOnly = false;
  bool NoBusyCheck = false;
};

// A resource: read like a read-only tool that needs a drawing.
struct TMcpResourceAdapter : TMcpToolAdapter {
  std::string Uri;
  std::string MimeType;
};

// A prompt: its message text.
struct TMcpPromptAdapter : TMcpToolAdapter {
  std::string Text;
};

class TMcpListenerThread;

// One call on its way to the GUI thread and back.
struct TMcpMainCall {
  const TMcpToolAdapter* Adapter = nullptr;
  TJson Arguments;
  TMcpToolOutput Output;
  std::string ErrorText;
};

// Appends a registrar to the program-wide list (the modules' order is the
// order of tools/list); the index.
int AddToolRegistrar(TMcpToolRegistrar Registrar);
const std::vector<TMcpToolRegistrar>& McpToolRegistrars();
// Fills the list with the tool modules of the program, once.
void RegisterMcpToolModules();

namespace velmo {
// The count of modal dialogs shown (the main window sets it; unset: 0).
extern std::function<int()> McpModalLevelHook;
}  // namespace velmo

// The canvas's command registry, or nullptr.
TCADCommandRegistry* CommandRegistryOf(TCADCanvas* Canvas);
// The busy text, or "" (see the texts in McpServer.cpp).
std::string McpBusyText(TCADCanvas* Canvas, bool IgnoreCommand);
// n newest undo records (n = count now - CountBefore) merged into one
// composite named Caption when n > 1; the n.
int MergeToolUndoSteps(TUndoManager& Manager, int CountBefore, const std::string& Caption);
// 64 lower-case hexadecimal digits from the system's random source.
std::string GenerateMcpToken();
// The line that registers the endpoint with a command-line AI client; the
// token is read from the environment variable VELMO_MCP_TOKEN, never put on
// the line itself.
std::string HttpClientSetupCommand(int Port);
// The line that registers the relay program (beside ProgramPath's folder).
std::string BridgeClientSetupCommand(const std::string& ProgramFolder);

class TMcpServerHost {
 public:
  TMcpServerHost(int APort, std::string AToken, std::shared_ptr<velmo::IGuiDispatcher> ADispatcher);
  ~TMcpServerHost();
  TMcpServerHost(const TMcpServerHost&) = delete;
  TMcpServerHost& operator=(const TMcpServerHost&) = delete;

  const int Port;
  const std::string Token;  // secret: never logged
  bool AllowScripts = false;
  std::string LastError;
  std::uint64_t LastCallTick = 0;
  // The registrars this host runs (the program's list unless a test sets
  // its own).
  std::vector<TMcpToolRegistrar> Registrars;
  // How long a connection thread waits for the GUI thread.
  std::chrono::milliseconds CallTimeout{170000};

  // Call-backs of the main window (GUI thread only).
  std::function<TCADCanvas*(std::string& FileName)> OnGetCanvas;
  std::function<void(const std::string& Text)> OnLog;
  std::function<void(TMcpServerHost* Host)> OnStateChange;
  // False for a canvas that was closed (a tool may close the drawing it
  // runs in); unset: every canvas counts as alive.
  std::function<bool(TCADCanvas* Canvas)> IsCanvasAlive;

  void StartMcpServer();
  void StopMcpServer();
  bool IsRunning() const;
  // The port the listener bound (Port, or the free port chosen for 0); 0
  // before it listens.
  int BoundPort() const;
  bool Started() const { return Server != nullptr; }

  // Registration, only while StartMcpServer runs the registrars.
  TMCPToolHandle RegisterTool(const std::string& Name, const std::string& Description, const std::string& Schema,
                              TMcpToolHandler Handler, std::uint32_t Flags);
  void RegisterResource(const std::string& Uri, const std::string& Name, const std::string& MimeType,
                        const std::string& Description, TMcpToolHandler Handler);
  void RegisterPrompt(const std::string& Name, const std::string& Description, const std::string& Text);

  void Log(const std::string& Text);
  void NotifyStateChange();

  // The GUI body of one call (also the seam the tool tests drive).
  void RunToolOnMainThread(TMcpMainCall& Call);
  // GUI thread: the listener of start Generation could not listen.
  void McpListenFailed(std::uint64_t Generation, const std::string& Error);

  struct TCore;

 private:
  std::shared_ptr<TCore> Core;
  std::unique_ptr<TMCPServer> Server;
  std::unique_ptr<TMCPHTTPServer> Http;
  std::unique_ptr<TMcpListenerThread> Listener;
  std::vector<std::unique_ptr<TMcpToolAdapter>> Adapters;
  bool Registering = false;
  int RunningCalls = 0;  // tool calls on the GUI thread's stack

  void FreeServerObjects(bool Clean);
};
