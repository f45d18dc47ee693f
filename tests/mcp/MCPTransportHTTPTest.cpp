// The HTTP transport on a real loopback socket: every HTTP and JSON-RPC
// answer the endpoint gives, one row per request.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "mcp/protocol/MCPTransportHTTP.h"

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kMeta =
    R"("_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}})";

class MCPTransportTest : public ::testing::Test {
 protected:
  TMCPServer Server{"velmo", "0.2.0"};
  std::unique_ptr<TMCPHTTPServer> Http;
  std::thread Runner;
  int Port = 0;

  void SetUp() override {
    Server.AddTool("echo", "", R"({"type":"object"})", [](TMCPToolResult& R, TJson& A, const TMCPRequestContext&) {
      ToolResultAddText(R, A.dump());
    });
    Server.AddTool("fails", "", R"({"type":"object"})", [](TMCPToolResult& R, TJson&, const TMCPRequestContext&) {
      ToolResultSetError(R, "no");
    });
    Http = std::make_unique<TMCPHTTPServer>(&Server);
    Http->SetPort(0);
    Http->BearerToken = kToken;
    std::promise<int> bound;
    auto port = bound.get_future();
    Http->OnListening = [&bound](int P) { bound.set_value(P); };
    Runner = std::thread([this] { Http->Run(); });
    Port = port.get();
  }
  void TearDown() override {
    Http->Stop();
    Runner.join();
  }
};

struct TRow {
  const char* What;
  const char* Method;
  const char* Path;
  httplib::Headers Headers;
  std::string Body;
  int Status;
  std::int64_t Code;      // 0: no JSON-RPC error expected
  const char* Contains;   // in the body ("" for none)
};

httplib::Headers Auth(httplib::Headers Extra = {}) {
  Extra.emplace("Authorization", "Bearer " + kToken);
  return Extra;
}

httplib::Headers Mcp(const std::string& Method, const std::string& Name = "") {
  httplib::Headers h = Auth({{"MCP-Protocol-Version", "2026-07-28"}, {"Mcp-Method", Method}});
  if (!Name.empty()) h.emplace("Mcp-Name", Name);
  return h;
}

httplib::Headers WithOrigin(httplib::Headers H, const std::string& Origin) {
  H.emplace("Origin", Origin);
  return H;
}

std::string Call(const std::string& Method, const std::string& Params = "{}") {
  std::string p = Params;
  p.insert(1, kMeta + (Params == "{}" ? "" : ","));
  return R"({"jsonrpc":"2.0","id":9,"method":")" + Method + R"(","params":)" + p + "}";
}

TEST_F(MCPTransportTest, AnswerTable) {
  const std::string list = Call("tools/list");
  const std::string echo = Call("tools/call", R"({"name":"echo","arguments":{"a":1}})");
  const std::vector<TRow> rows = {
      {"served", "POST", "/mcp", Mcp("tools/list"), list, 200, 0, "\"tools\""},
      {"wrong path", "POST", "/mcp/", Mcp("tools/list"), list, 404, 0, ""},
      {"path in capitals", "POST", "/MCP", Mcp("tools/list"), list, 404, 0, ""},
      {"GET", "GET", "/mcp", Auth(), "", 405, 0, ""},
      {"foreign origin", "POST", "/mcp", Auth({{"Origin", "http://localhost.evil.com"}}), list, 403, -32600,
       "Origin not allowed"},
      {"null origin", "POST", "/mcp", Auth({{"Origin", "null"}}), list, 403, -32600, "Origin not allowed"},
      {"origin with user", "POST", "/mcp", Auth({{"Origin", "http://a@localhost"}}), list, 403, -32600, ""},
      {"loopback origin", "POST", "/mcp", WithOrigin(Mcp("tools/list"), "http://LOCALHOST:3000"), list, 200, 0, ""},
      {"no token", "POST", "/mcp", {}, list, 401, -32600, "Missing or invalid bearer token"},
      {"wrong token", "POST", "/mcp", {{"Authorization", "Bearer x"}}, list, 401, -32600, ""},
      {"lower-case scheme", "POST", "/mcp", {{"Authorization", "bearer " + kToken}}, list, 401, -32600, ""},
      {"batch", "POST", "/mcp", Auth(), "[]", 400, -32600, "batching"},
      {"not JSON", "POST", "/mcp", Auth(), "{x", 400, -32700, "Parse error"},
      {"notification", "POST", "/mcp", Auth(), R"({"jsonrpc":"2.0","method":"notifications/initialized"})", 202, 0,
       ""},
      {"missing version header", "POST", "/mcp", Auth({{"Mcp-Method", "tools/list"}}), list, 400, -32020,
       "required MCP-Protocol-Version header is missing"},
      {"method header differs", "POST", "/mcp", Mcp("tools/call"), list, 400, -32020,
       "Mcp-Method header value 'tools/call' does not match body method 'tools/list'"},
      {"missing name header", "POST", "/mcp", Mcp("tools/call"), echo, 400, -32020,
       "required Mcp-Name header is missing"},
      {"bad base64 name", "POST", "/mcp", Mcp("tools/call", "=?base64?***?="), echo, 400, -32020,
       "not decodable base64"},
      {"base64 name", "POST", "/mcp", Mcp("tools/call", "=?base64?ZWNobw==?="), echo, 200, 0, "{\\\"a\\\":1}"},
      {"plain name", "POST", "/mcp", Mcp("tools/call", "echo"), echo, 200, 0, ""},
      {"unserved method", "POST", "/mcp", Mcp("ping"), Call("ping"), 404, -32601, "Method not found: ping"},
      {"initialize", "POST", "/mcp", Auth(),
       R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})",
       404, -32601, "stateless MCP"},
      {"unknown tool", "POST", "/mcp", Mcp("tools/call", "nope"), Call("tools/call", R"({"name":"nope"})"), 200,
       -32602, "Unknown tool: nope"},
      {"missing _meta", "POST", "/mcp", Auth(), R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})", 200, -32602,
       "missing _meta"},
      {"unsupported version", "POST", "/mcp", Auth({{"MCP-Protocol-Version", "2025-06-18"}, {"Mcp-Method", "tools/list"}}),
       R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":"2025-06-18","io.modelcontextprotocol/clientCapabilities":{}}}})",
       400, -32022, "Unsupported protocol version"},
      {"failing tool", "POST", "/mcp", Mcp("tools/call", "fails"), Call("tools/call", R"({"name":"fails"})"), 200, 0,
       "\"isError\":true"},
  };
  for (const auto& row : rows) {
    httplib::Client client("127.0.0.1", Port);
    httplib::Headers headers = row.Headers;
    httplib::Result res = std::string(row.Method) == "GET"
                              ? client.Get(row.Path, headers)
                              : client.Post(row.Path, headers, row.Body, "application/json");
    ASSERT_TRUE(res) << row.What << ": " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, row.Status) << row.What << ": " << res->body;
    if (row.Status == 405) {
      EXPECT_EQ(res->get_header_value("Allow"), "POST");
    }
    if (row.Status == 401) {
      EXPECT_EQ(res->get_header_value("WWW-Authenticate"), "Bearer");
    }
    if ((row.Status == 404 && row.Code == 0) || row.Status == 405 || row.Status == 202) {
      EXPECT_TRUE(res->body.empty()) << row.What << ": " << res->body;
    }
    if (row.Code != 0) {
      const TJson reply = TJson::parse(res->body);
      EXPECT_EQ(reply["error"]["code"], row.Code) << row.What << ": " << res->body;
    }
    EXPECT_NE(res->body.find(row.Contains), std::string::npos) << row.What << ": " << res->body;
  }
}

