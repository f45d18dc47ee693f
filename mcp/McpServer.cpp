#include "mcp/McpServer.h"

#include <sys/random.h>

#include <cerrno>
#include <climits>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "commands/framework/CADCommandRegistry.h"
#include "core/DebugLog.h"
#include "core/Dispatcher.h"
#include "core/ScopeExit.h"

namespace velmo {
std::function<int()> McpModalLevelHook;
}  // namespace velmo

namespace {

std::vector<TMcpToolRegistrar>& RegistrarList() {
  static std::vector<TMcpToolRegistrar> list;
  return list;
}

std::uint64_t TickMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + 1;
}

int ModalLevel() { return velmo::McpModalLevelHook ? velmo::McpModalLevelHook() : 0; }

std::string Upper(std::string S) {
  for (char& c : S)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return S;
}

}  // namespace

// What the connection threads share with the host. It outlives the host when
// a stop times out (the threads still running keep it).
struct TMcpServerHost::TCore {
  std::shared_ptr<velmo::IGuiDispatcher> Dispatcher;
  std::atomic<bool> Stopping{false};
  std::atomic<int> InFlight{0};
  std::atomic<bool> ListenerFinished{true};
  std::atomic<std::uint64_t> ListenerGeneration{0};
  std::chrono::milliseconds CallTimeout{170000};
  // GUI thread only: the host while it exists.
  TMcpServerHost* Host = nullptr;
};

int AddToolRegistrar(TMcpToolRegistrar Registrar) {
  RegistrarList().push_back(Registrar);
  return static_cast<int>(RegistrarList().size()) - 1;
}

const std::vector<TMcpToolRegistrar>& McpToolRegistrars() { return RegistrarList(); }

TCADCommandRegistry* CommandRegistryOf(TCADCanvas* Canvas) {
  if (!Canvas || !Canvas->CommandLineHelper) return nullptr;
  return Canvas->CommandLineHelper->Registry.get();
}

std::string McpBusyText(TCADCanvas* Canvas, bool IgnoreCommand) {
  static const std::string dialog = "VELMO is busy: a dialog is open. Ask the user to close it.";
  if (!Canvas || IgnoreCommand) return ModalLevel() > 0 ? dialog : "";
  TCADCommandRegistry* registry = CommandRegistryOf(Canvas);
  if (registry && registry->IsCommandActive()) {
    std::string name = registry->LastName;
    if (!name.empty() && name[0] == '.') name.erase(0, 1);
    return "VELMO is busy: " + Upper(name) +
           " is active. If you started it with command_start, continue with command_input or command_cancel; "
           "otherwise ask the user to finish or cancel it (Esc).";
  }
  switch (Canvas->State) {
    case cstDrawing:
    case cstPointAdding:
    case cstMoving:
    case cstRotating:
    case cstScaling:
    case cstSkewing:
      return "VELMO is busy: a drawing or edit tool is active. If you started it with command_start, continue with "
             "command_input or command_cancel; otherwise ask the user to finish or cancel it (Esc).";
    default:
      break;
  }
  return ModalLevel() > 0 ? dialog : "";
}

int MergeToolUndoSteps(TUndoManager& Manager, int CountBefore, const std::string& Caption) {
  const int n = Manager.UndoCount() - CountBefore;
  if (n <= 1) return n < 0 ? 0 : n;
  std::vector<std::unique_ptr<TCommand>> records;
  for (int i = 0; i < n; ++i) records.push_back(Manager.PopLast());
  auto composite = std::make_unique<TCompositeCommand>(Caption);
  for (auto it = records.rbegin(); it != records.rend(); ++it) composite->Add(std::move(*it));
  Manager.AddExecuted(std::move(composite));
  return n;
}

std::string GenerateMcpToken() {
  unsigned char bytes[32];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EMcpError("Could not generate an MCP token");
    }
    got += static_cast<std::size_t>(n);
  }
  static const char hex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += hex[b >> 4];
    token += hex[b & 15];
  }
  return token;
}

std::string HttpClientSetupCommand(int Port) {
  return "claude mcp add --transport http velmo http://127.0.0.1:" + std::to_string(Port) +
         "/mcp --header \"Authorization: Bearer ${VELMO_MCP_TOKEN}\"";
}

std::string BridgeClientSetupCommand(const std::string& ProgramFolder) {
  std::string path = ProgramFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += "velmo-mcp";
  if (path.find(' ') != std::string::npos || path.find('&') != std::string::npos) path = "\"" + path + "\"";
  return "grok mcp add --scope user velmo -- " + path;
}

