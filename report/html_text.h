// Text in the flood report document: every piece of text that reaches the
// HTML or its SVG charts goes through EscapeText, so a dam called
// "A<B & C" shows as typed and never becomes markup.
#pragma once

#include <string>
#include <string_view>

namespace flumex {

// The text as HTML and SVG text content or attribute value: & < > " ' become
// character references; control characters become blanks; bytes that do not
// form UTF-8 become U+FFFD, so the document stays well-formed UTF-8.
std::string EscapeText(std::string_view text);

// A fixed-point figure with `decimals` places ("1,198,709" with grouping);
// an infinite or not-a-number value is shown as an em dash, never as "nan".
std::string FixedText(double value, int decimals, bool group_thousands = false);

// Base64 (RFC 4648, with padding) of bytes, for data: URLs.
std::string Base64(std::string_view bytes);

}  // namespace flumex
