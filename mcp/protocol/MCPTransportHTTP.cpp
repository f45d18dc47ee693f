#include "mcp/protocol/MCPTransportHTTP.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace mcp {

bool IsAllowedOrigin(const std::string& Origin) {
  const auto sep = Origin.find("://");
  if (sep == std::string::npos) return false;
  std::string scheme = Origin.substr(0, sep);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  const std::string authority = Origin.substr(sep + 3);
  if (authority.find('@') != std::string::npos || authority.find('/') != std::string::npos) return false;
  if (authority.rfind("[::1]", 0) == 0) return authority.size() == 5 || authority[5] == ':';
  std::string host = authority.substr(0, authority.find(':'));
  if (host == "127.0.0.1") return true;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host == "localhost";
}

bool SameSecret(const std::string& Presented, const std::string& Expected) {
  const std::size_t n = std::max(Presented.size(), Expected.size());
  unsigned diff = Presented.size() == Expected.size() ? 0U : 1U;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned a = i < Presented.size() ? static_cast<unsigned char>(Presented[i]) : 0U;
    const unsigned b = i < Expected.size() ? static_cast<unsigned char>(Expected[i]) : 0U;
    diff |= a ^ b;
  }
  return diff == 0;
}

int StatusOfErrorCode(std::int64_t Code) {
  if (Code == ParseErrorCode || Code == InvalidRequestCode || (Code >= -32022 && Code <= -32020)) return 400;
  if (Code == MethodNotFoundCode) return 404;
  return 200;
}

int ReplyStatus(const std::string& Reply) {
  TJson value;
  std::string error;
  if (!ParseJsonText(Reply, value, error) || !value.is_object()) return 200;
  const auto e = value.find("error");
  if (e == value.end() || !e->is_object()) return 200;
  const auto c = e->find("code");
  return StatusOfErrorCode((c != e->end() && c->is_number_integer()) ? c->get<std::int64_t>() : 0);
}

}  // namespace mcp

namespace {

THTTPAnswer JsonAnswer(int Status, std::string Body) {
  THTTPAnswer a;
  a.Status = Status;
  a.Headers["Content-Type"] = "application/json";
  a.Body = std::move(Body);
  return a;
}

// The name a request's body carries for the Mcp-Name header ("" for
// methods without one).
std::string BodyName(const TJSONRPCMessage& Message, bool& HasName) {
  HasName = true;
  const TJson* params = Message.Params();
  const char* member = nullptr;
  if (Message.Method == "tools/call" || Message.Method == "prompts/get")
    member = "name";
  else if (Message.Method == "resources/read")
    member = "uri";
  if (!member) {
    HasName = false;
    return "";
  }
  if (!params) return "";
  const auto it = params->find(member);
  return (it != params->end() && it->is_string()) ? it->get<std::string>() : "";
}

// Empty when the MCP headers agree with the request, else the disagreement.
std::string HeaderMismatch(const THTTPRequestView& Request, const TJSONRPCMessage& Message) {
  const TJson* params = Message.Params();
  if (!params) return "";
  const auto meta = params->find("_meta");
  if (meta == params->end() || !meta->is_object()) return "";
  const auto version = meta->find("io.modelcontextprotocol/protocolVersion");
  if (version == meta->end() || !version->is_string() || version->get<std::string>().empty()) return "";
  const std::string bodyVersion = version->get<std::string>();
  std::string header;
  if (!Request.Header("MCP-Protocol-Version", header))
    return "Header mismatch: required MCP-Protocol-Version header is missing";
  if (header != bodyVersion)
    return "Header mismatch: MCP-Protocol-Version header value '" + header + "' does not match body value '" +
           bodyVersion + "'";
  if (!Request.Header("Mcp-Method", header)) return "Header mismatch: required Mcp-Method header is missing";
  if (header != Message.Method)
    return "Header mismatch: Mcp-Method header value '" + header + "' does not match body method '" + Message.Method +
           "'";
  bool hasName = false;
  const std::string bodyName = BodyName(Message, hasName);
  if (!hasName) return "";
  if (Request.Header("Mcp-Name", header)) {
    std::string name = header;
    if (header.size() >= 11 && header.rfind("=?base64?", 0) == 0 && header.compare(header.size() - 2, 2, "?=") == 0) {
      if (!mcp::Base64Decode(std::string_view(header).substr(9, header.size() - 11), name))
        return "Header mismatch: Mcp-Name header value is not decodable base64";
    }
    if (name != bodyName)
      return "Header mismatch: Mcp-Name header value '" + name + "' does not match body value '" + bodyName + "'";
  } else if (!bodyName.empty()) {
    return "Header mismatch: required Mcp-Name header is missing";
  }
  return "";
}

// The worker pool; its idle call (the accept loop found nothing to do)
// ends a Run whose Stop came before the loop was listening.
class TIdleCheckingPool : public httplib::ThreadPool {
 public:
  TIdleCheckingPool(std::size_t N, std::function<void()> AOnIdle) : httplib::ThreadPool(N), OnIdle(std::move(AOnIdle)) {}
  void on_idle() override {
    if (OnIdle) OnIdle();
  }

