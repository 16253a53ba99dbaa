// One dam's record in the dam catalog and the source catalog: identity,
// reservoir and breach values, and the key results of its last forecast.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/record_format.h"
#include "core/record_sink.h"

namespace flumex {

// Characters of one catalog record (without its CR LF).
constexpr int kCatalogRecordLength = 272;

// The 30 fields as the program holds them. Texts are blank-padded to their
// declared lengths; fields in capitals without a comment are carried from the
// source catalog to the dam catalog unchanged.
struct CatalogRecord {
  std::int32_t IDNO = 0;                           // 1  dam identification number
  std::string dam_name = std::string(41, ' ');     // 2
  std::int32_t CODE3 = 0;                          // 3  three-digit code
  float VALA = 0;                                  // 4
  float VALB = 0;                                  // 5
  std::string river_name = std::string(41, ' ');   // 6
  std::string poi_name = std::string(26, ' ');     // 7  primary point of interest or town
  float NUM8 = 0;                                  // 8
  float NUM9 = 0;                                  // 9
  float VOL = 0;                                   // 10 acre-ft, reservoir volume
  float BW = 0;                                    // 11 ft, final breach width
  float TFM = 0;                                   // 12 minutes, time of dam failure
  float CQDAM = 0;                                 // 13 cfs, maximum flow at the dam
  float CYDAM = 0;                                 // 14 ft, maximum depth at section 1
  std::string TEXT18 = std::string(18, ' ');       // 15
  float DISTTN = 0;                                // 16 miles to the point of interest
  float CQPOI = 0;                                 // 17 cfs, maximum flow at the point of interest
  float CYPOI = 0;                                 // 18 ft, maximum depth there
  float CTTPOI = 0;                                // 19 hours per mile, travel time of the peak
  float CSLPOI = 0;                                // 20 ft per mile, average bed slope
  std::string CODEA = std::string(3, ' ');         // 21
  std::string CODEB = std::string(3, ' ');         // 22
  std::string CODEC = std::string(5, ' ');         // 23
  std::string CODED = std::string(3, ' ');         // 24
  std::string state = std::string(2, ' ');         // 25
  std::string model_tag = std::string(6, ' ');     // 26 "FLUMEX" once stored
  float CFLPOI = 0;                                // 27 ft, flood depth at the point of interest
  float CTFPOI = 0;                                // 28 hours, time of flooding there
  float CHBPOI = 0;                                // 29 ft-msl, invert of that section
  std::string county_name = std::string(26, ' ');  // 30
};

// A record as the program writes it into the dam catalog.
constexpr std::string_view kDamCatalogRecord =
    "I5.5,1X,A37,1X,I3.3,2F7.2,1X,2A22,I5,I6,I9,I6,I5,I8,F6.1,A18,I3,I8,2F6.1,I5,1X,2(A3,1X),A5,"
    "1X,A3,1X,A2,1X,A6,2F6.1,F8.1,1X,A26";

// A record of the source catalog, from which a chosen dam is taken.
constexpr std::string_view kSourceCatalogRecord =
    "I5,A39,I3,2F7.2,A22,A23,F5.0,F6.0,F9.0,F6.0,F5.0,F8.0,F6.0,A18,F3.0,F8.0,2F6.0,F5.0,1X,"
    "2(A3,1X),A5,1X,A3,1X,A2,1X,A6,2F6.0,F8.0,1X,A26";

// The identity fields of a dam catalog record (1 to 9, 15, 21 to 25, 30),
// read back before the record is rewritten for a dam being updated.
constexpr std::string_view kIdentityReread =
    "I5,1X,A37,1X,I3,2F7.2,1X,2A22,F5.0,F6.0,34X,A18,29X,2(A3,1X),A5,1X,A3,1X,A2,28X,A26";

// A real stored in an integer field: truncated toward zero (152.8 -> 152,
// -3.9 -> -3). A value beyond the integer range, or not a number, becomes the
// largest integer of its sign, which no integer field of the record can hold,
// so it is stored as asterisks.
std::int32_t TruncateTowardZero(float value);

// Writes the record with the dam catalog layout, the integer fields truncated.
void WriteDamCatalogRecord(RecordSink& sink, const CatalogRecord& record);

// The 272 characters of the record in the dam catalog layout.
std::string FormatDamCatalogRecord(const CatalogRecord& record);

// Reads one record's text with the source catalog layout into all 30 fields.
ReadStatus ReadSourceLayout(std::string_view text, CatalogRecord& record);

// Reads one dam catalog record's text with the identity re-read layout. Only
// fields 1 to 9, 15, 21 to 25 and 30 change, and only when the read succeeds.
ReadStatus ReadIdentityLayout(std::string_view text, CatalogRecord& record);

}  // namespace flumex
