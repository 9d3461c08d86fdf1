#pragma once
// The links of the LV extract's section grids (results/lv_section_links.h).
#include "results/lv_section_links.h"

namespace velan::lv {

using results::KlicVlastnika;
using results::linkRequest;
using results::parcelWords;
using results::PrvniPolozka;
using results::SpojPredpony;

}  // namespace velan::lv
