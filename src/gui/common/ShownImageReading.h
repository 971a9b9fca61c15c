#pragma once
// How the windows read the images they only show (thumbnails, previews, the sizes in the
// task list): upright or as stored, as [Photo] AutoOrient said when the Options dialog last
// loaded or saved it, so what a user looks at matches what a run will read. Safe to read on
// any thread; a worker takes the value when its job is made.

#include "core/imaging/PhotoOptions.h"

namespace tolvane::gui {

imaging::ReadOptions ShownImageReadOptions();
void SetShownImageReadOptions(const imaging::ReadOptions& options);

}  // namespace tolvane::gui
