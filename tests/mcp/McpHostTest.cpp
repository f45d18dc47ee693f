// The MCP server host on the GUI thread and the core tools: calls run
// through RunToolOnMainThread against a real canvas with its command line,
// and whole requests over loopback through the queue dispatcher.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>

#include "canvas/CADCanvas.h"
#include "canvas/CADCommandLine.h"
#include "canvas/UndoRedo.h"
#include "commands/file/CmdScript.h"
#include "commands/framework/CADCommandLineIntegration.h"
#include "core/Dispatcher.h"
#include "core/UserSettings.h"
#include "entities/CADLine.h"
#include "mcp/McpServer.h"
#include "mcp/McpToolsCore.h"

namespace {

class THost : public ICanvasHost {
 public:
  void RequestRepaint() override {}
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}
};

class McpHostTest : public ::testing::Test {
 protected:
  THost CanvasHost;
  TCADCanvas Canvas{&CanvasHost};
  TCADCommandLine Line;
  std::shared_ptr<velmo::TQueueDispatcher> Dispatcher = std::make_shared<velmo::TQueueDispatcher>();
  std::unique_ptr<TMcpServerHost> Host;
  std::vector<std::string> Log;
  bool DrawingOpen = true;
  std::mutex Done;
  bool Finished(const std::optional<std::string>& Reply) {
    std::lock_guard<std::mutex> guard(Done);
    return Reply.has_value();
  }

  void SetUp() override {
    velmo::SetCanvasCommandLine(&Canvas, &Line, [](std::function<void()> Call) { Call(); });
    Host = std::make_unique<TMcpServerHost>(0, "secret-token", Dispatcher);
    Host->Registrars = {RegisterCoreTools};
    Host->AllowScripts = true;
    Host->OnGetCanvas = [this](std::string& File) {
      File = "a.vlxml";
      return DrawingOpen ? &Canvas : nullptr;
    };
    Host->OnLog = [this](const std::string& T) { Log.push_back(T); };
  }
  void TearDown() override {
    Host.reset();
    velmo::SetCanvasCommandLine(&Canvas, nullptr, [](std::function<void()> Call) { Call(); });
  }

  // One call on the GUI thread through the adapter of a started host.
  TMcpMainCall Call(const std::string& Tool, const std::string& Args,
                    TMcpToolHandler Handler = nullptr, std::uint32_t Flags = 0) {
    static TMcpToolAdapter adapter;
    adapter = TMcpToolAdapter{};
    adapter.Name = Tool;
    adapter.Handler = std::move(Handler);
    adapter.NeedsDrawing = (Flags & McpToolNoDrawing) == 0;
    adapter.ReadOnly = (Flags & McpToolReadOnly) != 0;
    adapter.NoBusyCheck = (Flags & McpToolNoBusyCheck) != 0;
    TMcpMainCall call;
    call.Adapter = &adapter;
    call.Arguments = TJson::parse(Args);
    Host->RunToolOnMainThread(call);
    return call;
  }
  void AddLine(double X) {
    Canvas.AddObject(std::make_unique<TCADLine>(&Canvas, TPoint3D{X, 0, 0}, TPoint3D{X + 10, 5, 0}));
  }
};

TEST_F(McpHostTest, UndoRecordsOfOneCallBecomeOneStep) {
  const auto three = [this](const TMcpToolContext&, TJson&, TMcpToolOutput& O) {
    AddLine(0);
    AddLine(20);
    AddLine(40);
    O.SetJson(TJson::object());
    return std::string();
  };
  const int before = Canvas.UndoManager->UndoCount();
  TMcpMainCall c = Call("draw", "{}", three);
  EXPECT_EQ(c.ErrorText, "");
  EXPECT_EQ(Canvas.UndoManager->UndoCount(), before + 1);
  EXPECT_EQ(Canvas.UndoManager->UndoDescription(), "MCP: draw");
  EXPECT_EQ(c.Output.Json["undoable"], true);
  EXPECT_EQ(Canvas.UndoManager->Limit, 100);
  // One record keeps its own name; none gives undoable false.
  c = Call("one", "{}", [this](const TMcpToolContext&, TJson&, TMcpToolOutput& O) {
    AddLine(60);
    O.SetJson(TJson::object());
    return std::string();
  });
  EXPECT_NE(Canvas.UndoManager->UndoDescription(), "MCP: one");
  c = Call("none", "{}", [](const TMcpToolContext&, TJson&, TMcpToolOutput& O) {
    O.SetJson(TJson::object());
    return std::string();
  });
  EXPECT_EQ(c.Output.Json["undoable"], false);
  // A handler that raises after changing the drawing: the internal error,
  // and its change is one undo step.
  c = Call("boom", "{}", [this](const TMcpToolContext&, TJson&, TMcpToolOutput&) -> std::string {
    AddLine(80);
    AddLine(90);
    throw std::runtime_error("kaput");
  });
  EXPECT_EQ(c.ErrorText, "Internal error in boom: kaput");
  EXPECT_EQ(Canvas.UndoManager->UndoDescription(), "MCP: boom");
  EXPECT_EQ(Log.back(), "boom: Internal error in boom: kaput");
}

