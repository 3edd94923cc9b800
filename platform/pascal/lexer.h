// The lexer of the script language: names in any case, decimal and $hex integers, reals, quoted
// strings with '' and #code pieces, the three comment forms. Used by one compile at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::pax {

enum class Tok : std::uint8_t {
  End,
  Name,
  Integer,
  Real,
  String,
  // Symbols.
  Plus,
  Minus,
  Star,
  Slash,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Assign,
  Colon,
  Semicolon,
  Comma,
  Dot,
  DotDot,
  LParen,
  RParen,
  LBracket,
  RBracket,
  // Keywords.
  And,
  Array,
  Begin,
  Break,
  Case,
  Const,
  Continue,
  Div,
  Do,
  Downto,
  Else,
  EndKw,
  Exit,
  False,
  For,
  Function,
  If,
  Mod,
  Nil,
  Not,
  Of,
  Or,
  Procedure,
  Program,
  Repeat,
  Shl,
  Shr,
  Then,
  To,
  True,
  Until,
  Var,
  While,
  Xor,
};

struct Token {
  Tok Kind = Tok::End;
  std::string Text;      // a name in lower case, or a string's value
  std::string Spelling;  // as written, for messages
  std::int64_t Int = 0;
  long double Real = 0;
  int Line = 0;  // from 0
};

// A fault in the text: the message and the line it was found on.
struct CompileError {
  std::string Message;
  int Line = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view Text) : Text_(Text) {}
  // The next token; raises `CompileError` for a character or literal it cannot read.
  Token Next();
  int Line() const { return Line_; }

 private:
  void SkipSpaceAndComments();
  Token Number();
  Token Quoted();
  [[noreturn]] void Fail(const std::string& Message) const;

  std::string_view Text_;
  std::size_t Pos_ = 0;
  int Line_ = 0;
};

// The name of a token kind as the messages write it.
std::string TokenName(Tok Kind);

}  // namespace orv::pax
