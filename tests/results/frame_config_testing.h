#pragma once
// The description of the list window that the frame tests configure, and
// readers of the report lines that the frame writes.
#include <cstring>
#include <string>
#include <vector>

#include "results/list_frame.h"

namespace velan::results::testing {

// The texts of the cells of a table row line ("\pard\intbl text\cell"; a
// right-aligned cell "\pard\intbl\qr\ri100 text\cell").
inline std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> out;
  const std::string open = "\\pard\\intbl";
  for (std::size_t p = line.find(open); p != std::string::npos; p = line.find(open, p + 1)) {
    const std::size_t end = line.find("\\cell", p);
    if (end == std::string::npos) break;
    std::string t = line.substr(p + open.size(), end - p - open.size());
    if (t.rfind("\\qr\\ri", 0) == 0) {
      std::size_t k = 6;
      while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
      t.erase(0, k);
    }
    for (const char* mark : {"\\b0", "\\b"}) {
      for (std::size_t m = t.find(mark); m != std::string::npos; m = t.find(mark)) t.erase(m, std::strlen(mark));
    }
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    out.push_back(t);
  }
  return out;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// The cells of every table row of the report's lines.
inline std::vector<std::vector<std::string>> tableRows(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& l : lines)
    if (l.find("\\row") != std::string::npos) rows.push_back(cellsOf(l));
  return rows;
}

// LV numbers, parcels, areas (numeric) and a hidden sort key; export,
// "Nový výběr", a second report title and a stretch column.
inline ListFrameConfig testListConfig() {
  ListFrameConfig c;
  c.formName = "testList";
  c.caption = "Zkušební seznam k datu ";
  c.captions = "LV,Parcela,Výměra,Dummy";
  c.widths = "8,12,10,0";
  c.keyColumn = 3;
  c.numberColumns = {0, 2};
  c.exportMode = FrameExport::Rows;
  c.exportName = "ZkusebniSeznam";
  c.reportTitle2 = "Zkušební sestava";
  c.stretchColumn = 2;
  c.newChoice = true;
  return c;
}

}  // namespace velan::results::testing