TEST_F(McpHostTest, DrawingBusyAndNestedChecks) {
  DrawingOpen = false;
  const auto ok = [](const TMcpToolContext& C, TJson&, TMcpToolOutput& O) {
    O.Text = C.Canvas ? "canvas" : "none";
    return std::string();
  };
  EXPECT_EQ(Call("t", "{}", ok).ErrorText, "No drawing is open in VELMO.");
  EXPECT_EQ(Call("t", "{}", ok, McpToolNoDrawing).Output.Text, "none");
  DrawingOpen = true;
  Line.ExecuteCommand("LINE");
  ASSERT_TRUE(CommandRegistryOf(&Canvas)->IsCommandActive());
  EXPECT_EQ(Call("modify", "{}", ok).ErrorText,
            "VELMO is busy: LINE is active. If you started it with command_start, continue with command_input or "
            "command_cancel; otherwise ask the user to finish or cancel it (Esc).");
  EXPECT_EQ(Log.back(), "modify: refused, busy");
  EXPECT_EQ(Call("read", "{}", ok, McpToolReadOnly).ErrorText, "");
  CommandRegistryOf(&Canvas)->Cancel(&Line);
  // A mutating call nested in another call on the GUI thread is refused.
  std::string nested;
  Call("outer", "{}", [&](const TMcpToolContext&, TJson&, TMcpToolOutput&) {
    TMcpToolAdapter inner;
    inner.Name = "inner";
    inner.Handler = ok;
    TMcpMainCall call;
    call.Adapter = &inner;
    Host->RunToolOnMainThread(call);
    nested = call.ErrorText;
    return std::string();
  });
  EXPECT_EQ(nested, "VELMO is busy: another AI tool call is still running.");
}

TEST_F(McpHostTest, StartRulesAndTokens) {
  TMcpServerHost noToken(0, "", Dispatcher);
  try {
    noToken.StartMcpServer();
    FAIL();
  } catch (const EMcpError& e) {
    EXPECT_STREQ(e.what(), "MCP server needs a bearer token");
  }
  EXPECT_FALSE(noToken.IsRunning());
  EXPECT_THROW(Host->RegisterTool("x", "", "{}", nullptr, 0), EMcpError);
  const std::string a = GenerateMcpToken(), b = GenerateMcpToken();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 64U);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(HttpClientSetupCommand(47800).find(a), std::string::npos);
  EXPECT_NE(HttpClientSetupCommand(47800).find("${VELMO_MCP_TOKEN}"), std::string::npos);
  EXPECT_EQ(BridgeClientSetupCommand("/opt/my velmo"), "grok mcp add --scope user velmo -- \"/opt/my velmo/velmo-mcp\"");
}

// A whole request over loopback: the connection thread waits while this
// (GUI) thread serves the queue.
TEST_F(McpHostTest, ToolCallOverHttpRunsOnTheGuiThread) {
  Host->StartMcpServer();
  while (Host->BoundPort() == 0) Dispatcher->WaitAndRun(5);
  const int port = Host->BoundPort();
  AddLine(0);
  std::optional<std::string> res;
  std::thread client([&] {
    httplib::Client http("127.0.0.1", port);
    const std::string body =
        R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"get_drawing_info","arguments":{},)"
        R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})";
    auto r = http.Post("/mcp",
                       {{"Authorization", "Bearer secret-token"}, {"MCP-Protocol-Version", "2026-07-28"},
                        {"Mcp-Method", "tools/call"}, {"Mcp-Name", "get_drawing_info"}},
                       body, "application/json");
    std::lock_guard<std::mutex> guard(Done);
    res = r ? r->body : std::string("{}");
  });
  while (!Finished(res)) Dispatcher->WaitAndRun(10);
  client.join();
  const TJson reply = TJson::parse(*res);
  const TJson& info = reply["result"]["structuredContent"];
  EXPECT_EQ(info["file"], "a.vlxml");
  EXPECT_EQ(info["entity_count"], 1);
  EXPECT_EQ(info["ucs"]["name"], "WORLD");
  EXPECT_EQ(info["ucs"]["is_world"], true);
  EXPECT_EQ(Log.back(), "get_drawing_info");
  Host->StopMcpServer();
  EXPECT_FALSE(Host->IsRunning());
  EXPECT_EQ(Log.back(), "stopped");
}

