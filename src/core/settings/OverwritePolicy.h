#pragma once
// What a run does when its output file already exists.

namespace tolvane::settings {

enum class OverwritePolicy {
    Query,      // ask the user
    Overwrite,  // replace the existing file
    Rename,     // write under a name made from the collision pattern
    Ignore,     // skip the file
    None,       // no policy chosen (all four stored flags off)
};

}  // namespace tolvane::settings
