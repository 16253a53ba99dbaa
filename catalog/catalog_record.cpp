// Writing and reading catalog records in their three layouts.
#include "catalog/catalog_record.h"

#include <cmath>
#include <limits>
#include <vector>

namespace flumex {
namespace {

// One record's text offered as a single line to the record reader.
class OneLine : public LineSource {
 public:
  // Converts a CatalogRecord to one line of record text and back, with layouts defined elsewhere
  // deciding the columns. For writing, FormatDamCatalogRecord passes a TextSink to
  // WriteDamCatalogRecord, which truncates the whole-number columns and lists the values in layout
  // order. For reading, the two layout functions wrap the text in a OneLine, let ReadRecords fill
  // a working copy, and hand that copy to the caller only when the status is kDone. The value and
  // target lists are matched to the layouts by position, so a change to one needs the same change
  // in the other.
  explicit OneLine(std::string_view text) : text_(text) {}
  // Delivers the text once and then reports the end of input. The done_ flag decides this rather
  // than the text's length, so an empty text still counts as one line.
  bool ReadLine(std::string& line) override {
    if (done_) return false;
    done_ = true;
    line.assign(text_);
    return true;
  }

 private:
  // This is a view, not a copy: the caller's characters must stay valid while the reader runs.
  std::string_view text_;
  bool done_ = false;
};

// Collects the records of one write.
class TextSink : public RecordSink {
 public:
  void PutRecord(std::string_view record, bool keep_open) override {
    (void)keep_open;
    // Records are joined with no separator, so the collected text gains no line end here, whatever
    // keep_open asks for.
    text_.append(record);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The width read is the field's current size, so each string must already have its column width
// before a read. The target also keeps the field's address, so the field must outlive the read.
TextTarget Text(std::string& field) {
  return {&field, static_cast<int>(field.size())};
}

}  // namespace

// Drops the fraction on either side of zero, 12.9 to 12 and -12.9 to -12, and pins values that do
// not fit to the nearest limit. The range tests must come before the cast, because converting an
// out-of-range float to an integer is undefined behaviour.
std::int32_t TruncateTowardZero(float value) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // NaN compares false with everything, so it would pass both range tests below and reach the
  // cast.
  if (std::isnan(value)) return kMax;
  // 2^31 is exact as a float; every float below it in magnitude converts.
  if (value >= 2147483648.0f) return kMax;
  // The test is strict because -2^31 itself fits in the result type, whereas +2^31 does not and
  // needs >= above.
  if (value < -2147483648.0f) return kMin;
  return static_cast<std::int32_t>(value);  // the conversion truncates toward zero
}

// Nine of the values go through TruncateTowardZero, so their fractions are lost in the written
// record: a TFM of 30.9 is written as 30. The others are passed as they are.
void WriteDamCatalogRecord(RecordSink& sink, const CatalogRecord& r) {
  sink.Write(kDamCatalogRecord, {r.IDNO,
                                 std::string_view(r.dam_name),
                                 r.CODE3,
                                 r.VALA,
                                 r.VALB,
                                 std::string_view(r.river_name),
                                 std::string_view(r.poi_name),
                                 TruncateTowardZero(r.NUM8),
                                 TruncateTowardZero(r.NUM9),
                                 TruncateTowardZero(r.VOL),
                                 TruncateTowardZero(r.BW),
                                 TruncateTowardZero(r.TFM),
                                 TruncateTowardZero(r.CQDAM),
                                 r.CYDAM,
                                 std::string_view(r.TEXT18),
                                 TruncateTowardZero(r.DISTTN),
                                 TruncateTowardZero(r.CQPOI),
                                 r.CYPOI,
                                 r.CTTPOI,
                                 TruncateTowardZero(r.CSLPOI),
                                 std::string_view(r.CODEA),
                                 std::string_view(r.CODEB),
                                 std::string_view(r.CODEC),
                                 std::string_view(r.CODED),
                                 std::string_view(r.state),
                                 std::string_view(r.model_tag),
                                 r.CFLPOI,
                                 r.CTFPOI,
                                 r.CHBPOI,
                                 std::string_view(r.county_name)});
}

std::string FormatDamCatalogRecord(const CatalogRecord& record) {
  TextSink sink;
  WriteDamCatalogRecord(sink, record);
  return sink.text();
}

ReadStatus ReadSourceLayout(std::string_view text, CatalogRecord& record) {
  // Starting from the caller's record gives the text fields the sizes that Text needs. It also
  // means that a read which fails partway changes only this copy.
  CatalogRecord r = record;
  OneLine line(text);
  ReadStatus status = ReadRecords(line, kSourceCatalogRecord,
                                  {&r.IDNO,
                                   Text(r.dam_name),
                                   &r.CODE3,
                                   &r.VALA,
                                   &r.VALB,
                                   Text(r.river_name),
                                   Text(r.poi_name),
                                   &r.NUM8,
                                   &r.NUM9,
                                   &r.VOL,
                                   &r.BW,
                                   &r.TFM,
                                   &r.CQDAM,
                                   &r.CYDAM,
                                   Text(r.TEXT18),
                                   &r.DISTTN,
                                   &r.CQPOI,
                                   &r.CYPOI,
                                   &r.CTTPOI,
                                   &r.CSLPOI,
                                   Text(r.CODEA),
                                   Text(r.CODEB),
                                   Text(r.CODEC),
                                   Text(r.CODED),
                                   Text(r.state),
                                   Text(r.model_tag),
                                   &r.CFLPOI,
                                   &r.CTFPOI,
                                   &r.CHBPOI,
                                   Text(r.county_name)});
  if (status == ReadStatus::kDone) record = r;
  return status;
}

// Reads sixteen fields and leaves the other fourteen, VOL, BW and model_tag among them, as the
// caller's record had them. That record should therefore already hold the values meant to survive,
// since this call merges into it instead of starting afresh.
ReadStatus ReadIdentityLayout(std::string_view text, CatalogRecord& record) {
  CatalogRecord r = record;
  OneLine line(text);
  ReadStatus status =
      ReadRecords(line, kIdentityReread,
                  {&r.IDNO, Text(r.dam_name), &r.CODE3, &r.VALA, &r.VALB, Text(r.river_name),
                   Text(r.poi_name), &r.NUM8, &r.NUM9, Text(r.TEXT18), Text(r.CODEA), Text(r.CODEB),
                   Text(r.CODEC), Text(r.CODED), Text(r.state), Text(r.county_name)});
  if (status == ReadStatus::kDone) record = r;
  return status;
}

}  // namespace flumex
