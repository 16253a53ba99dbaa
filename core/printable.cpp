// Escaping the bytes of a text that a terminal cannot show.
#include "core/printable.h"

namespace flumex {
namespace {

// Length of the well-formed UTF-8 character beyond ASCII starting at k, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t k) {
  // Plain char may be signed; bytes from 0x80 up would then be negative and match none of the
  // ranges below.
  const auto lead = static_cast<unsigned char>(text[k]);
  std::size_t length = 0;
  // 0xc0 and 0xc1 could only start an overlong form of an ASCII character, and leads above 0xf4
  // lie past the last code point, so they get 0.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
  } else {
    return 0;
  }
  if (k + length > text.size()) return 0;
  for (std::size_t m = 1; m < length; ++m) {
    if ((static_cast<unsigned char>(text[k + m]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

bool IsPrintableAscii(char c) {
  return c >= ' ' && c <= '~';
}

}  // namespace

bool IsPrintableText(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    if (IsPrintableAscii(text[k])) {
      ++k;
      continue;
    }
    const std::size_t length = Utf8Length(text, k);
    if (length == 0) return false;
    k += length;
  }
  return true;
}

std::string EscapeUnprintable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    if (IsPrintableAscii(text[k])) {
      shown.push_back(text[k++]);
      continue;
    }
    const std::size_t length = Utf8Length(text, k);
    if (length > 0) {
      shown.append(text.substr(k, length));
      k += length;
      continue;
    }
    // Only one byte is consumed, so the next is judged afresh: 0xc3 followed by A gives \xc3 and
    // then a plain A.
    const auto byte = static_cast<unsigned char>(text[k++]);
    shown += "\\x";
    shown.push_back(kHex[byte >> 4]);
    shown.push_back(kHex[byte & 0x0f]);
  }
  return shown;
}

// No put area is set, so each character comes through here. Holding the line until its newline
// lets a multi-byte UTF-8 character be judged whole.
EscapingLines::int_type EscapingLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  if (byte == '\n') {
    *to_ << EscapeUnprintable(line_) << '\n';
    line_.clear();
  } else {
    line_.push_back(byte);
  }
  return c;
}

// The destructor calls this too, so a last line without a newline still comes out. A flush in
// mid-line passes on the part held so far and adds no newline.
int EscapingLines::sync() {
  if (!line_.empty()) {
    *to_ << EscapeUnprintable(line_);
    line_.clear();
  }
  to_->flush();
  return to_->good() ? 0 : -1;
}

void EscapingSink::PutRecord(std::string_view record, bool keep_open) {
  if (IsPrintableText(record)) {
    to_->PutRecord(record, keep_open);
  } else {
    to_->PutRecord(EscapeUnprintable(record), keep_open);
  }
}

}  // namespace flumex
