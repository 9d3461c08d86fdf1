#pragma once
// Making what was written durable on the disk.
#include <filesystem>

#include "platform/folder.h"

namespace velan::platform {

namespace fs = std::filesystem;

// Makes every file and folder below `folder` (and the folder itself)
// durable: each is synced, a few at a time on worker threads, so that what
// is renamed in afterwards is never found empty or missing after a power
// cut, without waiting for what other programs wrote on the same disk.
// Links are not followed. Throws FileError (Czech, naming `folder`).
void syncFolderTree(const Location& folder);
// Starts writing the bytes written to an open file out to the disk, without
// waiting (a hint: syncFolderTree() then has less to wait for).
void startWriteOut(int fd);
// Observer of syncFolderTree (tests); returns the previous one.
using SyncObserver = void (*)(const fs::path&);
SyncObserver setSyncObserver(SyncObserver observer);

// Makes a folder's entries durable (the names renamed into it or out of it).
// Throws FileError like syncFolderTree; tells the sync observer.
void syncFolder(const Location& folder);
// The same of the open folder `folder`, which `shown` names.
void syncFolder(int folder, const fs::path& shown);

}  // namespace velan::platform
