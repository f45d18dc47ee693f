#include "mcp/protocol/MCPServer.h"

#include "mcp/protocol/MCPValidation.h"

namespace {

std::string Quoted(const std::string& S) { return "\"" + S + "\""; }

const std::vector<std::string>& StatelessVersions() {
  static const std::vector<std::string> versions{mcp::StatelessProtocolVersion};
  return versions;
}

// An error reply to send, carried out of the method handlers.
struct TErrorReply {
  std::int32_t Code;
  std::string Message;
  bool HasData = false;
  TJson Data;
};

[[noreturn]] void Refuse(std::int32_t Code, std::string Message) {
  throw TErrorReply{Code, std::move(Message), false, TJson()};
}

}  // namespace

TMCPServer::TMCPServer(const std::string& AName, const std::string& AVersion) : FName(AName), FVersion(AVersion) {
  if (FName.empty()) throw EMCPServer("Server name must not be empty");
  if (FVersion.empty()) throw EMCPServer("Server version must not be empty");
}

void TMCPServer::Guard() const {
  if (FFrozen) throw EMCPServer("Server configuration is frozen after session creation");
}

void TMCPServer::SetInstructions(const std::string& Text) {
  Guard();
  FInstructions = Text;
}

void TMCPServer::SetLegacyInitialize(bool Allowed) {
  Guard();
  FLegacyInitialize = Allowed;
}

TMCPToolHandle TMCPServer::AddTool(const std::string& ToolName, const std::string& Description,
                                   const std::string& SchemaText, TMCPToolHandler Handler) {
  Guard();
  TJson schema;
  std::string error;
  if (!mcp::ParseJsonText(SchemaText, schema, error))
    throw EMCPServer("Invalid input schema for tool " + Quoted(ToolName) + ": " + error);
  if (!schema.is_object())
    throw EMCPServer("Invalid input schema for tool " + Quoted(ToolName) + ": must be a JSON object");
  const auto type = schema.find("type");
  if (type == schema.end() || !type->is_string() || type->get<std::string>() != "object")
    throw EMCPServer("Invalid input schema for tool " + Quoted(ToolName) + ": root type must be \"object\"");
  TJson definition = TJson::object();
  definition["name"] = ToolName;
  definition["description"] = Description;
  definition["inputSchema"] = std::move(schema);
  return AddToolDefinition(std::move(definition), std::move(Handler));
}

TMCPToolHandle TMCPServer::AddToolDefinition(TJson Definition, TMCPToolHandler Handler) {
  Guard();
  if (Definition.is_null()) throw EMCPServer("Tool definition must not be nil");
  const auto name = Definition.is_object() ? Definition.find("name") : Definition.end();
  if (!Definition.is_object() || name == Definition.end() || !name->is_string() || name->get<std::string>().empty())
    throw EMCPServer("Tool definition must carry a non-empty name");
  const std::string toolName = name->get<std::string>();
  const auto rootType = [](const TJson& Schema) {
    const auto t = Schema.find("type");
    return t != Schema.end() && t->is_string() && t->get<std::string>() == "object";
  };
  const auto input = Definition.find("inputSchema");
  if (input == Definition.end() || !input->is_object())
    throw EMCPServer("Tool " + Quoted(toolName) + " definition must carry an object-valued inputSchema");
  if (!rootType(*input)) throw EMCPServer("Tool " + Quoted(toolName) + " inputSchema must have root type \"object\"");
  const auto output = Definition.find("outputSchema");
  if (output != Definition.end()) {
    if (!output->is_object())
      throw EMCPServer("Tool " + Quoted(toolName) + " definition must carry an object-valued outputSchema");
    if (!rootType(*output))
      throw EMCPServer("Tool " + Quoted(toolName) + " outputSchema must have root type \"object\"");
  }
  if (FindTool(toolName) >= 0) throw EMCPServer("Tool " + Quoted(toolName) + " is already registered");
  if (!Handler) throw EMCPServer("Tool " + Quoted(toolName) + " must have exactly one callable");
  FTools.push_back({std::move(Definition), std::move(Handler), false, false});
  return {this, FTools.size() - 1};
}

