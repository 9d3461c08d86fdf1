#pragma once
// The progress display of an import: an upper text line for the phase, a
// lower text line for the block or step, and two bars (percentages, may be
// fractional). The import drives it through the operations below; besides
// setting texts and bars they keep the counters that turn each further input
// line, record or step into bar positions and texts, so the import loops stay
// free of display arithmetic.
//
// `Progress` holds that state and logic and shows nothing. What is shown goes
// through the protected hooks: the window of the main program implements them
// with widgets, `HeadlessProgress` records them (tests, tools).
//
// Calling order by phase:
//  - phase 1 (reading): setLabel1, setUpdate1 once, per known block
//    set1Label2, per input line update1;
//  - phase 2 (split): setLabel1, setUpdate2, per block set2Label2, per record
//    loop setUpd2 once and upd2 per record, update2 when the block is done;
//  - phase 3 (writing): setLabel1, setPbar1(0), setPbar2(0); per territory
//    setLabel2, setUpd3(steps), upd3 after each step, update3(i, n).
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace velan::import {

class Progress {
 public:
  static constexpr int kTables = 21;

  Progress() = default;
  virtual ~Progress() = default;
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void setLabel1(std::string_view text);
  void setLabel2(std::string_view text);
  // Bars: the value is kept within 0..100.
  void setPbar1(double value);
  void setPbar2(double value);

  // Phase 1: a known block starts. Its line count starts at 0; the lower line
  // shows the block and the total line count so far.
  void set1Label2(int table, std::string_view block);
  // Phase 1 start: the input's length in bytes. The lower bar moves every
  // length / 10 000 lines (never for inputs under 10 000 bytes).
  void setUpdate1(std::int64_t fileLength);
  // One input line read; `position` is the number of bytes read so far.
  void update1(std::int64_t position);

  // Phase 2.
  void setUpdate2();
  void set2Label2(int table, std::string_view block);
  // A block is done: `sum` grows by its line count (never past the total);
  // the lower bar shows sum / total.
  void update2(int table, std::int64_t& sum);
  void setUpd2();
  // Runs for every record of every pass: the count inline, the display
  // every thousandth time.
  void upd2() {
    ++recordsDone_;
    if (++refresh_ >= 1000) showUpd2();
  }

  // Phase 3.
  void update3(std::int64_t index, std::int64_t count);
  void setUpd3(int steps);
  void upd3();

  // What the display shows now.
  const std::string& label1() const { return label1_; }
  const std::string& label2() const { return label2_; }
  double bar1() const { return bar1_; }
  double bar2() const { return bar2_; }
  // Input lines counted in phase 1, in all and per table (1..21).
  std::int64_t totalLines() const { return totalLines_; }
  std::int64_t tableLines(int table) const;

 protected:
  virtual void showLabel1(const std::string&) {}
  virtual void showLabel2(const std::string&) {}
  virtual void showBar1(double) {}
  virtual void showBar2(double) {}
  // Lets the user interface repaint.
  virtual void yield() {}

 private:
  void showUpd2();
  void label2(std::string text);
  void bar1(double v);
  void bar2(double v);
  std::int64_t& lines(int table);

  std::string label1_ = "Import dat", label2_ = "Fáze 1";
  double bar1_ = 0, bar2_ = 0;

  std::int64_t totalLines_ = 0;
  std::array<std::int64_t, kTables + 1> tableLines_{};
  std::int64_t scratchLines_ = 0;  // counts of a table number out of range
  int table_ = 0;
  std::string block_;
  int refresh_ = 0;
  int cycle_ = 0;
  std::int64_t fileLength_ = 0, interval_ = 0, positionCounter_ = 0;
  std::int64_t recordsDone_ = 0;
  int stepsTotal_ = 0, stepsDone_ = 0;
};

// Records every change (for tests) and optionally echoes the text lines to
// a stream (for tools).
class HeadlessProgress : public Progress {
 public:
  struct Event {
    enum Kind { Label1, Label2, Bar1, Bar2, Yield } kind;
    std::string text;
    double value = 0;
  };
  explicit HeadlessProgress(std::ostream* echo = nullptr, bool record = true) : echo_(echo), record_(record) {}

  const std::vector<Event>& events() const { return events_; }
  int yields() const { return yields_; }
  void clearEvents() { events_.clear(); }

 protected:
  void showLabel1(const std::string& t) override;
  void showLabel2(const std::string& t) override;
  void showBar1(double v) override;
  void showBar2(double v) override;
  void yield() override;

 private:
  std::ostream* echo_;
  bool record_;
  std::vector<Event> events_;
  int yields_ = 0;
};

}  // namespace velan::import
