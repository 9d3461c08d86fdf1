#include "platform/workbook.h"

#include <freexl.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_messages.h"
#include "platform/own_files.h"
#include "platform/reading.h"
#include "platform/sharing.h"
#include "platform/temp_names.h"
#include "platform/text.h"
#include "platform/text_column.h"
#include "platform/workbook_numbers.h"
#include "platform/xlsx_reader.h"

namespace velan::platform {

// ---------------------------------------------------------------- writer ---

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setText(int row, int col, std::string_view utf8) {
  if (row < 0 || col < 0) return;
  cells_.push_back(Cell{row, col, false, 0.0, std::string(utf8)});
}

void WorkbookWriter::setNumber(int row, int col, double value) {
  if (row < 0 || col < 0) return;
  cells_.push_back(Cell{row, col, true, value, {}});
}

void WorkbookWriter::setNumber(int row, int col, double value, std::string_view numberFormat) {
  if (row < 0 || col < 0) return;
  cells_.push_back(Cell{row, col, true, value, std::string(numberFormat)});
}

void WorkbookWriter::setFont(std::string_view name, double size) {
  fontName_ = name;
  fontSize_ = size;
}

namespace {

std::atomic<WorkbookTempObserver> gTempObserver{nullptr};
std::atomic<WorkbookTempObserver> gRenameObserver{nullptr};

// What happened when a finished temporary file was put under the target's
// name: done; the name held another file, and both names were put back as
// they stood (Undone) or that could not be done (Taken: the other file
// stands under the target's name); the name held something other than a
// file (a folder, a link, ...), left where it stood (NotAFile) or, when it
// could not be put back, now under the temporary name (Moved); the rename
// failed.
enum class Placing { Done, Undone, Taken, NotAFile, Moved, Failed };

// Renames the entry `from` of the open folder over `to` and checks that
// `to` then holds the file `made`. Only a file (or nothing) under `to` is
// replaced: whatever else stands there is left as it stands, its status in
// `standing`. The two names are exchanged where the file system can (a new
// name only, when there is no target yet), so that when `to` does not hold
// the file made, or what the exchange took away from `to` is no file, both
// names are put back as they were: the target unchanged, whatever stood
// under `from` back there (Undone, NotAFile). A file the exchange put under
// `from` is removed once the workbook stands in its place. `error` gets the
// system's error number of a rename that failed.
Placing placeUnderName(int folder, const std::string& from, const std::string& to, const struct stat& made,
                       int& error, struct stat& standing) {
  const auto noFile = [&](const char* name) {
    return ::fstatat(folder, name, &standing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(standing.st_mode);
  };
  enum { Exchanged, Added, Renamed } how = Exchanged;
  // Something that comes under the target's name between the attempts is
  // exchanged with, as a target that stood there from the start.
  for (int attempt = 0;; ++attempt) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE) == 0) {
      how = Exchanged;
      break;
    }
    if (errno == ENOENT) {
      how = Added;
      if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) break;
      if (errno == EEXIST && attempt < 3) continue;
      if (errno != EINVAL && errno != ENOSYS) return error = errno, Placing::Failed;
    }
    // A file system without the exchange: a plain rename, over a file only
    // (a folder refuses it in any case).
    how = Renamed;
    if (noFile(to.c_str())) return Placing::NotAFile;
    if (::renameat(folder, from.c_str(), folder, to.c_str()) != 0) return error = errno, Placing::Failed;
    break;
  }
  // What the exchange took from the target's name goes back unless it is a
  // file.
  if (how == Exchanged && noFile(from.c_str()))
    return ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE) == 0 ? Placing::NotAFile
                                                                                       : Placing::Moved;
  struct stat named {};
  const bool holds = ::fstatat(folder, to.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode) &&
                     named.st_dev == made.st_dev && named.st_ino == made.st_ino;
  if (holds) {
    if (how == Exchanged) ::unlinkat(folder, from.c_str(), 0);
    return Placing::Done;
  }
  if (how == Exchanged && ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE) == 0)
    return Placing::Undone;
  if (how == Added && ::renameat2(folder, to.c_str(), folder, from.c_str(), RENAME_NOREPLACE) == 0)
    return Placing::Undone;
  return Placing::Taken;
}

