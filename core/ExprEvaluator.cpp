#include "core/ExprEvaluator.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace velmo {

// ===========================================================================
// Values
// ===========================================================================

TExprValue TExprValue::Bool(bool Value) {
  TExprValue v;
  v.Type = TExprType::Boolean;
  v.B = Value;
  return v;
}

TExprValue TExprValue::Int(std::int64_t Value) {
  TExprValue v;
  v.Type = TExprType::Integer;
  v.I = Value;
  return v;
}

TExprValue TExprValue::Real(double Value) {
  TExprValue v;
  v.Type = TExprType::Float;
  v.F = Value;
  return v;
}

TExprValue TExprValue::Text(std::string Value) {
  TExprValue v;
  v.Type = TExprType::String;
  v.S = std::move(Value);
  return v;
}

double TExprValue::AsFloat() const {
  if (Type == TExprType::Integer) return static_cast<double>(I);
  if (Type == TExprType::Float) return F;
  return 0.0;
}

const char* ExprTypeName(TExprType Type) {
  switch (Type) {
    case TExprType::Boolean: return "Boolean";
    case TExprType::Integer: return "Integer";
    case TExprType::Float: return "Float";
    case TExprType::String: return "String";
  }
  return "?";
}

// ===========================================================================
// The evaluator's tables
// ===========================================================================

void TExprEvaluator::SetVariable(std::string_view Name, TExprValue Value) {
  const std::string key = AsciiUpper(Name);
  for (TVariable& v : Variables) {
    if (v.Key == key) {
      v.Value = std::move(Value);
      return;
    }
  }
  Variables.push_back({key, std::move(Value)});
}

void TExprEvaluator::DefineFunction(std::string_view Name, std::string_view ArgTypes, TExprFunction Body) {
  const std::string key = AsciiUpper(Name);
  for (TFunction& f : Functions) {
    if (f.Key == key) {
      f.ArgTypes = std::string(ArgTypes);
      f.Body = std::move(Body);
      return;
    }
  }
  Functions.push_back({key, std::string(ArgTypes), std::move(Body)});
}

const TExprEvaluator::TVariable* TExprEvaluator::FindVariable(std::string_view Key) const {
  for (const TVariable& v : Variables)
    if (v.Key == Key) return &v;
  return nullptr;
}

const TExprEvaluator::TFunction* TExprEvaluator::FindFunction(std::string_view Key) const {
  for (const TFunction& f : Functions)
    if (f.Key == Key) return &f;
  return nullptr;
}

// ===========================================================================
// Tokens
// ===========================================================================

