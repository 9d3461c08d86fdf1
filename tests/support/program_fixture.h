#pragma once
// A program folder and a data root in a temporary folder, as the run
// command prepares them: "cesty.dat" naming the root, the data folder with
// "cisel.dat" (the installed one) and an empty "cisel1.dat".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "store/table.h"
#include "support/temp_folder.h"

namespace velan::testing {

namespace fs = std::filesystem;

inline void putFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

struct StoreFixture {
  fs::path base, program, root, data;

  StoreFixture() {
    base = newTempFolder("velan-main-");
    program = base / "program";
    root = base / "root";
    data = root / "data";
    fs::create_directories(program);
    fs::create_directories(data);
    fs::copy_file(fs::path(VELAN_SOURCE_DIR) / "data" / "cisel.dat", data / "cisel.dat");
    putFile(data / "cisel1.dat", "");
    writeCesty(root.string() + "\r\n");
  }
  ~StoreFixture() {
    std::error_code ec;
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base, ec);
  }
  void writeCesty(const std::string& text) { putFile(program / "cesty.dat", text); }

  // Every file and folder under the base with its size and time, to show
  // that nothing was written.
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot() const {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> m;
    for (const auto& e : fs::recursive_directory_iterator(base)) {
      // Folders by name only: a file created and removed again changes
      // the folder's time.
      std::error_code ec;
      if (e.is_regular_file())
        m[e.path().string()] = {e.file_size(), fs::last_write_time(e.path(), ec)};
      else
        m[e.path().string()] = {0, fs::file_time_type()};
    }
    return m;
  }

  static void writeTable(const fs::path& p, const std::vector<std::vector<std::string>>& rows, int lastField) {
    store::Table t;
    t.dimension(lastField, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t f = 0; f < rows[r].size(); ++f) t.at(static_cast<int>(f), static_cast<int>(r) + 1) = rows[r][f];
    fs::create_directories(p.parent_path());
    store::writeTableFile(velan::platform::Location(p), t);
  }

  // A small database: two districts (the second with more municipalities),
  // three municipalities, two territories, a part of a municipality and the
  // right types; the imported code lists as an import of a file without
  // code lists writes them.
  void writeDatabase() {
    putFile(data / "cisel1.dat", "&HZAKONCENI;\"&K\"\r\n&K\r\n");
    writeTable(data / "19" / "tt19.dat", {{"400007", "550680", "Saladín"}}, 4);
    writeTable(data / "18" / "tt18.dat",
               {{"789160", "550680", "Saladín", "", "", "152", "2"}, {"600001", "500001", "Lhota U Příbramě"}}, 6);
    writeTable(data / "21" / "tt21.dat", {{"3707", "13", "Havlíčkův Brod"}, {"3713", "14", "Jihlava"}}, 4);
    writeTable(data / "20" / "tt20.dat",
               {{"550680", "3713", "Saladín"}, {"500001", "3707", "Lhota"}, {"500002", "3713", "Dolní Obec"},
                {"500003", "9999", "Nikde"}},
               4);
    writeTable(data / "16" / "tt16.dat",
               {{"1", "10", "Vlastnické právo", "", "", "", "", "", "B"}, {"91", "", "Břemeno", "", "", "", "", "", "D"}},
               11);
  }
};

}  // namespace velan::testing
