// The MCP protocol library: message parsing, request metadata, the schema
// subset and argument validation, registries and method dispatch.
#include <gtest/gtest.h>

#include "mcp/protocol/MCPMeta.h"
#include "mcp/protocol/MCPSchema.h"
#include "mcp/protocol/MCPServer.h"
#include "mcp/protocol/MCPValidation.h"

namespace {

TJson J(const std::string& Text) { return TJson::parse(Text); }

// ---- Messages ------------------------------------------------------------------------------

struct TParseCase {
  const char* Text;
  TJSONRPCKind Kind;
  std::int32_t Code;
  const char* Message;  // prefix for parse errors
  bool NotificationShaped;
  const char* EchoedId;  // JSON text of the id the reply carries
};

TEST(MCPMessages, ParsingTable) {
  const TParseCase cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})", TJSONRPCKind::Request, 0, "", false, "1"},
      {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", TJSONRPCKind::Notification, 0, "", true, "null"},
      {"[]", TJSONRPCKind::Invalid, -32600,
       "Invalid request: expected a JSON object (MCP does not support batching)", false, "null"},
      {R"([{"jsonrpc":"2.0","id":1,"method":"x"}])", TJSONRPCKind::Invalid, -32600,
       "Invalid request: expected a JSON object (MCP does not support batching)", false, "null"},
      {"", TJSONRPCKind::Invalid, -32600, "Invalid request: expected a JSON object (MCP does not support batching)",
       false, "null"},
      {"   ", TJSONRPCKind::Invalid, -32600,
       "Invalid request: expected a JSON object (MCP does not support batching)", false, "null"},
      {"{nope", TJSONRPCKind::Invalid, -32700, "Parse error: ", false, "null"},
      {R"({"jsonrpc":"2.0","id":7})", TJSONRPCKind::Invalid, -32600, "Invalid request: method must be a string", false,
       "7"},
      {R"({"jsonrpc":"2.0","id":null,"method":"x"})", TJSONRPCKind::Invalid, -32600,
       "Invalid request: id must be a string or number (null is not allowed)", false, "null"},
      {R"({"method":"x"})", TJSONRPCKind::Invalid, -32600, "Invalid request: jsonrpc must be \"2.0\"", true, "null"},
      {R"({"jsonrpc":"1.0","id":"a","method":"x"})", TJSONRPCKind::Invalid, -32600,
       "Invalid request: jsonrpc must be \"2.0\"", false, "\"a\""},
      {R"({"jsonrpc":"2.0","id":2,"method":"x","params":[1]})", TJSONRPCKind::Invalid, -32600,
       "Invalid request: params must be an object", false, "2"},
  };
  for (const auto& c : cases) {
    const TJSONRPCMessage m = ParseJSONRPCMessage(c.Text);
    EXPECT_EQ(m.Kind, c.Kind) << c.Text;
    EXPECT_EQ(m.ErrorCode, c.Code) << c.Text;
    EXPECT_EQ(m.ErrorMessage.rfind(c.Message, 0), 0U) << c.Text << " -> " << m.ErrorMessage;
    EXPECT_EQ(m.NotificationShaped, c.NotificationShaped) << c.Text;
    EXPECT_EQ(m.Id.dump(), c.EchoedId) << c.Text;
  }
}

TEST(MCPMessages, EscapesAndDepth) {
  const TJSONRPCMessage m = ParseJSONRPCMessage(R"({"jsonrpc":"2.0","id":1,"method":"caf\u00e9"})");
  EXPECT_EQ(m.Method, "caf\xC3\xA9");
  std::string deep(1000, '[');
  deep += std::string(1000, ']');
  const TJSONRPCMessage d = ParseJSONRPCMessage(deep);
  EXPECT_EQ(d.ErrorCode, -32700);
}