namespace {

enum class TTok : std::uint8_t {
  End,
  Integer,
  Float,
  Text,
  Name,
  LParen,
  RParen,
  Comma,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
};

struct TToken {
  TTok Kind = TTok::End;
  std::size_t Pos = 0;   // 1-based column in the text, for messages
  std::string Text;      // names (as typed) and texts (unquoted)
  std::int64_t I = 0;
  double F = 0.0;
};

bool IsNameStart(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

[[noreturn]] void Fail(const std::string& Message) { throw EExprError(Message); }

std::vector<TToken> Tokenize(std::string_view S) {
  std::vector<TToken> out;
  std::size_t i = 0;
  while (true) {
    while (i < S.size() && (S[i] == ' ' || S[i] == '\t' || S[i] == '\r' || S[i] == '\n')) ++i;
    TToken t;
    t.Pos = i + 1;
    if (i >= S.size()) {
      out.push_back(t);
      return out;
    }
    const char c = S[i];
    if (IsDigit(c) || (c == '.' && i + 1 < S.size() && IsDigit(S[i + 1]))) {
      const std::size_t start = i;
      bool real = false;
      while (i < S.size() && IsDigit(S[i])) ++i;
      if (i < S.size() && S[i] == '.') {
        real = true;
        ++i;
        while (i < S.size() && IsDigit(S[i])) ++i;
      }
      if (i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < S.size() && (S[j] == '+' || S[j] == '-')) ++j;
        if (j < S.size() && IsDigit(S[j])) {
          real = true;
          i = j;
          while (i < S.size() && IsDigit(S[i])) ++i;
        }
      }
      const std::string_view lit = S.substr(start, i - start);
      if (!real) {
        std::int64_t v = 0;
        const auto r = std::from_chars(lit.data(), lit.data() + lit.size(), v);
        if (r.ec == std::errc() && r.ptr == lit.data() + lit.size()) {
          t.Kind = TTok::Integer;
          t.I = v;
          out.push_back(std::move(t));
          continue;
        }
      }
      double f = 0.0;
      if (!TryStrToFloat(lit, f) || !std::isfinite(f))
        Fail(Format("Invalid number \"%s\" at position %d", {std::string(lit), static_cast<std::int64_t>(t.Pos)}));
      t.Kind = TTok::Float;
      t.F = f;
      out.push_back(std::move(t));
      continue;
    }
    if (IsNameStart(c)) {
      const std::size_t start = i;
      while (i < S.size() && (IsNameStart(S[i]) || IsDigit(S[i]))) ++i;
      t.Kind = TTok::Name;
      t.Text = std::string(S.substr(start, i - start));
      out.push_back(std::move(t));
      continue;
    }
    if (c == '\'') {
      ++i;
      std::string text;
      while (true) {
        if (i >= S.size()) Fail(Format("Unterminated text at position %d", {static_cast<std::int64_t>(t.Pos)}));
        if (S[i] == '\'') {
          if (i + 1 < S.size() && S[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += S[i++];
      }
      t.Kind = TTok::Text;
      t.Text = std::move(text);
      out.push_back(std::move(t));
      continue;
    }
    ++i;
    switch (c) {
      case '(': t.Kind = TTok::LParen; break;
      case ')': t.Kind = TTok::RParen; break;
      case ',': t.Kind = TTok::Comma; break;
      case '+': t.Kind = TTok::Plus; break;
      case '-': t.Kind = TTok::Minus; break;
      case '*': t.Kind = TTok::Star; break;
      case '/': t.Kind = TTok::Slash; break;
      case '^': t.Kind = TTok::Caret; break;
      case '=': t.Kind = TTok::Eq; break;
      case '<':
        if (i < S.size() && S[i] == '>') {
          ++i;
          t.Kind = TTok::Ne;
        } else if (i < S.size() && S[i] == '=') {
          ++i;
          t.Kind = TTok::Le;
        } else {
          t.Kind = TTok::Lt;
        }
        break;
      case '>':
        if (i < S.size() && S[i] == '=') {
          ++i;
          t.Kind = TTok::Ge;
        } else {
          t.Kind = TTok::Gt;
        }
        break;
      default: {
        // One whole UTF-8 character in the message, not a cut byte.
        std::size_t end = i;
        while (end < S.size() && (static_cast<unsigned char>(S[end]) & 0xC0) == 0x80) ++end;
        Fail(Format("Unexpected character \"%s\" at position %d",
                    {std::string(S.substr(i - 1, end - i + 1)), static_cast<std::int64_t>(t.Pos)}));
      }
    }
    out.push_back(std::move(t));
  }
}

bool IsKeyword(const TToken& T, std::string_view Word) {
  return T.Kind == TTok::Name && SameTextAscii(T.Text, Word);
}

std::int64_t CheckedAdd(std::int64_t A, std::int64_t B) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(A, B, &r)) Fail("Integer overflow");
  return r;
}

std::int64_t CheckedSub(std::int64_t A, std::int64_t B) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(A, B, &r)) Fail("Integer overflow");
  return r;
}

std::int64_t CheckedMul(std::int64_t A, std::int64_t B) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(A, B, &r)) Fail("Integer overflow");
  return r;
}

[[noreturn]] void TypeFail(const char* Op, const TExprValue& A, const TExprValue& B) {
  Fail(Format("Operator \"%s\" cannot combine %s and %s", {Op, ExprTypeName(A.Type), ExprTypeName(B.Type)}));
}

}  // namespace

