// Parsing of layout strings into descriptors, kept once per layout.
#include "core/record_format.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace flumex {
namespace {

// Most decimals of an F descriptor: more than a float can show (its smallest
// value has 45 decimal places), and few enough for the writer's exact decimal
// expansion of the largest float to hold them.
constexpr int kMaxRealDecimals = 99;

// Recursive descent over the layout with one cursor, pos_, shared by all methods. ParseList
// collects items and ParseItem reads one, calling ParseList again for a group. Errors leave
// through Fail as a std::logic_error that gives the cursor's column, counted from 1.
class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  std::vector<Descriptor> ParseAll() {
    std::vector<Descriptor> items = ParseList();
    // ParseList also stops at a ')', so text left over at the top level means a parenthesis that
    // was never opened.
    if (pos_ != text_.size()) Fail("unexpected ')'");
    return items;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::logic_error("record layout \"" + std::string(text_) + "\", column " +
                           std::to_string(pos_ + 1) + ": " + what);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end lets callers compare the next character without testing for the end first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  static Descriptor Simple(Descriptor::Kind kind) {
    Descriptor d;
    d.kind = kind;
    return d;
  }

  bool IsDigit(char c) const { return c >= '0' && c <= '9'; }

  int Number() {
    int value = 0;
    bool any = false;
    while (!AtEnd() && IsDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_] - '0');
      // Tested after each digit, so value stays far below the range of int however many digits
      // follow.
      if (value > 100000) Fail("number too large");
      ++pos_;
      any = true;
    }
    if (!any) Fail("number expected");
    return value;
  }

  // Items up to the end of the text or a closing parenthesis (not consumed).
  std::vector<Descriptor> ParseList() {
    std::vector<Descriptor> items;
    for (;;) {
      SkipBlanks();
      if (AtEnd() || Peek() == ')') return items;
      char c = Peek();
      // Commas are merely skipped, so they are optional between items and may repeat.
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '/') {
        ++pos_;
        items.push_back(Simple(Descriptor::Kind::kSlash));
        continue;
      }
      if (c == '\\') {
        ++pos_;
        items.push_back(Simple(Descriptor::Kind::kKeepOpen));
        continue;
      }
      items.push_back(ParseItem());
    }
  }

  Descriptor ParseItem() {
    int repeat = 1;
    bool has_count = false;
    // A count before the item is its repeat, 1 when absent: "3I5" gives repeat 3 and width 5.
    if (IsDigit(Peek())) {
      repeat = Number();
      has_count = true;
      if (repeat < 1) Fail("repeat count must be positive");
    }
    SkipBlanks();
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // signed char beyond ASCII would give.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(Peek())));
    Descriptor d;
    d.repeat = repeat;
    switch (c) {
      case '(': {
        ++pos_;
        d.kind = Descriptor::Kind::kGroup;
        d.items = ParseList();
        // ParseList returns only at a ')' or at the end of the text, so anything else here means
        // the group was not closed.
        if (Peek() != ')') Fail("missing ')'");
        ++pos_;
        return d;
      }
      case '\'': {
        ++pos_;
        d.kind = Descriptor::Kind::kLiteral;
        for (;;) {
          if (AtEnd()) Fail("unterminated text");
          char t = text_[pos_++];
          if (t == '\'') {
            // A doubled quote stands for one quote inside the text: 'IT''S' becomes IT'S. A single
            // one ends it.
            if (Peek() == '\'') {
              d.literal.push_back('\'');
              ++pos_;
              continue;
            }
            break;
          }
          d.literal.push_back(t);
        }
        return d;
      }
      case 'X':
        ++pos_;
        d.kind = Descriptor::Kind::kSkip;
        // For X the leading number is the width, not a repeat: 5X becomes one skip of width 5, and
        // a bare X one of width 1.
        d.width = repeat;
        d.repeat = 1;
        return d;
      case 'I':
        ++pos_;
        d.kind = Descriptor::Kind::kInteger;
        d.width = Number();
        // The -1 records that no '.' part was given: I5 keeps -1, I5.3 gets 3.
        d.digits = -1;
        if (Peek() == '.') {
          ++pos_;
          d.digits = Number();
        }
        if (d.width < 1) Fail("field width must be positive");
        return d;
      case 'F':
        ++pos_;
        d.kind = Descriptor::Kind::kReal;
        d.width = Number();
        if (Peek() != '.') Fail("'.' expected in F descriptor");
        ++pos_;
        d.digits = Number();
        if (d.width < 1) Fail("field width must be positive");
        if (d.digits > kMaxRealDecimals) {
          Fail("more than " + std::to_string(kMaxRealDecimals) + " decimals");
        }
        return d;
      case 'A':
        ++pos_;
        d.kind = Descriptor::Kind::kText;
        // Width 0 marks an A without a number.
        d.width = IsDigit(Peek()) ? Number() : 0;
        return d;
      default:
        // A separate flag is needed because repeat is 1 both for no count and for a written 1.
        if (has_count) Fail("descriptor expected after repeat count");
        Fail(std::string("unknown descriptor '") + Peek() + "'");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

RecordFormat::RecordFormat(std::string_view layout) : text_(layout) {
  items_ = LayoutParser(layout).ParseAll();
  // Searches from the end for the last group at the top level; nested groups are not considered.
  // For "I3,(F5.1),2(A4),/" the items are 0 to 3 and reversion_ becomes 2. Without a group it
  // keeps its initial value.
  for (int k = static_cast<int>(items_.size()) - 1; k >= 0; --k) {
    if (items_[static_cast<std::size_t>(k)].kind == Descriptor::Kind::kGroup) {
      reversion_ = k;
      break;
    }
  }
}

// Parses each layout on first use and returns the same object afterwards. Entries are never
// erased, so the reference stays valid after the lock is released.
const RecordFormat& RecordFormat::Get(std::string_view layout) {
  static std::mutex mutex;
  // std::less<> lets find take the string_view without building a string for each lookup.
  static std::map<std::string, std::unique_ptr<RecordFormat>, std::less<>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(layout);
  if (it == cache.end()) {
    // The key is a copy, since the caller's text may not outlive the call. A layout that fails to
    // parse throws before anything is inserted, so asking for it again throws again.
    it = cache.emplace(std::string(layout), std::make_unique<RecordFormat>(layout)).first;
  }
  return *it->second;
}

}  // namespace flumex
