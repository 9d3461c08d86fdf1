#pragma once
// window-dump: the pieces that a registered window uses.
//
// Registering a window: add one entry to registeredWindows() (windows.cpp)
// with its form name, whether it needs a loaded territory, its inputs (the
// names of its public variables, `name=value` on the command line) and a
// function that opens the window over the context exactly as the program
// does and writes what it shows through the Dump:
//
//   {"nknForm", true, {"lngCisloLV", "all"}, dumpNknForm},
//
// The function returns 0 when the window was filled, 2 when it did not open
// (its messages are written), and throws UsageError for bad input. Any
// message shown makes the exit status 2 (main.cpp), whatever it returned.
#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs_fake.h"
#include "platform/grid_model.h"
#include "results/qt/page_printing_qt.h"
#include "results/window_context.h"
#include "session/session.h"

namespace velan::tools {

// A usage error, a bad input value: exit status 1, the text on standard error.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "\" as "\\", a tab as "\t", a line break as "\n" (CR LF, CR and LF alike).
std::string escaped(std::string_view text);

// The output: UTF-8 lines ended by LF.
class Dump {
 public:
  explicit Dump(std::ostream& out) : out_(out) {}
  void line(const std::string& text) { out_ << text << '\n'; }
  void caption(const std::string& text);                         // C
  void box(const std::string& control, const std::string& text);  // B
  // A<k> with the alignment of every column (L left, R right, C centred),
  // then G<k>, then row 0 (captions) to the last, every column; a link cell
  // begins with "@", a cell that begins with "@" itself with "\@".
  void grid(int k, const platform::GridModel& g);
  // M lines of every message box shown (after `from`).
  void messages(const platform::FakeDialogs& dialogs, std::size_t from = 0);

 private:
  std::ostream& out_;
};

// The dump's dialogs: scripted (platform/dialogs_fake.h), and with pdf=PATH
// an active printer that writes the PDF file PATH, as a printer set up to
// print into that file would.
class DumpDialogs : public platform::FakeDialogs, public results::PrinterOfDialogs {
 public:
  explicit DumpDialogs(const std::string& pdf);
  const QPrinter& activePrinter() const override { return *printer_; }
  // The printer writes the PDF file `pdf` from now on.
  void printInto(const std::string& pdf);

 private:
  std::unique_ptr<QPrinter> printer_;
};

// What a window's dump function gets.
struct DumpRun {
  results::WindowContext context;
  platform::FakeDialogs& dialogs;
  const std::map<std::string, std::string>& inputs;
  Dump& out;
  // The program's state after start-up (the store-wide commands read its
  // tables of territories, municipalities and districts; the windows over
  // all territories take the newest date of the store they read).
  ui::Session* session = nullptr;
  // pdf=PATH (empty: no printout), and the messages that the printout into
  // it showed as a matter of course (where the file is), which neither
  // count as messages of the window nor are written.
  std::string pdf;
  std::set<std::size_t> quietMessages;
  // Points the printer at another PDF file (the printouts of every LV).
  std::function<void(const std::string&)> printInto;
};

// The input every window that prints takes: pdf=PATH, the window's "Tisk"
// into the PDF file PATH (an existing file is replaced).
inline constexpr const char* kPdfInput = "pdf";

struct WindowEntry {
  const char* name;
  bool needsTerritory;
  std::vector<const char*> inputs;
  std::function<int(DumpRun&)> dump;
};

const std::vector<WindowEntry>& registeredWindows();

// An input as a whole number; UsageError when it is not one.
long long numberInput(const std::map<std::string, std::string>& inputs, const std::string& name);

}  // namespace velan::tools
