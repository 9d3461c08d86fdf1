#pragma once
// Scripted dialogs for tests: answers come from a queue, and everything shown
// is recorded in order.
//
//   FakeDialogs d;
//   d.answerInput("123");              // the next input box answers "123"
//   d.answerMessage(MessageAnswer::Yes);
//   ... run the code under test ...
//   EXPECT_EQ(d.shown().at(0).text, "...");
//
// Each call takes the next queued answer; the answer must be of the call's
// kind, else the fake throws std::logic_error (the test then fails loudly).
// With the queue empty a call takes the safe default: Ok (OK box), Cancel
// (OK/Cancel), No (Yes/No), the empty text (input), "Ne" (question),
// nullopt (file dialogs) and false (printer set-up).
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dialogs.h"

namespace velan::platform {

class FakeDialogs : public Dialogs {
 public:
  enum class Kind { Message, Input, Question, OpenFile, SaveFile, PrinterSetup };

  // One dialog as it was shown.
  struct Shown {
    Kind kind;
    std::string title;  // the title as shown (the program's title when none was given)
    std::string text;         // message, prompt or question
    MessageButtons buttons = MessageButtons::Ok;
    std::string defaultText;  // input box: default text; save dialog: default name
    std::string filter;       // file dialogs
    FileKind fileKind = FileKind::Export;  // file dialogs
  };

  void answerMessage(MessageAnswer a) { queue_.emplace_back(a); }
  void answerInput(std::string text) { queue_.emplace_back(InputAnswer{std::move(text)}); }
  void answerQuestion(int answer) { queue_.emplace_back(QuestionReply{answer}); }
  // Answers the next open or save dialog; nullopt cancels it.
  void answerFile(std::optional<std::string> path) { queue_.emplace_back(FileAnswer{std::move(path)}); }
  void answerPrinterSetup(bool ok) { queue_.emplace_back(PrinterAnswer{ok}); }

  const std::vector<Shown>& shown() const { return shown_; }
  // Messages only, in order.
  std::vector<Shown> messages() const;
  // Answers still queued.
  std::size_t pending() const { return queue_.size(); }
  void clear() {
    shown_.clear();
    queue_.clear();
  }

  MessageAnswer message(std::string_view text, std::string_view title = {},
                        MessageButtons buttons = MessageButtons::Ok) override;
  std::string input(std::string_view prompt, std::string_view title, std::string_view defaultText = {}) override;
  int question(std::string_view caption, std::string_view text) override;
  std::optional<std::string> openFile(FileKind kind, std::string_view title, std::string_view filter) override;
  std::optional<std::string> saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                      std::string_view defaultName = {}) override;
  bool printerSetup() override;

 private:
  struct InputAnswer {
    std::string text;
  };
  struct QuestionReply {
    int answer;
  };
  struct FileAnswer {
    std::optional<std::string> path;
  };
  struct PrinterAnswer {
    bool ok;
  };
  using Answer = std::variant<MessageAnswer, InputAnswer, QuestionReply, FileAnswer, PrinterAnswer>;

  // The next queued answer when it is a T; nullopt when the queue is empty.
  template <typename T>
  std::optional<T> next();

  std::deque<Answer> queue_;
  std::vector<Shown> shown_;
};

}  // namespace velan::platform