TMCPToolRegistration& TMCPServer::Registration(const TMCPToolHandle& Handle) {
  if (Handle.Server != this || Handle.Index >= FTools.size())
    throw EMCPServer("ApplicationValidated: tool registration not found");
  return FTools[Handle.Index];
}

TMCPToolHandle TMCPServer::SetToolReadOnlyHint(TMCPToolHandle Handle, bool Value) {
  Guard();
  TJson& definition = Registration(Handle).Definition;
  if (!definition.contains("annotations") || !definition["annotations"].is_object())
    definition["annotations"] = TJson::object();
  definition["annotations"].erase("readOnlyHint");
  definition["annotations"]["readOnlyHint"] = Value;
  return Handle;
}

TMCPToolHandle TMCPServer::ApplicationValidated(TMCPToolHandle Handle) {
  Guard();
  Registration(Handle).ApplicationValidated = true;
  return Handle;
}

void TMCPServer::AddResource(const std::string& Uri, const std::string& ResourceName, const std::string& MimeType,
                             const std::string& Description, TMCPResourceHandler Handler) {
  Guard();
  if (Uri.empty()) throw EMCPServer("Resource registration requires a non-empty uri");
  if (ResourceName.empty()) throw EMCPServer("Resource " + Quoted(Uri) + " requires a non-empty display name");
  if (!Handler) throw EMCPServer("Dynamic resource " + Quoted(Uri) + " must have exactly one callable");
  if (FindResource(Uri) >= 0) throw EMCPServer("Resource " + Quoted(Uri) + " is already registered");
  TJson definition = TJson::object();
  definition["uri"] = Uri;
  definition["name"] = ResourceName;
  if (!MimeType.empty()) definition["mimeType"] = MimeType;
  if (!Description.empty()) definition["description"] = Description;
  FResources.push_back({std::move(definition), Uri, std::move(Handler)});
}

void TMCPServer::AddPrompt(const std::string& PromptName, const std::string& Description, TMCPPromptHandler Handler) {
  Guard();
  if (PromptName.empty()) throw EMCPServer("Prompt registration requires a non-empty name");
  if (!Handler) throw EMCPServer("Prompt " + Quoted(PromptName) + " must have exactly one callable");
  if (FindPrompt(PromptName) >= 0) throw EMCPServer("Prompt " + Quoted(PromptName) + " is already registered");
  TJson definition = TJson::object();
  definition["name"] = PromptName;
  if (!Description.empty()) definition["description"] = Description;
  FPrompts.push_back({std::move(definition), Description, std::move(Handler)});
}

int TMCPServer::FindTool(const std::string& ToolName) const {
  for (std::size_t i = 0; i < FTools.size(); ++i)
    if (FTools[i].Definition["name"].get<std::string>() == ToolName) return static_cast<int>(i);
  return -1;
}

int TMCPServer::FindResource(const std::string& Uri) const {
  for (std::size_t i = 0; i < FResources.size(); ++i)
    if (FResources[i].Uri == Uri) return static_cast<int>(i);
  return -1;
}

int TMCPServer::FindPrompt(const std::string& PromptName) const {
  for (std::size_t i = 0; i < FPrompts.size(); ++i)
    if (FPrompts[i].Definition["name"].get<std::string>() == PromptName) return static_cast<int>(i);
  return -1;
}

TJson TMCPServer::CapabilitiesObject() {
  TJson caps = TJson::object();
  caps["tools"] = TJson::object();
  caps["resources"] = TJson::object();
  caps["prompts"] = TJson::object();
  return caps;
}

void TMCPServer::Freeze() {
  if (FFrozen) return;
  for (auto& tool : FTools) {
    const std::string problem = CheckSchemaSubset(tool.Definition["inputSchema"]);
    if (!problem.empty() && !tool.ApplicationValidated)
      throw EMCPServer("Tool " + Quoted(tool.Definition["name"].get<std::string>()) + " inputSchema " + problem +
                       " \xE2\x80\x94 outside the server-validated subset (type/properties/required/enum/default). "
                       "Mark the registration .ApplicationValidated to take over argument validation");
  }
  for (auto& tool : FTools)
    tool.ServerValidates = !tool.ApplicationValidated && CheckSchemaSubset(tool.Definition["inputSchema"]).empty();
  FFrozen = true;
}