// ===========================================================================
// Parser and interpreter
// ===========================================================================

// Evaluates while it parses: each rule returns the value of what it read.
class TExprParser {
 public:
  TExprParser(const TExprEvaluator& AOwner, std::vector<TToken> ATokens)
      : Owner(AOwner), Tokens(std::move(ATokens)) {}

  TExprValue Run() {
    if (Peek().Kind == TTok::End) Fail("Empty expression");
    TExprValue v = Expression();
    if (Peek().Kind != TTok::End) Unexpected();
    return v;
  }

 private:
  const TExprEvaluator& Owner;
  std::vector<TToken> Tokens;
  std::size_t At = 0;
  int Depth = 0;

  const TToken& Peek() const { return Tokens[At]; }
  const TToken& Next() { return Tokens[At < Tokens.size() - 1 ? At++ : At]; }

  [[noreturn]] void Unexpected() const {
    const TToken& t = Peek();
    if (t.Kind == TTok::End) Fail("Unexpected end of expression");
    Fail(Format("Syntax error at position %d", {static_cast<std::int64_t>(t.Pos)}));
  }

  void Expect(TTok Kind, const char* What) {
    if (Peek().Kind != Kind) {
      if (Peek().Kind == TTok::End) Fail(Format("Expected \"%s\" at the end of the expression", {What}));
      Fail(Format("Expected \"%s\" at position %d", {What, static_cast<std::int64_t>(Peek().Pos)}));
    }
    Next();
  }

  struct TDepthGuard {
    int& D;
    explicit TDepthGuard(int& AD) : D(AD) {
      if (++D > TExprEvaluator::MaxNesting) Fail("Expression nested too deeply");
    }
    ~TDepthGuard() { --D; }
  };

  TExprValue Expression() {
    TDepthGuard guard(Depth);
    TExprValue v = Negation();
    while (true) {
      const TToken& t = Peek();
      const char* op = IsKeyword(t, "and") ? "and" : IsKeyword(t, "or") ? "or" : IsKeyword(t, "xor") ? "xor" : nullptr;
      if (op == nullptr) return v;
      Next();
      const TExprValue r = Negation();
      v = Logical(op, v, r);
    }
  }

  static TExprValue Logical(const char* Op, const TExprValue& A, const TExprValue& B) {
    const std::string_view op(Op);
    if (A.Type == TExprType::Boolean && B.Type == TExprType::Boolean) {
      if (op == "and") return TExprValue::Bool(A.B && B.B);
      if (op == "or") return TExprValue::Bool(A.B || B.B);
      return TExprValue::Bool(A.B != B.B);
    }
    if (A.Type == TExprType::Integer && B.Type == TExprType::Integer) {
      if (op == "and") return TExprValue::Int(A.I & B.I);
      if (op == "or") return TExprValue::Int(A.I | B.I);
      return TExprValue::Int(A.I ^ B.I);
    }
    TypeFail(Op, A, B);
  }

  TExprValue Negation() {
    if (IsKeyword(Peek(), "not")) {
      Next();
      const TExprValue v = Comparison();
      if (v.Type == TExprType::Boolean) return TExprValue::Bool(!v.B);
      if (v.Type == TExprType::Integer) return TExprValue::Int(~v.I);
      Fail(Format("Operator \"not\" cannot take %s", {ExprTypeName(v.Type)}));
    }
    return Comparison();
  }

