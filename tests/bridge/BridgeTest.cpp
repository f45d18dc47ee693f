// The relay: its line transport over standard input and output, and the
// reading of velmo's settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge/Bridge.h"
#include "bridge/StdioTransport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// The output lines of serving Input with a small maximum line length.
std::vector<std::string> Serve(const std::string& Input, std::size_t MaxLine) {
  TMCPServer server("velmo", "0.1.0");
  server.AddTool("echo", "", R"({"type":"object"})", [](TMCPToolResult& R, TJson&, const TMCPRequestContext&) {
    ToolResultAddText(R, "ok");
  });
  std::FILE* in = fmemopen(const_cast<char*>(Input.data()), Input.size(), "r");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  ServeStdio(in, out, server, MaxLine);
  std::fclose(in);
  std::fclose(out);
  std::vector<std::string> lines;
  std::string text(buffer, size);
  std::free(buffer);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

const std::string kPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";  // 40 bytes

TEST(BridgeStdio, LineTable) {
  const std::string padded = kPing + std::string(10, ' ');  // 50 bytes
  struct TCase {
    const char* What;
    std::string Input;
    std::vector<std::string> Output;
  };
  const std::string tooLong =
      R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error: line exceeds the maximum length of 50 bytes"}})";
  const std::string pong = R"({"jsonrpc":"2.0","id":1,"result":{}})";
  const TCase cases[] = {
      {"exactly the maximum", padded + "\n", {pong}},
      {"one byte over, then in step", padded + " \n" + kPing + "\n", {tooLong, pong}},
      {"CR LF counts the CR", padded + "\r\n", {tooLong}},
      {"CR LF accepted", kPing + "\r\n", {pong}},
      {"last line without a line feed", kPing, {pong}},
      {"blank lines", "\n\r\n\n" + kPing + "\n\n", {pong}},
      {"notification", R"({"jsonrpc":"2.0","method":"n/x"})" "\n", {}},
      {"two objects on a line", kPing + kPing + "\n", {}},
  };
  for (const auto& c : cases) {
    const auto out = Serve(c.Input, 50);
    if (std::string(c.What) == "two objects on a line") {
      ASSERT_EQ(out.size(), 1U) << c.What;
      EXPECT_NE(out[0].find("-32700"), std::string::npos) << out[0];
      continue;
    }
    EXPECT_EQ(out, c.Output) << c.What;
  }
}

class BridgeSettings : public ::testing::Test {
 protected:
  velmo::test::TempDir Home;
  std::unique_ptr<velmo::test::ScopedEnv> Env;
  void SetUp() override { Env = std::make_unique<velmo::test::ScopedEnv>("HOME", Home.Path().string()); }
  void Write(const std::string& Text) {
    std::filesystem::create_directories(BridgeConfigDir());
    std::ofstream(BridgeConfigDir() + "settings.json") << Text;
  }
};

TEST_F(BridgeSettings, Table) {
  const std::tuple<const char*, int, std::string, std::string> cases[] = {
      {"", 47800, "", "VELMO has no MCP token yet: open File > Settings > AI / MCP in VELMO"},
      {R"({"mcp":{"enabled":false,"token":""}})", 47800, "",
       "the MCP server is turned off in VELMO (File > Settings > AI / MCP)"},
      {R"({"mcp":{"enabled":true,"port":"48000","token":"t"}})", 47800, "t", ""},
      {R"({"mcp":{"enabled":true,"port":48001,"token":"t"}})", 48001, "t", ""},
      {R"({"mcp":{"enabled":true}})", 47800, "", "VELMO has no MCP token yet: open File > Settings > AI / MCP in VELMO"},
      {"{broken", 47800, "", "cannot read VELMO settings: "},
  };
  for (const auto& [text, port, token, error] : cases) {
    std::filesystem::remove(BridgeConfigDir() + "settings.json");
    if (std::string(text).size() > 0) Write(text);
    int p = 0;
    std::string t, e;
    EXPECT_EQ(ReadBridgeSettings(p, t, e), error.empty()) << text;
    EXPECT_EQ(p, port) << text;
    EXPECT_EQ(t, token) << text;
    EXPECT_EQ(e.rfind(error, 0), 0U) << text << " -> " << e;
  }
}

TEST_F(BridgeSettings, UnreachableEndpoint) {
  // A port nobody listens on: the not-reachable text.
  TVelmoClient client{1, "t", 5};
  try {
    CallUpstream(client, "tools/list", "", nullptr);
    FAIL();
  } catch (const EBridgeError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(
                  "VELMO is not reachable (is it running with File > Settings > AI / MCP enabled?): ", 0),
              0U);
  }
  bool fromCache = true;
  EXPECT_TRUE(FetchCatalogue(client, fromCache).is_null());
  EXPECT_FALSE(fromCache);
}

}  // namespace
