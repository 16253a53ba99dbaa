// The output paths of one command checked against each other before
// anything is written: two outputs naming one file would leave only the
// one written last, without a word.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace flumex {

struct NamedOutput {
  const char* option;       // "--report", "--json", ...
  const std::string* path;  // empty: not asked for; "-": standard output
};

// The message for the first two outputs that name the same file (also
// through a link or another spelling of the path); empty when every output
// asked for has a file of its own. Standard output is left to the callers'
// own rule, and a device or FIFO, written in place, may be shared.
std::string SharedOutputFault(const std::vector<NamedOutput>& outputs);

// The message for a flood report document asked for on standard output,
// empty otherwise: the document is a file of its own, "-" would otherwise
// become a file of that name in the working folder.
std::string HtmlOnStandardOutputFault(const std::string& html_path);

}  // namespace flumex
