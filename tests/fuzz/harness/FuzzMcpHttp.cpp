// The MCP HTTP transport's checks of one request, without sockets: the
// path, the method, the Origin, the bearer token, the body size and the
// agreement of the MCP headers with the body, then the message itself.
// The input is the request as on the wire: "METHOD PATH", header lines
// "Name: value", an empty line, the body.
#include <cctype>
#include <map>
#include <string>

#include "FuzzHarness.h"
#include "McpFuzzServer.h"
#include "mcp/protocol/MCPTransportHTTP.h"

namespace {

std::string Lower(std::string S) {
  for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

std::string_view NextLine(std::string_view& Rest) {
  std::size_t end = Rest.find('\n');
  std::string_view line = Rest.substr(0, end);
  Rest = end == std::string_view::npos ? std::string_view() : Rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const std::unique_ptr<TMCPServer> server = velmo::fuzz::MakeFuzzMcpServer(false);
  static const std::unique_ptr<TMCPHTTPServer> http = [] {
    auto h = std::make_unique<TMCPHTTPServer>(server.get());
    h->BearerToken = "secret";
    return h;
  }();
  std::string_view rest = velmo::fuzz::AsText(Data, Size);
  const std::string_view requestLine = NextLine(rest);
  const std::size_t blank = requestLine.find(' ');
  THTTPRequestView request;
  request.Method = std::string(requestLine.substr(0, blank));
  request.Path = blank == std::string_view::npos ? std::string() : std::string(requestLine.substr(blank + 1));
  std::multimap<std::string, std::string> headers;
  while (!rest.empty()) {
    const std::string_view line = NextLine(rest);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    headers.emplace(Lower(std::string(line.substr(0, colon))), std::string(value));
  }
  const std::string body(rest);
  request.Header = [&headers](const std::string& Name, std::string& Value) {
    const auto it = headers.find(Lower(Name));
    if (it == headers.end()) return false;
    Value = it->second;
    return true;
  };
  request.ReadBody = [&body](std::size_t Max, std::string& Body) {
    if (body.size() > Max) return false;
    Body = body;
    return true;
  };
  const THTTPAnswer answer = http->Serve(request);
  velmo::fuzz::Require(answer.Status >= 200 && answer.Status < 600, "an HTTP status out of range");
  return 0;
}
