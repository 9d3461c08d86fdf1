/*
 * Records every dialog call of the fake and answers it from the queue of scripted answers. Each
 * dialog method first appends its Shown record, then asks next<T>() for an answer of its own kind,
 * and falls back to a fixed default when the queue is empty. Message and input boxes record the
 * program's title when given none.
 */
#include "platform/dialogs_fake.h"

#include <stdexcept>

namespace velan::platform {

template <typename T>
std::optional<T> FakeDialogs::next() {
  if (queue_.empty()) return std::nullopt;
  Answer a = std::move(queue_.front());
  queue_.pop_front();
  // The answer is popped before this check, so an answer of the wrong kind is consumed even though
  // the call throws.
  if (!std::holds_alternative<T>(a))
    throw std::logic_error("FakeDialogs: the next queued answer is for another kind of dialog");
  return std::get<T>(std::move(a));
}

// Returns copies of the message records, keeping their order in shown_.
std::vector<FakeDialogs::Shown> FakeDialogs::messages() const {
  std::vector<Shown> out;
  for (const auto& s : shown_)
    if (s.kind == Kind::Message) out.push_back(s);
  return out;
}

MessageAnswer FakeDialogs::message(std::string_view text, std::string_view title, MessageButtons buttons) {
  Shown s{Kind::Message, std::string(title.empty() ? kProgramTitle : title), std::string(text), buttons, {}, {}, {}};
  shown_.push_back(std::move(s));
  if (auto a = next<MessageAnswer>()) return *a;
  // With the queue empty, an OK/Cancel box answers Cancel and a Yes/No box answers No, as if
  // closed.
  return closedAnswer(buttons);
}

std::string FakeDialogs::input(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  shown_.push_back({Kind::Input, std::string(title.empty() ? kProgramTitle : title), std::string(prompt),
                    MessageButtons::OkCancel, std::string(defaultText), {}, {}});
  if (auto a = next<InputAnswer>()) return a->text;
  return {};
}

int FakeDialogs::question(std::string_view caption, std::string_view text) {
  // The caption is recorded as given, so an empty caption does not become the program's title.
  shown_.push_back({Kind::Question, std::string(caption), std::string(text), MessageButtons::Ok, {}, {}, {}});
  if (auto a = next<QuestionReply>()) return a->answer;
  return kAnswerNo;
}

std::optional<std::string> FakeDialogs::openFile(FileKind kind, std::string_view title, std::string_view filter) {
  shown_.push_back({Kind::OpenFile, std::string(title), {}, MessageButtons::Ok, {}, std::string(filter), kind});
  if (auto a = next<FileAnswer>()) return a->path;
  return std::nullopt;
}

std::optional<std::string> FakeDialogs::saveFile(FileKind kind, std::string_view title, std::string_view filter,
                                                 std::string_view defaultName) {
  // The save dialog's default name is recorded in defaultText, the field that holds an input box's
  // default text.
  shown_.push_back({Kind::SaveFile, std::string(title), {}, MessageButtons::Ok, std::string(defaultName),
                    std::string(filter), kind});
  if (auto a = next<FileAnswer>()) return a->path;
  return std::nullopt;
}

bool FakeDialogs::printerSetup() {
  shown_.push_back({Kind::PrinterSetup, {}, {}, MessageButtons::Ok, {}, {}, {}});
  if (auto a = next<PrinterAnswer>()) return a->ok;
  return false;
}

}  // namespace velan::platform
