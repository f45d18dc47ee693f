// TExprEvaluator: the program's own expression evaluator for text that users
// and data files carry as arithmetic (the calculator command, rule
// expressions of the road-design packs, array prompts).
//
// Values are tagged: Boolean, Integer (64-bit), Float (double) or String. The
// caller defines the names an expression may use (variables, and functions
// with the argument types they take) and evaluates a text; nothing else is
// built in, so each use decides its own vocabulary.
//
// The language, from the loosest binding to the tightest:
//   expression  := negation { ("and" | "or" | "xor") negation }     left to right
//   negation    := ["not"] comparison
//   comparison  := sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]  not chained
//   sum         := product { ("+" | "-") product }
//   product     := signed { ("*" | "/" | "mod") signed }
//   signed      := ["+" | "-"] power
//   power       := primary [ "^" ["+" | "-"] power ]               right-associative
//   primary     := number | text | "true" | "false" | name | name "(" [expression {"," expression}] ")"
//                | "(" expression ")"
// So -2^2 is -4, 2^3^2 is 512 and 2^-1 is 0.5. Numbers use "." and may carry
// an exponent ("4.85e-3"); one without point or exponent is an Integer (or a
// Float when it does not fit 64 bits). Texts are single-quoted, '' standing
// for one quote. Names are letters, digits and "_", starting with a letter or
// "_", and compare ignoring ASCII case, as do the keywords.
//
// Types: Integer op Integer stays Integer for +, -, * and mod (an overflow is
// an error); "/" and "^" always give a Float; an Integer meets a Float as its
// value. "+" also joins two texts. Comparisons take two numbers, two texts
// (byte order) or two Booleans (= and <> only) and give a Boolean. "and",
// "or", "xor" and "not" work on Booleans, and bitwise on Integers.
//
// Errors (syntax, unknown names, wrong types, integer overflow, integer
// division by zero) raise EExprError; the word "identifier" appears in the
// message of an unknown name and in no other. Float arithmetic follows IEEE:
// 1/0 is an infinity and sqrt of -1 a NaN, for the caller to judge. Nesting
// deeper than MaxNesting levels (each parenthesis or argument counts two, each
// "^" one) is refused, so no text can exhaust the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

enum class TExprType : std::uint8_t { Boolean, Integer, Float, String };

struct TExprValue {
  TExprType Type = TExprType::Integer;
  bool B = false;
  std::int64_t I = 0;
  double F = 0.0;
  std::string S;

  static TExprValue Bool(bool Value);
  static TExprValue Int(std::int64_t Value);
  static TExprValue Real(double Value);
  static TExprValue Text(std::string Value);
  bool IsNumber() const { return Type == TExprType::Integer || Type == TExprType::Float; }
  // The number as a double (0 for Booleans and texts).
  double AsFloat() const;
};

// A parse or evaluation error of an expression.
class EExprError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A function's body: the arguments, already converted to the types the
// function declared.
using TExprFunction = std::function<TExprValue(std::span<const TExprValue> Args)>;

class TExprEvaluator {
 public:
  static constexpr int MaxNesting = 256;

  // Defines or replaces a variable.
  void SetVariable(std::string_view Name, TExprValue Value);
  // Defines or replaces a function. ArgTypes has one letter per argument:
  // 'F' a Float (an Integer is converted), 'I' an Integer, 'B' a Boolean,
  // 'S' a text, '*' any value unchanged.
  void DefineFunction(std::string_view Name, std::string_view ArgTypes, TExprFunction Body);
  // Parses and evaluates Text; EExprError on any error of the text.
  TExprValue Evaluate(std::string_view Text) const;

 private:
  struct TVariable {
    std::string Key;  // upper case
    TExprValue Value;
  };
  struct TFunction {
    std::string Key;  // upper case
    std::string ArgTypes;
    TExprFunction Body;
  };
  std::vector<TVariable> Variables;
  std::vector<TFunction> Functions;
  friend class TExprParser;
  const TVariable* FindVariable(std::string_view Key) const;
  const TFunction* FindFunction(std::string_view Key) const;
};

// The type's name as messages write it ("Boolean", "Integer", "Float",
// "String").
const char* ExprTypeName(TExprType Type);

}  // namespace velmo