// Sends the head of a request whose declared body is one byte over the limit
// and reads the answer: the endpoint refuses it without reading the body.
TEST_F(MCPTransportTest, TooLargeIsRefusedFromItsDeclaredLength) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(Port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + kToken +
                           "\r\nContent-Type: application/json\r\nContent-Length: 4194305\r\n\r\n";
  ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0U) << answer;
  EXPECT_NE(answer.find(R"("id":null,"error":{"code":-32700,"message":"Parse error: line exceeds the maximum length of 4194304 bytes"})"),
            std::string::npos)
      << answer;
}

TEST_F(MCPTransportTest, ExactlyTheLimitIsRead) {
  std::string body = Call("tools/list");
  body.append(static_cast<std::size_t>(TMCPHTTPServer::MaxBodyBytes) - body.size(), ' ');
  httplib::Client client("127.0.0.1", Port);
  auto res = client.Post("/mcp", Mcp("tools/list"), body, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(MCPTransport, OriginsAndSecrets) {
  for (const char* ok : {"http://localhost", "https://LocalHost:8080", "http://127.0.0.1:1", "http://[::1]",
                         "http://[::1]:5173", "HTTP://localhost"})
    EXPECT_TRUE(mcp::IsAllowedOrigin(ok)) << ok;
  for (const char* bad : {"null", "http://localhost.example", "http://localhost/x", "ftp://localhost",
                          "http://[::1]x", "http://user@127.0.0.1", "http://127.0.0.2"})
    EXPECT_FALSE(mcp::IsAllowedOrigin(bad)) << bad;
  EXPECT_TRUE(mcp::SameSecret("Bearer a", "Bearer a"));
  EXPECT_FALSE(mcp::SameSecret("Bearer a", "Bearer ab"));
  EXPECT_FALSE(mcp::SameSecret("", "x"));
}

TEST(MCPTransport, CreationRules) {
  EXPECT_THROW(TMCPHTTPServer(nullptr), EMCPHTTPTransport);
  TMCPServer frozen("v", "1");
  frozen.CreateSession();
  EXPECT_THROW(TMCPHTTPServer http(&frozen), EMCPServer);
  TMCPServer s("v", "1");
  TMCPHTTPServer http(&s);
  EXPECT_FALSE(s.LegacyInitialize());
  // A port in use: Run raises.
  TMCPHTTPServer first(&s);
  first.SetPort(0);
  std::promise<int> bound;
  first.OnListening = [&bound](int P) { bound.set_value(P); };
  std::thread t([&] { first.Run(); });
  const int port = bound.get_future().get();
  TMCPHTTPServer second(&s);
  second.SetPort(port);
  EXPECT_THROW(second.Run(), EMCPHTTPTransport);
  first.Stop();
  t.join();
}

}  // namespace
