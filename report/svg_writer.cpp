// SVG elements written as text, escaped through the report's one escaping
// function.
#include "report/svg_writer.h"

#include <cmath>
#include <cstdio>

#include "report/html_text.h"

namespace flumex {

// SVG text is built by appending to one string: the constructor writes the opening tag and Finish
// the closing one, so calls between them appear in document order. Open and Close keep no record
// of each other, so the caller must pair them. Shapes and labels go through Empty or Text, and so
// through Attributes, which escapes values but writes names as given. SvgNumber drops a zero
// decimal, so 12.04 gives "12" and -0.04 gives "0"; non-finite values also become "0".
std::string SvgNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text(buffer);
  if (text == "-0.0") text = "0.0";
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

SvgWriter::SvgWriter(double width, double height, std::string_view title,
                     std::string_view css_class) {
  // Only a view box is written, with no width or height, so the size on the page is left to the
  // page's styles.
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + SvgNumber(width) + " " +
          SvgNumber(height) + "\" role=\"img\" class=\"" + EscapeText(css_class) +
          "\" font-family=\"sans-serif\">\n";
  Text("title", {}, title);
}

void SvgWriter::Attributes(SvgAttributes attributes) {
  // The list refers to temporaries that last only for the caller's statement, so the attributes
  // are written out at once and not kept.
  for (const SvgAttribute& a : attributes) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"";
    out_ += EscapeText(a.value);
    out_ += '"';
  }
}

void SvgWriter::Open(std::string_view element, SvgAttributes attributes) {
  out_ += '<';
  out_ += element;
  Attributes(attributes);
  out_ += ">\n";
}

void SvgWriter::Close(std::string_view element) {
  out_ += "</";
  out_ += element;
  out_ += ">\n";
}

void SvgWriter::Empty(std::string_view element, SvgAttributes attributes) {
  out_ += '<';
  out_ += element;
  Attributes(attributes);
  out_ += "/>\n";
}

void SvgWriter::Text(std::string_view element, SvgAttributes attributes, std::string_view text) {
  out_ += '<';
  out_ += element;
  Attributes(attributes);
  // No line break goes between the tags and the text, as it would become part of the text.
  out_ += '>';
  out_ += EscapeText(text);
  out_ += "</";
  out_ += element;
  out_ += ">\n";
}

void SvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view css_class) {
  Empty("line", {{"x1", SvgNumber(x1)},
                 {"y1", SvgNumber(y1)},
                 {"x2", SvgNumber(x2)},
                 {"y2", SvgNumber(y2)},
                 {"class", std::string(css_class)}});
}

void SvgWriter::Rect(double x, double y, double width, double height, std::string_view css_class,
                     std::string_view style) {
  // An empty style leaves the attribute out altogether, whereas the class is written even when
  // empty.
  if (style.empty()) {
    Empty("rect", {{"x", SvgNumber(x)},
                   {"y", SvgNumber(y)},
                   {"width", SvgNumber(width)},
                   {"height", SvgNumber(height)},
                   {"class", std::string(css_class)}});
  } else {
    Empty("rect", {{"x", SvgNumber(x)},
                   {"y", SvgNumber(y)},
                   {"width", SvgNumber(width)},
                   {"height", SvgNumber(height)},
                   {"class", std::string(css_class)},
                   {"style", std::string(style)}});
  }
}

void SvgWriter::Label(double x, double y, std::string_view text, std::string_view css_class,
                      std::string_view anchor, double rotate) {
  // The turn is about (x, y) itself, so the anchor point stays in place: -90 at (16, 169) gives
  // "rotate(-90 16 169)", text that reads upwards.
  if (rotate != 0) {
    Text("text",
         {{"x", SvgNumber(x)},
          {"y", SvgNumber(y)},
          {"class", std::string(css_class)},
          {"text-anchor", std::string(anchor)},
          {"transform",
           "rotate(" + SvgNumber(rotate) + " " + SvgNumber(x) + " " + SvgNumber(y) + ")"}},
         text);
  } else {
    Text("text",
         {{"x", SvgNumber(x)},
          {"y", SvgNumber(y)},
          {"class", std::string(css_class)},
          {"text-anchor", std::string(anchor)}},
         text);
  }
}

std::string SvgWriter::Finish() {
  out_ += "</svg>\n";
  // A member is not moved out on return by itself, hence the explicit move. It gives the text
  // away, so this must be the last call on the writer.
  return std::move(out_);
}

}  // namespace flumex
