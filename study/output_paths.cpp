// The output paths of one command checked against each other.
#include "study/output_paths.h"

#include <vector>

#include "core/safe_write.h"

namespace flumex {

std::string SharedOutputFault(const std::vector<NamedOutput>& given) {
  // A device or FIFO is written in place, not replaced: two outputs may share
  // one (/dev/null for both, say).
  auto replaced = [](const std::string& path) {
    return !path.empty() && path != "-" && !IsSpecialFile(path);
  };
  for (std::size_t a = 0; a < given.size(); ++a) {
    const std::string& first = *given[a].path;
    if (!replaced(first)) continue;
    for (std::size_t b = a + 1; b < given.size(); ++b) {
      const std::string& second = *given[b].path;
      if (!replaced(second) || !IsSameFile(first, second)) continue;
      return std::string(given[a].option) + " " + first + " and " + given[b].option + " " + second +
             " name the same file; give each output a file of its own";
    }
  }
  return {};
}

std::string HtmlOnStandardOutputFault(const std::string& html_path) {
  if (html_path != "-") return {};
  return "--html writes the document to a file; give a file name, not -";
}

}  // namespace flumex