TEST(MCPMessages, RepliesAndBuilders) {
  EXPECT_EQ(BuildResultMessage(J("5"), J(R"({"a":1})")), R"({"jsonrpc":"2.0","id":5,"result":{"a":1}})");
  const TJson data = J(R"({"x":true})");
  EXPECT_EQ(BuildErrorMessage(nullptr, -32601, "no", &data),
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32601,"message":"no","data":{"x":true}}})");
  EXPECT_EQ(BuildLineTooLongError(4194304),
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: line exceeds the maximum length of 4194304 bytes"}})");
  TMCPToolResult r;
  ToolResultSetImage(r, "abcd", "image/png");
  EXPECT_EQ(r.Content[0]["data"], "YWJjZA==");
  ToolResultSetImage(r, "", "image/png");
  EXPECT_EQ(r.Content[0]["data"], "");
  ToolResultSetStructured(r, "t", J(R"({"k":1})"));
  EXPECT_TRUE(r.HasStructured);
  EXPECT_FALSE(r.IsError);
  ToolResultSetError(r, "bad");
  EXPECT_TRUE(r.IsError);
  EXPECT_FALSE(r.HasStructured);
  EXPECT_EQ(r.Content.dump(), R"([{"type":"text","text":"bad"}])");
  std::string bytes;
  for (const char* s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    ASSERT_TRUE(mcp::Base64Decode(mcp::Base64Encode(s), bytes));
    EXPECT_EQ(bytes, s);
  }
  EXPECT_FALSE(mcp::Base64Decode("ab=c", bytes));
  EXPECT_FALSE(mcp::Base64Decode("abc", bytes));
}

// ---- Metadata --------------------------------------------------------------------------------

TJson Meta(const std::string& Extra = "") {
  return J(R"({"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28",)"
           R"("io.modelcontextprotocol/clientCapabilities":{})" +
           Extra + "}}");
}

TEST(MCPMeta, ChecksInOrder) {
  const std::vector<std::string> supported{"2026-07-28"};
  struct TCase {
    std::string Params;
    std::int32_t Code;
    std::string Message;
  };
  const TCase cases[] = {
      {R"({})", -32602, "Invalid params: missing _meta (required on every request)"},
      {R"({"_meta":1})", -32602, "Invalid params: missing _meta (required on every request)"},
      {R"({"_meta":{}})", -32602, "Invalid params: missing _meta[\"io.modelcontextprotocol/protocolVersion\"]"},
      {R"({"_meta":{"io.modelcontextprotocol/protocolVersion":"2026-07-28"}})", -32602,
       "Invalid params: missing _meta[\"io.modelcontextprotocol/clientCapabilities\"]"},
      {R"({"_meta":{"io.modelcontextprotocol/protocolVersion":"2025-06-18","io.modelcontextprotocol/clientCapabilities":{}}})",
       -32022, "Unsupported protocol version"},
      {Meta(R"(,"io.modelcontextprotocol/logLevel":"Debug")").dump(), -32602,
       "Invalid params: unknown _meta[\"io.modelcontextprotocol/logLevel\"] value"},
      {Meta(R"(,"io.modelcontextprotocol/logLevel":3)").dump(), -32602,
       "Invalid params: _meta[\"io.modelcontextprotocol/logLevel\"] must be a string"},
  };
  for (const auto& c : cases) {
    TMCPRequestContext ctx;
    TMCPMetaError err;
    const TJson params = J(c.Params);
    EXPECT_FALSE(ValidateRequestMeta(&params, supported, ctx, err)) << c.Params;
    EXPECT_EQ(err.Code, c.Code) << c.Params;
    EXPECT_EQ(err.Message, c.Message) << c.Params;
    if (c.Code == -32022) {
      EXPECT_EQ(err.Data.dump(), R"({"supported":["2026-07-28"],"requested":"2025-06-18"})");
    }
  }
  TJson params = Meta(R"(,"progressToken":42,"io.modelcontextprotocol/clientInfo":{"name":"c","version":1})");
  params["inputResponses"] = 3;
  TMCPRequestContext ctx;
  TMCPMetaError err;
  EXPECT_FALSE(ValidateRequestMeta(&params, supported, ctx, err));
  EXPECT_EQ(err.Message, "Invalid params: inputResponses must be an object");
  EXPECT_EQ(ctx.ProgressToken, "42");
  EXPECT_FALSE(ctx.ProgressTokenIsString);
  EXPECT_EQ(ctx.ClientName, "c");
  EXPECT_EQ(ctx.ClientVersion, "");
  TMCPRequestContext boolToken;
  ReadProgressToken(J(R"({"progressToken":true})"), boolToken);
  EXPECT_FALSE(boolToken.HasProgressToken);
}

