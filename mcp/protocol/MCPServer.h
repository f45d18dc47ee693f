// TMCPServer: the transport-independent MCP server. It carries the server's
// identity and instructions, the switch for the older initialize handshake,
// and the ordered registries of tools, resources and prompts with their
// handlers. A host configures it; a transport then creates sessions and hands
// each incoming message to HandleMessage.
//
// The configuration freezes when the first session is created (each tool's
// input schema is then tested against the validated subset). From then on
// the registries are only read, so any number of transport threads may call
// HandleMessage at once, each with its own session.
//
// Two protocol generations are served side by side: the stateless revision,
// whose requests carry their version, capabilities and client in `_meta`,
// and, while LegacyInitialize is on, the session-based one that starts with
// the initialize handshake (the relay keeps it on, HTTP switches it off).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mcp/protocol/MCPMeta.h"
#include "mcp/protocol/MCPSchema.h"

class EMCPServer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tool handler fills Result from the call's arguments (validated and
// completed with defaults unless the tool is application-validated); it may
// raise.
using TMCPToolHandler =
    std::function<void(TMCPToolResult& Result, TJson& Arguments, const TMCPRequestContext& Context)>;
// A resource handler returns the contents array (or null).
using TMCPResourceHandler = std::function<TJson(const std::string& Uri, const TMCPRequestContext& Context)>;
// A prompt handler returns the messages array (or null).
using TMCPPromptHandler = std::function<TJson(const TJson& Arguments, const TMCPRequestContext& Context)>;

struct TMCPToolRegistration {
  TJson Definition;
  TMCPToolHandler Handler;
  bool ApplicationValidated = false;
  bool ServerValidates = false;
};

struct TMCPResourceRegistration {
  TJson Definition;
  std::string Uri;
  TMCPResourceHandler Handler;
};

struct TMCPPromptRegistration {
  TJson Definition;
  std::string Description;
  TMCPPromptHandler Handler;
};

// A resource template; nothing registers one, so resources/templates/list
// answers an empty list.
struct TMCPTemplateRegistration {
  TJson Definition;
};

class TMCPServer;

// Refines a tool registration before the configuration freezes.
struct TMCPToolHandle {
  TMCPServer* Server = nullptr;
  std::size_t Index = 0;
};

struct TMCPLegacyIdentity {
  std::string ProtocolVersion;
  std::string ClientName;
  std::string ClientVersion;
  TJson ClientCapabilities;
};

enum class TMCPSessionState { New, InitializeReceived, Ready };

class TMCPSession {
 public:
  explicit TMCPSession(const TMCPServer* AServer) : Server(AServer) {}
  TMCPSessionState State = TMCPSessionState::New;
  std::unique_ptr<TMCPLegacyIdentity> Identity;
  const TMCPServer* Server;
};

class TMCPServer {
 public:
  // Raises EMCPServer for an empty name or version.
  TMCPServer(const std::string& AName, const std::string& AVersion);

  const std::string& Name() const { return FName; }
  const std::string& Version() const { return FVersion; }
  const std::string& Instructions() const { return FInstructions; }
  bool LegacyInitialize() const { return FLegacyInitialize; }
  bool Frozen() const { return FFrozen; }
  static constexpr std::int32_t ListTtlMs = 300000;
  static constexpr const char* CacheScope = "private";

  // Configuration; each raises "Server configuration is frozen after
  // session creation" once frozen.
  void SetInstructions(const std::string& Text);
  void SetLegacyInitialize(bool Allowed);
  // Parses the schema text; raises EMCPServer on a bad schema or
  // registration.
  TMCPToolHandle AddTool(const std::string& ToolName, const std::string& Description, const std::string& SchemaText,
                         TMCPToolHandler Handler);
  TMCPToolHandle AddToolDefinition(TJson Definition, TMCPToolHandler Handler);
  TMCPToolHandle SetToolReadOnlyHint(TMCPToolHandle Handle, bool Value);
  TMCPToolHandle ApplicationValidated(TMCPToolHandle Handle);
  void AddResource(const std::string& Uri, const std::string& ResourceName, const std::string& MimeType,
                   const std::string& Description, TMCPResourceHandler Handler);
  void AddPrompt(const std::string& PromptName, const std::string& Description, TMCPPromptHandler Handler);

  // A new session; freezes the configuration first (which may raise the
  // schema error of a tool).
  std::unique_ptr<TMCPSession> CreateSession();

  // Handles one message; true when Reply holds a reply to send. Raises only
  // for a missing or foreign session and a failed freeze.
  // ErrorCode (when given) gets the code of an error reply, 0 for a result.
  bool HandleMessage(TMCPSession* Session, std::string_view Text, std::string& Reply,
                     std::int32_t* ErrorCode = nullptr);

  int FindTool(const std::string& ToolName) const;
  int FindResource(const std::string& Uri) const;
  int FindPrompt(const std::string& PromptName) const;
  const std::vector<TMCPToolRegistration>& Tools() const { return FTools; }
  static TJson CapabilitiesObject();
  // The -32700 reply of an over-long message (BuildLineTooLongError).
  static std::string LineTooLongError(std::int64_t MaxBytes) { return BuildLineTooLongError(MaxBytes); }

 private:
  std::string FName;
  std::string FVersion;
  std::string FInstructions;
  bool FLegacyInitialize = true;
  bool FFrozen = false;
  std::vector<TMCPToolRegistration> FTools;
  std::vector<TMCPResourceRegistration> FResources;
  std::vector<TMCPPromptRegistration> FPrompts;
  std::vector<TMCPTemplateRegistration> FResourceTemplates;  // always empty

  void Guard() const;
  void Freeze();
  TMCPToolRegistration& Registration(const TMCPToolHandle& Handle);
  std::string Dispatch(TMCPSession& Session, TJSONRPCMessage& Message);
  std::string Initialize(TMCPSession& Session, const TJSONRPCMessage& Message);
  // The result of a served method; errors are raised as error replies.
  void Serve(const std::string& Method, TJSONRPCMessage& Message, const TMCPRequestContext& Context, bool Stateless,
             TJson& Result);
};
