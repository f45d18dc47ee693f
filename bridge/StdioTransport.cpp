#include "bridge/StdioTransport.h"

bool ReadLineLimited(std::FILE* Input, std::size_t MaxLine, std::string& Line, bool& TooLong) {
  Line.clear();
  TooLong = false;
  int c = std::getc(Input);
  if (c == EOF) return false;
  for (; c != EOF; c = std::getc(Input)) {
    if (c == '\n') break;
    if (Line.size() < MaxLine) {
      if (Line.capacity() == Line.size()) Line.reserve(Line.empty() ? 256 : Line.size() * 2);
      Line += static_cast<char>(c);
    } else {
      TooLong = true;
    }
  }
  return true;
}

void WriteLineAndFlush(const std::string& Text, std::FILE* Output) {
  std::fwrite(Text.data(), 1, Text.size(), Output);
  std::fputc('\n', Output);
  std::fflush(Output);
}

void ServeStdio(std::FILE* Input, std::FILE* Output, TMCPServer& Server, std::size_t MaxLine) {
  auto session = Server.CreateSession();
  std::string line, reply;
  bool tooLong = false;
  while (ReadLineLimited(Input, MaxLine, line, tooLong)) {
    if (tooLong) {
      WriteLineAndFlush(TMCPServer::LineTooLongError(static_cast<std::int64_t>(MaxLine)), Output);
      continue;
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) continue;
    if (Server.HandleMessage(session.get(), line, reply)) WriteLineAndFlush(reply, Output);
  }
}

void RunStdioServer(TMCPServer& Server, std::size_t MaxLine) { ServeStdio(stdin, stdout, Server, MaxLine); }
