// The subset of JSON Schema the server enforces itself: flat objects whose
// properties are strings (optionally an enumeration), numbers, integers or
// booleans, with required names and primitive defaults. A tool whose input
// schema stays inside it has its arguments checked (and completed with the
// declared defaults) before its handler runs; a tool registered as
// application-validated checks its own arguments and may use any schema.
#pragma once

#include <string>

#include "mcp/protocol/MCPSchema.h"

// Empty when Schema is inside the subset, else the first problem found.
std::string CheckSchemaSubset(const TJson& Schema);
std::string CheckPropertySchema(const std::string& Name, const TJson& PropertySchema);
// Checks Arguments (an object) against a schema that passed
// CheckSchemaSubset, adding the defaults of absent properties; false with
// the problem text at the first failure.
bool ValidateArguments(const TJson& Schema, TJson& Arguments, std::string& Problem);