// A port in use: the start succeeds, the listen failure comes to the GUI
// thread, is logged and leaves the host not running.
TEST_F(McpHostTest, PortInUseIsReportedAfterTheStart) {
  Host->StartMcpServer();
  while (Host->BoundPort() == 0) Dispatcher->WaitAndRun(5);
  std::vector<std::string> log;  // outlives the host, which logs its stop
  TMcpServerHost second(Host->BoundPort(), "secret-token", Dispatcher);
  second.Registrars = {RegisterCoreTools};
  second.OnLog = [&log](const std::string& T) { log.push_back(T); };
  second.StartMcpServer();
  for (int i = 0; i < 200 && second.LastError.empty(); ++i) Dispatcher->WaitAndRun(10);
  EXPECT_FALSE(second.IsRunning());
  ASSERT_FALSE(second.LastError.empty());
  EXPECT_EQ(log.back(), "could not listen on 127.0.0.1:" + std::to_string(Host->BoundPort()) + ": " + second.LastError);
  EXPECT_TRUE(Host->IsRunning());
}

// A call the GUI thread does not take in time is withdrawn.
TEST(McpDispatcher, RunSyncTimesOutAndWithdraws) {
  velmo::TQueueDispatcher dispatcher;
  bool ran = false;
  velmo::TSyncCallResult result{};
  std::thread worker([&] { result = dispatcher.RunSync([&] { ran = true; }, std::chrono::milliseconds(50)); });
  worker.join();
  EXPECT_EQ(result, velmo::TSyncCallResult::NotStarted);
  dispatcher.RunQueued();
  EXPECT_FALSE(ran);
}

