#pragma once
// The layout of the store: the table numbers that name its folders and the
// sections of a query file, the names of every file and folder under the
// data root and under the program folder, and the local cache that is used
// when the data root lies elsewhere (server mode).
//
//   <root>/data/KKKKKK/tyymmddKKKKKK.out   query file of one version
//   <root>/data/KKKKKK/syymmddKKKKKK.sek   its section index
//   <root>/data/5/tt.d05, 6/tt.d06         all-territory BPEJ parts and subjects
//   <root>/data/16/tt16.dat .. 21/tt21.dat common tables
//   <root>/data/cisel.dat, cisel1.dat      code lists
//   <root>/data/VerzeKU.txt, SeznamKU.txt  version lists
//
// KKKKKK is the territory code with six digits, yymmdd the version id (empty
// for an undated version). Names are matched without regard to letter case.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/folder.h"

namespace velan::store {

class Places;

namespace fs = std::filesystem;

// Table numbers: positions in kTableNames, counted from 1. Numbers 1 to 14
// are the sections of a query file, 16 to 21 the common tables.
inline constexpr std::string_view kTableNames =
    "PAR,BUD,RZO,JED,BDP,OPSUB,VLA,TEL,JPV,LISTIN,LDU,RL,RIZENI,OBJRIZ,RIZKU,TYPRAV,MAPLIS,KATUZE,CASOBC,OBCE,"
    "OKRESY";
namespace table_no {
inline constexpr int PAR = 1, BUD = 2, RZO = 3, JED = 4, BDP = 5, OPSUB = 6, VLA = 7, TEL = 8, JPV = 9,
                     LISTIN = 10, LDU = 11, RL = 12, RIZENI = 13, OBJRIZ = 14, RIZKU = 15, TYPRAV = 16,
                     MAPLIS = 17, KATUZE = 18, CASOBC = 19, OBCE = 20, OKRESY = 21;
}
inline constexpr int kTableCount = 21;
// Section codes of a query file: 1 to kLastSectionCode.
inline constexpr int kLastSectionCode = 14;

// Name of a table number ("PAR" for 1); empty outside 1..21.
std::string_view tableName(int number);
// Number of a table name, ignoring letter case; 0 when it is not in the list.
int tableNumber(std::string_view name);

// The order in which a query file's sections are written.
inline constexpr std::array<int, 13> kQuerySectionOrder = {13, 8, 2, 4, 3, 7, 1, 5, 14, 12, 6, 10, 9};
// True for the sections written also when the territory has no rows of them
// (1, 2, 3, 7, 9, 10); the others are left out when empty.
bool sectionWrittenWhenEmpty(int code);

// File and folder names.
inline constexpr std::string_view kPathsFileName = "cesty.dat";
inline constexpr std::string_view kDataFolderName = "data";
inline constexpr std::string_view kCacheFolderName = "tmp";
inline constexpr std::string_view kImportWorkFolderName = "pom";
inline constexpr std::string_view kCodeListFileName = "cisel.dat";
inline constexpr std::string_view kImportedCodeListFileName = "cisel1.dat";
inline constexpr std::string_view kVersionListFileName = "VerzeKU.txt";
inline constexpr std::string_view kVersionMarksFileName = "SeznamKU.txt";
inline constexpr std::string_view kParcelStatisticsFileName = "StatistikaParcel.xlsx";
inline constexpr std::string_view kProtocolFileName = "prot.lst";

// The territory code written with six digits (leading zeros).
std::string territoryCodeText(std::int64_t code);

// "t" + version + code + ".out" and "s" + version + code + ".sek".
std::string queryFileName(std::string_view version, std::int64_t territoryCode);
std::string sectionIndexFileName(std::string_view version, std::int64_t territoryCode);
// All-territory table of folder 5 or 6: "tt" + version + ".d05" / ".d06".
std::string allTerritoryTableName(int folder, std::string_view version);
// Common table file: "tt" + two-digit number + ".dat".
std::string commonTableName(int number);

// Places in the store, below the data folder as the command holds it open
// (store::Places::data()). Every existing component is found without regard
// to letter case; missing ones are named as written here.
platform::Location territoryFolder(const platform::Location& dataFolder, std::int64_t territoryCode);
// Below the data folder the store holds real folders and regular files
// only: a symbolic link in place of a territory folder (another user's, or
// the user's own) is damage or was planted, and is never followed. What is
// said of it, `kind` ("Adresář", "adresář") naming the link: "Adresář X je
// symbolický odkaz uživatele N.\r\nProgram v databázi symbolické odkazy
// nenásleduje: databáze smí obsahovat jen obyčejné soubory a adresáře.";
// nullopt when no link stands at `territoryFolder`.
std::optional<std::string> territoryLinkText(const platform::Location& territoryFolder,
                                             std::string_view kind = "Adresář");
platform::Location queryFilePath(const platform::Location& dataFolder, std::int64_t territoryCode,
                                 std::string_view version);
platform::Location sectionIndexPath(const platform::Location& dataFolder, std::int64_t territoryCode,
                                    std::string_view version);
// The section index beside a query file of any folder (the store's, the
// cache's): "s" + version + code + ".sek" for "t" + version + code + ".out".
platform::Location sectionIndexBeside(const platform::Location& queryFile);
// True when the section index of a query file is lost: no entry of its name
// stands in the folder at all. The query file is then placed by the strict
// walk from its start (walkSections). Whatever stands there (a link that
// leads nowhere, a folder, a damaged file) is the index, read as such or
// refused, never walked past.
bool sectionIndexLost(const platform::Location& index);
platform::Location allTerritoryTablePath(const platform::Location& dataFolder, int folder, std::string_view version);
platform::Location commonTablePath(const platform::Location& dataFolder, int number);
// Files directly in the data folder (code lists, version lists ...).
platform::Location dataFilePath(const platform::Location& dataFolder, std::string_view name);
// A database exists when the common tables 16 and 18 are present.
bool databaseExists(const platform::Location& dataFolder);

// Server mode: the data root is not the program folder (compared as text,
// ignoring letter case and a trailing separator).
bool isServerMode(const fs::path& programFolder, const fs::path& root);

// A copy of a store file in the local cache, open for reading, where it
// stands, and the store's file as it was when the copy was found current
// or made (its size and modification time tell it).
struct CacheCopy {
  platform::Descriptor file;
  platform::Location at;
  struct stat source {};
};
// The cache copy of `source` (same file name, in the open folder `cache`),
// up to date and open: the copy that stands there is taken when it is a
// regular file of the source's size and modification time (opened first,
// then judged: what its name names later does not count), else, or always
// when `copyAgain` (a copy found damaged), the source is copied under a
// name of its own, takes the source's modification time and is renamed in
// (platform::copyDatedOver): a copy another run is making or puts in place
// meanwhile never disturbs this one, nor this one the copy another run has
// open. A link or a pipe of that name is replaced, never followed. Throws
// platform::FileError (Czech) when the source is missing, larger than
// `maxBytes` (the bound of its kind, store/read_limits.h), or the copy
// fails.
CacheCopy openCacheCopy(const platform::Location& source, const platform::Folder& cache, std::uint64_t maxBytes,
                        bool copyAgain = false);
// Tests: called with the place of each cache copy once it is open, before
// it is judged. Returns the previous observer.
using CacheCopyObserver = void (*)(const platform::Location& copy);
CacheCopyObserver setCacheCopyObserver(CacheCopyObserver observer);
// The same, the place of the copy only.
platform::Location refreshCacheCopy(const platform::Location& source, const platform::Folder& cache,
                                    std::uint64_t maxBytes, bool copyAgain = false);

// Server mode: the cache copies of a query file and of its section index
// (none when the store's index is lost: sectionIndexLost; a cached index
// left from before is then removed), opened as openCacheCopy() opens them,
// and a pair that belongs together: once both are open, each store file is
// still as it was when its copy was taken, else (an import put a new
// version in place between the two) both are taken again, a few times at
// most. Throws platform::FileError (Czech) when the store has no such query
// file, its index cannot be copied, a cached index left from before cannot
// be removed (and why), or the store's files keep changing
// ("Soubor X se během čtení změnil nebo přestal být dostupný.").
struct QueryFileCopies {
  CacheCopy query;
  std::optional<CacheCopy> index;
};
QueryFileCopies openQueryFileCopies(const Places& places, std::int64_t territoryCode, std::string_view version,
                                    bool copyAgain = false);
// The same of the data folder `data` that the read holds (Places::readStore).
QueryFileCopies openQueryFileCopies(const Places& places, const platform::Folder& data, std::int64_t territoryCode,
                                    std::string_view version, bool copyAgain = false);

// The query file the version loader reads; its section index is the file of
// that name beside it. Outside server mode this is the store's file (in the
// data folder reached afresh). In server mode it is the cache copy, brought
// up to date with its index as openQueryFileCopies() does (`copyAgain`:
// copied again whatever it looks like). Throws platform::FileError (Czech)
// as that does, or when the store has no such query file.
platform::Location queryFileToRead(const Places& places, std::int64_t territoryCode, std::string_view version,
                                   bool copyAgain = false);
platform::Location queryFileToRead(const Places& places, const platform::Folder& data, std::int64_t territoryCode,
                                   std::string_view version, bool copyAgain = false);

}  // namespace velan::store
