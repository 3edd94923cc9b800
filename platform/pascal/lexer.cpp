/*
 * Turns script text into tokens on demand, one for each call of Lexer::Next. Next first skips
 * spaces and comments, then chooses by the first character: names and keywords are read in place,
 * numbers by Number, strings by Quoted, the rest from the symbol table. The readers share the
 * cursor Pos_ and the line count Line_, and each leaves Pos_ just past what it consumed. Faults go
 * through Fail, which throws with the current line, so the reader that met one does not go on.
 */
#include "platform/pascal/lexer.h"

#include <array>
#include <cmath>
#include <utility>

namespace orv::pax {
namespace {

// Longer than any sane script literal; beyond it a literal is refused rather than held.
constexpr std::size_t MaxLiteralLength = 1 << 16;
// Bounds $hex literals only; decimal ones have their own limit in Number.
constexpr std::int64_t MaxIntegerLiteral = 0xFFFFFFFFll;

struct Keyword {
  std::string_view Name;
  Tok Kind;
};

// Searched both ways: Next looks up a word by name, TokenName by kind. Names must be in lower
// case, because Next compares them with the lowered spelling.
constexpr std::array Keywords = {
    Keyword{"and", Tok::And},
    Keyword{"array", Tok::Array},
    Keyword{"begin", Tok::Begin},
    Keyword{"break", Tok::Break},
    Keyword{"case", Tok::Case},
    Keyword{"const", Tok::Const},
    Keyword{"continue", Tok::Continue},
    Keyword{"div", Tok::Div},
    Keyword{"do", Tok::Do},
    Keyword{"downto", Tok::Downto},
    Keyword{"else", Tok::Else},
    Keyword{"end", Tok::EndKw},
    Keyword{"exit", Tok::Exit},
    Keyword{"false", Tok::False},
    Keyword{"for", Tok::For},
    Keyword{"function", Tok::Function},
    Keyword{"if", Tok::If},
    Keyword{"mod", Tok::Mod},
    Keyword{"nil", Tok::Nil},
    Keyword{"not", Tok::Not},
    Keyword{"of", Tok::Of},
    Keyword{"or", Tok::Or},
    Keyword{"procedure", Tok::Procedure},
    Keyword{"program", Tok::Program},
    Keyword{"repeat", Tok::Repeat},
    Keyword{"shl", Tok::Shl},
    Keyword{"shr", Tok::Shr},
    Keyword{"then", Tok::Then},
    Keyword{"to", Tok::To},
    Keyword{"true", Tok::True},
    Keyword{"until", Tok::Until},
    Keyword{"var", Tok::Var},
    Keyword{"while", Tok::While},
    Keyword{"xor", Tok::Xor},
};

struct Symbol {
  std::string_view Text;
  Tok Kind;
};

// Two-character symbols first, so that the longest match wins.
constexpr std::array Symbols = {
    Symbol{"<>", Tok::NotEqual}, Symbol{"<=", Tok::LessEqual}, Symbol{">=", Tok::GreaterEqual},
    Symbol{":=", Tok::Assign},   Symbol{"..", Tok::DotDot},    Symbol{"+", Tok::Plus},
    Symbol{"-", Tok::Minus},     Symbol{"*", Tok::Star},       Symbol{"/", Tok::Slash},
    Symbol{"=", Tok::Equal},     Symbol{"<", Tok::Less},       Symbol{">", Tok::Greater},
    Symbol{":", Tok::Colon},     Symbol{";", Tok::Semicolon},  Symbol{",", Tok::Comma},
    Symbol{".", Tok::Dot},       Symbol{"(", Tok::LParen},     Symbol{")", Tok::RParen},
    Symbol{"[", Tok::LBracket},  Symbol{"]", Tok::RBracket},
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsHexDigit(char C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool IsNameStart(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; }
bool IsNameChar(char C) { return IsNameStart(C) || IsDigit(C); }
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
// Valid only after IsHexDigit has accepted C: 'F' is lowered to 'f' and gives 5 + 10 = 15.
int HexValue(char C) { return IsDigit(C) ? C - '0' : Lower(C) - 'a' + 10; }

}  // namespace

// Kinds whose spelling varies get a description; the rest are looked up in the symbol and keyword
// tables, so a new table row needs no change here. A kind found in neither gives "?".
std::string TokenName(Tok Kind) {
  switch (Kind) {
    case Tok::End:
      return "the end of the text";
    case Tok::Name:
      return "a name";
    case Tok::Integer:
    case Tok::Real:
      return "a number";
    case Tok::String:
      return "a string";
    default:
      break;
  }
  const auto quoted = [](std::string_view Text) {
    std::string out(1, '\'');
    out.append(Text);
    out.push_back('\'');
    return out;
  };
  for (const Symbol& s : Symbols)
    if (s.Kind == Kind) return quoted(s.Text);
  for (const Keyword& k : Keywords)
    if (k.Kind == Kind) return quoted(k.Name);
  return "?";
}

void Lexer::Fail(const std::string& Message) const { throw CompileError{Message, Line_}; }

void Lexer::SkipSpaceAndComments() {
  while (Pos_ < Text_.size()) {
    const char c = Text_[Pos_];
    if (c == '\n') {
      // Only '\n' counts a line, so a CR LF pair counts once. A // comment stops before its '\n'
      // to let this branch count it.
      ++Line_, ++Pos_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++Pos_;
    } else if (c == '/' && Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '/') {
      while (Pos_ < Text_.size() && Text_[Pos_] != '\n') ++Pos_;
    } else if (c == '{' || (c == '(' && Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '*')) {
      const int startLine = Line_;
      const std::string_view close = c == '{' ? "}" : "*)";
      // The whole opener is passed before the search, so the star of "(*)" cannot also serve as
      // part of the closer. The first closer found ends the comment: comments of one form do not
      // nest.
      Pos_ += c == '{' ? 1 : 2;
      const std::size_t end = Text_.find(close, Pos_);
      if (end == std::string_view::npos) {
        Line_ = startLine;
        Fail("This comment is never closed");
      }
      // The cursor jumps over the comment, so its line breaks are counted here to keep later
      // tokens on the right line.
      for (std::size_t i = Pos_; i < end; ++i) Line_ += Text_[i] == '\n';
      Pos_ = end + close.size();
    } else {
      return;
    }
  }
}

// Expects Pos_ on a digit or '$'. A leading sign is not part of the token; a minus comes as its
// own symbol.
Token Lexer::Number() {
  Token t;
  t.Line = Line_;
  const std::size_t start = Pos_;
  if (Text_[Pos_] == '$') {
    ++Pos_;
    if (Pos_ >= Text_.size() || !IsHexDigit(Text_[Pos_])) Fail("A hexadecimal number needs digits after '$'");
    std::int64_t value = 0;
    while (Pos_ < Text_.size() && IsHexDigit(Text_[Pos_])) {
      value = value * 16 + HexValue(Text_[Pos_++]);
      // Checked after each digit, so value stays far below the 64-bit limit however many digits
      // follow.
      if (value > MaxIntegerLiteral) Fail("This number is too large");
    }
    // $80000000 and above are the negative integers of the same bits.
    t.Kind = Tok::Integer;
    // $FFFFFFFF becomes 4294967295 - 4294967296 = -1, while $7FFFFFFF stays 2147483647.
    t.Int = value > 0x7FFFFFFF ? value - 0x100000000ll : value;
    t.Spelling = std::string(Text_.substr(start, Pos_ - start));
    return t;
  }
  while (Pos_ < Text_.size() && IsDigit(Text_[Pos_])) ++Pos_;
  bool real = false;
  // A dot belongs to the number only when a digit follows, so 1..5 reads as 1, ".." and 5.
  if (Pos_ + 1 < Text_.size() && Text_[Pos_] == '.' && IsDigit(Text_[Pos_ + 1])) {
    real = true;
    ++Pos_;
    while (Pos_ < Text_.size() && IsDigit(Text_[Pos_])) ++Pos_;
  }
  if (Pos_ < Text_.size() && (Text_[Pos_] == 'e' || Text_[Pos_] == 'E')) {
    // Looks ahead with p and moves Pos_ only once a digit is certain: 2e+5 is a real, but in 2else
    // the number ends at 2 and the word else follows.
    std::size_t p = Pos_ + 1;
    if (p < Text_.size() && (Text_[p] == '+' || Text_[p] == '-')) ++p;
    if (p < Text_.size() && IsDigit(Text_[p])) {
      real = true;
      Pos_ = p;
      while (Pos_ < Text_.size() && IsDigit(Text_[Pos_])) ++Pos_;
    }
  }
  t.Spelling = std::string(Text_.substr(start, Pos_ - start));
  if (t.Spelling.size() > MaxLiteralLength) Fail("This number is too long");
  if (real) {
    t.Kind = Tok::Real;
    t.Real = std::strtold(t.Spelling.c_str(), nullptr);
    // Overflow comes back from strtold as infinity; a value too small to represent is not refused.
    if (!std::isfinite(t.Real)) Fail("This number is too large");
    return t;
  }
  t.Kind = Tok::Integer;
  std::int64_t value = 0;
  for (const char c : t.Spelling) {
    value = value * 10 + (c - '0');
    // 2147483648 is allowed, so that -2147483648 can be written; its use is checked later.
    if (value > 0x80000000ll) Fail("This number is too large for an integer");
  }
  t.Int = value;
  return t;
}

// Adjacent pieces join into one token: 'a'#66'c' gives aBc. A space between pieces ends the token.
Token Lexer::Quoted() {
  Token t;
  t.Kind = Tok::String;
  t.Line = Line_;
  const std::size_t start = Pos_;
  while (Pos_ < Text_.size() && (Text_[Pos_] == '\'' || Text_[Pos_] == '#')) {
    if (Text_[Pos_] == '#') {
      ++Pos_;
      if (Pos_ >= Text_.size() || !IsDigit(Text_[Pos_])) Fail("A character code needs digits after '#'");
      int code = 0;
      while (Pos_ < Text_.size() && IsDigit(Text_[Pos_])) {
        code = code * 10 + (Text_[Pos_++] - '0');
        // Tested after each digit, so code cannot overflow on a long run of digits.
        if (code > 255) Fail("A character code must lie in 0 to 255");
      }
      t.Text.push_back(static_cast<char>(code));
      continue;
    }
    ++Pos_;
    for (;;) {
      if (Pos_ >= Text_.size() || Text_[Pos_] == '\n') Fail("This string is never closed on its line");
      if (Text_[Pos_] == '\'') {
        // A doubled quote stands for one quote and the string goes on: 'it''s' gives it's.
        if (Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '\'') {
          t.Text.push_back('\'');
          Pos_ += 2;
          continue;
        }
        ++Pos_;
        break;
      }
      t.Text.push_back(Text_[Pos_++]);
    }
    if (t.Text.size() > MaxLiteralLength) Fail("This string is too long");
  }
  t.Spelling = std::string(Text_.substr(start, std::min<std::size_t>(Pos_ - start, 40)));
  return t;
}

Token Lexer::Next() {
  SkipSpaceAndComments();
  if (Pos_ >= Text_.size()) {
    // A default Token has Kind End. Pos_ stays at the end, so further calls return End again.
    Token t;
    t.Line = Line_;
    return t;
  }
  const char c = Text_[Pos_];
  if (IsNameStart(c)) {
    Token t;
    t.Line = Line_;
    const std::size_t start = Pos_;
    while (Pos_ < Text_.size() && IsNameChar(Text_[Pos_])) ++Pos_;
    t.Spelling = std::string(Text_.substr(start, Pos_ - start));
    if (t.Spelling.size() > MaxLiteralLength) Fail("This name is too long");
    for (const char ch : t.Spelling) t.Text.push_back(Lower(ch));
    // Name is the default, and a matching keyword row replaces it. Text and Spelling are set for
    // keywords too.
    t.Kind = Tok::Name;
    for (const Keyword& k : Keywords)
      if (k.Name == t.Text) t.Kind = k.Kind;
    return t;
  }
  if (IsDigit(c) || c == '$') return Number();
  if (c == '\'' || c == '#') return Quoted();
  for (const Symbol& s : Symbols) {
    // substr shortens itself at the end of the text, so a final '<' fails against "<>" and goes on
    // to match "<".
    if (Text_.substr(Pos_, s.Text.size()) == s.Text) {
      Token t;
      t.Kind = s.Kind;
      t.Line = Line_;
      t.Spelling = std::string(s.Text);
      Pos_ += s.Text.size();
      return t;
    }
  }
  // Where char is signed, a byte above 127 would be negative without this cast, and the message
  // would show -61 instead of 195.
  const unsigned char u = static_cast<unsigned char>(c);
  Fail(u >= 0x20 && u < 0x7F ? std::string("The character '") + c + "' has no meaning here"
                             : "A character that has no meaning here (code " + std::to_string(u) + ")");
}

}  // namespace orv::pax
