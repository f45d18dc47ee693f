#include "mcp/protocol/MCPMeta.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 8> kLogLevels = {"debug",    "info",  "notice", "warning",
                                                   "error",    "critical", "alert", "emergency"};

bool Fail(TMCPMetaError& Error, std::int32_t Code, std::string Message) {
  Error.Code = Code;
  Error.Message = std::move(Message);
  Error.HasData = false;
  Error.Data = nullptr;
  return false;
}

}  // namespace

TJson UnsupportedVersionData(const std::vector<std::string>& SupportedVersions, const std::string& Requested) {
  TJson data = TJson::object();
  data["supported"] = TJson::array();
  for (const auto& v : SupportedVersions) data["supported"].push_back(v);
  data["requested"] = Requested;
  return data;
}

bool IsLegacyProtocolVersion(const std::string& Version) {
  for (const char* v : mcp::LegacyProtocolVersions)
    if (Version == v) return true;
  return false;
}

void ReadProgressToken(const TJson& Meta, TMCPRequestContext& Context) {
  const auto it = Meta.find("progressToken");
  if (it == Meta.end()) return;
  if (it->is_number()) {
    Context.HasProgressToken = true;
    Context.ProgressToken = mcp::JsonToLine(*it);
    Context.ProgressTokenIsString = false;
  } else if (it->is_string()) {
    Context.HasProgressToken = true;
    Context.ProgressToken = it->get<std::string>();
    Context.ProgressTokenIsString = true;
  }
}

bool ValidateRequestMeta(const TJson* Params, const std::vector<std::string>& SupportedVersions,
                         TMCPRequestContext& Context, TMCPMetaError& Error) {
  const TJson* meta = nullptr;
  if (Params && Params->is_object()) {
    const auto it = Params->find("_meta");
    if (it != Params->end() && it->is_object()) meta = &*it;
  }
  if (!meta) return Fail(Error, mcp::InvalidParamsCode, "Invalid params: missing _meta (required on every request)");
  const auto version = meta->find("io.modelcontextprotocol/protocolVersion");
  if (version == meta->end() || !version->is_string())
    return Fail(Error, mcp::InvalidParamsCode,
                "Invalid params: missing _meta[\"io.modelcontextprotocol/protocolVersion\"]");
  Context.ProtocolVersion = version->get<std::string>();
  const auto caps = meta->find("io.modelcontextprotocol/clientCapabilities");
  if (caps == meta->end() || !caps->is_object())
    return Fail(Error, mcp::InvalidParamsCode,
                "Invalid params: missing _meta[\"io.modelcontextprotocol/clientCapabilities\"]");
  Context.ClientCapabilities = *caps;
  if (std::find(SupportedVersions.begin(), SupportedVersions.end(), Context.ProtocolVersion) ==
      SupportedVersions.end()) {
    Fail(Error, mcp::UnsupportedVersionCode, "Unsupported protocol version");
    Error.HasData = true;
    Error.Data = UnsupportedVersionData(SupportedVersions, Context.ProtocolVersion);
    return false;
  }
  const auto info = meta->find("io.modelcontextprotocol/clientInfo");
  if (info != meta->end() && info->is_object()) {
    const auto name = info->find("name");
    const auto ver = info->find("version");
    Context.ClientName = (name != info->end() && name->is_string()) ? name->get<std::string>() : "";
    Context.ClientVersion = (ver != info->end() && ver->is_string()) ? ver->get<std::string>() : "";
  }
  const auto level = meta->find("io.modelcontextprotocol/logLevel");
  if (level != meta->end()) {
    if (!level->is_string())
      return Fail(Error, mcp::InvalidParamsCode,
                  "Invalid params: _meta[\"io.modelcontextprotocol/logLevel\"] must be a string");
    const std::string text = level->get<std::string>();
    if (std::find_if(kLogLevels.begin(), kLogLevels.end(), [&](const char* l) { return text == l; }) ==
        kLogLevels.end())
      return Fail(Error, mcp::InvalidParamsCode,
                  "Invalid params: unknown _meta[\"io.modelcontextprotocol/logLevel\"] value");
    Context.LogLevel = text;
  }
  ReadProgressToken(*meta, Context);
  const auto responses = Params->find("inputResponses");
  if (responses != Params->end()) {
    if (!responses->is_object())
      return Fail(Error, mcp::InvalidParamsCode, "Invalid params: inputResponses must be an object");
    Context.InputResponses = *responses;
  }
  const auto state = Params->find("requestState");
  if (state != Params->end()) {
    if (!state->is_string()) return Fail(Error, mcp::InvalidParamsCode, "Invalid params: requestState must be a string");
    Context.RequestState = state->get<std::string>();
  }
  return true;
}

TJson ServerInfoObject(const std::string& Name, const std::string& Version) {
  TJson info = TJson::object();
  info["name"] = Name;
  info["version"] = Version;
  return info;
}

void DecorateResult(TJson& Result, const std::string& ServerName, const std::string& ServerVersion) {
  if (!Result.is_object()) return;
  if (!Result.contains("resultType")) Result["resultType"] = "complete";
  if (!Result.contains("_meta") || !Result["_meta"].is_object()) Result["_meta"] = TJson::object();
  TJson& meta = Result["_meta"];
  if (!meta.contains("io.modelcontextprotocol/serverInfo"))
    meta["io.modelcontextprotocol/serverInfo"] = ServerInfoObject(ServerName, ServerVersion);
}
