// Request metadata of the stateless MCP revision: every request carries its
// protocol version, client capabilities and client identity in the `_meta`
// member of its params. The checks here fill the request context handed to
// handlers, and stamp successful results with their result type and the
// server's identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mcp/protocol/MCPSchema.h"

// What a handler learns about the request that reached it.
struct TMCPRequestContext {
  std::string ProtocolVersion;
  std::string ClientName;
  std::string ClientVersion;
  TJson ClientCapabilities;  // object, or null
  std::string LogLevel;
  bool HasProgressToken = false;
  std::string ProgressToken;  // a number in its JSON text form
  bool ProgressTokenIsString = false;
  TJson InputResponses;  // object, or null
  std::string RequestState;
};

struct TMCPMetaError {
  std::int32_t Code = 0;
  std::string Message;
  bool HasData = false;
  TJson Data;
};

// Checks `_meta` of Params (nullptr: no params) against the supported
// versions; false with the error to answer.
bool ValidateRequestMeta(const TJson* Params, const std::vector<std::string>& SupportedVersions,
                         TMCPRequestContext& Context, TMCPMetaError& Error);
// {"supported": [...], "requested": Requested}.
TJson UnsupportedVersionData(const std::vector<std::string>& SupportedVersions, const std::string& Requested);
// An exact match with a revision of the initialize handshake.
bool IsLegacyProtocolVersion(const std::string& Version);
void ReadProgressToken(const TJson& Meta, TMCPRequestContext& Context);
TJson ServerInfoObject(const std::string& Name, const std::string& Version);
// "resultType" "complete" unless present; `_meta` (added when missing) gets
// "io.modelcontextprotocol/serverInfo" unless present.
void DecorateResult(TJson& Result, const std::string& ServerName, const std::string& ServerVersion);
