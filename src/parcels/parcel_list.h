#pragma once
// frmSoupPar, the parcel list, without widgets: its frame description, its
// caption and the fill of its grid from table set 1.
//
// Two modes, by the filter's numbering pair: the parcel list ("Soupis
// parcel"), every parcel of the territory that passes the filter; and the
// comparison list ("Srovnávací sestavení", the pair (10, 10)), the parcels
// whose linked KN parcel (PAR CISLO_PKN) is the number `ParCis` exactly.
// The rows are the parcel rows (results/parcel_row.h) in display order, at
// most kMaxParcelRows of them.
#include <string>

#include "platform/grid_model.h"
#include "results/links.h"
#include "results/list_frame.h"
#include "results/parcel_filter.h"
#include "results/parcel_row.h"
#include "store/codelists.h"
#include "store/table_set.h"

namespace velan::parcels {

// The window's public inputs.
struct SoupParInputs {
  std::string ParCis;  // the comparison list's KN parcel number
  results::ParcelFilter filter;
};

// The frame of frmSoupPar (and, with its own caption and title, of
// frmParXls): header labels with colons, the design places, export,
// the hidden key, the area as the one numeric column, "Využití" narrowing
// on a narrow page; "Nový výběr" in the comparison mode only.
results::ListFrameConfig soupParConfig(const SoupParInputs& in);

// The window's caption: "Soupis parcel KN v KÚ" ... "Soupis všech parcel v
// KÚ", or "Srovnávací sestavení s parcelou KN cislo " + ParCis.
std::string soupParCaption(const SoupParInputs& in);

// The message of a comparison list without a parcel.
std::string noComparedParcelsText(const SoupParInputs& in);

// What a fill listed.
struct SoupParFill {
  int listed = 0;       // parcel rows in the grid
  bool capped = false;  // more parcels passed; the message kOmezeniParcel is due
};

// The parcels of table set 1 that the list shows, in display order, cut at
// the row cap.
results::OrderedParcels listedParcels(const store::TableSet& set, const store::CodeListCollection& lists,
                                      const SoupParInputs& in);
// The grid's rows from table set 1 (caption row kept, links on the
// designation and the LV): of the parcels listed (writeParcelList), or of
// those the inputs select (NaplnSeznamParcel).
SoupParFill writeParcelList(platform::GridModel& grid, const store::TableSet& set,
                            const store::CodeListCollection& lists, const results::OrderedParcels& listed,
                            const results::LinkTargets& targets);
SoupParFill NaplnSeznamParcel(platform::GridModel& grid, const store::TableSet& set,
                              const store::CodeListCollection& lists, const SoupParInputs& in,
                              const results::LinkTargets& targets);

}  // namespace velan::parcels
