// The warnings of a study as a list of the flood report document.
#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {

// Appends the warnings to html as one list, in the order given; without warnings the list element
// is still written, but empty. Code, sentence and classic text pass through EscapeText, while
// classes is inserted as it stands and must already suit an attribute value.
void WriteWarningList(const std::vector<Warning>& warnings, std::string_view classes, bool metric,
                      std::string& html) {
  html += "<ul class=\"" + std::string(classes) + "\">\n";
  for (const Warning& w : warnings) {
    const std::string level(WarningLevelName(w.level));
    html += "<li class=\"" + level + "\" data-code=\"" + EscapeText(w.code) + "\">";
    // A notice gets no lead word. Any level other than kNotice and kUntrusted falls to "Warning:",
    // and so would a newly added one.
    if (w.level != WarningLevel::kNotice) {
      html += "<strong>" +
              std::string(w.level == WarningLevel::kUntrusted ? "Not trusted:" : "Warning:") +
              "</strong> ";
    }
    html += EscapeText(SentenceIn(w, metric));
    if (!w.classic.empty()) {
      html += " <span class=\"classic\">The classic report: <samp>" + EscapeText(w.classic) +
              "</samp></span>";
    }
    html += "</li>\n";
  }
  html += "</ul>\n";
}

}  // namespace flumex