// The listener thread: runs the transport's accept loop until the transport
// stops; a failure (the port cannot be bound) is queued to the GUI thread,
// which the thread does not wait for.
class TMcpListenerThread {
 public:
  TMcpListenerThread(std::shared_ptr<TMcpServerHost::TCore> ACore, TMCPHTTPServer* AHttp, std::uint64_t AGeneration)
      : Core(std::move(ACore)), Http(AHttp), Generation(AGeneration), Thread([this] { Execute(); }) {}
  std::shared_ptr<TMcpServerHost::TCore> Core;
  TMCPHTTPServer* Http;
  std::uint64_t Generation;
  std::thread Thread;

 private:
  void Execute();
};

// ---- Host life ---------------------------------------------------------------------------------

TMcpServerHost::TMcpServerHost(int APort, std::string AToken, std::shared_ptr<velmo::IGuiDispatcher> ADispatcher)
    : Port(APort), Token(std::move(AToken)), Registrars(McpToolRegistrars()), Core(std::make_shared<TCore>()) {
  Core->Dispatcher = std::move(ADispatcher);
  Core->Host = this;
}

TMcpServerHost::~TMcpServerHost() {
  StopMcpServer();
  Core->Host = nullptr;
}

bool TMcpServerHost::IsRunning() const { return Listener != nullptr && !Core->ListenerFinished.load(); }

int TMcpServerHost::BoundPort() const { return Http ? Http->BoundPort() : 0; }

void TMcpServerHost::Log(const std::string& Text) {
  DebugLog("MCP", Text);
  if (OnLog) OnLog(Text);
}

void TMcpServerHost::NotifyStateChange() {
  if (OnStateChange) OnStateChange(this);
}

void TMcpServerHost::StartMcpServer() {
  if (Server) return;
  if (Token.empty()) throw EMcpError("MCP server needs a bearer token");
  if (!Core->Dispatcher) throw EMcpError("MCP server needs the GUI dispatcher");
  Core->Stopping = false;
  Core->CallTimeout = CallTimeout;
  LastError.clear();
  Server = std::make_unique<TMCPServer>("velmo", "0.2.0");
  try {
    Server->SetInstructions(
        "Controls the VELMO drawing the user has open; changes appear live. Coordinates in tool arguments and "
        "results are world coordinates (WCS) in drawing units, whatever the current UCS. Only points typed through "
        "command_start, command_input and run_command_script follow the current UCS, as typed at the command line "
        "(*x,y is WCS there); get_drawing_info reports the UCS. Use get_view_image to see the drawing.");
    Registering = true;
    velmo::TScopeExit endRegistering([this] { Registering = false; });
    for (TMcpToolRegistrar registrar : Registrars) registrar(*this);
    Http = std::make_unique<TMCPHTTPServer>(Server.get());
    Http->SetPort(Port);
    Http->SetBindAddress("127.0.0.1");
    Http->BearerToken = Token;
    Server->CreateSession();  // freezes: schema errors surface now
  } catch (...) {
    Http.reset();
    Server.reset();
    Adapters.clear();
    throw;
  }
  const std::uint64_t generation = ++Core->ListenerGeneration;
  Core->ListenerFinished = false;
  Listener = std::make_unique<TMcpListenerThread>(Core, Http.get(), generation);
  Log("listening on http://127.0.0.1:" + std::to_string(Port) + "/mcp");
  NotifyStateChange();
}