  TExprValue Comparison() {
    TExprValue a = Sum();
    const TTok k = Peek().Kind;
    if (k != TTok::Eq && k != TTok::Ne && k != TTok::Lt && k != TTok::Gt && k != TTok::Le && k != TTok::Ge) return a;
    Next();
    const TExprValue b = Sum();
    static constexpr const char* kNames[] = {"=", "<>", "<", ">", "<=", ">="};
    const char* name = kNames[static_cast<int>(k) - static_cast<int>(TTok::Eq)];
    int order = 0;  // <0, 0, >0
    if (a.IsNumber() && b.IsNumber()) {
      if (a.Type == TExprType::Integer && b.Type == TExprType::Integer) {
        order = a.I < b.I ? -1 : a.I > b.I ? 1 : 0;
      } else {
        const double x = a.AsFloat(), y = b.AsFloat();
        if (std::isnan(x) || std::isnan(y)) return TExprValue::Bool(k == TTok::Ne);
        order = x < y ? -1 : x > y ? 1 : 0;
      }
    } else if (a.Type == TExprType::String && b.Type == TExprType::String) {
      const int c = a.S.compare(b.S);
      order = c < 0 ? -1 : c > 0 ? 1 : 0;
    } else if (a.Type == TExprType::Boolean && b.Type == TExprType::Boolean && (k == TTok::Eq || k == TTok::Ne)) {
      order = a.B == b.B ? 0 : 1;
    } else {
      TypeFail(name, a, b);
    }
    switch (k) {
      case TTok::Eq: return TExprValue::Bool(order == 0);
      case TTok::Ne: return TExprValue::Bool(order != 0);
      case TTok::Lt: return TExprValue::Bool(order < 0);
      case TTok::Gt: return TExprValue::Bool(order > 0);
      case TTok::Le: return TExprValue::Bool(order <= 0);
      default: return TExprValue::Bool(order >= 0);
    }
  }

  TExprValue Sum() {
    TExprValue v = Product();
    while (Peek().Kind == TTok::Plus || Peek().Kind == TTok::Minus) {
      const bool plus = Next().Kind == TTok::Plus;
      const TExprValue r = Product();
      if (v.Type == TExprType::Integer && r.Type == TExprType::Integer) {
        v = TExprValue::Int(plus ? CheckedAdd(v.I, r.I) : CheckedSub(v.I, r.I));
      } else if (v.IsNumber() && r.IsNumber()) {
        v = TExprValue::Real(plus ? v.AsFloat() + r.AsFloat() : v.AsFloat() - r.AsFloat());
      } else if (plus && v.Type == TExprType::String && r.Type == TExprType::String) {
        v.S += r.S;
      } else {
        TypeFail(plus ? "+" : "-", v, r);
      }
    }
    return v;
  }

  TExprValue Product() {
    TExprValue v = Signed();
    while (true) {
      const TToken& t = Peek();
      const bool isMod = IsKeyword(t, "mod");
      if (t.Kind != TTok::Star && t.Kind != TTok::Slash && !isMod) return v;
      const TTok k = Next().Kind;
      const TExprValue r = Signed();
      if (isMod) {
        if (v.Type != TExprType::Integer || r.Type != TExprType::Integer) TypeFail("mod", v, r);
        if (r.I == 0) Fail("Division by zero");
        v = TExprValue::Int(r.I == -1 ? 0 : v.I % r.I);
      } else if (!v.IsNumber() || !r.IsNumber()) {
        TypeFail(k == TTok::Star ? "*" : "/", v, r);
      } else if (k == TTok::Star && v.Type == TExprType::Integer && r.Type == TExprType::Integer) {
        v = TExprValue::Int(CheckedMul(v.I, r.I));
      } else if (k == TTok::Star) {
        v = TExprValue::Real(v.AsFloat() * r.AsFloat());
      } else {
        v = TExprValue::Real(v.AsFloat() / r.AsFloat());
      }
    }
  }

  static TExprValue Negate(const TExprValue& V) {
    if (V.Type == TExprType::Integer) return TExprValue::Int(CheckedSub(0, V.I));
    if (V.Type == TExprType::Float) return TExprValue::Real(-V.F);
    Fail(Format("Operator \"-\" cannot take %s", {ExprTypeName(V.Type)}));
  }

