#include "bridge/Bridge.h"

#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "bridge/StdioTransport.h"
#include "mcp/protocol/MCPServer.h"

namespace {

constexpr std::size_t kMaxLine = 4194304;
const char* const kNotReachable = "VELMO is not reachable (is it running with File > Settings > AI / MCP enabled?): ";

// Printable ASCII only may go into a header as it is.
bool PlainHeaderText(const std::string& S) {
  for (unsigned char c : S)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

std::string BridgeConfigDir() {
  const char* home = std::getenv("HOME");
  std::string dir = home ? home : "";
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + ".config/Velmo/";
}

void BridgeLog(const std::string& Message) {
  std::string line = "velmo-mcp: " + Message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

TJson LoadJsonObjectFile(const std::string& Path) {
  std::error_code ec;
  if (!std::filesystem::exists(Path, ec)) return nullptr;
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + Path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + Path);
  TJson value;
  std::string error;
  if (!mcp::ParseJsonText(text.str(), value, error)) throw std::runtime_error(error);
  return value.is_object() ? value : TJson();
}

bool ReadBridgeSettings(int& Port, std::string& Token, std::string& Error) {
  Port = 47800;
  Token.clear();
  Error.clear();
  TJson settings;
  try {
    settings = LoadJsonObjectFile(BridgeConfigDir() + "settings.json");
  } catch (const std::exception& e) {
    Error = std::string("cannot read VELMO settings: ") + e.what();
  }
  if (settings.is_object() && settings.contains("mcp") && settings["mcp"].is_object()) {
    const TJson& mcpSection = settings["mcp"];
    const auto port = mcpSection.find("port");
    if (port != mcpSection.end() && port->is_number_integer()) Port = port->get<int>();
    const auto token = mcpSection.find("token");
    if (token != mcpSection.end() && token->is_string()) Token = token->get<std::string>();
    const auto enabled = mcpSection.find("enabled");
    if (enabled == mcpSection.end() || !enabled->is_boolean() || !enabled->get<bool>())
      Error = "the MCP server is turned off in VELMO (File > Settings > AI / MCP)";
  }
  if (Error.empty() && Token.empty()) Error = "VELMO has no MCP token yet: open File > Settings > AI / MCP in VELMO";
  return Error.empty();
}

TJson CallUpstream(const TVelmoClient& Client, const std::string& Method, const std::string& Name, const TJson* Params) {
  TJson params = (Params && Params->is_object()) ? *Params : TJson::object();
  TJson meta = TJson::object();
  meta["io.modelcontextprotocol/protocolVersion"] = mcp::StatelessProtocolVersion;
  meta["io.modelcontextprotocol/clientCapabilities"] = TJson::object();
  meta["io.modelcontextprotocol/clientInfo"] = TJson{{"name", "velmo-mcp-bridge"}, {"version", "0.1.0"}};
  params["_meta"] = std::move(meta);
  TJson request = TJson::object();
  request["jsonrpc"] = "2.0";
  request["id"] = 1;
  request["method"] = Method;
  request["params"] = std::move(params);

  httplib::Client http("127.0.0.1", Client.Port);
  http.set_read_timeout(Client.IoTimeoutSeconds, 0);
  http.set_write_timeout(Client.IoTimeoutSeconds, 0);
  httplib::Headers headers{{"Accept", "application/json, text/event-stream"},
                           {"Authorization", "Bearer " + Client.Token},
                           {"MCP-Protocol-Version", mcp::StatelessProtocolVersion},
                           {"Mcp-Method", Method}};
  if (!Name.empty())
    headers.emplace("Mcp-Name", PlainHeaderText(Name) ? Name : "=?base64?" + mcp::Base64Encode(Name) + "?=");
  httplib::Result res = http.Post("/mcp", headers, mcp::JsonToLine(request), "application/json");
  if (!res) throw EBridgeError(kNotReachable + httplib::to_string(res.error()));
  const int status = res->status;
  if (status != 200 && status != 400 && status != 401 && status != 403 && status != 404)
    throw EBridgeError(kNotReachable + std::string("HTTP status ") + std::to_string(status));
  if (status == 401)
    throw EBridgeError("VELMO refused the token. It changed in VELMO; restart the AI client so the bridge reads it again.");
  TJson reply;
  std::string error;
  if (!mcp::ParseJsonText(res->body, reply, error) || !reply.is_object())
    throw EBridgeError("VELMO sent an unexpected reply");
  const auto err = reply.find("error");
  if (err != reply.end() && err->is_object()) {
    const auto message = err->find("message");
    throw EBridgeError((message != err->end() && message->is_string()) ? message->get<std::string>() : "VELMO error");
  }
  const auto result = reply.find("result");
  if (result == reply.end() || !result->is_object()) throw EBridgeError("VELMO sent a reply without a result");
  return std::move(*result);
}

TJson FetchCatalogue(const TVelmoClient& Client, bool& FromCache) {
  FromCache = false;
  const std::string cachePath = BridgeConfigDir() + "mcp-bridge-cache.json";
  try {
    TJson catalogue = TJson::object();
    for (const char* kind : {"tools", "resources", "prompts"}) {
      TJson result = CallUpstream(Client, std::string(kind) + "/list", "", nullptr);
      catalogue[kind] = result.contains(kind) ? std::move(result[kind]) : TJson::array();
    }
    // The cache is replaced whole: written beside it, then renamed over it.
    try {
      std::filesystem::create_directories(BridgeConfigDir());
      const std::string temp = cachePath + ".tmp" + std::to_string(getpid());
      {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << mcp::JsonToIndented(catalogue) << "\n";
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp);
      }
      std::filesystem::rename(temp, cachePath);
    } catch (const std::exception& e) {
      BridgeLog(std::string("could not write the tool cache: ") + e.what());
    }
    return catalogue;
  } catch (const EBridgeError& e) {
    BridgeLog(e.what());
  }
  try {
    TJson cached = LoadJsonObjectFile(cachePath);
    FromCache = cached.is_object();
    return cached;
  } catch (const std::exception& e) {
    BridgeLog(std::string("could not read the tool cache: ") + e.what());
    return nullptr;
  }
}

std::string BridgeStatusText;

void ToolProxyCall(const TToolProxy& Proxy, TMCPToolResult& Result, const TJson& Arguments) {
  Result = TMCPToolResult{};
  TJson params = TJson::object();
  params["name"] = Proxy.Name;
  params["arguments"] = Arguments.is_object() ? Arguments : TJson::object();
  TJson upstream;
  try {
    upstream = CallUpstream(*Proxy.Client, "tools/call", Proxy.Name, &params);
  } catch (const EBridgeError& e) {
    ToolResultSetError(Result, e.what());
    return;
  }
  Result.Content =
      upstream.contains("content") && upstream["content"].is_array() ? std::move(upstream["content"]) : TJson::array();
  if (upstream.contains("structuredContent")) {
    Result.HasStructured = true;
    Result.StructuredContent = std::move(upstream["structuredContent"]);
  }
  Result.IsError = upstream.contains("isError") && upstream["isError"].is_boolean() && upstream["isError"].get<bool>();
}

TJson ResourceProxyRead(const TResourceProxy& Proxy, const std::string& Uri) {
  TJson params = TJson::object();
  params["uri"] = Uri;
  TJson result = CallUpstream(*Proxy.Client, "resources/read", Uri, &params);
  return result.contains("contents") && result["contents"].is_array() ? std::move(result["contents"]) : TJson::array();
}

TJson PromptProxyGet(const TPromptProxy& Proxy, const TJson&) {
  // The client's prompt arguments are not forwarded.
  TJson params = TJson::object();
  params["name"] = Proxy.Name;
  TJson result = CallUpstream(*Proxy.Client, "prompts/get", Proxy.Name, &params);
  return result.contains("messages") && result["messages"].is_array() ? std::move(result["messages"]) : TJson::array();
}

void StatusToolCall(TMCPToolResult& Result) { ToolResultSetError(Result, BridgeStatusText); }

int RunBridge() {
  int port = 47800;
  std::string token, settingsError;
  if (!ReadBridgeSettings(port, token, settingsError)) BridgeLog(settingsError);
  TVelmoClient client{port, token, 180};
  TMCPServer server("velmo", "0.1.0");
  server.SetInstructions(
      "Controls the VELMO drawing the user has open; changes appear live. Coordinates are drawing units. Use "
      "get_view_image to see the drawing.");
  TJson catalogue;
  bool fromCache = false;
  if (settingsError.empty()) catalogue = FetchCatalogue(client, fromCache);
  int registered = 0;
  // The proxy lists: every proxy lives until the run ends.
  std::vector<std::unique_ptr<TToolProxy>> toolProxies;
  std::vector<std::unique_ptr<TResourceProxy>> resourceProxies;
  std::vector<std::unique_ptr<TPromptProxy>> promptProxies;
  if (catalogue.is_object()) {
    if (fromCache) BridgeLog("VELMO is not running; using the cached tool list");
    const auto list = [&catalogue](const char* Kind) {
      const auto it = catalogue.find(Kind);
      return (it != catalogue.end() && it->is_array()) ? *it : TJson::array();
    };
    for (const TJson& tool : list("tools")) {
      if (!tool.is_object()) continue;
      const std::string name = tool.contains("name") && tool["name"].is_string() ? tool["name"].get<std::string>() : "";
      auto proxy = std::make_unique<TToolProxy>(TToolProxy{&client, name});
      const TToolProxy* p = proxy.get();
      toolProxies.push_back(std::move(proxy));
      try {
        server.ApplicationValidated(server.AddToolDefinition(
            tool, [p](TMCPToolResult& Result, TJson& Arguments, const TMCPRequestContext&) {
              ToolProxyCall(*p, Result, Arguments);
            }));
        ++registered;
      } catch (const std::exception& e) {
        BridgeLog(std::string("tool skipped: ") + e.what());
      }
    }
    for (const TJson& resource : list("resources")) {
      if (!resource.is_object()) continue;
      const auto text = [&resource](const char* Key, const char* Default) {
        return resource.contains(Key) && resource[Key].is_string() ? resource[Key].get<std::string>()
                                                                   : std::string(Default);
      };
      auto proxy = std::make_unique<TResourceProxy>(TResourceProxy{&client});
      const TResourceProxy* p = proxy.get();
      resourceProxies.push_back(std::move(proxy));
      try {
        server.AddResource(text("uri", ""), text("name", ""), text("mimeType", "text/plain"), text("description", ""),
                           [p](const std::string& Uri, const TMCPRequestContext&) { return ResourceProxyRead(*p, Uri); });
      } catch (const std::exception& e) {
        BridgeLog(std::string("resource skipped: ") + e.what());
      }
    }
    for (const TJson& prompt : list("prompts")) {
      if (!prompt.is_object()) continue;
      const std::string name =
          prompt.contains("name") && prompt["name"].is_string() ? prompt["name"].get<std::string>() : "";
      const std::string description = prompt.contains("description") && prompt["description"].is_string()
                                          ? prompt["description"].get<std::string>()
                                          : "";
      auto proxy = std::make_unique<TPromptProxy>(TPromptProxy{&client, name});
      const TPromptProxy* p = proxy.get();
      promptProxies.push_back(std::move(proxy));
      try {
        server.AddPrompt(name, description,
                         [p](const TJson& Arguments, const TMCPRequestContext&) { return PromptProxyGet(*p, Arguments); });
      } catch (const std::exception& e) {
        BridgeLog(std::string("prompt skipped: ") + e.what());
      }
    }
    BridgeLog("serving " + std::to_string(list("tools").size()) + " VELMO tools on stdio (VELMO port " +
              std::to_string(port) + ")");
  } else {
    const std::string reason =
        !settingsError.empty() ? settingsError : std::string("VELMO was not running when the AI client started");
    BridgeStatusText = "VELMO tools are not available: " + reason +
                       ". Start VELMO, enable File > Settings > AI / MCP, then restart the AI client.";
    server.AddTool("velmo_status", "Why the VELMO tools are missing.", R"({"type":"object","properties":{}})",
                   [](TMCPToolResult& Result, TJson&, const TMCPRequestContext&) { StatusToolCall(Result); });
  }
  (void)registered;
  RunStdioServer(server, kMaxLine);
  return 0;
}
