// MCP over standard input and output: newline-delimited JSON-RPC, one
// message per line each way. Lines are read byte by byte up to a maximum
// length (an over-long line is answered with the -32700 line-too-long error
// and skipped to its end, so the next line starts in step); blank lines are
// skipped; every reply is one line, flushed at once. One thread: a line is
// handled to its end before the next is read. The run ends with the input.
#pragma once

#include <cstdio>
#include <string>

#include "mcp/protocol/MCPServer.h"

// False when the input had already ended; TooLong when bytes were dropped.
bool ReadLineLimited(std::FILE* Input, std::size_t MaxLine, std::string& Line, bool& TooLong);
void WriteLineAndFlush(const std::string& Text, std::FILE* Output);
void ServeStdio(std::FILE* Input, std::FILE* Output, TMCPServer& Server, std::size_t MaxLine);
void RunStdioServer(TMCPServer& Server, std::size_t MaxLine);