std::unique_ptr<TMCPSession> TMCPServer::CreateSession() {
  Freeze();
  return std::make_unique<TMCPSession>(this);
}

bool TMCPServer::HandleMessage(TMCPSession* Session, std::string_view Text, std::string& Reply,
                               std::int32_t* ErrorCode) {
  Reply.clear();
  if (ErrorCode) *ErrorCode = 0;
  if (!Session) throw EMCPServer("Session must not be nil");
  if (Session->Server != this) throw EMCPServer("Session belongs to another server");
  Freeze();
  TJSONRPCMessage message = ParseJSONRPCMessage(Text);
  if (message.Kind == TJSONRPCKind::Invalid) {
    if (message.NotificationShaped) return false;
    Reply = BuildErrorMessage(message.Id, message.ErrorCode, message.ErrorMessage);
    if (ErrorCode) *ErrorCode = message.ErrorCode;
    return true;
  }
  if (message.Kind == TJSONRPCKind::Notification) {
    // notifications/cancelled and the rest are accepted and change nothing:
    // requests of one session run one after another.
    if (message.Method == "notifications/initialized" && Session->State == TMCPSessionState::InitializeReceived)
      Session->State = TMCPSessionState::Ready;
    return false;
  }
  try {
    Reply = Dispatch(*Session, message);
  } catch (const TErrorReply& e) {
    Reply = BuildErrorMessage(message.Id, e.Code, e.Message, e.HasData ? &e.Data : nullptr);
    if (ErrorCode) *ErrorCode = e.Code;
  } catch (const std::exception& e) {
    Reply = BuildErrorMessage(message.Id, mcp::InternalErrorCode, std::string("Internal error: ") + e.what());
    if (ErrorCode) *ErrorCode = mcp::InternalErrorCode;
  }
  return true;
}

std::string TMCPServer::Dispatch(TMCPSession& Session, TJSONRPCMessage& Message) {
  const TJson* params = Message.Params();
  if (Message.Method == "initialize") {
    if (FLegacyInitialize) return Initialize(Session, Message);
    TErrorReply e{mcp::MethodNotFoundCode,
                  std::string("The initialize handshake is not supported; this server implements stateless MCP. "
                              "Supported protocol versions: ") +
                      mcp::StatelessProtocolVersion,
                  true, UnsupportedVersionData(StatelessVersions(), "initialize")};
    throw e;
  }
  bool stateless = !FLegacyInitialize;
  if (!stateless && params) {
    const auto meta = params->find("_meta");
    stateless = meta != params->end() && meta->is_object() && meta->contains("io.modelcontextprotocol/protocolVersion");
  }
  TMCPRequestContext context;
  TJson result;
  if (stateless) {
    TMCPMetaError error;
    if (!ValidateRequestMeta(params, StatelessVersions(), context, error))
      throw TErrorReply{error.Code, error.Message, error.HasData, error.Data};
    static const char* const served[] = {"server/discover",          "tools/list",   "tools/call",
                                         "resources/list",           "resources/read", "resources/templates/list",
                                         "prompts/list",             "prompts/get"};
    bool known = false;
    for (const char* m : served) known = known || Message.Method == m;
    if (!known) Refuse(mcp::MethodNotFoundCode, "Method not found: " + Message.Method);
    Serve(Message.Method, Message, context, true, result);
    if (Message.Method == "resources/read") {
      result["ttlMs"] = 0;
      result["cacheScope"] = CacheScope;
    } else if (Message.Method != "tools/call" && Message.Method != "prompts/get") {
      result["ttlMs"] = ListTtlMs;
      result["cacheScope"] = CacheScope;
    }
    DecorateResult(result, FName, FVersion);
    return BuildResultMessage(Message.Id, std::move(result));
  }
  if (Message.Method == "ping") return BuildResultMessage(Message.Id, TJson::object());
  if (Session.State == TMCPSessionState::New)
    Refuse(mcp::InvalidRequestCode,
           "Received request before initialization: send initialize first (legacy clients), or carry the required "
           "per-request _meta (protocol 2026-07-28)");
  if (Session.State == TMCPSessionState::InitializeReceived)
    Refuse(mcp::InvalidRequestCode,
           "Received request before initialization is complete: send notifications/initialized first");
  if (Session.Identity) {
    context.ProtocolVersion = Session.Identity->ProtocolVersion;
    context.ClientName = Session.Identity->ClientName;
    context.ClientVersion = Session.Identity->ClientVersion;
    context.ClientCapabilities = Session.Identity->ClientCapabilities;
  }
  if (params) {
    const auto meta = params->find("_meta");
    if (meta != params->end() && meta->is_object()) ReadProgressToken(*meta, context);
  }
  if (Message.Method == "server/discover") Refuse(mcp::MethodNotFoundCode, "Method not found: " + Message.Method);
  Serve(Message.Method, Message, context, false, result);
  return BuildResultMessage(Message.Id, std::move(result));
}

