// The expression evaluator: its grammar (precedence, associativity, the
// signs around "^"), its four value types and how they combine, the names a
// caller defines, and its errors, including the nesting limit that keeps a
// hostile text from exhausting the stack.
#include "core/ExprEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velmo {
namespace {

TExprEvaluator Calculator() {
  TExprEvaluator e;
  e.SetVariable("pi", TExprValue::Real(3.141592653589793));
  e.SetVariable("Count", TExprValue::Int(7));
  e.SetVariable("Kind", TExprValue::Text("plain"));
  e.DefineFunction("sqr", "F", [](std::span<const TExprValue> A) { return TExprValue::Real(A[0].F * A[0].F); });
  e.DefineFunction("max", "FF", [](std::span<const TExprValue> A) {
    return TExprValue::Real(A[0].F > A[1].F ? A[0].F : A[1].F);
  });
  e.DefineFunction("if", "B**", [](std::span<const TExprValue> A) { return A[0].B ? A[1] : A[2]; });
  e.DefineFunction("len", "S", [](std::span<const TExprValue> A) {
    return TExprValue::Int(static_cast<std::int64_t>(A[0].S.size()));
  });
  return e;
}

std::string Show(const TExprValue& V) {
  switch (V.Type) {
    case TExprType::Boolean: return V.B ? "B:true" : "B:false";
    case TExprType::Integer: return "I:" + std::to_string(V.I);
    case TExprType::Float: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "F:%.15g", V.F);
      return buf;
    }
    case TExprType::String: return "S:" + V.S;
  }
  return "?";
}

TEST(ExprEvaluator, GrammarAndTypes) {
  struct TCase {
    const char* Text;
    const char* Value;
  } cases[] = {
      {"2+3", "I:5"},
      {"2*(3+4)", "I:14"},
      {"1+2*3", "I:7"},
      {"7 mod 3", "I:1"},
      {"-7 mod 3", "I:-1"},
      {"7/2", "F:3.5"},          // "/" always gives a float
      {"6/3", "F:2"},
      {"-2^2", "F:-4"},          // the sign binds looser than "^"
      {"2^3^2", "F:512"},        // right-associative
      {"2^-1", "F:0.5"},         // the exponent may carry its own sign
      {"-(3)", "I:-3"},
      {"+4", "I:4"},
      {"1.5e2", "F:150"},
      {"4.85e-3", "F:0.00485"},
      {".5", "F:0.5"},
      {"1.", "F:1"},
      {"2E3", "F:2000"},
      {"99999999999999999999", "F:1e+20"},  // too large for 64 bits
      {"1<2", "B:true"},
      {"2.5>=2.5", "B:true"},
      {"1=1.0", "B:true"},
      {"'ab'<'b'", "B:true"},
      {"'a'+'b'", "S:ab"},
      {"'it''s'", "S:it's"},
      {"not 1>2", "B:true"},
      {"1<2 and 2<3", "B:true"},
      {"1>2 or 2>3", "B:false"},
      {"true xor false", "B:true"},
      {"TRUE = true", "B:true"},
      {"6 and 3", "I:2"},        // bitwise on integers
      {"6 or 3", "I:7"},
      {"not 0", "I:-1"},
      {"COUNT*2", "I:14"},       // names ignore case
      {"kind = 'plain'", "B:true"},
      {"sqr(3)", "F:9"},         // an integer argument becomes a float
      {"max(2, 7.5)", "F:7.5"},
      {"if(count > 5, 'big', 'small')", "S:big"},
      {"len('abc')", "I:3"},
      {"  1 +\t2 ", "I:3"},
  };
  const TExprEvaluator e = Calculator();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Show(e.Evaluate(c.Text)), c.Value);
  }
}

