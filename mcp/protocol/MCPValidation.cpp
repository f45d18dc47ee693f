#include "mcp/protocol/MCPValidation.h"

namespace {

std::string Quoted(const std::string& S) { return "\"" + S + "\""; }

}  // namespace

std::string CheckPropertySchema(const std::string& Name, const TJson& PropertySchema) {
  const auto typeIt = PropertySchema.find("type");
  const std::string type = (typeIt != PropertySchema.end() && typeIt->is_string()) ? typeIt->get<std::string>() : "";
  if (type != "string" && type != "number" && type != "integer" && type != "boolean")
    return "property " + Quoted(Name) + " has unsupported type " + Quoted(type);
  for (const auto& [key, value] : PropertySchema.items()) {
    if (key == "type" || key == "description" || key == "title") continue;
    if (key == "enum") {
      if (type != "string")
        return "property " + Quoted(Name) + " uses enum with type " + Quoted(type) +
               " (only string enums are enforceable)";
      if (!value.is_array()) return "property " + Quoted(Name) + " enum must be an array";
      continue;
    }
    if (key == "default") {
      if (!value.is_number() && !value.is_string() && !value.is_boolean())
        return "property " + Quoted(Name) + " default must be a primitive";
      continue;
    }
    return "property " + Quoted(Name) + " uses unsupported keyword " + Quoted(key);
  }
  return "";
}

std::string CheckSchemaSubset(const TJson& Schema) {
  if (!Schema.is_object()) return "must be a JSON object";
  for (const auto& [key, value] : Schema.items()) {
    if (key == "type" || key == "description" || key == "title" || key == "$schema") continue;
    if (key == "properties") {
      if (!value.is_object()) return "properties must be an object";
      continue;
    }
    if (key == "required") {
      if (!value.is_array()) return "required must be an array";
      continue;
    }
    return "uses unsupported root keyword " + Quoted(key);
  }
  const auto props = Schema.find("properties");
  if (props == Schema.end()) return "";
  for (const auto& [name, property] : props->items()) {
    if (!property.is_object()) return "property " + Quoted(name) + " must be an object schema";
    std::string problem = CheckPropertySchema(name, property);
    if (!problem.empty()) return problem;
  }
  return "";
}

bool ValidateArguments(const TJson& Schema, TJson& Arguments, std::string& Problem) {
  const auto required = Schema.find("required");
  if (required != Schema.end() && required->is_array()) {
    for (const auto& entry : *required) {
      if (!entry.is_string()) continue;
      const std::string name = entry.get<std::string>();
      if (!Arguments.contains(name)) {
        Problem = "Missing required argument " + Quoted(name);
        return false;
      }
    }
  }
  const auto props = Schema.find("properties");
  if (props == Schema.end() || !props->is_object()) return true;
  for (const auto& [name, property] : props->items()) {
    const auto arg = Arguments.find(name);
    if (arg == Arguments.end()) {
      const auto def = property.find("default");
      if (def != property.end()) Arguments[name] = *def;
      continue;
    }
    const auto typeIt = property.find("type");
    const std::string type = (typeIt != property.end() && typeIt->is_string()) ? typeIt->get<std::string>() : "";
    if (type == "string") {
      if (!arg->is_string()) {
        Problem = "Argument " + Quoted(name) + " must be a string";
        return false;
      }
      const auto values = property.find("enum");
      if (values != property.end() && values->is_array()) {
        bool found = false;
        for (const auto& v : *values)
          if (v.is_string() && v.get<std::string>() == arg->get<std::string>()) found = true;
        if (!found) {
          Problem = "Argument " + Quoted(name) + " must be a string from the declared enum values";
          return false;
        }
      }
    } else if (type == "number") {
      if (!arg->is_number()) {
        Problem = "Argument " + Quoted(name) + " must be a number";
        return false;
      }
    } else if (type == "integer") {
      // The reader keeps 3 an integer and 3.0 or 1e2 a floating number.
      if (!arg->is_number_integer()) {
        Problem = "Argument " + Quoted(name) + " must be an integer";
        return false;
      }
    } else if (type == "boolean") {
      if (!arg->is_boolean()) {
        Problem = "Argument " + Quoted(name) + " must be a boolean";
        return false;
      }
    }
  }
  return true;
}
