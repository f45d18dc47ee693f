// The MCP server the MCP harnesses talk to: a tool whose arguments the server
// validates (types, enums, required members, defaults), an
// application-validated tool with a richer schema, a failing tool, a
// resource and a prompt.
#pragma once

#include <memory>
#include <stdexcept>

#include "mcp/protocol/MCPSchema.h"
#include "mcp/protocol/MCPServer.h"

namespace velmo::fuzz {

inline std::unique_ptr<TMCPServer> MakeFuzzMcpServer(bool LegacyInitialize) {
  auto server = std::make_unique<TMCPServer>("velmo", "0.1.0");
  server->SetInstructions("Fuzzing");
  server->SetLegacyInitialize(LegacyInitialize);
  const auto echo = [](TMCPToolResult& R, TJson& A, const TMCPRequestContext&) {
    ToolResultSetStructured(R, A.dump(), A);
  };
  server->SetToolReadOnlyHint(
      server->AddTool("draw", "Draws",
                      R"({"type":"object","properties":{)"
                      R"("kind":{"type":"string","enum":["line","circle"]},)"
                      R"("n":{"type":"integer","default":2},"x":{"type":"number"},"on":{"type":"boolean"},)"
                      R"("name":{"type":"string"}},)"
                      R"("required":["kind"]})",
                      echo),
      true);
  server->ApplicationValidated(server->AddTool(
      "free", "", R"({"type":"object","properties":{"n":{"type":"integer","minimum":0,"maximum":100}}})", echo));
  server->AddTool("boom", "", R"({"type":"object"})", [](TMCPToolResult&, TJson&, const TMCPRequestContext&) {
    throw std::runtime_error("failed");
  });
  server->AddResource("velmo://a", "a", "text/plain", "A", [](const std::string& Uri, const TMCPRequestContext&) {
    return ResourceTextContents(Uri, "text/plain", "A");
  });
  server->AddPrompt("p", "Prompt", [](const TJson&, const TMCPRequestContext&) {
    return TJson::array({PromptUserMessage("Do it")});
  });
  // Freezes the configuration now: a schema outside the validated subset
  // fails the harness at start, not on its first input.
  server->CreateSession();
  return server;
}

}  // namespace velmo::fuzz
