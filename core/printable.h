// Text from a file or the operator shown on the console or in a report: bytes
// a terminal cannot show as characters are written as \xNN escapes.
#pragma once

#include <string>
#include <string_view>

namespace flumex {

// True when every byte is a printable character: ASCII from blank to tilde,
// or part of a well-formed UTF-8 character beyond ASCII.
bool IsPrintableText(std::string_view text);

// The text with each other byte (a control byte, DEL, a byte of no UTF-8
// character) written as \xNN with two lower-case hex digits.
std::string EscapeUnprintable(std::string_view text);

}  // namespace flumex
