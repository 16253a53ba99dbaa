// Escaping, figures and base64 for the flood report document.
#include "report/html_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace flumex {
namespace {

// EscapeText puts one of these in place of each byte that starts no valid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// Shown for infinities and values that are not a number.
constexpr std::string_view kNoValue = "\xE2\x80\x94";      // em dash

// Length of the UTF-8 sequence starting at text[i], or 0 when the bytes there
// do not form one (overlong forms, surrogates and values past U+10FFFF too).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  // A plain char may be signed, and a byte such as 0xE2 would then be negative and miss the ranges
  // below.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  std::size_t length = 0;
  std::uint32_t value = 0;
  // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms; so two-byte
  // values need no check at the end.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
  // within bounds.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    // Each further byte adds six bits: E2 80 94 gives 0x2, then 0x80, then 0x2014.
    value = (value << 6) | (byte(i + k) & 0x3Fu);
  }
  if (length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) return 0;
  if (length == 4 && (value < 0x10000 || value > 0x10FFFF)) return 0;
  return length;
}

}  // namespace

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0) {
        out += kReplacement;
        // Only the bad byte is skipped, so 0xC3 followed by "<" gives the replacement character
        // and then an escaped "<".
        ++i;
      } else {
        out += text.substr(i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters, tabs and line ends among them, become spaces.
        out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        break;
    }
    ++i;
  }
  return out;
}

std::string FixedText(double value, int decimals, bool group_thousands) {
  if (!std::isfinite(value)) return std::string(kNoValue);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string digits(buffer);
  // With two decimals -0.004 prints as "-0.00", which holds nothing but a sign, zeros and the
  // point.
  if (digits.size() > 1 && digits[0] == '-' &&
      digits.find_first_not_of("-0.") == std::string::npos) {
    digits.erase(0, 1);  // a value that rounds to zero shows no sign
  }
  if (!group_thousands) return digits;
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  // Working leftwards keeps the earlier positions valid: 1234567.5 gets its commas at 4 and then
  // 1, giving "1,234,567.5". Counting the sign keeps "-123" from becoming "-,123".
  for (std::size_t k = point; k > sign + 3; k -= 3) digits.insert(k - 3, ",");
  return digits;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto at = [&](std::size_t k) {
    // The step through uint8_t stops a negative char from filling the upper bits.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k]));
  };
  // Three bytes make four characters of six bits each: "Man" becomes "TWFu".
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = at(i) << 16;
    if (rest == 2) v |= at(i + 1) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // One byte left over ends in two signs, "M" giving "TQ=="; two bytes end in one.
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace flumex