TEST(MCPMeta, DecorateKeepsWhatIsThere) {
  TJson r = J(R"({"resultType":"partial","_meta":{"io.modelcontextprotocol/serverInfo":"x"}})");
  DecorateResult(r, "velmo", "1");
  EXPECT_EQ(r["resultType"], "partial");
  EXPECT_EQ(r["_meta"]["io.modelcontextprotocol/serverInfo"], "x");
  TJson plain = TJson::object();
  DecorateResult(plain, "velmo", "1");
  EXPECT_EQ(plain.dump(),
            R"({"resultType":"complete","_meta":{"io.modelcontextprotocol/serverInfo":{"name":"velmo","version":"1"}}})");
}

// ---- Schema subset and argument validation -------------------------------------------------

TEST(MCPValidation, SubsetTable) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type":"object","properties":{"a":{"type":"string","enum":["x"],"default":"x"}},"required":["a"]})", ""},
      {R"({"type":"object","additionalProperties":false})", "uses unsupported root keyword \"additionalProperties\""},
      {R"({"type":"object","properties":[]})", "properties must be an object"},
      {R"({"type":"object","required":"a"})", "required must be an array"},
      {R"({"type":"object","properties":{"a":1}})", "property \"a\" must be an object schema"},
      {R"({"type":"object","properties":{"a":{"type":"array"}}})", "property \"a\" has unsupported type \"array\""},
      {R"({"type":"object","properties":{"a":{}}})", "property \"a\" has unsupported type \"\""},
      {R"({"type":"object","properties":{"a":{"type":"integer","enum":[1]}}})",
       "property \"a\" uses enum with type \"integer\" (only string enums are enforceable)"},
      {R"({"type":"object","properties":{"a":{"type":"string","enum":"x"}}})", "property \"a\" enum must be an array"},
      {R"({"type":"object","properties":{"a":{"type":"integer","minimum":0}}})",
       "property \"a\" uses unsupported keyword \"minimum\""},
      {R"({"type":"object","properties":{"a":{"type":"string","default":null}}})",
       "property \"a\" default must be a primitive"},
      {R"({"type":"object","properties":{"a":{"type":"integer","default":"x"}}})", ""},
  };
  for (const auto& [schema, problem] : cases) EXPECT_EQ(CheckSchemaSubset(J(schema)), problem) << schema;
}

TEST(MCPValidation, ArgumentsTable) {
  const TJson schema = J(R"({"type":"object","properties":{
      "s":{"type":"string","enum":["Red","Blue"]},"n":{"type":"number"},"i":{"type":"integer","default":5},
      "b":{"type":"boolean"}},"required":["s","undeclared",3]})");
  const std::pair<const char*, const char*> cases[] = {
      {R"({"s":"Red","undeclared":1})", ""},
      {R"({"undeclared":1})", "Missing required argument \"s\""},
      {R"({"s":"Red"})", "Missing required argument \"undeclared\""},
      {R"({"s":"red","undeclared":1})", "Argument \"s\" must be a string from the declared enum values"},
      {R"({"s":null,"undeclared":1})", "Argument \"s\" must be a string"},
      {R"({"s":"Red","undeclared":1,"n":"3"})", "Argument \"n\" must be a number"},
      {R"({"s":"Red","undeclared":1,"n":3.5})", ""},
      {R"({"s":"Red","undeclared":1,"i":3.0})", "Argument \"i\" must be an integer"},
      {R"({"s":"Red","undeclared":1,"i":1e2})", "Argument \"i\" must be an integer"},
      {R"({"s":"Red","undeclared":1,"i":"5"})", "Argument \"i\" must be an integer"},
      {R"({"s":"Red","undeclared":1,"b":1})", "Argument \"b\" must be a boolean"},
  };
  for (const auto& [args, problem] : cases) {
    TJson a = J(args);
    std::string p;
    EXPECT_EQ(ValidateArguments(schema, a, p), std::string(problem).empty()) << args;
    EXPECT_EQ(p, problem) << args;
  }
  TJson a = J(R"({"s":"Blue","undeclared":0})");
  std::string p;
  ASSERT_TRUE(ValidateArguments(schema, a, p));
  EXPECT_EQ(a["i"], 5);
}