void TMcpListenerThread::Execute() {
  std::string error;
  try {
    Http->Run();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Finished before the failure is reported: the GUI thread that learns of
  // it must already see the host not running.
  Core->ListenerFinished = true;
  if (error.empty()) return;
  std::shared_ptr<TMcpServerHost::TCore> core = Core;
  const std::uint64_t generation = Generation;
  core->Dispatcher->Post([core, generation, error] {
    if (core->Host) core->Host->McpListenFailed(generation, error);
  });
}

void TMcpServerHost::McpListenFailed(std::uint64_t Generation, const std::string& Error) {
  // A failure queued before a stop (or by an earlier start) is dropped.
  if (!Listener || Generation != Core->ListenerGeneration.load()) return;
  LastError = Error;
  Log("could not listen on 127.0.0.1:" + std::to_string(Port) + ": " + LastError);
  NotifyStateChange();
}

void TMcpServerHost::StopMcpServer() {
  if (!Server || !Listener) return;
  Core->Stopping.exchange(true);
  Http->Stop();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
  while ((!Core->ListenerFinished.load() || Core->InFlight.load() > 0) && std::chrono::steady_clock::now() < deadline)
    Core->Dispatcher->ServePending(20);
  const bool clean = Core->ListenerFinished.load() && Core->InFlight.load() == 0;
  ++Core->ListenerGeneration;  // listen failures still queued are dropped
  FreeServerObjects(clean);
  LastCallTick = 0;
  Log("stopped");
  NotifyStateChange();
}

void TMcpServerHost::FreeServerObjects(bool Clean) {
  if (Clean) {
    Listener->Thread.join();
    Listener.reset();
    Http.reset();
    Server.reset();
    Adapters.clear();
    return;
  }
  DebugLog("MCP", "Stop timed out; leaving listener objects allocated");
  // Threads may still use them: they are left to the end of the process.
  Listener->Thread.detach();
  (void)Listener.release();
  (void)Http.release();
  (void)Server.release();
  for (auto& adapter : Adapters) (void)adapter.release();
  Adapters.clear();
}

// ---- The protocol server's handlers (connection threads) ------------------------------------

namespace {

// Runs Call's GUI body on the GUI thread and waits for it, with the time-out.
velmo::TSyncCallResult RunOnGuiThread(const std::shared_ptr<TMcpServerHost::TCore>& Core,
                                      const std::shared_ptr<TMcpMainCall>& Call) {
  return Core->Dispatcher->RunSync(
      [Core, Call] {
        if (Core->Host)
          Core->Host->RunToolOnMainThread(*Call);
        else
          Call->ErrorText = "VELMO is shutting down.";
      },
      Core->CallTimeout);
}

// tools/call of a host tool.
void McpToolCallback(const std::shared_ptr<TMcpServerHost::TCore>& Core, const TMcpToolAdapter* Adapter,
                     TMCPToolResult& Result, TJson& Arguments) {
  if (Core->Stopping.load()) {
    ToolResultSetError(Result, "VELMO is shutting down.");
    return;
  }
  auto call = std::make_shared<TMcpMainCall>();
  call->Adapter = Adapter;
  call->Arguments = Arguments;
  ++Core->InFlight;
  velmo::TScopeExit done([&Core] { --Core->InFlight; });
  const velmo::TSyncCallResult ran = RunOnGuiThread(Core, call);
  const std::string seconds = std::to_string(Core->CallTimeout.count() / 1000);
  if (ran == velmo::TSyncCallResult::NotStarted) {
    ToolResultSetError(Result, "VELMO did not take the call within " + seconds +
                                   " s (a long operation may hold it); the call was not run.");
    return;
  }
  if (ran == velmo::TSyncCallResult::Unfinished) {
    ToolResultSetError(Result, "VELMO did not finish the call within " + seconds +
                                   " s (a dialog may wait for the user); it goes on in VELMO.");
    return;
  }
  TMcpToolOutput& out = call->Output;
  if (!call->ErrorText.empty()) {
    ToolResultSetError(Result, call->ErrorText);
  } else if (!out.ImageData.empty()) {
    ToolResultSetImage(Result, out.ImageData, out.ImageMimeType);
    if (!out.Text.empty()) {
      TJson item = TJson::object();
      item["type"] = "text";
      item["text"] = out.Text;
      Result.Content.push_back(std::move(item));
    }
  } else if (out.HasJson) {
    ToolResultSetStructured(Result, mcp::JsonToLine(out.Json), std::move(out.Json));
  } else {
    ToolResultAddText(Result, out.Text.empty() ? "OK" : out.Text);
  }
}

// resources/read of a host resource.
TJson McpResourceCallback(const std::shared_ptr<TMcpServerHost::TCore>& Core, const TMcpResourceAdapter* Adapter) {
  if (Core->Stopping.load()) throw EMcpError("VELMO is shutting down.");
  auto call = std::make_shared<TMcpMainCall>();
  call->Adapter = Adapter;
  call->Arguments = TJson::object();
  ++Core->InFlight;
  velmo::TScopeExit done([&Core] { --Core->InFlight; });
  if (RunOnGuiThread(Core, call) != velmo::TSyncCallResult::Done) throw EMcpError("VELMO did not answer in time.");
  if (!call->ErrorText.empty()) throw EMcpError(call->ErrorText);
  const std::string text = call->Output.HasJson ? mcp::JsonToIndented(call->Output.Json) : call->Output.Text;
  return ResourceTextContents(Adapter->Uri, Adapter->MimeType, text);
}

// prompts/get of a host prompt: no GUI thread, no drawing.
TJson McpPromptCallback(const TMcpPromptAdapter* Adapter) {
  return MakeJsonArray({PromptUserMessage(Adapter->Text)});
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------------

TMCPToolHandle TMcpServerHost::RegisterTool(const std::string& Name, const std::string& Description,
                                            const std::string& Schema, TMcpToolHandler Handler, std::uint32_t Flags) {
  if (!Server || !Registering) throw EMcpError("MCP tools can only be added while the server starts");
  auto adapter = std::make_unique<TMcpToolAdapter>();
  adapter->Name = Name;
  adapter->Handler = std::move(Handler);
  adapter->NeedsDrawing = (Flags & McpToolNoDrawing) == 0;
  adapter->ReadOnly = (Flags & McpToolReadOnly) != 0;
  adapter->NoBusyCheck = (Flags & McpToolNoBusyCheck) != 0;
  const TMcpToolAdapter* a = adapter.get();
  Adapters.push_back(std::move(adapter));
  std::shared_ptr<TCore> core = Core;
  TMCPToolHandle handle = Server->AddTool(
      Name, Description, Schema,
      [core, a](TMCPToolResult& Result, TJson& Arguments, const TMCPRequestContext&) {
        McpToolCallback(core, a, Result, Arguments);
      });
  if (Flags & McpToolReadOnly) Server->SetToolReadOnlyHint(handle, true);
  if (Flags & McpToolAppValidated) Server->ApplicationValidated(handle);
  return handle;
}

void TMcpServerHost::RegisterResource(const std::string& Uri, const std::string& Name, const std::string& MimeType,
                                      const std::string& Description, TMcpToolHandler Handler) {
  if (!Server || !Registering) throw EMcpError("MCP resources can only be added while the server starts");
  auto adapter = std::make_unique<TMcpResourceAdapter>();
  adapter->Name = Name;
  adapter->Handler = std::move(Handler);
  adapter->NeedsDrawing = true;
  adapter->ReadOnly = true;
  adapter->Uri = Uri;
  adapter->MimeType = MimeType;
  const TMcpResourceAdapter* a = adapter.get();
  Adapters.push_back(std::move(adapter));
  std::shared_ptr<TCore> core = Core;
  Server->AddResource(Uri, Name, MimeType, Description,
                      [core, a](const std::string&, const TMCPRequestContext&) { return McpResourceCallback(core, a); });
}

void TMcpServerHost::RegisterPrompt(const std::string& Name, const std::string& Description, const std::string& Text) {
  if (!Server || !Registering) throw EMcpError("MCP prompts can only be added while the server starts");
  auto adapter = std::make_unique<TMcpPromptAdapter>();
  adapter->Name = Name;
  adapter->Text = Text;
  const TMcpPromptAdapter* a = adapter.get();
  Adapters.push_back(std::move(adapter));
  Server->AddPrompt(Name, Description, [a](const TJson&, const TMCPRequestContext&) { return McpPromptCallback(a); });
}

// ---- One call on the GUI thread ----------------------------------------------------------------

void TMcpServerHost::RunToolOnMainThread(TMcpMainCall& Call) {
  const TMcpToolAdapter& adapter = *Call.Adapter;
  const std::string& name = adapter.Name;
  LastCallTick = TickMs();
  NotifyStateChange();
  TCADCanvas* canvas = nullptr;
  std::string fileName;
  if (OnGetCanvas) canvas = OnGetCanvas(fileName);
  if (adapter.NeedsDrawing && !canvas) {
    Call.ErrorText = "No drawing is open in VELMO.";
    return;
  }
  if (!adapter.ReadOnly && RunningCalls > 0) {
    Call.ErrorText = "VELMO is busy: another AI tool call is still running.";
    Log(name + ": refused, busy");
    return;
  }
  if (!adapter.ReadOnly && !adapter.NoBusyCheck) {
    Call.ErrorText = McpBusyText(canvas, false);
    if (!Call.ErrorText.empty()) {
      Log(name + ": refused, busy");
      return;
    }
  }
  ++RunningCalls;
  velmo::TScopeExit leave([this] { --RunningCalls; });
  TUndoManager* undo = (!adapter.ReadOnly && canvas) ? canvas->UndoManager.get() : nullptr;
  int countBefore = 0;
  std::int32_t limitBefore = 0;
  if (undo) {
    countBefore = undo->UndoCount();
    limitBefore = undo->Limit;
    undo->Limit = INT32_MAX;  // no record of this call is dropped while it runs
  }
  TMcpToolContext context{canvas, fileName};
  try {
    Call.ErrorText = adapter.Handler(context, Call.Arguments, Call.Output);
  } catch (const std::exception& e) {
    DebugLogFmt("MCP", "%s failed: %s: %s", name, std::string(typeid(e).name()), std::string(e.what()));
    Call.ErrorText = "Internal error in " + name + ": " + e.what();
  }
  if (undo) {
    // The drawing may have been closed by the call itself.
    const bool alive = !IsCanvasAlive || IsCanvasAlive(canvas);
    if (alive) {
      // Merged before the limit goes back, so the trim cannot take records
      // of this call.
      const int n = MergeToolUndoSteps(*undo, countBefore, "MCP: " + name);
      undo->Limit = limitBefore;
      undo->TrimToLimit();
      if (Call.ErrorText.empty() && Call.Output.HasJson && Call.Output.Json.is_object() &&
          !Call.Output.Json.contains("undoable"))
        Call.Output.Json["undoable"] = n > 0;
    }
  }
  if (!Call.ErrorText.empty())
    Log(name + ": " + Call.ErrorText);
  else if (!Call.Output.Summary.empty())
    Log(name + ": " + Call.Output.Summary);
  else
    Log(name);
}
