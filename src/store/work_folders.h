#pragma once
// The import's work folders among the user's own folders
// (Places::workHolder()). The user's runs share that folder, each on a
// database of its own perhaps, so no run has "pom" to itself: "pom" holds
// one folder for each run that works, made by that run under a name no
// other run has (as mkdtemp makes one) and locked (flock) by it for as long
// as it works:
//
//   <holder>/pom/beh-XXXXXX
//
// A run folder whose lock can be taken belongs to a run that has ended
// (the lock goes with its process, however it ends): that one, and only
// that one, is cleared away, by the next run or the next start-up. Nothing
// else found in "pom" is touched. "pom" itself goes when its last run
// folder does.
#include <memory>
#include <string_view>

#include "platform/folder.h"
#include "platform/held_folder.h"

namespace velan::store {

class RunWorkFolder {
 public:
  // Makes this run's work folder in "pom" of `holder` ("pom" made private
  // where it is missing), held by its descriptor and locked; run folders of
  // runs that have ended are cleared away first. Throws platform::FileError
  // (Czech) when "pom" is not a folder of the user's own (a link, a file,
  // another user's folder: left as it is) or a folder cannot be made.
  explicit RunWorkFolder(const platform::Folder& holder);
  // Removes the run's folder, and "pom" when nothing else is left in it.
  ~RunWorkFolder();
  RunWorkFolder(const RunWorkFolder&) = delete;
  RunWorkFolder& operator=(const RunWorkFolder&) = delete;

  platform::HeldFolder& held() { return *held_; }
  const platform::HeldFolder& held() const { return *held_; }

 private:
  platform::Folder holder_, runs_;
  std::unique_ptr<platform::HeldFolder> held_;
};

// Clears away the run folders in "pom" of `holder` whose runs have ended
// (their lock is free), and "pom" when it is left empty; what cannot be
// removed is left for a later run. Start-up calls it.
void clearEndedRuns(const platform::Folder& holder);

// Whether `name` is the name of a run folder.
bool isRunFolderName(std::string_view name);

}  // namespace velan::store
