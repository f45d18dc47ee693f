// The MCP endpoint over loopback: list_layers called one after another and by
// 16 clients at once (calls per second, p50 and p99 in microseconds), and
// list_entities filtered by type, layer and window on a drawing of one million
// lines. Goals: at least 2,000 calls/s with p50 under 0.5 ms; list_entities
// under 50 ms.
//
// Peers in the same run: a bare cpp-httplib endpoint that answers a fixed
// JSON body (what the HTTP round trip alone costs, without the protocol
// server and the hop to the GUI thread), and a plain loop over the same
// entities with the same overlap test (the floor of any filtered list).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "canvas/CADCanvas.h"
#include "core/Dispatcher.h"
#include "entities/CADLine.h"
#include "mcp/McpServer.h"
#include "mcp/McpToolsCore.h"

namespace {

const std::string kToken(64, 'a');

std::string CallBody(const std::string& Name, const std::string& Args) {
  return R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":")" + Name + R"(","arguments":)" + Args +
         R"(,"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}}}})";
}

httplib::Headers CallHeaders(const std::string& Name) {
  return {{"Authorization", "Bearer " + kToken},
          {"MCP-Protocol-Version", "2026-07-28"},
          {"Mcp-Method", "tools/call"},
          {"Mcp-Name", Name}};
}

// A drawing of Lines lines on a 1000-wide grid, added as a file load adds
// them.
void FillLines(TCADCanvas& Canvas, int Lines) {
  Canvas.ResetDocument();
  Canvas.BeginLoading();
  Canvas.ReserveObjects(Lines);
  for (int i = 0; i < Lines; ++i) {
    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
    Canvas.AddObject(std::make_unique<TCADLine>(nullptr, TPoint3D{x, y, 0}, TPoint3D{x + 5, y + 5, 0}));
  }
  Canvas.EndLoading();
}

// A GUI thread of its own serving the dispatcher's queue, a drawing, and a
// started host.
class TServedDrawing {
 public:
  explicit TServedDrawing(int Lines) {
    std::promise<std::shared_ptr<velmo::TQueueDispatcher>> made;
    Gui = std::thread([this, &made] {
      auto dispatcher = std::make_shared<velmo::TQueueDispatcher>();
      made.set_value(dispatcher);
      while (!Stop.load()) dispatcher->WaitAndRun(5);
      dispatcher->RunQueued();
    });
    Dispatcher = made.get_future().get();
    FillLines(Canvas, Lines);
    Host = std::make_unique<TMcpServerHost>(0, kToken, Dispatcher);
    Host->Registrars = {RegisterCoreTools};
    Host->OnGetCanvas = [this](std::string&) { return &Canvas; };
    Host->StartMcpServer();
    while (Host->BoundPort() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TServedDrawing() {
    // The stop serves the queue itself: the GUI thread is stopped first.
    Stop = true;
    Gui.join();
    Host->StopMcpServer();
  }
  int Port() const { return Host->BoundPort(); }

  std::atomic<bool> Stop{false};
  std::thread Gui;
  std::shared_ptr<velmo::TQueueDispatcher> Dispatcher;
  TCADCanvas Canvas;
  std::unique_ptr<TMcpServerHost> Host;
};

void Report(benchmark::State& State, std::vector<double>& Micros, double Seconds) {
  std::sort(Micros.begin(), Micros.end());
  if (Micros.empty()) return;
  State.counters["calls_per_s"] = static_cast<double>(Micros.size()) / Seconds;
  State.counters["p50_us"] = Micros[Micros.size() / 2];
  State.counters["p99_us"] = Micros[Micros.size() * 99 / 100];
}

// Calls from Clients threads, Calls each, against Port; latencies in us.
std::vector<double> Drive(int Port, int Clients, int Calls, const std::string& Body, const httplib::Headers& Headers) {
  std::vector<std::vector<double>> per(static_cast<std::size_t>(Clients));
  std::vector<std::thread> threads;
  for (int c = 0; c < Clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client http("127.0.0.1", Port);
      for (int i = 0; i < Calls; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto res = http.Post("/mcp", Headers, Body, "application/json");
        const auto t1 = std::chrono::steady_clock::now();
        if (!res || res->status != 200) continue;
        per[static_cast<std::size_t>(c)].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
    });
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (auto& p : per) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void ListLayers(benchmark::State& State) {
  TServedDrawing served(10);
  const int clients = static_cast<int>(State.range(0));
  const int calls = 10000 / clients;
  for (auto _ : State) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<double> micros = Drive(served.Port(), clients, calls, CallBody("list_layers", "{}"),
                                       CallHeaders("list_layers"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Report(State, micros, seconds);
  }
}
BENCHMARK(ListLayers)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: the HTTP round trip alone.
void BareHttpPeer(benchmark::State& State) {
  httplib::Server server;
  server.Post("/mcp", [](const httplib::Request&, httplib::Response& Res) {
    Res.set_content(R"({"jsonrpc":"2.0","id":1,"result":{}})", "application/json");
  });
  server.set_keep_alive_max_count(1);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  const int clients = static_cast<int>(State.range(0));
  for (auto _ : State) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<double> micros = Drive(port, clients, 10000 / clients, "{}", {});
    Report(State, micros, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  server.stop();
  loop.join();
}
BENCHMARK(BareHttpPeer)->Arg(1)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ListEntitiesMillion(benchmark::State& State) {
  TServedDrawing served(1000000);
  httplib::Client http("127.0.0.1", served.Port());
  const std::string body =
      CallBody("list_entities", R"({"type":"Line","layer":"0","window":{"x1":100,"y1":100,"x2":400,"y2":400}})");
  for (auto _ : State) {
    auto res = http.Post("/mcp", CallHeaders("list_entities"), body, "application/json");
    if (!res || res->status != 200) State.SkipWithError("call failed");
  }
}
BENCHMARK(ListEntitiesMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peer: the overlap test alone over the same entities.
void OverlapLoopPeer(benchmark::State& State) {
  TCADCanvas canvas;
  FillLines(canvas, 1000000);
  for (auto _ : State) {
    int matched = 0;
    for (int i = 0; i < canvas.EntityList.Count(); ++i) {
      const TBoundingBox& b = canvas.EntityList[i]->Bounds;
      if (b.MaxX < 100 || b.MinX > 400 || b.MaxY < 100 || b.MinY > 400) continue;
      ++matched;
    }
    benchmark::DoNotOptimize(matched);
  }
}
BENCHMARK(OverlapLoopPeer)->Unit(benchmark::kMillisecond);

}  // namespace
