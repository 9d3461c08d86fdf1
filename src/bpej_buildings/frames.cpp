#include "bpej_buildings/frames.h"

namespace velan::bpej_buildings {

using results::FrameAnchor;
using results::FrameExport;
using results::FrameSearch;
using results::ListFrameConfig;

namespace {

// The three BPEJ windows: header boxes at 240 and 720, the district and
// municipality boxes at 1080, the territory and date boxes at 5880 (the date
// box 1092 wide), buttons 975 x 255 from the left and "Storno" at the right.
ListFrameConfig bpejWindow(double gridTop, double gridHeight, double buttonTop) {
  ListFrameConfig c;
  c.captionSuffix = results::CaptionSuffix::None;
  c.labels = {"Okres  ", "Obec  ", "Katastrální území  ", "Datum"};
  c.font = {"Microsoft Sans Serif", 7.8};
  results::FramePlaces& p = c.places;
  p.row1 = 240;
  p.row2 = 720;
  p.labelHeight = 252;
  p.boxHeight = 288;
  p.leftLabel = 240;
  p.leftLabelWidth = 732;
  p.leftBox = 1080;
  p.leftBoxWidth = 2532;
  p.rightLabel = 4320;
  p.rightLabelWidth = 1452;
  p.rightBox = 5880;
  p.rightBoxWidth = 2532;
  p.datumBoxWidth = 1092;
  p.gridLeft = 240;
  p.gridTop = gridTop;
  p.gridHeight = gridHeight;
  p.buttonTop = buttonTop;
  p.buttonHeight = 255;
  p.tisk = {240, 975};
  p.nahled = {1560, 975};
  p.exportXls = {2880, 975};
  // "Nový výběr" right of the export button, with the gap between "Tisk"
  // and "Náhled", as wide as "Tisk".
  p.vyber = {p.exportXls.left + p.exportXls.width + (p.nahled.left - p.tisk.left - p.tisk.width), p.tisk.width};
  p.storno = {7440, 975};
  p.designWidth = 9168;
  p.designHeight = 6564;
  return c;
}

// The two register windows: header boxes at 120 and 720, labels with a
// colon, the right-hand boxes at 6000; the layout aligns the right-hand
// column and "Storno" to the grid and keeps the designed height.
ListFrameConfig registerWindow(const char* formName, const char* caption, const char* captions,
                               const char* widths, int keyColumn, int stretchColumn) {
  ListFrameConfig c;
  c.formName = formName;
  c.caption = caption;
  c.captionSuffix = results::CaptionSuffix::None;
  c.captions = captions;
  c.widths = widths;
  c.keyColumn = keyColumn;
  c.labels = results::colonLabels();
  c.font = {"MS Sans Serif", 7.8};
  c.exportMode = FrameExport::Rows;
  c.reportTitle2 = caption;
  c.stretchColumn = stretchColumn;
  c.takesSlot = false;
  // The parcel list's places, with the grid further left and a narrower
  // date box.
  c.places = results::parcelListPlaces();
  c.places.gridLeft = 120;
  c.places.datumBoxWidth = 1575;
  return c;
}

}  // namespace

int normalTyp(int intTyp) { return intTyp == 2 ? 2 : 1; }

ListFrameConfig bpejFormConfig() {
  ListFrameConfig c = bpejWindow(1440, 4455, 6120);
  c.formName = "bpejForm";
  c.captions = "Číslo parcely,Výměra,Kód BPEJ,PolVZ,Dummy";
  c.widths = "16,16,20,18,0";
  c.keyColumn = 4;
  c.numberColumns = {1};
  c.textColumns = {0, 2};
  c.labels.katUz = "Katastrální území";
  c.font = {"Arial", 7.8};
  c.exportMode = FrameExport::Rows;
  c.exportName = "ParcelyBPEJ";
  c.newChoice = true;
  c.places.anchor = FrameAnchor::TerritoryBox;
  c.places.centreGrid = true;
  return c;
}

ListFrameConfig bpejsumConfig() {
  ListFrameConfig c = bpejWindow(1320, 3372, 4920);
  c.formName = "bpejsum";
  c.captions = ",Kód BPEJ,počet,výměra";
  c.widths = "6,12,12,12";
  c.numberColumns = {0, 2, 3};
  c.textColumns = {1};
  c.fixedCols = 1;
  c.search = FrameSearch::Simple;
  c.resetSearchOnFill = false;
  c.reportTitle2 = "Přehled BPEJ v katastrálním území";
  c.takesSlot = false;
  c.places.anchor = FrameAnchor::TerritoryBox;
  return c;
}

ListFrameConfig bpejFormAllConfig() {
  ListFrameConfig c = bpejWindow(1080, 4935, 6120);
  c.formName = "bpejFormAll";
  c.captions = "KÚ,Číslo parcely,Výměra,Kód BPEJ,PolVZ,Dummy";
  c.widths = "12,16,16,20,18,0";
  c.keyColumn = 5;
  c.textColumns = {0, 1, 3};
  c.numberColumns = {2};
  // No district, municipality or territory: the rows are of every
  // territory. The date in the first row.
  c.labels.okres.clear();
  c.labels.obec.clear();
  c.labels.katUz.clear();
  c.places.row2 = c.places.row1;
  c.territoryLink = false;
  c.newestDate = true;
  c.reportTitle = results::FrameTitle::Newest;
  c.labelBlock = results::FrameLabelBlock::MadeOnlyColon;
  c.takesSlot = false;
  return c;
}

ListFrameConfig soupBudConfig(int intTyp) {
  ListFrameConfig c =
      registerWindow("frmSoupBud", normalTyp(intTyp) == 2 ? "Rejstřík budov v KÚ" : "Soupis budov v KÚ",
                     "Budova,Typ,Na parcele,Způsob využití,LV,Dummy", "40,10,12,26,7,0", 5, 1);
  c.textColumns = {2};  // the parcel under the building
  c.exportName = normalTyp(intTyp) == 2 ? "RejstrikBudov" : "SoupisBudov";
  c.numberColumns = {4};
  return c;
}

ListFrameConfig soupJedConfig(int intTyp) {
  ListFrameConfig c =
      registerWindow("frmSoupJed", normalTyp(intTyp) == 2 ? "Rejstřík jednotek v KÚ" : "Soupis jednotek v KÚ",
                     "Č.jednotky,Budova,Typ jednotky,Zp.využití,Podíl na domě,LV,Dummy", "12,40,26,12,16,7,0", 6, 2);
  c.textColumns = {0};  // unit numbers such as 12/3
  c.exportName = normalTyp(intTyp) == 2 ? "RejstrikJednotek" : "SoupisJednotek";
  c.numberColumns = {5};
  return c;
}

}  // namespace velan::bpej_buildings
