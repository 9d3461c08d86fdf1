/*
 * Keeps the import's display state and turns counts into texts and bar values, passing each change
 * to virtual show hooks that do nothing in Progress and record or echo in HeadlessProgress. Phase
 * 1 counts input lines in all and per table, phase 2 turns those counts into shares as records are
 * split, phase 3 counts steps. Only the public operations call yield; the private setters store
 * and show.
 */
#include "import/progress.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace velan::import {

namespace {
constexpr std::string_view kBlockText = "Datový blok  ";
constexpr std::string_view kGap = "   ";

// NaN would pass std::clamp unchanged, so it is shown as 0.
double clampBar(double v) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0, 100.0);
}

std::string blockLine(std::string_view block, std::string_view tail) {
  std::string s(kBlockText);
  s += block;
  s += kGap;
  s += tail;
  return s;
}
}  // namespace

// A table number outside 0..21 gets a scratch counter reset to 0 at each call, so its counts go
// nowhere.
std::int64_t& Progress::lines(int table) {
  if (table < 0 || table > kTables) {
    scratchLines_ = 0;
    return scratchLines_;
  }
  return tableLines_[static_cast<std::size_t>(table)];
}

std::int64_t Progress::tableLines(int table) const {
  if (table < 0 || table > kTables) return 0;
  return tableLines_[static_cast<std::size_t>(table)];
}

void Progress::label2(std::string text) {
  label2_ = std::move(text);
  showLabel2(label2_);
}

void Progress::bar1(double v) {
  bar1_ = clampBar(v);
  showBar1(bar1_);
}

void Progress::bar2(double v) {
  bar2_ = clampBar(v);
  showBar2(bar2_);
}

void Progress::setLabel1(std::string_view text) {
  label1_ = text;
  showLabel1(label1_);
  yield();
}

void Progress::setLabel2(std::string_view text) {
  label2(std::string(text));
  yield();
}

void Progress::setPbar1(double value) {
  bar1(value);
  yield();
}

void Progress::setPbar2(double value) {
  bar2(value);
  yield();
}

void Progress::set1Label2(int table, std::string_view block) {
  block_ = block;
  table_ = table;
  lines(table) = 0;
  label2(blockLine(block_, std::to_string(totalLines_)));
  yield();
}

// With 250 000 bytes the interval is 25 lines; under 10 000 bytes it is 0, which the counter,
// checked after its increment, never equals.
void Progress::setUpdate1(std::int64_t fileLength) {
  fileLength_ = std::max<std::int64_t>(fileLength, 0);
  interval_ = fileLength_ / 10000;
  positionCounter_ = 0;
}

void Progress::update1(std::int64_t position) {
  ++totalLines_;
  // Table 0 counts toward the total only.
  if (table_ > 0) ++lines(table_);
  if (++refresh_ >= 1000) {
    refresh_ = 0;
    // Every 1000th line the upper bar steps through 1..99 and back to 0, unrelated to how much is
    // read.
    if (++cycle_ >= 100) cycle_ = 0;
    label2(blockLine(block_, std::to_string(tableLines(table_))));
    bar1(cycle_);
    yield();
  }
  if (++positionCounter_ == interval_) {
    positionCounter_ = 0;
    double pct = fileLength_ > 0 ? static_cast<double>(position + 1) / static_cast<double>(fileLength_) * 100.0 : 0;
    // Capped below 100, so reading never shows as done.
    bar2(std::min(pct, 99.99));
    yield();
  }
}

void Progress::setUpdate2() {
  cycle_ = 0;
  bar1(0);
  bar2(0);
}

void Progress::set2Label2(int table, std::string_view block) {
  table_ = table;
  block_ = block;
  recordsDone_ = 0;
  // A block with no lines counted in phase 1 keeps the previous lower line.
  if (tableLines(table) > 0) label2(blockLine(block_, "0"));
  refresh_ = 0;
  yield();
}

void Progress::update2(int table, std::int64_t& sum) {
  sum += tableLines(table);
  // Capped at the total; with no lines read the bar shows 100.
  if (sum > totalLines_) sum = totalLines_;
  bar2(totalLines_ > 0 ? static_cast<double>(sum) * 100.0 / static_cast<double>(totalLines_) : 100.0);
}

void Progress::setUpd2() {
  recordsDone_ = 0;
  if (tableLines(table_) > 0) label2(blockLine(block_, "0"));
  refresh_ = 0;
  yield();
}

void Progress::showUpd2() {
  refresh_ = 0;
  const std::int64_t n = tableLines(table_);
  // Example: 250 of 1000 records shows "250/1000" and 25.
  label2(blockLine(block_, std::to_string(recordsDone_) + "/" + std::to_string(n)));
  // Whole percent, halves to the even neighbour.
  bar1(n > 0 ? std::min(std::nearbyint(static_cast<double>(recordsDone_) * 100.0 / static_cast<double>(n)), 100.0)
             : 0.0);
  yield();
}

void Progress::update3(std::int64_t index, std::int64_t count) {
  bar2(count > 0 ? static_cast<double>(index) * 100.0 / static_cast<double>(count) : 100.0);
}

void Progress::setUpd3(int steps) {
  stepsTotal_ = steps;
  stepsDone_ = 0;
}

void Progress::upd3() {
  // Steps past the announced count stay at it; zero steps shows 100.
  if (++stepsDone_ > stepsTotal_) stepsDone_ = stepsTotal_;
  bar1(stepsTotal_ > 0 ? static_cast<double>(stepsDone_) * 100.0 / stepsTotal_ : 100.0);
}

void HeadlessProgress::showLabel1(const std::string& t) {
  if (record_) events_.push_back({Event::Label1, t, 0});
  if (echo_) *echo_ << t << '\n';
}

void HeadlessProgress::showLabel2(const std::string& t) {
  if (record_) events_.push_back({Event::Label2, t, 0});
  if (echo_) *echo_ << "  " << t << '\n';
}

void HeadlessProgress::showBar1(double v) {
  if (record_) events_.push_back({Event::Bar1, {}, v});
}

void HeadlessProgress::showBar2(double v) {
  if (record_) events_.push_back({Event::Bar2, {}, v});
}

void HeadlessProgress::yield() {
  // Yields are counted even when events are not recorded.
  ++yields_;
  if (record_) events_.push_back({Event::Yield, {}, 0});
}

}  // namespace velan::import
