// The wire vocabulary of the MCP protocol library: one JSON-RPC 2.0 message
// text parsed into a TJSONRPCMessage, the reply texts (result and error), and
// the builders with which tool, resource and prompt handlers shape what they
// return.
//
// The protocol library (this folder) is built into both programs: velmo
// serves it over loopback HTTP, the console relay velmo-mcp over standard
// input and output. It depends on nothing of velmo but the standard library
// and nlohmann-json, so the relay links nothing else of the program.
//
// JSON is nlohmann's ordered_json: member order is kept as written, integers
// and floating numbers stay apart (3 is an integer, 3.0 and 1e2 are not),
// strings are strict UTF-8. Every JSON text the library writes is one line.
// Parsing never raises and refuses documents nested deeper than
// MaxJsonDepth, so a hostile message cannot exhaust the stack of whoever
// later walks or writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

using TJson = nlohmann::ordered_json;

namespace mcp {

inline constexpr int MaxJsonDepth = 256;

// JSON-RPC error codes of the library.
inline constexpr std::int32_t ParseErrorCode = -32700;
inline constexpr std::int32_t InvalidRequestCode = -32600;
inline constexpr std::int32_t MethodNotFoundCode = -32601;
inline constexpr std::int32_t InvalidParamsCode = -32602;
inline constexpr std::int32_t InternalErrorCode = -32603;
inline constexpr std::int32_t ResourceNotFoundCode = -32002;
inline constexpr std::int32_t HeaderMismatchCode = -32020;
inline constexpr std::int32_t UnsupportedVersionCode = -32022;

// The stateless revision and the revisions of the initialize handshake.
inline constexpr const char* StatelessProtocolVersion = "2026-07-28";
inline constexpr const char* LegacyProtocolVersions[] = {"2025-11-25", "2025-06-18"};

// Parses Text as one JSON value with the depth bound; false with the
// reader's message when it is not JSON (an empty or blank text gives the
// message "empty" and Blank true).
bool ParseJsonText(std::string_view Text, TJson& Value, std::string& Error, bool* Blank = nullptr);
// One line, invalid UTF-8 replaced (a writer never raises).
std::string JsonToLine(const TJson& Value);
// Indented with two spaces per level (resources, the relay's cache).
std::string JsonToIndented(const TJson& Value);

// Base64 as in RFC 4648 section 4 (standard alphabet, with padding).
std::string Base64Encode(std::string_view Bytes);
// False for a text that is not valid padded Base64 of the standard alphabet.
bool Base64Decode(std::string_view Text, std::string& Bytes);

}  // namespace mcp

enum class TJSONRPCKind { Invalid, Request, Notification };

// One incoming message, parsed.
struct TJSONRPCMessage {
  TJSONRPCKind Kind = TJSONRPCKind::Invalid;
  std::string Method;
  bool HasId = false;  // an id that is a JSON string or number was recorded
  TJson Id;            // that id (null otherwise)
  bool HasParams = false;
  TJson Document;  // the whole message
  std::int32_t ErrorCode = 0;
  std::string ErrorMessage;
  bool NotificationShaped = false;  // has "method" and no "id"

  // The params object (Document["params"]), or nullptr.
  const TJson* Params() const;
  TJson* MutableParams();
};

// Never raises; failures come back as Kind Invalid with the code and text
// to answer with.
TJSONRPCMessage ParseJSONRPCMessage(std::string_view Text);

// {"jsonrpc":"2.0","id":id,"result":result}; a null Id gives id null.
std::string BuildResultMessage(const TJson& Id, TJson Result);
// {"jsonrpc":"2.0","id":id,"error":{"code","message"[,"data"]}}.
std::string BuildErrorMessage(const TJson& Id, std::int32_t Code, const std::string& Message,
                              const TJson* Data = nullptr);
// The -32700 reply with id null for an over-long message or body.
std::string BuildLineTooLongError(std::int64_t MaxBytes);

// What a tool handler fills.
struct TMCPToolResult {
  TJson Content;  // array of content items, or null
  bool HasStructured = false;
  TJson StructuredContent;
  bool IsError = false;
};

void ToolResultAddText(TMCPToolResult& Result, const std::string& Text);
void ToolResultSetError(TMCPToolResult& Result, const std::string& Text);
void ToolResultSetStructured(TMCPToolResult& Result, const std::string& Text, TJson Structured);
void ToolResultSetImage(TMCPToolResult& Result, std::string_view Bytes, const std::string& MimeType);
TJson ResourceTextContents(const std::string& Uri, const std::string& MimeType, const std::string& Text);
TJson PromptUserMessage(const std::string& Text);
// A JSON array of the values in order.
TJson MakeJsonArray(std::vector<TJson> Values);
