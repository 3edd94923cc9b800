// A counted noun for captions and messages: "1 slice", "3 slices". Pure function: any thread.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The decimal Count, a blank and Noun, with "s" appended when Count > 1.
std::string CountNoun(std::string_view Noun, int Count);

}  // namespace orv
