#pragma once
// File helpers standing in for the platform's file system object: names
// matched without regard to letter case, sorted listings, whole-file reads
// and an atomic replace (write beside, then rename).
//
// Every function here that takes a Location reaches an entry below an open
// folder (folder.h) from that folder's descriptor, one component at a time
// and never through a link; a plain path (what the user names) is taken as
// it is. What the functions say when they fail is in file_messages.h.
//
// Each rule is in a file of its own, included here:
#include "platform/file_messages.h"
#include "platform/atomic.h"
#include "platform/copying.h"
#include "platform/file_error.h"
#include "platform/folder_making.h"
#include "platform/lines.h"
#include "platform/listing.h"
#include "platform/own_files.h"
#include "platform/prefault.h"
#include "platform/reading.h"
#include "platform/removal.h"
#include "platform/renaming.h"
#include "platform/resolve.h"
#include "platform/sharing.h"
#include "platform/sync.h"
#include "platform/temp_names.h"
#include "platform/work_files.h"