TEST(ExprEvaluator, FloatArithmeticFollowsIEEE) {
  const TExprEvaluator e = Calculator();
  EXPECT_TRUE(std::isinf(e.Evaluate("1/0").F));
  EXPECT_TRUE(std::isnan(e.Evaluate("0/0").F));
  // NaN compares unequal to everything.
  EXPECT_FALSE(e.Evaluate("0/0 = 0/0").B);
  EXPECT_TRUE(e.Evaluate("0/0 <> 1").B);
}

TEST(ExprEvaluator, ErrorsName) {
  struct TCase {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"", "Empty expression"},
      {"1+", "Unexpected end of expression"},
      {"1 2", "Syntax error at position 3"},
      {"(1+2", "Expected \")\" at the end of the expression"},
      {"foo + 1", "Unknown identifier \"foo\""},
      {"foo(1)", "Unknown identifier \"foo\""},
      {"sqr 2", "\"sqr\" needs its argument in parentheses"},
      {"sqr(1, 2)", "\"sqr\" takes 1 argument(s), not 2"},
      {"sqr('x')", "Argument 1 of \"sqr\" must be Float, not String"},
      {"len(5)", "Argument 1 of \"len\" must be String, not Integer"},
      {"1 + 'a'", "Operator \"+\" cannot combine Integer and String"},
      {"'a' - 'b'", "Operator \"-\" cannot combine String and String"},
      {"true < false", "Operator \"<\" cannot combine Boolean and Boolean"},
      {"1.5 mod 2", "Operator \"mod\" cannot combine Float and Integer"},
      {"5 mod 0", "Division by zero"},
      {"9223372036854775807 + 1", "Integer overflow"},
      {"-'a'", "Operator \"-\" cannot take String"},
      {"not 'a'", "Operator \"not\" cannot take String"},
      {"1 # 2", "Unexpected character \"#\" at position 3"},
      {"1 € 2", "Unexpected character \"€\" at position 3"},
      {"'open", "Unterminated text at position 1"},
      {"1e999", "Invalid number \"1e999\" at position 1"},
      {"1e", "Syntax error at position 2"},  // an exponent needs digits
      {"1..2", "Syntax error at position 3"},
  };
  const TExprEvaluator e = Calculator();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      e.Evaluate(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const EExprError& x) {
      EXPECT_EQ(std::string(x.what()), c.Message);
    }
  }
}

TEST(ExprEvaluator, OnlyUnknownNamesSayIdentifier) {
  const TExprEvaluator e = Calculator();
  for (const char* text : {"1+", "1/'a'", "5 mod 0", "sqr(1,2)"}) {
    try {
      e.Evaluate(text);
    } catch (const EExprError& x) {
      EXPECT_EQ(std::string(x.what()).find("identifier"), std::string::npos) << text;
    }
  }
}

TEST(ExprEvaluator, DeepNestingIsRefusedNotFatal) {
  const TExprEvaluator e = Calculator();
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_THROW(e.Evaluate(deep), EExprError);
  const std::string powers = "2" + std::string(50000, '^') ;
  EXPECT_THROW(e.Evaluate(powers), EExprError);
  std::string chain = "1";
  for (int i = 0; i < 20000; ++i) chain += "^1";
  EXPECT_THROW(e.Evaluate(chain), EExprError);
  // Within the limit a nested text evaluates.
  EXPECT_EQ(e.Evaluate(std::string(100, '(') + "4" + std::string(100, ')')).I, 4);
}

TEST(ExprEvaluator, RedefiningANameReplacesIt) {
  TExprEvaluator e;
  e.SetVariable("x", TExprValue::Int(1));
  e.SetVariable("X", TExprValue::Int(2));
  EXPECT_EQ(e.Evaluate("x").I, 2);
  e.DefineFunction("f", "I", [](std::span<const TExprValue> A) { return TExprValue::Int(A[0].I + 1); });
  e.DefineFunction("F", "I", [](std::span<const TExprValue> A) { return TExprValue::Int(A[0].I + 10); });
  EXPECT_EQ(e.Evaluate("f(1)").I, 11);
}

}  // namespace
}  // namespace velmo