  TExprValue Signed() {
    const TTok k = Peek().Kind;
    if (k == TTok::Plus || k == TTok::Minus) {
      Next();
      const TExprValue v = Power();
      if (!v.IsNumber())
        Fail(Format("Operator \"%s\" cannot take %s", {k == TTok::Plus ? "+" : "-", ExprTypeName(v.Type)}));
      return k == TTok::Minus ? Negate(v) : v;
    }
    return Power();
  }

  TExprValue Power() {
    TDepthGuard guard(Depth);
    const TExprValue base = Primary();
    if (Peek().Kind != TTok::Caret) return base;
    Next();
    bool negative = false;
    if (Peek().Kind == TTok::Plus || Peek().Kind == TTok::Minus) negative = Next().Kind == TTok::Minus;
    TExprValue exponent = Power();
    if (!base.IsNumber() || !exponent.IsNumber()) TypeFail("^", base, exponent);
    if (negative) exponent = Negate(exponent);
    return TExprValue::Real(std::pow(base.AsFloat(), exponent.AsFloat()));
  }

  TExprValue Primary() {
    const TTok k = Peek().Kind;
    if (k != TTok::Integer && k != TTok::Float && k != TTok::Text && k != TTok::LParen && k != TTok::Name)
      Unexpected();
    const TToken t = Next();
    switch (t.Kind) {
      case TTok::Integer: return TExprValue::Int(t.I);
      case TTok::Float: return TExprValue::Real(t.F);
      case TTok::Text: return TExprValue::Text(t.Text);
      case TTok::LParen: {
        TExprValue v = Expression();
        Expect(TTok::RParen, ")");
        return v;
      }
      default: return NameValue(t);
    }
  }

  TExprValue NameValue(const TToken& T) {
    const std::string key = AsciiUpper(T.Text);
    if (Peek().Kind == TTok::LParen) {
      Next();
      std::vector<TExprValue> args;
      if (Peek().Kind != TTok::RParen) {
        while (true) {
          args.push_back(Expression());
          if (Peek().Kind != TTok::Comma) break;
          Next();
        }
      }
      Expect(TTok::RParen, ")");
      const TExprEvaluator::TFunction* f = Owner.FindFunction(key);
      if (f == nullptr) Fail(Format("Unknown identifier \"%s\"", {T.Text}));
      if (args.size() != f->ArgTypes.size())
        Fail(Format("\"%s\" takes %d argument(s), not %d",
                    {T.Text, static_cast<std::int64_t>(f->ArgTypes.size()), static_cast<std::int64_t>(args.size())}));
      for (std::size_t i = 0; i < args.size(); ++i) ConvertArgument(T.Text, i, f->ArgTypes[i], args[i]);
      return f->Body(args);
    }
    if (SameTextAscii(key, "TRUE")) return TExprValue::Bool(true);
    if (SameTextAscii(key, "FALSE")) return TExprValue::Bool(false);
    if (const TExprEvaluator::TVariable* v = Owner.FindVariable(key)) return v->Value;
    if (Owner.FindFunction(key) != nullptr) Fail(Format("\"%s\" needs its argument in parentheses", {T.Text}));
    Fail(Format("Unknown identifier \"%s\"", {T.Text}));
  }

  static void ConvertArgument(const std::string& Name, std::size_t Index, char Want, TExprValue& Arg) {
    TExprType need = Arg.Type;
    switch (Want) {
      case 'F':
        if (Arg.Type == TExprType::Integer) Arg = TExprValue::Real(static_cast<double>(Arg.I));
        need = TExprType::Float;
        break;
      case 'I': need = TExprType::Integer; break;
      case 'B': need = TExprType::Boolean; break;
      case 'S': need = TExprType::String; break;
      default: return;
    }
    if (Arg.Type != need)
      Fail(Format("Argument %d of \"%s\" must be %s, not %s",
                  {static_cast<std::int64_t>(Index + 1), Name, ExprTypeName(need), ExprTypeName(Arg.Type)}));
  }
};

TExprValue TExprEvaluator::Evaluate(std::string_view Text) const {
  TExprParser parser(*this, Tokenize(Text));
  return parser.Run();
}

}  // namespace velmo
