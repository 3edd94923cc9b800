/*
 * Appends the noun and its plural to the digits; zero gives "0 slice".
 */
#include "audio/base/count_noun.h"

namespace orv {

std::string CountNoun(std::string_view Noun, int Count) {
  std::string text = std::to_string(Count);
  text += ' ';
  text += Noun;
  if (Count > 1) text += 's';
  return text;
}

}  // namespace orv