std::string TMCPServer::Initialize(TMCPSession& Session, const TJSONRPCMessage& Message) {
  if (Session.State != TMCPSessionState::New)
    Refuse(mcp::InvalidRequestCode, "Server is already initialized: initialize may only be sent once");
  const TJson* params = Message.Params();
  const auto member = [params](const char* Name) -> const TJson* {
    if (!params) return nullptr;
    const auto it = params->find(Name);
    return it == params->end() ? nullptr : &*it;
  };
  const TJson* version = member("protocolVersion");
  if (!version) Refuse(mcp::InvalidParamsCode, "Invalid params: initialize requires protocolVersion");
  if (!version->is_string()) Refuse(mcp::InvalidParamsCode, "Invalid params: protocolVersion must be a string");
  const TJson* caps = member("capabilities");
  if (!caps) Refuse(mcp::InvalidParamsCode, "Invalid params: initialize requires capabilities");
  if (!caps->is_object()) Refuse(mcp::InvalidParamsCode, "Invalid params: capabilities must be an object");
  const TJson* info = member("clientInfo");
  if (!info) Refuse(mcp::InvalidParamsCode, "Invalid params: initialize requires clientInfo");
  if (!info->is_object()) Refuse(mcp::InvalidParamsCode, "Invalid params: clientInfo must be an object");
  const auto infoName = info->find("name");
  if (infoName == info->end() || !infoName->is_string())
    Refuse(mcp::InvalidParamsCode, "Invalid params: clientInfo.name must be a string");
  const auto infoVersion = info->find("version");
  if (infoVersion == info->end() || !infoVersion->is_string())
    Refuse(mcp::InvalidParamsCode, "Invalid params: clientInfo.version must be a string");
  const std::string requested = version->get<std::string>();
  const std::string negotiated = IsLegacyProtocolVersion(requested) ? requested : mcp::LegacyProtocolVersions[0];
  TJson result = TJson::object();
  result["protocolVersion"] = negotiated;
  result["capabilities"] = CapabilitiesObject();
  result["serverInfo"] = ServerInfoObject(FName, FVersion);
  if (!FInstructions.empty()) result["instructions"] = FInstructions;
  auto identity = std::make_unique<TMCPLegacyIdentity>();
  identity->ProtocolVersion = negotiated;
  identity->ClientName = infoName->get<std::string>();
  identity->ClientVersion = infoVersion->get<std::string>();
  identity->ClientCapabilities = *caps;
  Session.Identity = std::move(identity);
  Session.State = TMCPSessionState::InitializeReceived;
  return BuildResultMessage(Message.Id, std::move(result));
}

