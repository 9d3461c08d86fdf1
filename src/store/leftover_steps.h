#pragma once
// The steps beside the data folder that a test may refuse as the system
// would, to show what a run cut there leaves.

namespace velan::store {

// Tests: asked just before each step that marks a folder beside the data
// folder or sets one aside, and just after a folder to be removed there is
// opened, before it is judged, and again before one that could not be set
// aside is opened to be judged again (a test may rename folders there
// then). A non-zero error number refuses that step as the system would (it
// means nothing for Judge). Returns the previous one.
enum class LeftoverStep { Mark, SetAside, Judge };
using LeftoverHook = int (*)(LeftoverStep step);
LeftoverHook setLeftoverHook(LeftoverHook hook);

// Whether the step `step` may be taken (the test hook refuses it with an
// error number, which errno then holds).
bool leftoverStepAllowed(LeftoverStep step);

}  // namespace velan::store