// ---- Registries and dispatch ------------------------------------------------------------------

std::string Stateless(const std::string& Method, const std::string& Params = "{}", int Id = 1) {
  TJson params = J(Params);
  params["_meta"] = J(R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}})");
  TJson m = TJson::object();
  m["jsonrpc"] = "2.0";
  m["id"] = Id;
  m["method"] = Method;
  m["params"] = params;
  return m.dump();
}

class MCPServerTest : public ::testing::Test {
 protected:
  TMCPServer Server{"velmo", "0.2.0"};
  int Calls = 0;
  void SetUp() override {
    Server.SetInstructions("Hello");
    Server.SetToolReadOnlyHint(
        Server.AddTool("echo", "Echoes", R"({"type":"object","properties":{"n":{"type":"integer","default":2}}})",
                       [this](TMCPToolResult& R, TJson& A, const TMCPRequestContext&) {
                         ++Calls;
                         ToolResultSetStructured(R, A.dump(), A);
                       }),
        true);
    Server.ApplicationValidated(Server.AddTool("free", "", R"({"type":"object","properties":{"n":{"type":"integer","minimum":0}}})",
                                               [this](TMCPToolResult& R, TJson& A, const TMCPRequestContext&) {
                                                 ++Calls;
                                                 ToolResultAddText(R, A.dump());
                                               }));
    Server.AddTool("boom", "", R"({"type":"object"})", [](TMCPToolResult&, TJson&, const TMCPRequestContext&) {
      throw std::runtime_error("kaput");
    });
    Server.AddResource("velmo://a", "a", "", "", [](const std::string& Uri, const TMCPRequestContext&) {
      return ResourceTextContents(Uri, "text/plain", "A");
    });
    Server.AddResource("velmo://none", "none", "text/plain", "d",
                       [](const std::string&, const TMCPRequestContext&) { return TJson(); });
    Server.AddPrompt("p", "Prompt", [](const TJson&, const TMCPRequestContext&) {
      return TJson::array({PromptUserMessage("Do it")});
    });
    Server.AddPrompt("empty", "", [](const TJson&, const TMCPRequestContext&) { return TJson(); });
  }
  TJson Handle(TMCPSession& S, const std::string& Text) {
    std::string reply;
    if (!Server.HandleMessage(&S, Text, reply)) return TJson();
    return J(reply);
  }
};