TEST_F(McpHostTest, CommandTools) {
  Host->StartMcpServer();
  while (Host->BoundPort() == 0) Dispatcher->WaitAndRun(5);
  const int port = Host->BoundPort();
  const auto call = [&](const std::string& Name, const std::string& Args) {
    std::optional<std::string> res;
    std::thread client([&] {
      httplib::Client http("127.0.0.1", port);
      const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + Name +
                               R"(","arguments":)" + Args +
                               R"(,"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})";
      auto r = http.Post("/mcp",
                         {{"Authorization", "Bearer secret-token"}, {"MCP-Protocol-Version", "2026-07-28"},
                          {"Mcp-Method", "tools/call"}, {"Mcp-Name", Name}},
                         body, "application/json");
      std::lock_guard<std::mutex> guard(Done);
      res = r ? r->body : std::string("{}");
    });
    while (!Finished(res)) Dispatcher->WaitAndRun(10);
    client.join();
    return TJson::parse(*res)["result"];
  };
  TJson r = call("run_command_script", R"({"lines":["LINE","0,0","10,0",""]})");
  EXPECT_EQ(r["isError"], false) << r.dump();
  EXPECT_EQ(r["structuredContent"]["lines_run"], 4);
  EXPECT_EQ(Canvas.EntityList.Count(), 1);
  r = call("run_command_script", R"({"lines":["LINE","0,0"]})");
  EXPECT_EQ(r["isError"], true);
  EXPECT_EQ(r["content"][0]["text"].get<std::string>().rfind("After the last line a command still waited for input", 0), 0U);
  EXPECT_FALSE(CommandRegistryOf(&Canvas)->IsCommandActive());
  r = call("run_command_script", R"({"lines":"LINE"})");
  EXPECT_EQ(r["content"][0]["text"], "\"lines\" must be an array of strings, one input per line");
  r = call("run_command_script", R"({"lines":["NOSUCH"]})");
  EXPECT_EQ(r["content"][0]["text"].get<std::string>().rfind(
                "Stopped at line 1 of 1: \"NOSUCH\" was not understood", 0),
            0U);
  r = call("run_command_script", R"({"lines":["RSCRIPT"]})");
  EXPECT_EQ(r["content"][0]["text"].get<std::string>().rfind("RSCRIPT restarted the script 100 times", 0), 0U);
  r = call("command_start", R"({"command":"line","inputs":["0,0","10,0"]})");
  EXPECT_EQ(r["structuredContent"]["waiting"], true) << r.dump();
  EXPECT_EQ(r["structuredContent"]["command"], "LINE");
  r = call("list_layers", "{}");
  EXPECT_EQ(r["isError"], false);  // read-only tools run while a command waits
  r = call("set_ucs", R"({"action":"world"})");
  EXPECT_EQ(r["isError"], true);  // a modifying tool is refused
  r = call("command_input", R"({"input":""})");
  EXPECT_EQ(r["structuredContent"]["waiting"], false);
  r = call("command_input", R"({"input":""})");
  EXPECT_EQ(r["content"][0]["text"].get<std::string>().rfind("No command started with command_start is waiting", 0), 0U);
  r = call("command_cancel", "{}");
  EXPECT_EQ(r["structuredContent"]["cancelled"], false);
  r = call("run_python", R"({"source":"  "})");
  EXPECT_EQ(r["content"][0]["text"], "\"source\" is empty");
  r = call("set_ucs", R"({"action":"save","name":"WORLD"})");
  EXPECT_EQ(r["content"][0]["text"], "\"WORLD\" cannot name a UCS.");
  r = call("set_ucs", R"({"action":"save","name":"Site"})");
  EXPECT_EQ(r["structuredContent"]["ucs"]["name"], "Site");
  EXPECT_EQ(r["structuredContent"]["named_ucs"][0]["name"], "Site");
  r = call("set_ucs", R"({"origin":[1,2]})");
  EXPECT_EQ(r["structuredContent"]["ucs"]["origin"]["y"], 2);
  EXPECT_EQ(r["structuredContent"]["ucs"]["name"], "");
  r = call("set_ucs", R"({"origin":[1,2,"a"]})");
  EXPECT_EQ(r["content"][0]["text"], "\"origin\" must be a point: {\"x\":..,\"y\":..,\"z\":..} or [x,y,z]");
  r = call("set_ucs", R"({"xdir":[1,0,0]})");
  EXPECT_EQ(r["content"][0]["text"], "Give both \"xdir\" and \"ydir\" (WCS direction vectors).");
  r = call("set_ucs", R"({"action":"rotate","axis":"w","angle":1})");
  EXPECT_EQ(r["content"][0]["text"], "\"axis\" must be x, y or z.");
  r = call("list_entities", R"({"type":"LINE","limit":0,"offset":5})");
  EXPECT_EQ(r["structuredContent"]["total_matched"], 2);
  EXPECT_EQ(r["structuredContent"]["has_more"], false);
  r = call("list_entities", R"({"window":{"x1":1,"y1":1,"x2":1,"y2":5}})");
  EXPECT_EQ(r["content"][0]["text"], "\"window\" has zero width or height");
  r = call("get_command_help", R"({"name":" line "})");
  EXPECT_EQ(r["structuredContent"]["name"], "LINE");
  r = call("list_commands", R"({"category":"nope"})");
  EXPECT_EQ(r["content"][0]["text"].get<std::string>().rfind("No commands in category 'nope'. Categories: ", 0), 0U);
  r = call("zoom", R"({"mode":"window"})");
  EXPECT_EQ(r["content"][0]["text"], "mode \"window\" needs \"window\": {x1,y1,x2,y2}");
  r = call("get_view_image", R"({"background":"black"})");
  EXPECT_EQ(r["content"][0]["text"], "background must be \"drawing\" or \"white\"");
  Host->StopMcpServer();
}

