// Fuzz target of the record notation: a layout parsed, records read with it,
// and the values read written back with it.
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/record_format.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

// Data descriptors read or written by one pass over a layout, and the items
// the writer visits; layouts beyond these are not the program's kind.
constexpr std::size_t kMaxFields = 64;
constexpr std::size_t kMaxVisits = 20000;
constexpr std::size_t kMaxLayoutLength = 200;
constexpr int kFreeTextLength = 40;  // declared length of a text read with A

// The kinds of the data descriptors in the order one pass takes them; false
// when the pass is too long for a fuzz input.
bool CollectFields(const std::vector<Descriptor>& items, std::vector<Descriptor::Kind>& kinds,
                   std::size_t& visits) {
  for (const Descriptor& d : items) {
    for (int r = 0; r < d.repeat; ++r) {
      if (++visits > kMaxVisits) return false;
      switch (d.kind) {
        case Descriptor::Kind::kInteger:
        case Descriptor::Kind::kReal:
        case Descriptor::Kind::kText:
          if (kinds.size() == kMaxFields) return false;
          kinds.push_back(d.kind);
          break;
        case Descriptor::Kind::kGroup:
          if (!CollectFields(d.items, kinds, visits)) return false;
          break;
        default:
          break;
      }
    }
  }
  return true;
}

}  // namespace

std::string FuzzRecords(Bytes bytes) {
  const std::string text = AsText(bytes.data(), bytes.size());
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos || newline > kMaxLayoutLength) return {};
  std::optional<RecordFormat> format;
  try {
    format.emplace(std::string_view(text).substr(0, newline));
  } catch (const std::logic_error&) {
    return {};  // a malformed layout is refused where it is parsed
  }
  std::vector<Descriptor::Kind> kinds;
  std::size_t visits = 0;
  if (!CollectFields(format->items(), kinds, visits)) return {};
  for (const Descriptor& d : format->items()) {
    if (d.width > 1000) return {};  // the fields of the program's layouts are narrow
  }

  std::vector<std::int32_t> integers(kinds.size(), 0);
  std::vector<float> reals(kinds.size(), 0.0f);
  std::vector<std::string> texts(kinds.size());
  std::vector<FieldTarget> targets;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == Descriptor::Kind::kInteger) targets.emplace_back(&integers[k]);
    if (kinds[k] == Descriptor::Kind::kReal) targets.emplace_back(&reals[k]);
    if (kinds[k] == Descriptor::Kind::kText)
      targets.emplace_back(TextTarget{&texts[k], kFreeTextLength});
  }
  TextLineSource source(text.substr(newline + 1));
  ReadRecords(source, *format, targets);

  Values values;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == Descriptor::Kind::kInteger) values.Add(integers[k]);
    if (kinds[k] == Descriptor::Kind::kReal) values.Add(reals[k]);
    if (kinds[k] == Descriptor::Kind::kText) values.Add(std::string_view(texts[k]));
  }
  FormatRecords(*format, values.span());
  return {};
}

}  // namespace flumex::fuzz