TEST_F(MCPServerTest, RegistrationErrors) {
  TMCPServer s("velmo", "1");
  const auto noop = [](TMCPToolResult&, TJson&, const TMCPRequestContext&) {};
  s.AddTool("Echo", "", R"({"type":"object"})", noop);
  s.AddTool("echo", "", R"({"type":"object"})", noop);
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { s.AddTool("echo", "", R"({"type":"object"})", noop); }, "Tool \"echo\" is already registered"},
      {[&] { s.AddTool("a", "", "[]", noop); }, "Invalid input schema for tool \"a\": must be a JSON object"},
      {[&] { s.AddTool("a", "", R"({"type":"array"})", noop); },
       "Invalid input schema for tool \"a\": root type must be \"object\""},
      {[&] { s.AddTool("a", "", R"({"type":"object"})", nullptr); }, "Tool \"a\" must have exactly one callable"},
      {[&] { s.AddToolDefinition(J(R"({"name":"","inputSchema":{}})"), noop); },
       "Tool definition must carry a non-empty name"},
      {[&] { s.AddToolDefinition(J(R"({"name":"a","inputSchema":{"type":"object"},"outputSchema":3})"), noop); },
       "Tool \"a\" definition must carry an object-valued outputSchema"},
      {[&] { s.AddResource("", "n", "", "", nullptr); }, "Resource registration requires a non-empty uri"},
      {[&] { s.AddPrompt("", "", nullptr); }, "Prompt registration requires a non-empty name"},
      {[] { TMCPServer bad("", "1"); }, "Server name must not be empty"},
  };
  for (const auto& [call, text] : cases) {
    try {
      call();
      ADD_FAILURE() << text;
    } catch (const EMCPServer& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  // A schema outside the subset refuses to freeze until marked.
  const auto h = s.AddTool("m", "", R"({"type":"object","properties":{"n":{"type":"integer","minimum":0}}})", noop);
  EXPECT_THROW(s.CreateSession(), EMCPServer);
  EXPECT_FALSE(s.Frozen());
  s.ApplicationValidated(h);
  s.CreateSession();
  EXPECT_THROW(s.SetInstructions("x"), EMCPServer);
}

TEST_F(MCPServerTest, StatelessLists) {
  auto session = Server.CreateSession();
  const TJson list = Handle(*session, Stateless("tools/list"));
  const TJson& r = list["result"];
  ASSERT_EQ(r["tools"].size(), 3U);
  EXPECT_EQ(r["tools"][0]["annotations"]["readOnlyHint"], true);
  EXPECT_FALSE(r["tools"][1].contains("annotations"));
  EXPECT_EQ(r["ttlMs"], 300000);
  EXPECT_EQ(r["cacheScope"], "private");
  EXPECT_EQ(r["resultType"], "complete");
  EXPECT_EQ(r["_meta"]["io.modelcontextprotocol/serverInfo"]["name"], "velmo");
  const TJson res = Handle(*session, Stateless("resources/list"))["result"];
  EXPECT_FALSE(res["resources"][0].contains("mimeType"));
  EXPECT_EQ(Handle(*session, Stateless("server/discover"))["result"]["instructions"], "Hello");
  EXPECT_EQ(Handle(*session, Stateless("ping"))["error"]["message"], "Method not found: ping");
  // A broken _meta comes before the unknown method.
  EXPECT_EQ(Handle(*session, R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"_meta":{"io.modelcontextprotocol/protocolVersion":1}}})")["error"]["code"],
            -32602);
}

TEST_F(MCPServerTest, ToolCalls) {
  auto session = Server.CreateSession();
  TJson r = Handle(*session, Stateless("tools/call", R"({"name":"echo"})"))["result"];
  EXPECT_EQ(r["structuredContent"]["n"], 2);
  EXPECT_EQ(r["isError"], false);
  r = Handle(*session, Stateless("tools/call", R"({"name":"echo","arguments":{"n":"x"}})"))["result"];
  EXPECT_EQ(r["isError"], true);
  EXPECT_EQ(r["content"][0]["text"], "Argument \"n\" must be an integer");
  EXPECT_EQ(Calls, 1);
  r = Handle(*session, Stateless("tools/call", R"({"name":"free","arguments":{"n":"x"}})"))["result"];
  EXPECT_EQ(r["content"][0]["text"], R"({"n":"x"})");
  r = Handle(*session, Stateless("tools/call", R"({"name":"boom"})"))["result"];
  EXPECT_EQ(r["content"][0]["text"], "Tool execution failed: kaput");
  EXPECT_EQ(r["isError"], true);
  TJson e = Handle(*session, Stateless("tools/call", R"({"name":"nope"})"))["error"];
  EXPECT_EQ(e["code"], -32602);
  EXPECT_EQ(e["message"], "Unknown tool: nope");
  e = Handle(*session, Stateless("tools/call", R"({"name":"echo","arguments":[]})"))["error"];
  EXPECT_EQ(e["message"], "Invalid params: arguments must be an object");
}

