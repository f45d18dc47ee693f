#include "mcp/protocol/MCPSchema.h"

#include <array>
#include <stdexcept>

namespace mcp {

namespace {

struct TTooDeep : std::runtime_error {
  TTooDeep() : std::runtime_error("nesting deeper than " + std::to_string(MaxJsonDepth) + " levels") {}
};

bool IsBlank(std::string_view Text) {
  for (const char c : Text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace

bool ParseJsonText(std::string_view Text, TJson& Value, std::string& Error, bool* Blank) {
  if (Blank) *Blank = false;
  if (IsBlank(Text)) {
    if (Blank) *Blank = true;
    Error = "empty";
    return false;
  }
  try {
    Value = TJson::parse(Text.begin(), Text.end(), [](int Depth, TJson::parse_event_t, TJson&) {
      if (Depth > MaxJsonDepth) throw TTooDeep();
      return true;
    });
    return true;
  } catch (const std::exception& e) {
    Error = e.what();
    Value = nullptr;
    return false;
  }
}

std::string JsonToLine(const TJson& Value) { return Value.dump(-1, ' ', false, TJson::error_handler_t::replace); }

std::string JsonToIndented(const TJson& Value) {
  return Value.dump(2, ' ', false, TJson::error_handler_t::replace);
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Encode(std::string_view Bytes) {
  std::string out;
  out.reserve((Bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < Bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint8_t(Bytes[i]) << 16) | (std::uint8_t(Bytes[i + 1]) << 8) |
                            std::uint8_t(Bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = Bytes.size() - i;
  if (rest == 1) {
    const std::uint32_t v = std::uint8_t(Bytes[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint8_t(Bytes[i]) << 16) | (std::uint8_t(Bytes[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view Text, std::string& Bytes) {
  Bytes.clear();
  if (Text.size() % 4 != 0) return false;
  std::array<int, 256> value{};
  value.fill(-1);
  for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(kAlphabet[k])] = k;
  for (std::size_t i = 0; i < Text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = Text[i + k];
      if (c == '=') {
        // Padding only in the last group, at its end.
        if (i + 4 != Text.size() || k < 2) return false;
        v[k] = 0;
        ++pad;
      } else {
        if (pad > 0) return false;
        v[k] = value[static_cast<unsigned char>(c)];
        if (v[k] < 0) return false;
      }
    }
    const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    Bytes += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) Bytes += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) Bytes += static_cast<char>(n & 0xFF);
  }
  return true;
}

}  // namespace mcp

const TJson* TJSONRPCMessage::Params() const {
  if (!HasParams) return nullptr;
  const auto it = Document.find("params");
  return it == Document.end() ? nullptr : &*it;
}

TJson* TJSONRPCMessage::MutableParams() {
  if (!HasParams) return nullptr;
  const auto it = Document.find("params");
  return it == Document.end() ? nullptr : &*it;
}

TJSONRPCMessage ParseJSONRPCMessage(std::string_view Text) {
  TJSONRPCMessage m;
  const auto fail = [&m](std::int32_t Code, std::string Message) {
    m.Kind = TJSONRPCKind::Invalid;
    m.ErrorCode = Code;
    m.ErrorMessage = std::move(Message);
    return m;
  };
  std::string error;
  bool blank = false;
  // The reader decodes \u escapes itself (é reaches handlers as UTF-8, a
  // surrogate pair as its character).
  if (!mcp::ParseJsonText(Text, m.Document, error, &blank)) {
    m.Document = nullptr;
    if (blank)
      return fail(mcp::InvalidRequestCode, "Invalid request: expected a JSON object (MCP does not support batching)");
    return fail(mcp::ParseErrorCode, "Parse error: " + error);
  }
  if (!m.Document.is_object())
    return fail(mcp::InvalidRequestCode, "Invalid request: expected a JSON object (MCP does not support batching)");
  const TJson& d = m.Document;
  const bool hasId = d.contains("id");
  m.NotificationShaped = d.contains("method") && !hasId;
  if (hasId && (d["id"].is_string() || d["id"].is_number())) {
    m.HasId = true;
    m.Id = d["id"];
  }
  const auto jsonrpc = d.find("jsonrpc");
  if (jsonrpc == d.end() || !jsonrpc->is_string() || jsonrpc->get<std::string>() != "2.0")
    return fail(mcp::InvalidRequestCode, "Invalid request: jsonrpc must be \"2.0\"");
  const auto method = d.find("method");
  if (method == d.end() || !method->is_string())
    return fail(mcp::InvalidRequestCode, "Invalid request: method must be a string");
  m.Method = method->get<std::string>();
  if (hasId && !m.HasId)
    return fail(mcp::InvalidRequestCode, "Invalid request: id must be a string or number (null is not allowed)");
  const auto params = d.find("params");
  if (params != d.end()) {
    if (!params->is_object()) return fail(mcp::InvalidRequestCode, "Invalid request: params must be an object");
    m.HasParams = true;
  }
  m.Kind = hasId ? TJSONRPCKind::Request : TJSONRPCKind::Notification;
  return m;
}

std::string BuildResultMessage(const TJson& Id, TJson Result) {
  TJson reply = TJson::object();
  reply["jsonrpc"] = "2.0";
  reply["id"] = Id;
  reply["result"] = std::move(Result);
  return mcp::JsonToLine(reply);
}

std::string BuildErrorMessage(const TJson& Id, std::int32_t Code, const std::string& Message, const TJson* Data) {
  TJson error = TJson::object();
  error["code"] = Code;
  error["message"] = Message;
  if (Data) error["data"] = *Data;
  TJson reply = TJson::object();
  reply["jsonrpc"] = "2.0";
  reply["id"] = Id;
  reply["error"] = std::move(error);
  return mcp::JsonToLine(reply);
}

std::string BuildLineTooLongError(std::int64_t MaxBytes) {
  return BuildErrorMessage(nullptr, mcp::ParseErrorCode,
                           "Parse error: line exceeds the maximum length of " + std::to_string(MaxBytes) + " bytes");
}

namespace {
TJson TextItem(const std::string& Text) {
  TJson item = TJson::object();
  item["type"] = "text";
  item["text"] = Text;
  return item;
}
}  // namespace

void ToolResultAddText(TMCPToolResult& Result, const std::string& Text) {
  Result.Content = TJson::array({TextItem(Text)});
  Result.HasStructured = false;
  Result.StructuredContent = nullptr;
  Result.IsError = false;
}

void ToolResultSetError(TMCPToolResult& Result, const std::string& Text) {
  ToolResultAddText(Result, Text);
  Result.IsError = true;
}

void ToolResultSetStructured(TMCPToolResult& Result, const std::string& Text, TJson Structured) {
  ToolResultAddText(Result, Text);
  Result.HasStructured = true;
  Result.StructuredContent = std::move(Structured);
}

void ToolResultSetImage(TMCPToolResult& Result, std::string_view Bytes, const std::string& MimeType) {
  TJson item = TJson::object();
  item["type"] = "image";
  item["data"] = mcp::Base64Encode(Bytes);
  item["mimeType"] = MimeType;
  Result.Content = TJson::array({std::move(item)});
  Result.HasStructured = false;
  Result.StructuredContent = nullptr;
  Result.IsError = false;
}

TJson ResourceTextContents(const std::string& Uri, const std::string& MimeType, const std::string& Text) {
  TJson item = TJson::object();
  item["uri"] = Uri;
  item["mimeType"] = MimeType;
  item["text"] = Text;
  return TJson::array({std::move(item)});
}

TJson MakeJsonArray(std::vector<TJson> Values) {
  TJson array = TJson::array();
  for (auto& v : Values) array.push_back(std::move(v));
  return array;
}

TJson PromptUserMessage(const std::string& Text) {
  TJson message = TJson::object();
  message["role"] = "user";
  message["content"] = TextItem(Text);
  return message;
}
