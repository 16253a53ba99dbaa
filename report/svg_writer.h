// A small writer of SVG elements: shapes, paths and text, every attribute
// value and every text escaped, coordinates with one decimal so the same
// chart always gives the same bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace flumex {

// One attribute of an element: a name of our own and a value that is escaped
// when written.
struct SvgAttribute {
  std::string_view name;
  std::string value;
};
using SvgAttributes = std::initializer_list<SvgAttribute>;

// A coordinate or length as an attribute value: one decimal, no "-0.0".
std::string SvgNumber(double value);

class SvgWriter {
 public:
  // An <svg> of the given view box, scaled by the page to its width.
  SvgWriter(double width, double height, std::string_view title, std::string_view css_class);

  void Open(std::string_view element, SvgAttributes attributes);
  void Close(std::string_view element);
  // An element without content.
  void Empty(std::string_view element, SvgAttributes attributes);
  // An element holding text.
  void Text(std::string_view element, SvgAttributes attributes, std::string_view text);

  void Line(double x1, double y1, double x2, double y2, std::string_view css_class);
  void Rect(double x, double y, double width, double height, std::string_view css_class,
            std::string_view style = {});
  // Text at (x, y); anchor "start", "middle" or "end".
  void Label(double x, double y, std::string_view text, std::string_view css_class,
             std::string_view anchor = "start", double rotate = 0);

  // The finished document fragment.
  std::string Finish();

 private:
  void Attributes(SvgAttributes attributes);
  std::string out_;
};

}  // namespace flumex
