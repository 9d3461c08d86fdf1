#pragma once
// The description of the list window that the frame tests configure.
#include "results/list_frame.h"

namespace velan::results::testing {

// LV numbers, parcels, areas (numeric) and a hidden sort key; export,
// "Nový výběr", a second report title and a stretch column.
inline ListFrameConfig testListConfig() {
  ListFrameConfig c;
  c.formName = "testList";
  c.caption = "Zkušební seznam k datu ";
  c.captions = "LV,Parcela,Výměra,Dummy";
  c.widths = "8,12,10,0";
  c.keyColumn = 3;
  c.numericColumns = {2};
  c.exportMode = FrameExport::Rows;
  c.reportTitle2 = "Zkušební sestava";
  c.stretchColumn = 2;
  c.newChoice = true;
  return c;
}

}  // namespace velan::results::testing
