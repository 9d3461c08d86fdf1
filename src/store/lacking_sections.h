#pragma once
// The sections a query file read without its section index lacks, and
// whether it may lack them.
//
// Sections 4, 5, 6, 8, 12, 13 and 14 are written only for a territory that
// has rows of them, so a file walked from its start (walkSections) that
// lacks one is either such a territory's or a file that lost the section
// whole. The rows of the sections it holds tell the two apart: where the
// import found a linked record, it stored the record's row (a proceeding's
// designation, a title deed's LV number, a subject's, unit's or deed's row,
// a parcel's BPEJ codes, a document's LV list from its links) and, where it
// found none, nothing (an empty field, or "0" for an LV number). A row that
// holds such a value names a row of the lacking section: the file lost it.
// Of the objects of proceedings (14) no other section keeps anything, so
// that section's absence cannot be told from a territory without them.
#include <span>
#include <vector>

#include "store/query_file.h"
#include "store/table_set.h"

namespace velan::store {

// Throws TableError (Czech, without the file's name: "chybí v něm sekce
// OPSUB, na kterou odkazuje řádek 1 sekce VLA") when a row of a section the
// set read from `spans` names a row of a section that `spans` lacks. To be
// called on the sections as read, before the loader's fix-ups.
void checkLackingSections(const TableSet& set, std::span<const SectionSpan> spans);

// The fields of section `code` that checkLackingSections reads: what a
// reading must decode of that section at least for the check to judge it.
std::vector<int> linkColumns(int code);

}  // namespace velan::store
