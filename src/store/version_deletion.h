#pragma once
// Deletion of old versions: by count (each territory keeps its N newest), by
// version ids, and by the lines the user marked in "SeznamKU.txt". A version
// is deleted as the pair of its query file and section index; a territory's
// newest version is never deleted, so "VerzeKU.txt" stays true and every
// territory keeps at least one version.
#include <filesystem>
#include <string>
#include <string_view>

namespace velan::store {

namespace fs = std::filesystem;

// Deletes version `id` of territory `code` (six digits) in the data folder:
// the query file, then the section index, each when it exists. Returns the
// number of files deleted.
int deleteVersion(const fs::path& dataFolder, const std::string& code, const std::string& id);

// Keeps the `intPocetVerzi` (>= 1) newest versions of every territory; true
// when at least one file was deleted.
bool ZrusStarsi(const fs::path& dataFolder, int intPocetVerzi);

// Deletes every version but a territory's newest whose id is an item of
// `strOznVerze` (ids joined by ";"); true when a file was deleted.
bool ZrusOznacene(const fs::path& dataFolder, std::string_view strOznVerze);

// Deletes the versions of the marked lines of dataFolder/"SeznamKU.txt":
// 0 when the list does not exist, 1 when nothing was deleted, 2 when a file
// was deleted. The list is read as UTF-8 when it is valid UTF-8 (as a Linux
// editor saves it, also with a byte order mark), else as code page 1250; a
// date that is not a real date DD.MM.YY is passed over.
int ZrusPodleSeznamu(const fs::path& dataFolder);

// The version id of a marked line's date "DD.MM.YY" (characters 7-8, 4-5,
// 1-2); empty when the text is not such a date or names no real day.
std::string versionIdOfListDate(std::string_view date);

}  // namespace velan::store
