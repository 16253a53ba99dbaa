// Messages written as records turned into one line of plain text.
#include "core/message_text.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(MessageText, RecordsBecomeOneLineWithoutFramesOrCarriageControl) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
    const char* text;
  } cases[] = {
      {"nothing", {}, ""},
      {"framed by asterisks, blank records left out",
       {"", "", " ***** DISTANCE TO PRIMARY POINT OF INTEREST MOVED TO THE CROSS SECTION",
        " ***** CLOSEST TO THIS LOCATION (MI  18.20)"},
       "DISTANCE TO PRIMARY POINT OF INTEREST MOVED TO THE CROSS SECTION CLOSEST TO THIS "
       "LOCATION (MI 18.20)"},
      {"banner left out",
       {" ", "                         ******** W A R N I N G ********", "",
        "  ORIGINAL BREACH WIDTH ( 900.0) WAS CHANGED TO( 600.0)"},
       "ORIGINAL BREACH WIDTH ( 900.0) WAS CHANGED TO( 600.0)"},
      // The first column is carriage control even when it is a letter.
      {"carriage control dropped", {"1PAGE ONE"}, "PAGE ONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MessageText(c.records), c.text);
  }
}

}  // namespace
}  // namespace flumex
