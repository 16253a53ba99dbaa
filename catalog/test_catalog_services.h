// Test support: catalog services that choose a given dam, find a given record
// number and note every call, and small helpers for catalog files on disk.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/catalog_services.h"

namespace flumex::testing {

class TestCatalogServices : public CatalogServices {
 public:
  enum class Choice { kNone, kRead, kUpdate };

  // A dam whose record IREC is read from the source catalog (IFOUND 1).
  void ChooseForReading(std::int32_t irec, std::string source_path) {
    choice = Choice::kRead;
    IREC = irec;
    source = std::move(source_path);
  }
  // A dam whose data set exists and whose catalog record is updated (ICAT 2).
  void ChooseForUpdate(std::int32_t irec) {
    choice = Choice::kUpdate;
    IREC = irec;
  }

  void SelectCatalogDam(std::int32_t mode, Session& session, std::int32_t spare) override {
    ++select_calls;
    select_mode = mode;
    select_spare = spare;
    CatalogLink& link = session.catalog;
    if (choice == Choice::kNone) {
      link.ICAT = 0;
      return;
    }
    link.IREC = IREC;
    link.catalog_file = Padded(catalog_file, 12);
    link.location3 = Padded(location3, 3);
    link.location4 = Padded(location4, 4);
    link.dataset_name = Padded(dataset_name, 12);
    if (choice == Choice::kRead) {
      link.IFOUND = 1;
      session.files.ch8.Open(source);
    } else {
      link.IFOUND = 0;
      link.ICAT = 2;
    }
  }

  void SearchCatalogRecord(const std::string& file, CatalogLink& link) override {
    ++search_calls;
    searched_file = file;
    if (search_result > 0) link.IREC = search_result;
  }

  void CatalogUpdated(std::int32_t code, char& status) override {
    (void)status;
    updated_codes.push_back(code);
  }

  static std::string Padded(const std::string& text, std::size_t length) {
    std::string out = text.substr(0, length);
    out.resize(length, ' ');
    return out;
  }

  // What the service hands over.
  Choice choice = Choice::kNone;
  std::int32_t IREC = 0;
  std::string source;
  std::string catalog_file = "DAMCAT.DAT";
  std::string location3 = "TRV";
  std::string location4 = "MAIN";
  std::string dataset_name = "CATDAM.DAT";
  std::int32_t search_result = 0;  // record number the search finds, 0 none

  // What the program asked of it.
  int select_calls = 0;
  std::int32_t select_mode = -1;
  std::int32_t select_spare = -1;
  int search_calls = 0;
  std::string searched_file;
  std::vector<std::int32_t> updated_codes;
};

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A record's 272 characters with CR LF, as it lies in a catalog file.
inline std::string OnDisk(std::string text) {
  text.resize(static_cast<std::size_t>(kCatalogRecordLength), ' ');
  return text + "\r\n";
}

// A record line whose every column shows its place: column c holds the
// character 'A' + (c - 1) % 26, with the record number in columns 1-5.
inline std::string MarkedRecord(int number) {
  std::string text;
  for (int c = 1; c <= kCatalogRecordLength; ++c)
    text.push_back(static_cast<char>('A' + (c - 1) % 26));
  std::string n = std::to_string(number);
  text.replace(0, 5, std::string(5 - n.size(), '0') + n);
  return text;
}

// Moves the tests into a fresh directory, where the catalogs have short file
// names as the services give them, and back out afterwards.
class InTempDirectory {
 public:
  explicit InTempDirectory(const std::string& name)
      : previous_(std::filesystem::current_path()),
        dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~InTempDirectory() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  InTempDirectory(const InTempDirectory&) = delete;
  InTempDirectory& operator=(const InTempDirectory&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// A source catalog record with every field set, names long enough to show
// how the layouts cut them.
inline CatalogRecord SampleRecord() {
  CatalogRecord r;
  r.IDNO = 417;
  r.dam_name = TestCatalogServices::Padded("LAKE KESTRA DAM AND SPILLWAY OF THE NORTH", 41);
  r.CODE3 = 7;
  r.VALA = 41.25f;
  r.VALB = -88.5f;
  r.river_name = TestCatalogServices::Padded("ABCDEFGHIJKLMNOPQRSTUVWXYZ RIVER", 41);
  r.poi_name = TestCatalogServices::Padded("HARTFIELD JUNCTION WEST E", 26);
  r.NUM8 = 312.6f;
  r.NUM9 = 1250.0f;
  r.VOL = 15230.7f;
  r.BW = 152.8f;
  r.TFM = 45.9f;
  r.CQDAM = 98765.4f;
  r.CYDAM = 23.4f;
  r.TEXT18 = TestCatalogServices::Padded("EARTHFILL 1952", 18);
  r.DISTTN = 12.7f;
  r.CQPOI = 54321.9f;
  r.CYPOI = 14.26f;
  r.CTTPOI = 0.25f;
  r.CSLPOI = 8.9f;
  r.CODEA = "ABC";
  r.CODEB = "DEF";
  r.CODEC = "GHIJK";
  r.CODED = "LMN";
  r.state = "TX";
  r.model_tag = "FLUMEX";
  r.CFLPOI = 6.5f;
  r.CTFPOI = 1.25f;
  r.CHBPOI = 1034.56f;
  r.county_name = TestCatalogServices::Padded("KESTRA COUNTY", 26);
  return r;
}

// The record's 272 characters as the source catalog holds them: the source
// layout used for writing.
inline std::string SourceCatalogText(const CatalogRecord& r) {
  struct Collect : RecordSink {
    std::string text;
    void PutRecord(std::string_view record, bool) override { text.append(record); }
  } sink;
  sink.Write(kSourceCatalogRecord, {r.IDNO,
                                    std::string_view(r.dam_name),
                                    r.CODE3,
                                    r.VALA,
                                    r.VALB,
                                    std::string_view(r.river_name),
                                    std::string_view(r.poi_name),
                                    r.NUM8,
                                    r.NUM9,
                                    r.VOL,
                                    r.BW,
                                    r.TFM,
                                    r.CQDAM,
                                    r.CYDAM,
                                    std::string_view(r.TEXT18),
                                    r.DISTTN,
                                    r.CQPOI,
                                    r.CYPOI,
                                    r.CTTPOI,
                                    r.CSLPOI,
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
  return sink.text;
}

// A dam as the source catalog offers it: whole numbers where the source
// layout has no decimals, no results yet.
inline CatalogRecord SourceDam() {
  CatalogRecord r = SampleRecord();
  r.dam_name = TestCatalogServices::Padded("CEDAR HOLLOW DAM", 41);
  r.river_name = TestCatalogServices::Padded("CEDAR CREEK", 41);
  r.poi_name = TestCatalogServices::Padded("MILLBROOK", 26);
  r.NUM8 = 313.0f;
  r.VOL = 15230.0f;
  r.BW = 150.0f;
  r.TFM = 45.0f;
  r.DISTTN = 12.0f;
  r.CQDAM = r.CYDAM = r.CQPOI = r.CYPOI = r.CTTPOI = r.CSLPOI = 0.0f;
  r.CFLPOI = r.CTFPOI = r.CHBPOI = 0.0f;
  r.model_tag = "      ";
  return r;
}

}  // namespace flumex::testing