 private:
  std::function<void()> OnIdle;
};

}  // namespace

// The platform HTTP server of the transport.
struct TMCPHTTPServer::TMCPHTTPListener {
  httplib::Server Http;
};

TMCPHTTPServer::TMCPHTTPServer(TMCPServer* AServer) : Server(AServer) {
  if (!Server) throw EMCPHTTPTransport("Server must not be nil");
  if (Server->LegacyInitialize()) Server->SetLegacyInitialize(false);
  Listener = std::make_unique<TMCPHTTPListener>();
  httplib::Server& http = Listener->Http;
  http.new_task_queue = [this] {
    return new TIdleCheckingPool(WorkerThreads, [this] {
      if (FStopping.load() && Listener->Http.is_running()) Listener->Http.stop();
    });
  };
  // SO_REUSEADDR only: with SO_REUSEPORT (the library's default) another
  // process of the user could bind the same port and take the requests.
  http.set_socket_options([](socket_t Socket) {
    int yes = 1;
    setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // One request per connection.
  http.set_keep_alive_max_count(1);
  http.set_read_timeout(30, 0);
  http.set_write_timeout(30, 0);
  const auto serve = [this](const httplib::Request& Req, httplib::Response& Res,
                            const httplib::ContentReader* Reader) {
    THTTPRequestView view;
    view.Method = Req.method;
    view.Path = Req.path;
    view.Header = [&Req](const std::string& Name, std::string& Value) {
      if (!Req.has_header(Name.c_str())) return false;
      Value = Req.get_header_value(Name.c_str());
      return true;
    };
    view.ReadBody = [&Req, Reader](std::size_t Max, std::string& Body) {
      Body.clear();
      if (!Reader) {
        Body = Req.body;
        return Body.size() <= Max;
      }
      bool tooLong = false;
      (*Reader)([&](const char* Data, std::size_t Length) {
        if (Body.size() + Length > Max) {
          tooLong = true;
          return false;
        }
        Body.append(Data, Length);
        return true;
      });
      return !tooLong;
    };
    THTTPAnswer answer = Serve(view);
    Res.status = answer.Status;
    for (const auto& [name, value] : answer.Headers)
      if (name != "Content-Type") Res.set_header(name.c_str(), value);
    const auto type = answer.Headers.find("Content-Type");
    if (!answer.Body.empty() || type != answer.Headers.end())
      Res.set_content(answer.Body, type != answer.Headers.end() ? type->second.c_str() : "application/json");
  };
  http.Post(Path, [serve](const httplib::Request& Req, httplib::Response& Res, const httplib::ContentReader& Reader) {
    serve(Req, Res, &Reader);
  });
  const auto other = [serve](const httplib::Request& Req, httplib::Response& Res) { serve(Req, Res, nullptr); };
  http.Get(Path, other);
  http.Put(Path, other);
  http.Delete(Path, other);
  http.Patch(Path, other);
  http.Options(Path, other);
}

TMCPHTTPServer::~TMCPHTTPServer() { Stop(); }

void TMCPHTTPServer::Run() {
  if (FStopping.load()) return;
  Server->CreateSession();  // freezes the configuration: schema errors surface here
  httplib::Server& http = Listener->Http;
  int port = Port;
  if (Port == 0) {
    port = http.bind_to_any_port(BindAddress.c_str());
    if (port <= 0) throw EMCPHTTPTransport(std::string("cannot bind a port: ") + std::strerror(errno));
  } else if (!http.bind_to_port(BindAddress.c_str(), Port)) {
    throw EMCPHTTPTransport("cannot bind port " + std::to_string(Port) + ": " + std::strerror(errno));
  }
  FBoundPort = port;
  if (OnListening) OnListening(port);
  if (FStopping.load()) return;
  http.listen_after_bind();
}

void TMCPHTTPServer::Stop() {
  FStopping = true;
  if (Listener && Listener->Http.is_running()) Listener->Http.stop();
}

THTTPAnswer TMCPHTTPServer::Serve(const THTTPRequestView& Request) {
  THTTPAnswer answer;
  answer.Headers["Connection"] = "close";
  if (Request.Path != Path) {
    answer.Status = 404;
    return answer;
  }
  if (Request.Method != "POST") {
    answer.Status = 405;
    answer.Headers["Allow"] = "POST";
    return answer;
  }
  std::string value;
  if (Request.Header("Origin", value) && !mcp::IsAllowedOrigin(value)) {
    answer = JsonAnswer(403, BuildErrorMessage(nullptr, mcp::InvalidRequestCode, "Origin not allowed"));
    answer.Headers["Connection"] = "close";
    return answer;
  }
  if (!BearerToken.empty()) {
    std::string presented;
    if (!Request.Header("Authorization", presented)) presented.clear();
    if (!mcp::SameSecret(presented, "Bearer " + BearerToken)) {
      answer = JsonAnswer(401, BuildErrorMessage(nullptr, mcp::InvalidRequestCode, "Missing or invalid bearer token"));
      answer.Headers["WWW-Authenticate"] = "Bearer";
      answer.Headers["Connection"] = "close";
      return answer;
    }
  }
  // A declared length above the limit is refused before reading the body.
  if (Request.Header("Content-Length", value)) {
    std::uint64_t length = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), length);
    if (r.ec == std::errc() && length > static_cast<std::uint64_t>(MaxBodyBytes)) {
      answer = JsonAnswer(413, BuildLineTooLongError(MaxBodyBytes));
      answer.Headers["Connection"] = "close";
      return answer;
    }
  }
  std::string body;
  if (!Request.ReadBody(static_cast<std::size_t>(MaxBodyBytes), body)) {
    answer = JsonAnswer(413, BuildLineTooLongError(MaxBodyBytes));
    answer.Headers["Connection"] = "close";
    return answer;
  }
  const TJSONRPCMessage message = ParseJSONRPCMessage(body);
  if (message.Kind == TJSONRPCKind::Request) {
    const std::string mismatch = HeaderMismatch(Request, message);
    if (!mismatch.empty()) {
      answer = JsonAnswer(400, BuildErrorMessage(message.Id, mcp::HeaderMismatchCode, mismatch));
      answer.Headers["Connection"] = "close";
      return answer;
    }
  }
  std::string reply;
  bool hasReply = false;
  std::int32_t code = 0;
  try {
    auto session = Server->CreateSession();
    hasReply = Server->HandleMessage(session.get(), body, reply, &code);
  } catch (const std::exception& e) {
    reply = BuildErrorMessage(message.Id, mcp::InternalErrorCode, std::string("Internal error: ") + e.what());
    hasReply = message.Kind == TJSONRPCKind::Request;
    code = mcp::InternalErrorCode;
  }
  if (!hasReply) {
    answer.Status = 202;
    return answer;
  }
  const int status = mcp::StatusOfErrorCode(code);
  answer = JsonAnswer(status, std::move(reply));
  answer.Headers["Connection"] = "close";
  return answer;
}
