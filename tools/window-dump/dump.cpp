/*
 * Turns what a window shows into the dump's tab-separated lines, escapes each text, and writes
 * message boxes taken from the scripted dialogs. It also points the printer at a PDF file and
 * reads whole-number inputs, rejecting values that are not whole numbers.
 */
#include "platform/values.h"
#include "window_dump.h"

namespace velan::tools {

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') {
      // CR LF counts as one line break: the LF after a CR is skipped, so "a\r\nb" becomes "a\nb"
      // with a single escaped break.
      out += "\\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

namespace {
std::string cell(std::string_view text, bool link) {
  std::string e = escaped(text);
  // Only link cells may begin with a bare "@": a plain "@x" becomes "\@x", and a link "@x" becomes
  // "@\@x".
  if (!e.empty() && e[0] == '@') e = "\\" + e;
  return link ? "@" + e : e;
}
}  // namespace

void Dump::caption(const std::string& text) { line("C\t" + cell(text, false)); }

void Dump::box(const std::string& control, const std::string& text) { line("B\t" + control + "\t" + cell(text, false)); }

void Dump::grid(int k, const platform::GridModel& g) {
  std::string align = "A" + std::to_string(k);
  for (int c = 0; c < g.cols(); ++c) {
    const platform::HAlign a = g.colAlignment(c);
    // Any alignment other than Right or Centre is written as L.
    align += a == platform::HAlign::Right ? "\tR" : a == platform::HAlign::Centre ? "\tC" : "\tL";
  }
  line(align);
  line("G" + std::to_string(k));
  for (int r = 0; r < g.rows(); ++r) {
    std::string l = std::to_string(r);
    for (int c = 0; c < g.cols(); ++c) l += "\t" + cell(g.text(r, c), g.isLink(r, c));
    line(l);
  }
}

// Only Message entries at index `from` or later are written.
void Dump::messages(const platform::FakeDialogs& dialogs, std::size_t from) {
  const auto& shown = dialogs.shown();
  for (std::size_t i = from; i < shown.size(); ++i)
    if (shown[i].kind == platform::FakeDialogs::Kind::Message)
      line("M\t" + cell(shown[i].title, false) + "\t" + cell(shown[i].text, false));
}

DumpDialogs::DumpDialogs(const std::string& pdf) : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // With an empty path the printer keeps its default output.
  if (!pdf.empty()) printInto(pdf);
}

void DumpDialogs::printInto(const std::string& pdf) {
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(QString::fromStdString(pdf));
}

long long numberInput(const std::map<std::string, std::string>& inputs, const std::string& name) {
  // at() throws std::out_of_range when the input is absent.
  const std::string& v = inputs.at(name);
  const auto d = platform::toDouble(v);
  // A fractional value fails because truncating it changes it: 3.5 becomes 3, which differs from
  // 3.5.
  if (!platform::isNumeric(v) || !d || *d != static_cast<double>(static_cast<long long>(*d)))
    throw UsageError("vstup " + name + " není celé číslo: " + v);
  return static_cast<long long>(*d);
}

}  // namespace velan::tools