// What stands in a file's place, as the messages say it: its kind, and its
// owner when that is another user.
std::string whatStandsText(const struct stat& standing) {
  std::string text = kindText(standing.st_mode);
  if (!ownedBySelf(standing)) text += " uživatele " + userName(standing.st_uid);
  return text;
}

// Why a save is refused when something other than a file stands under the
// workbook's name.
std::string notAFileText(const struct stat& standing) {
  return "pod jeho jménem stojí " + whatStandsText(standing) + "; sešitem program nahradí jen obyčejný soubor";
}

std::string failedSave(const std::filesystem::path& file, std::string_view why) {
  return "Sešit " + file.string() + " se nepodařilo uložit (" + std::string(why) + ").";
}

// Why the workbook library could not write the workbook `file`, in the
// user's words: a file of its own it could not make, read or write is said
// by the system's error number `error` it left (the files the program may
// hold open, the disk, a right), never by the library's own text, which
// guesses (and is English).
std::string libraryFailure(lxw_error err, int error, const std::filesystem::path& file) {
  switch (err) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return "nedostatek paměti";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      switch (error) {
        case EMFILE:
        case ENFILE:
        case ENOSPC:
        case EDQUOT:
        case EROFS:
        case EACCES:
        case EPERM: return failureReason(FileAction::Open, Location(file), error);
        case ENOMEM: return "nedostatek paměti";
        default: break;
      }
      return err == LXW_ERROR_CREATING_XLSX_FILE ? "soubor sešitu nelze zapsat"
                                                 : "pracovní soubory sešitu nelze zapsat";
    default: return "sešit nelze sestavit (chyba knihovny sešitů č. " + std::to_string(static_cast<int>(err)) + ")";
  }
}

}  // namespace

bool WorkbookWriter::save(const std::filesystem::path& file) {
  // Everything below is done in the folder held open, by the entries' own
  // names.
  // (Opened as a place only: a file is made in a folder that the user may
  // write and enter, whether or not it may be listed.)
  const std::filesystem::path folderPath = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  const Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.isOpen()) {
    // Why: a folder that does not exist, or a right that is missing on the
    // way, named with whose the folder is.
    error_ = failedSave(file, failureReason(FileAction::Open, Location(file), errno));
    return false;
  }
  return saveIn(folder.fd(), file, std::nullopt);
}

bool WorkbookWriter::save(const Folder& folder, const std::string& name) {
  if (!folder.isOpen()) {
    error_ = failedSave(folder.path() / name, "soubor nelze založit");
    return false;
  }
  return saveIn(folder.fd(), folder.path() / name, folder.sharing());
}

