// A layout error that reaches the program's edge is an internal error with
// the layout named, and the status of a failed run.
#include "app/internal_errors.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/record_format.h"
#include "core/record_sink.h"

namespace flumex {
namespace {

TEST(InternalErrors, LayoutErrorsAreReportedWithTheLayoutNamed) {
  struct Case {
    const char* what;
    std::function<int()> body;
    int status;
    const char* message;  // on the error stream; empty: nothing
  } cases[] = {
      {"a run that ends well", [] { return 3; }, 3, ""},
      {"a layout that does not parse",
       [] {
         RecordFormat::Get("F10.");
         return 0;
       },
       1, "flumex: internal error: record layout \"F10.\""},
      {"a value that does not fit its descriptor",
       [] {
         TextRecordSink sink;
         sink.Write("I5", {1.5f});
         return 0;
       },
       1, "flumex: internal error: record layout \"I5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream err;
    EXPECT_EQ(ReportingInternalErrors(c.body, err), c.status);
    if (*c.message == '\0') {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
    }
  }
}

}  // namespace
}  // namespace flumex
