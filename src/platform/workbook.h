#pragma once
// Workbooks: a writer of Office Open XML workbooks (.xlsx) whose cells are
// typed text, so no spreadsheet program turns "12/3" into a date or "+a"
// into a formula; and a reader of the first column of the first sheet of an
// .xls or .xlsx workbook, or of the lines of a text file, the kind of file
// recognised by its content.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/folder.h"

namespace velan::platform {

// Collects the cells of one sheet and saves them as a workbook. The file is
// written into a file made new beside the target, put on the disk and
// renamed over the target only when it is complete, so a failed save leaves
// no file (and an existing one unchanged). The rename is made in the
// folder held open, and afterwards the target's name must hold the file
// written (its device and inode): when the temporary file's name no longer
// held it (replaced meanwhile, also in the moment before the rename), what
// was renamed goes back where it stood, the target is as it was, and the
// save fails saying so. Only a file under the target's name is replaced: a
// folder, a link or anything else there stays as it stands, and the save
// fails saying what stands there.
class WorkbookWriter {
 public:
  WorkbookWriter();
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // Cells by 0-based row and column (row 0 is the sheet's row 1).
  void setText(int row, int col, std::string_view utf8);
  void setNumber(int row, int col, double value);
  // A number cell shown in a number format ("###0.0000").
  void setNumber(int row, int col, double value, std::string_view numberFormat);
  // The font of every cell (the spreadsheet's default when not set).
  void setFont(std::string_view name, double size);
  // Each column as wide as its longest cell (as a spreadsheet's auto-fit).
  void setFitColumns(bool on) { fitColumns_ = on; }
  // Saves the first and only sheet; false with error() set on failure
  // ("Sešit X se nepodařilo uložit (why)."; a folder that does not exist or
  // refuses the file is said as failureReason() says it: "adresář Y
  // neexistuje", "chybí právo zápisu do adresáře Y (vlastník ...)").
  bool save(const std::filesystem::path& file);
  // The same as the file `name` of the open folder `folder`, made and
  // renamed through its descriptor; the file takes what the folder shares
  // (the group and rights of a folder that several users share).
  bool save(const Folder& folder, const std::string& name);
  const std::string& error() const { return error_; }

 private:
  struct Cell {
    int row, col;
    bool number;
    double value;
    std::string text;  // a number cell: its number format ("" general)
  };
  std::vector<Cell> cells_;
  std::string fontName_;
  double fontSize_ = 0;
  bool fitColumns_ = false;
  std::string error_;

  // Saves as the entry of the open folder `folder` that `file` names (its
  // file name), made with what `sharing` gives.
  bool saveIn(int folder, const std::filesystem::path& file, const std::optional<Sharing>& sharing);
};

// Tests: called with the path of a workbook's temporary file once it is
// made, before anything is written into it. Returns the previous observer.
using WorkbookTempObserver = void (*)(const std::filesystem::path&);
WorkbookTempObserver setWorkbookTempObserver(WorkbookTempObserver observer);
// Tests: called with the same path once the workbook is written and on the
// disk, just before it is renamed over the target.
WorkbookTempObserver setWorkbookRenameObserver(WorkbookTempObserver observer);

enum class WorkbookKind { Xls, Xlsx, Text };

// The kind of a file by its first bytes: the compound-document signature of
// .xls, the zip signature of .xlsx, anything else text.
WorkbookKind detectWorkbookKind(std::string_view firstBytes);

struct ColumnRead {
  bool ok = false;
  WorkbookKind kind = WorkbookKind::Text;
  // Workbooks: the cells of column A from row 1 to the sheet's last row, as
  // text (numbers as their digits, empty cells empty). Text files: the lines
  // (ended by CR, LF or CR LF), converted from code page 1250 unless the
  // file is UTF-8.
  std::vector<std::string> values;
  // Czech, names the file; a file that cannot be opened is said as
  // cannotOpenText() says it (the right that is missing and whose the
  // entry is that denies it).
  std::string error;
};

// Bounds of an .xlsx workbook: what one of its parts may unpack to and how
// deep its XML may nest. A workbook past them is refused like a damaged one.
struct WorkbookLimits {
  std::size_t maxPartBytes = std::size_t{512} << 20;
  int maxDepth = 128;
};

ColumnRead readFirstColumn(const std::filesystem::path& file, const WorkbookLimits& limits = {});

// The first column as readFirstColumn reads it, value by value, without
// holding the values: a text file is read in two passes through a buffer of
// bounded size (the first decides between UTF-8 and code page 1250), and a
// line ends at CR, LF or CR LF. A text line longer than kMaxLineBytes is
// handed over cut to its start. `take` gets each value in turn (the text
// valid during the call) and returns false to stop the reading. The result
// holds ok, kind and error; its values stay empty.
struct ColumnValue {
  WorkbookKind kind = WorkbookKind::Text;
  std::size_t row = 0;    // 0-based: the sheet's row, or the file's line
  std::string_view text;  // UTF-8
  bool cut = false;       // a text line cut to kMaxLineBytes
};
inline constexpr std::size_t kMaxLineBytes = 32767;  // the longest text a cell holds
ColumnRead scanFirstColumn(const std::filesystem::path& file, const std::function<bool(const ColumnValue&)>& take,
                           const WorkbookLimits& limits = {});

// A cell of a sheet read back: its text (a number as numberText writes it)
// and whether the workbook holds it as a number.
struct SheetCell {
  std::string text;
  bool number = false;
  bool operator==(const SheetCell&) const = default;
};
struct SheetRead {
  bool ok = false;
  // Rows from the sheet's row 1 to its last; each row as far as its last
  // cell, empty cells empty.
  std::vector<std::vector<SheetCell>> rows;
  std::string error;  // Czech, names the file
};
// Every cell of the first sheet of an .xlsx workbook (an exported grid read
// back); other files are refused with the message of an unreadable workbook.
SheetRead readSheet(const std::filesystem::path& file, const WorkbookLimits& limits = {});

// A number as a cell's text: whole numbers without decimals, others with up
// to 15 significant digits.
std::string numberText(double v);
// A number as a written workbook holds it: the shortest decimal that reads
// back as the value (0.5943, not 0.5943000000000001), without an exponent
// from 1e-5 to 1e15.
std::string numberCellText(double v);

}  // namespace velan::platform