bool WorkbookWriter::saveIn(int folder, const std::filesystem::path& file, const std::optional<Sharing>& sharing) {
  const std::string name = file.filename().string();
  error_.clear();
  constexpr int kMaxRows = 1048576, kMaxCols = 16384, kMaxText = 32767;
  for (const Cell& c : cells_) {
    if (c.row >= kMaxRows || c.col >= kMaxCols) {
      error_ = failedSave(file, "příliš mnoho řádků nebo sloupců");
      return false;
    }
    if (!c.number && charCount(c.text) > static_cast<std::size_t>(kMaxText)) {
      error_ = failedSave(file, "příliš dlouhý text buňky");
      return false;
    }
  }
  // Rows are written in order and each row leaves memory once written
  // (strings inline), so large grids stay quick and small.
  std::stable_sort(cells_.begin(), cells_.end(),
                   [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  // Only a file under the workbook's name is replaced: a folder, a link or
  // anything else stays as it stands (looked at again when the workbook is
  // put in place).
  if (struct stat standing {}; ::fstatat(folder, name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
                                !S_ISREG(standing.st_mode)) {
    error_ = failedSave(file, notAFileText(standing));
    return false;
  }
  // The workbook is written into a file made new beside the target (never
  // through a link; it takes what the folder shares) and renamed over it.
  // The library opens its output by name: it is given the name of the
  // descriptor of the file made, so it writes that file whatever stands
  // under the file's own name meanwhile.
  struct {
    int fd = -1;
    std::string name;
  } made;
  int madeError = 0;
  for (int attempt = 0; made.fd < 0 && attempt < 100; ++attempt) {
    const std::string hex = randomHex(6);
    if (hex.empty()) break;
    made.name = tempFileName(name, hex);
    made.fd = ::openat(folder, made.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    madeError = made.fd < 0 ? errno : 0;
    if (made.fd < 0 && errno != EEXIST) break;
  }
  if (made.fd < 0) {
    // The file is made beside the workbook's name: the folder's rights
    // (or the disk) decide.
    error_ = failedSave(file, madeError == 0 ? std::string("soubor nelze založit")
                                             : failureReason(FileAction::Remove, Location(file), madeError));
    return false;
  }
  if (sharing) giveShared(made.fd, *sharing, false);
  const std::filesystem::path tmp = file.parent_path() / made.name;
  struct stat madeStat {};
  ::fstat(made.fd, &madeStat);
  // True while the temporary name holds the file made.
  const auto nameHoldsMade = [&] {
    struct stat st {};
    return ::fstatat(folder, made.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == madeStat.st_dev && st.st_ino == madeStat.st_ino;
  };
  struct Closing {
    int& fd;
    ~Closing() {
      if (fd >= 0) ::close(fd);
    }
  } closing{made.fd};
  // A failed save removes the temporary name, unless it no longer holds the
  // file made.
  const auto fail = [&](std::string_view why) {
    if (nameHoldsMade()) ::unlinkat(folder, made.name.c_str(), 0);
    error_ = failedSave(file, why);
    return false;
  };
  if (const WorkbookTempObserver observer = gTempObserver.load()) observer(tmp);
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(made.fd);
  struct stat viaDescriptor {};
  const bool descriptorNamed = ::stat(byDescriptor.c_str(), &viaDescriptor) == 0 &&
                               viaDescriptor.st_dev == madeStat.st_dev && viaDescriptor.st_ino == madeStat.st_ino;
  const std::string outName = descriptorNamed ? byDescriptor : tmp.string();
  // The library's own work files go into the folder held open as well.
  const std::string folderByDescriptor = "/proc/self/fd/" + std::to_string(folder);
  const std::string tmpDir = descriptorNamed                 ? folderByDescriptor
                             : tmp.parent_path().empty() ? std::string(".")
                                                         : tmp.parent_path().string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmpDir.c_str());
  lxw_workbook* wb = workbook_new_opt(outName.c_str(), &options);
  if (!wb) return fail("nelze založit sešit");
  // The sheet's rows go into a work file of the library's own from the
  // start: where it cannot be made, there is no sheet.
  errno = 0;
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  if (!ws) {
    const int error = errno;
    lxw_workbook_free(wb);
    return fail(libraryFailure(LXW_ERROR_CREATING_TMPFILE, error, file));
  }
  // One format per number format, each with the sheet's font. Text cells
  // carry the text number format "@": typed over in a spreadsheet they stay
  // text as well.
  std::map<std::string, lxw_format*> formats;
  const auto formatOf = [&](const std::string& numberFormat) -> lxw_format* {
    auto it = formats.find(numberFormat);
    if (it != formats.end()) return it->second;
    lxw_format* f = nullptr;
    if (!numberFormat.empty() || !fontName_.empty()) {
      f = workbook_add_format(wb);
      if (!numberFormat.empty()) format_set_num_format(f, numberFormat.c_str());
      if (!fontName_.empty()) {
        format_set_font_name(f, fontName_.c_str());
        format_set_font_size(f, fontSize_);
      }
    }
    return formats.emplace(numberFormat, f).first->second;
  };
  lxw_format* textFormat = formatOf("@");
  errno = 0;
  lxw_error err = LXW_NO_ERROR;
  if (fitColumns_) {
    // Widths in characters of the longest text; numbers as written.
    std::map<int, std::size_t> widths;
    for (const Cell& c : cells_) {
      const std::size_t n = c.number ? numberCellText(c.value).size() + (c.text.empty() ? 0 : 4) : charCount(c.text);
      widths[c.col] = std::max(widths[c.col], n);
    }
    for (const auto& [col, n] : widths)
      if (err == LXW_NO_ERROR)
        err = worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                   std::min(255.0, static_cast<double>(n) + 2.0), nullptr);
  }
  for (const Cell& c : cells_) {
    if (err != LXW_NO_ERROR) break;
    const auto row = static_cast<lxw_row_t>(c.row);
    const auto col = static_cast<lxw_col_t>(c.col);
    err = c.number ? worksheet_write_number(ws, row, col, c.value, formatOf(c.text))
                   : worksheet_write_string(ws, row, col, c.text.c_str(), textFormat);
  }
  const int writeError = errno;
  errno = 0;
  const lxw_error closeErr = workbook_close(wb);  // frees the workbook in any case
  const int closeError = errno;
  if (err != LXW_NO_ERROR) return fail(libraryFailure(err, writeError, file));
  if (closeErr != LXW_NO_ERROR) return fail(libraryFailure(closeErr, closeError, file));
  // The library writes numbers with sixteen digits: each is put back as
  // its shortest decimal.
  NumberCells numbers;
  for (const Cell& c : cells_)
    if (c.number && std::isfinite(c.value)) numbers[{c.row, c.col}] = c.value;
  if (const std::string why = shortenWrittenNumbers(made.fd, numbers); !why.empty()) return fail(why);
  // Only the file made goes over the target, and only once it is on the disk.
  if (!nameHoldsMade())
    return fail("jeho dočasný soubor " + tmp.string() + " byl během ukládání nahrazen jiným souborem");
  // The file stays open until it stands under its name: its inode is not
  // given to a file made in its place meanwhile.
  const int error = ::fsync(made.fd) != 0 ? errno : 0;
  if (error != 0)
    return fail(error == ENOSPC || error == EDQUOT ? "na disku není dost místa" : "data nelze zapsat na disk");
  // Put under its name in the folder held open, and checked there.
  if (const WorkbookTempObserver observer = gRenameObserver.load()) observer(tmp);
  int renameError = 0;
  struct stat standing {};
  const Placing placed = placeUnderName(folder, made.name, name, madeStat, renameError, standing);
  if (placed == Placing::Undone || placed == Placing::Taken) {
    error_ = failedSave(file, "jeho dočasný soubor " + tmp.string() +
                                  " byl před přejmenováním nahrazen jiným souborem, který " +
                                  (placed == Placing::Undone ? "program pod jménem sešitu nenechal"
                                                             : "nyní stojí pod jménem sešitu"));
    return false;
  }
  if (placed == Placing::NotAFile) return fail(notAFileText(standing));
  if (placed == Placing::Moved) {
    error_ = "Sešit " + file.string() + " je uložen, ale co stálo pod jeho jménem (" + whatStandsText(standing) +
             "), je nyní pod jménem " + tmp.string() + ".";
    return false;
  }
  if (placed == Placing::Failed) return fail(failureReason(FileAction::Remove, Location(file), renameError));
  return true;
}

WorkbookTempObserver setWorkbookTempObserver(WorkbookTempObserver observer) {
  return gTempObserver.exchange(observer);
}

WorkbookTempObserver setWorkbookRenameObserver(WorkbookTempObserver observer) {
  return gRenameObserver.exchange(observer);
}

// ---------------------------------------------------------------- reader ---

WorkbookKind detectWorkbookKind(std::string_view b) {
  static constexpr unsigned char kOle[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() >= 8 && std::equal(kOle, kOle + 8, reinterpret_cast<const unsigned char*>(b.data())))
    return WorkbookKind::Xls;
  if (b.size() >= 4 && b.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return WorkbookKind::Xlsx;
  return WorkbookKind::Text;
}

// Written without the locale: a decimal point whatever the user's settings.
std::string numberText(double v) {
  if (!std::isfinite(v)) return {};
  char buf[40];
  const bool whole = v == std::floor(v) && std::fabs(v) < 1e15;
  const auto res = whole ? std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::fixed, 0)
                         : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

std::string numberCellText(double v) {
  if (!std::isfinite(v)) return {};
  if (v == 0) return "0";
  char buf[400];
  const double a = std::fabs(v);
  const auto res = a >= 1e-5 && a < 1e15 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                                         : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

namespace {

ColumnRead scanXls(const std::filesystem::path& file, const std::function<bool(const ColumnValue&)>& take) {
  ColumnRead res;
  res.kind = WorkbookKind::Xls;
  const void* handle = nullptr;
  const int rc = freexl_open(file.string().c_str(), &handle);
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (rc != FREEXL_OK || freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    res.error = unreadableWorkbook(file);
    return res;
  }
  std::string text;
  for (unsigned int r = 0; r < rows; ++r) {
    text.clear();
    FreeXL_CellValue v;
    if (cols > 0 && freexl_get_cell_value(handle, r, 0, &v) == FREEXL_OK) {
      switch (v.type) {
        case FREEXL_CELL_INT: text = std::to_string(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (v.value.text_value) text = v.value.text_value;
          break;
        default: break;
      }
    }
    if (!take({WorkbookKind::Xls, r, text, false})) break;
  }
  freexl_close(handle);
  res.ok = true;
  return res;
}

// The bytes of a file; nullopt with the message when it cannot be read.
// (A file that cannot be opened is said with the right that is missing and
// whose the file is: openForReading.)
std::optional<std::string> fileBytes(const std::filesystem::path& file, std::string& error) {
  try {
    return readFile(Location(file));
  } catch (const FileError& e) {
    error = e.what();
  } catch (const std::exception&) {
    error = cannotReadText(Location(file));
  }
  return std::nullopt;
}

// The first bytes of a file, enough to tell its kind.
std::optional<std::string> firstBytes(const std::filesystem::path& file, std::string& error) {
  int fd = -1;
  try {
    fd = openForReading(Location(file), Links::Follow);
  } catch (const FileError& e) {
    error = e.what();
    return std::nullopt;
  }
  std::string head(8, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      error = cannotReadText(Location(file));
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head.resize(got);
  return head;
}

}  // namespace

ColumnRead scanFirstColumn(const std::filesystem::path& file, const std::function<bool(const ColumnValue&)>& take,
                           const WorkbookLimits& limits) {
  ColumnRead res;
  const std::optional<std::string> head = firstBytes(file, res.error);
  if (!head) return res;
  switch (detectWorkbookKind(*head)) {
    case WorkbookKind::Xls: return scanXls(file, take);
    case WorkbookKind::Xlsx: {
      const std::optional<std::string> bytes = fileBytes(file, res.error);
      if (!bytes) return res;
      return scanXlsxColumn(*bytes, file, take, limits);
    }
    case WorkbookKind::Text: break;
  }
  return scanTextColumn(file, take);
}

ColumnRead readFirstColumn(const std::filesystem::path& file, const WorkbookLimits& limits) {
  std::vector<std::string> values;
  ColumnRead res = scanFirstColumn(
      file,
      [&](const ColumnValue& v) {
        values.emplace_back(v.text);
        return true;
      },
      limits);
  if (res.ok) res.values = std::move(values);
  return res;
}

SheetRead readSheet(const std::filesystem::path& file, const WorkbookLimits& limits) {
  SheetRead res;
  const std::optional<std::string> bytes = fileBytes(file, res.error);
  if (!bytes) return res;
  if (detectWorkbookKind(*bytes) != WorkbookKind::Xlsx) {
    res.error = unreadableWorkbook(file);
    return res;
  }
  return readXlsxSheet(*bytes, file, limits);
}

}  // namespace velan::platform