// A window asks the spatial index; the answer is the walk of the drawing in
// its order, touching boxes included.
TEST_F(McpHostTest, ListEntitiesInAWindowKeepsTheDrawingsOrder) {
  Host->StartMcpServer();
  while (Host->BoundPort() == 0) Dispatcher->WaitAndRun(5);
  for (int i = 0; i < 60; ++i) AddLine(((i * 37) % 60) * 3.0);  // x from 0 to 177, scattered
  std::vector<std::string> expected;
  for (int i = 0; i < Canvas.EntityList.Count(); ++i) {
    const TBoundingBox& b = Canvas.EntityList[i]->Bounds;
    if (b.MaxX < 40 || b.MinX > 90 || b.MaxY < 0 || b.MinY > 5) continue;
    expected.push_back(Canvas.EntityList[i]->Handle);
  }
  std::optional<std::string> res;
  std::thread client([&] {
    httplib::Client http("127.0.0.1", Host->BoundPort());
    const std::string body =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"list_entities","arguments":{"window":{"x1":90,"y1":5,"x2":40,"y2":0}},)"
        R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})";
    auto r = http.Post("/mcp",
                       {{"Authorization", "Bearer secret-token"}, {"MCP-Protocol-Version", "2026-07-28"},
                        {"Mcp-Method", "tools/call"}, {"Mcp-Name", "list_entities"}},
                       body, "application/json");
    std::lock_guard<std::mutex> guard(Done);
    res = r ? r->body : std::string("{}");
  });
  while (!Finished(res)) Dispatcher->WaitAndRun(10);
  client.join();
  const TJson found = TJson::parse(*res)["result"]["structuredContent"];
  std::vector<std::string> handles;
  for (const auto& e : found["entities"]) handles.push_back(e["handle"]);
  EXPECT_EQ(handles, expected);
  EXPECT_EQ(found["total_matched"], expected.size());
  EXPECT_GT(expected.size(), 10U);
  Host->StopMcpServer();
}

// Enabling MCP does not enable tools that run commands or scripts: the
// setting is off by default, and off the six tools are not offered.
TEST_F(McpHostTest, CommandAndScriptToolsOnlyWhenAllowed) {
  EXPECT_FALSE(TVelmoSettings().mcpAllowScripts);
  const auto listed = [this](bool Allow) {
    TMcpServerHost host(0, "secret-token", Dispatcher);
    host.Registrars = {RegisterCoreTools};
    host.AllowScripts = Allow;
    host.StartMcpServer();
    while (host.BoundPort() == 0) Dispatcher->WaitAndRun(5);
    std::optional<std::string> res;
    std::thread client([&] {
      httplib::Client http("127.0.0.1", host.BoundPort());
      auto r = http.Post("/mcp",
                         {{"Authorization", "Bearer secret-token"}, {"MCP-Protocol-Version", "2026-07-28"},
                          {"Mcp-Method", "tools/list"}},
                         R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})",
                         "application/json");
      std::lock_guard<std::mutex> guard(Done);
      res = r ? r->body : std::string("{}");
    });
    while (!Finished(res)) Dispatcher->WaitAndRun(10);
    client.join();
    std::vector<std::string> names;
    const TJson reply = TJson::parse(*res);
    for (const auto& t : reply["result"]["tools"]) names.push_back(t["name"]);
    return names;
  };
  const std::vector<std::string> off = listed(false), on = listed(true);
  for (const char* tool : {"run_command_script", "command_start", "command_input", "command_cancel",
                           "run_pascal_script", "run_python"}) {
    EXPECT_EQ(std::count(off.begin(), off.end(), tool), 0) << tool;
    EXPECT_EQ(std::count(on.begin(), on.end(), tool), 1) << tool;
  }
  EXPECT_EQ(on.size(), off.size() + 6);
}

TEST(McpTools, PromptOptionsAndUnits) {
  TJson o = TJson::object();
  ParsePromptOptions("Specify next point or [Undo/Close] <Close>:", o);
  EXPECT_EQ(o["options"].dump(), R"(["Undo","Close"])");
  EXPECT_EQ(o["default"], "Close");
  ParsePromptOptions("Units [m]eters", o);
  EXPECT_EQ(o["options"].dump(), "[]");
  EXPECT_EQ(InsUnitsName(12), "code 12");
  EXPECT_EQ(InsUnitsName(6), "meters");
  EXPECT_EQ(CommaText({"a", "b c", "d"}), "a,\"b c\",d");
}

TEST(ScriptPlayer, DelayLinesAndComments) {
  int ms = 0;
  EXPECT_TRUE(ParseDelayLine("DELAY 500", ms));
  EXPECT_EQ(ms, 500);
  EXPECT_TRUE(ParseDelayLine("'delay 99999", ms));
  EXPECT_EQ(ms, 32767);
  EXPECT_FALSE(ParseDelayLine("DELAY -5", ms));
  EXPECT_FALSE(ParseDelayLine("DELAY x", ms));
  EXPECT_TRUE(IsScriptComment("  ; note"));
  EXPECT_FALSE(IsScriptComment("LINE"));
}

}  // namespace
