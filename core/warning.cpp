// The sentence and classic text of a warning.
#include "core/warning.h"

#include <cstdarg>
#include <cstdio>

#include "core/message_text.h"

namespace flumex {

std::string WarningSentence(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string ClassicText(std::string_view layout, const Values& values) {
  return MessageText(FormatRecords(RecordFormat::Get(layout), values.span()).records);
}

}  // namespace flumex