TEST_F(MCPServerTest, ResourcesAndPrompts) {
  auto session = Server.CreateSession();
  TJson r = Handle(*session, Stateless("resources/read", R"({"uri":"velmo://a"})"))["result"];
  EXPECT_EQ(r["contents"][0]["text"], "A");
  EXPECT_EQ(r["ttlMs"], 0);
  TJson e = Handle(*session, Stateless("resources/read", R"({"uri":"velmo://x"})"))["error"];
  EXPECT_EQ(e["code"], -32602);
  EXPECT_EQ(e["data"]["uri"], "velmo://x");
  e = Handle(*session, Stateless("resources/read", R"({"uri":"velmo://none"})"))["error"];
  EXPECT_EQ(e["code"], -32603);
  EXPECT_EQ(e["message"], "Internal error: Resource reader for \"velmo://none\" returned no contents");
  r = Handle(*session, Stateless("prompts/get", R"({"name":"p"})"))["result"];
  EXPECT_EQ(r["description"], "Prompt");
  EXPECT_EQ(r["messages"][0]["content"]["text"], "Do it");
  e = Handle(*session, Stateless("prompts/get", R"({"name":"empty"})"))["error"];
  EXPECT_EQ(e["message"], "Prompt handler for \"empty\" returned no messages");
}

TEST_F(MCPServerTest, LegacySessionWay) {
  auto session = Server.CreateSession();
  EXPECT_EQ(Handle(*session, R"({"jsonrpc":"2.0","id":1,"method":"ping"})")["result"], TJson::object());
  EXPECT_EQ(Handle(*session, R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})")["error"]["message"],
            "Received request before initialization: send initialize first (legacy clients), or carry the required "
            "per-request _meta (protocol 2026-07-28)");
  const std::string init =
      R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2026-07-28","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})";
  TJson r = Handle(*session, init)["result"];
  EXPECT_EQ(r["protocolVersion"], "2025-11-25");
  EXPECT_EQ(r["instructions"], "Hello");
  EXPECT_EQ(Handle(*session, R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})")["error"]["message"],
            "Received request before initialization is complete: send notifications/initialized first");
  EXPECT_TRUE(Handle(*session, R"({"jsonrpc":"2.0","method":"notifications/initialized"})").is_null());
  r = Handle(*session, R"({"jsonrpc":"2.0","id":4,"method":"tools/list"})")["result"];
  EXPECT_FALSE(r.contains("ttlMs"));
  EXPECT_FALSE(r.contains("resultType"));
  EXPECT_EQ(Handle(*session, init)["error"]["message"], "Server is already initialized: initialize may only be sent once");
  EXPECT_EQ(Handle(*session, R"({"jsonrpc":"2.0","id":5,"method":"resources/read","params":{"uri":"x"}})")["error"]["code"],
            -32002);
  // A request carrying the stateless _meta is served the stateless way.
  EXPECT_EQ(Handle(*session, Stateless("tools/list"))["result"]["ttlMs"], 300000);
  auto fresh = Server.CreateSession();
  const std::string keep =
      R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"c","version":"1"}}})";
  EXPECT_EQ(Handle(*fresh, keep)["result"]["protocolVersion"], "2025-06-18");
}

TEST(MCPServer, SessionChecks) {
  TMCPServer a("a", "1"), b("b", "1");
  auto s = b.CreateSession();
  std::string reply;
  EXPECT_THROW(a.HandleMessage(nullptr, "{}", reply), EMCPServer);
  EXPECT_THROW(a.HandleMessage(s.get(), "{}", reply), EMCPServer);
}

}  // namespace
