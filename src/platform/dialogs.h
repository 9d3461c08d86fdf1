#pragma once
// The dialog interface: every message box, input box, question, file dialog
// and the printer set-up of the program goes through it, so that the windows
// and routines are tested with a scripted fake (dialogs_fake.h) and run with
// the Qt implementation (qt/dialogs_qt.h).
//
// Texts are UTF-8. A line break inside a message is "\r\n" (as the program's
// messages are written); the implementations show it as one line break.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velan::platform {

// The program's title: the title of every message box without one of its own.
inline constexpr std::string_view kProgramTitle = "Informační systém VELAN-KN";

enum class MessageButtons { Ok, OkCancel, YesNo };
// Closing a box without a button answers Cancel (OK/Cancel), No (Yes/No) or
// Ok (OK only).
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Answers of the four-answer question.
enum QuestionAnswer : int {
  kAnswerNone = 0,
  kAnswerYes = 1,      // "Ano"
  kAnswerNo = 2,       // "Ne" (also the close box)
  kAnswerYesAll = 3,   // "Všechny KU": yes, and the same for all further cases
  kAnswerNoAll = 4,    // "Žádné KU": no, and the same for all further cases
};

// The answer of a message box closed without a button.
MessageAnswer closedAnswer(MessageButtons buttons);

// What a file dialog chooses: each kind starts in the folder the user last
// chose a file of that kind in (at first the user's documents folder).
enum class FileKind {
  Export,      // workbooks written from a grid
  Printout,    // printouts written to a PDF file
  Vfk,         // exchange files to import
  ParcelList,  // lists of parcel numbers to read
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Message box. An empty title shows the program's title.
  virtual MessageAnswer message(std::string_view text, std::string_view title = {},
                                MessageButtons buttons = MessageButtons::Ok) = 0;

  // Input box with a prompt, a title and a default text; "Cancel" and the
  // close box give the empty text, as an empty answer does.
  virtual std::string input(std::string_view prompt, std::string_view title,
                            std::string_view defaultText = {}) = 0;

  // The question with the four answers "Ano", "Ne", "Všechny KU" and
  // "Žádné KU" (1 to 4); the caption is the window's title. Closing it by its
  // close box answers "Ne" (2).
  virtual int question(std::string_view caption, std::string_view text) = 0;

  // File open and save of a kind of file. `filter` is written as pairs
  // "description|patterns", joined by "|", the patterns separated by ";"
  // ("vfk|*.vfk", "xls;txt|*.xls;*.txt"); patterns also match upper-case
  // names. The chosen path, or nullopt when the user cancels. The save
  // dialog offers `defaultName` (a bare name in the kind's folder), asks
  // before it names a file that exists, and gives a name typed without an
  // extension the first filter's.
  virtual std::optional<std::string> openFile(FileKind kind, std::string_view title, std::string_view filter) = 0;
  virtual std::optional<std::string> saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                              std::string_view defaultName = {}) = 0;

  // The printer set-up dialog; true when the user confirmed a choice, which
  // then applies to the program's later printing.
  virtual bool printerSetup() = 0;
};

// Dialogs whose messages (OK boxes) are held back until release(): a step
// whose messages may turn out to be of no account (a read that is done
// again) shows them only once it is decided. Every other dialog is shown
// at once through `shown`.
class HeldMessages : public Dialogs {
 public:
  explicit HeldMessages(Dialogs& shown) : shown_(shown) {}
  bool any() const { return !held_.empty(); }
  // Shows the messages held, in order.
  void release();
  // Forgets them.
  void drop() { held_.clear(); }

  MessageAnswer message(std::string_view text, std::string_view title = {},
                        MessageButtons buttons = MessageButtons::Ok) override;
  std::string input(std::string_view prompt, std::string_view title, std::string_view defaultText = {}) override {
    return shown_.input(prompt, title, defaultText);
  }
  int question(std::string_view caption, std::string_view text) override { return shown_.question(caption, text); }
  std::optional<std::string> openFile(FileKind kind, std::string_view title, std::string_view filter) override {
    return shown_.openFile(kind, title, filter);
  }
  std::optional<std::string> saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                      std::string_view defaultName = {}) override {
    return shown_.saveFile(kind, title, filter, defaultName);
  }
  bool printerSetup() override { return shown_.printerSetup(); }

 private:
  Dialogs& shown_;
  std::vector<std::pair<std::string, std::string>> held_;  // text, title
};

// The question before an existing file is replaced: "Soubor <cesta> již
// existuje.\r\nChcete jej přepsat?" (Ano/Ne).
std::string replaceQuestion(std::string_view file);
// True when the file does not exist, or when the user answers "Ano" to the
// question whether it may be replaced.
bool mayReplaceFile(std::string_view file, Dialogs& dialogs);

// One filter of a filter text: its description and its patterns.
struct FileFilter {
  std::string description;
  std::string patterns;  // "*.xls;*.txt"
};
// Splits "vfk|*.vfk|xls;txt|*.xls;*.txt" into its pairs; a trailing
// description without patterns is dropped.
std::vector<FileFilter> parseFileFilter(std::string_view filter);
// True when the file name matches one of the ";"-separated patterns
// ("*.vfk"), ignoring letter case.
bool matchesFilter(std::string_view fileName, std::string_view patterns);

}  // namespace velan::platform