void TMCPServer::Serve(const std::string& Method, TJSONRPCMessage& Message, const TMCPRequestContext& Context,
                       bool Stateless, TJson& Result) {
  TJson* params = Message.MutableParams();
  Result = TJson::object();
  if (Method == "server/discover") {
    Result["supportedVersions"] = TJson::array({mcp::StatelessProtocolVersion});
    Result["capabilities"] = CapabilitiesObject();
    Result["serverInfo"] = ServerInfoObject(FName, FVersion);
    if (!FInstructions.empty()) Result["instructions"] = FInstructions;
    return;
  }
  if (Method == "tools/list") {
    Result["tools"] = TJson::array();
    for (const auto& t : FTools) Result["tools"].push_back(t.Definition);
    return;
  }
  if (Method == "resources/list") {
    Result["resources"] = TJson::array();
    for (const auto& r : FResources) Result["resources"].push_back(r.Definition);
    return;
  }
  if (Method == "resources/templates/list") {
    Result["resourceTemplates"] = TJson::array();
    for (const auto& t : FResourceTemplates) Result["resourceTemplates"].push_back(t.Definition);
    return;
  }
  if (Method == "prompts/list") {
    Result["prompts"] = TJson::array();
    for (const auto& p : FPrompts) Result["prompts"].push_back(p.Definition);
    return;
  }
  if (Method == "resources/read") {
    if (!params) Refuse(mcp::InvalidParamsCode, "Invalid params: params are required");
    const auto uri = params->find("uri");
    if (uri == params->end() || !uri->is_string()) Refuse(mcp::InvalidParamsCode, "Invalid params: uri must be a string");
    const std::string text = uri->get<std::string>();
    const int index = FindResource(text);
    if (index < 0) {
      TJson data = TJson::object();
      data["uri"] = text;
      throw TErrorReply{Stateless ? mcp::InvalidParamsCode : mcp::ResourceNotFoundCode, "Resource not found", true,
                        std::move(data)};
    }
    TJson contents = FResources[static_cast<std::size_t>(index)].Handler(text, Context);
    if (contents.is_null()) throw EMCPServer("Resource reader for " + Quoted(text) + " returned no contents");
    Result["contents"] = std::move(contents);
    return;
  }
  // tools/call and prompts/get: resolve the target.
  const bool isTool = Method == "tools/call";
  if (!params) Refuse(mcp::InvalidParamsCode, "Invalid params: params are required");
  const auto name = params->find("name");
  if (name == params->end() || !name->is_string()) Refuse(mcp::InvalidParamsCode, "Invalid params: name must be a string");
  const std::string target = name->get<std::string>();
  const int index = isTool ? FindTool(target) : FindPrompt(target);
  if (index < 0) Refuse(mcp::InvalidParamsCode, std::string("Unknown ") + (isTool ? "tool" : "prompt") + ": " + target);
  TJson arguments = TJson::object();
  const auto args = params->find("arguments");
  if (args != params->end()) {
    if (!args->is_object()) Refuse(mcp::InvalidParamsCode, "Invalid params: arguments must be an object");
    arguments = *args;
  }
  if (isTool) {
    const TMCPToolRegistration& tool = FTools[static_cast<std::size_t>(index)];
    TMCPToolResult toolResult;
    std::string problem;
    if (tool.ServerValidates && !ValidateArguments(tool.Definition["inputSchema"], arguments, problem)) {
      ToolResultSetError(toolResult, problem);
    } else {
      try {
        tool.Handler(toolResult, arguments, Context);
      } catch (const std::exception& e) {
        ToolResultSetError(toolResult, std::string("Tool execution failed: ") + e.what());
      }
    }
    Result["content"] = toolResult.Content.is_array() ? std::move(toolResult.Content) : TJson::array();
    Result["isError"] = toolResult.IsError;
    if (toolResult.HasStructured) Result["structuredContent"] = std::move(toolResult.StructuredContent);
    return;
  }
  const TMCPPromptRegistration& prompt = FPrompts[static_cast<std::size_t>(index)];
  TJson messages;
  try {
    messages = prompt.Handler(arguments, Context);
  } catch (const std::exception& e) {
    Refuse(mcp::InternalErrorCode, std::string("Prompt handler failed: ") + e.what());
  }
  if (messages.is_null())
    Refuse(mcp::InternalErrorCode, "Prompt handler for \"" + target + "\" returned no messages");
  if (!prompt.Description.empty()) Result["description"] = prompt.Description;
  Result["messages"] = std::move(messages);
  return;
}
