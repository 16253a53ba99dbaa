// Names and titles are held padded with blanks to the columns of their card;
// these take the padding off for text that is shown or handed on as data.
#pragma once

#include <string>
#include <string_view>

namespace flumex {

// The text without its trailing blanks (empty when it is all blanks).
std::string WithoutTrailingBlanks(std::string_view text);

// The text without its leading and trailing blanks (empty when it is all
// blanks); blanks inside it stay.
std::string WithoutFramingBlanks(std::string_view text);

}  // namespace flumex
