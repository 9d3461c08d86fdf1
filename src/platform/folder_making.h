#pragma once
// Folders made with the folders on the way to them.
#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Makes the folder `p` below its open folder and the folders on the way to
// it that are missing, as create_directories does, each made through the
// one that holds it and opened without following a link; what is made takes
// what the open folder shares. A plain path is made below the deepest
// folder of it that exists, opened by its path, as below an open folder
// that shares what that folder gives. Throws FileError (folderNotMadeText;
// what stands in the way when it is no folder).
void makeFolders(const Location& p);

}  // namespace velan::platform
