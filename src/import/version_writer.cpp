#include "import/version_writer.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "import/progress.h"
#include "import/protocol.h"
#include "platform/files.h"
#include "store/store_layout.h"

namespace velan::import {

namespace fs = std::filesystem;

namespace {

void putInt32At(std::string& out, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

[[noreturn]] void cannotWrite(const fs::path& p) {
  throw platform::FileError("Nelze zapsat soubor " + p.string() + ".");
}

// An all-territory table written record by record into a file beside its
// final name; the header (last field index, total) is put in at the end and
// the file renamed in.
class AllTerritoryFile {
 public:
  AllTerritoryFile(fs::path target, int lastField) : target_(std::move(target)), lastField_(lastField) {
    std::error_code ec;
    fs::create_directories(target_.parent_path(), ec);
    temp_ = target_;
    temp_ += ".new";
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) cannotWrite(target_);
    const char zeros[8] = {};
    out_.write(zeros, 8);
  }
  ~AllTerritoryFile() {
    if (out_.is_open()) {
      out_.close();
      std::error_code ec;
      fs::remove(temp_, ec);
    }
  }

  void append(const std::string& records, std::int32_t count) {
    if (count <= 0) return;
    out_.write(records.data(), static_cast<std::streamsize>(records.size()));
    total_ += count;
    if (!out_) cannotWrite(target_);
  }

  void close() {
    std::string header(8, '\0');
    putInt32At(header, 0, total_ > 0 ? lastField_ : 0);
    putInt32At(header, 4, total_);
    out_.seekp(0);
    out_.write(header.data(), 8);
    out_.flush();
    if (!out_) cannotWrite(target_);
    out_.close();
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    if (ec) {
      fs::remove(temp_, ec);
      cannotWrite(target_);
    }
  }

 private:
  fs::path target_, temp_;
  int lastField_;
  std::ofstream out_;
  std::int32_t total_ = 0;
};

std::int64_t codeNumber(const std::string& six) {
  std::int64_t n = 0;
  for (char c : six)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::string sixDigitCode(std::string_view code) {
  std::string s(code);
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s;
}

TerritoryVersion UlozKU(const RecordSource& source, const fs::path& workFolder, const std::string& version,
                        const std::string& code, int decision, std::string* buffer) {
  const std::string six = sixDigitCode(code);
  TerritoryVersion v = buildTerritoryVersion(source, six, decision == 1, buffer ? std::move(*buffer) : std::string());
  const std::int64_t number = codeNumber(six);
  const fs::path query = store::queryFilePath(workFolder, number, version);
  const fs::path index = store::sectionIndexPath(workFolder, number, version);
  std::error_code ec;
  fs::create_directories(query.parent_path(), ec);
  platform::writeFileAtomic(query, v.query);
  platform::writeFileAtomic(index, sectionIndexBytes(v));
  if (buffer) *buffer = std::move(v.query);
  v.query.clear();
  return v;
}

void UlozData(const RecordSource& source, const VersionWriterInput& input, Protocol& protocol,
              Progress* progress) {
  if (progress) {
    progress->setLabel1("Fáze 3 - ukládání dat");
    progress->setPbar1(0);
    progress->setPbar2(0);
  }
  AllTerritoryFile bdp(store::allTerritoryTablePath(input.workFolder, 5, ""), kAllBdpLastField);
  AllTerritoryFile opsub(store::allTerritoryTablePath(input.workFolder, 6, ""), kAllOpsubLastField);
  const auto last = static_cast<std::int64_t>(input.territories.size());
  std::string buffer;
  for (std::int64_t row = 1; row <= last; ++row) {
    const TerritoryChoice& t = input.territories[static_cast<std::size_t>(row - 1)];
    if (t.decision <= 0) continue;
    const std::string six = sixDigitCode(t.code);
    protocol.record({std::string_view("Kat. uzemi "), std::string_view(six)});
    if (progress) {
      progress->setLabel2("Katastrální území " + t.name);
      progress->setUpd3(1);
    }
    const TerritoryVersion v = UlozKU(source, input.workFolder, input.version, six, t.decision, &buffer);
    if (t.decision == 1) {
      bdp.append(v.bdpRows, v.bdpCount);
      opsub.append(v.opsubRows, v.opsubCount);
    }
    protocol.line(protocolCountLine(six, v));
    for (const std::string& n : v.notes) protocol.line(n);
    if (progress) {
      progress->upd3();
      progress->update3(row, last);
    }
  }
  bdp.close();
  opsub.close();
}

}  // namespace velan::import
