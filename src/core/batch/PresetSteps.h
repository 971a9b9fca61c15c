#pragma once
// The run a preset describes, as the advanced window would run it after loading the preset:
// its ticked steps with their parameters read the way the window's fields read them (numbers
// kept to the fields' ranges, unknown names giving the fields' first choices), so the
// command line and the window write the same bytes from one preset.

#include "core/batch/ImageSteps.h"
#include "core/settings/Preset.h"

namespace tolvane::batch {

AdvancedSteps PresetSteps(const settings::Preset& preset);

// The font family the date and time field shows for a stored font list position: the
// installed families sorted without regard to case; -1 picks the classic family when
// installed, else none (the application's default). Needs a QGuiApplication.
QString StampFontFamilyAt(int position);
// The place of an installed `family` in that list; nothing when it is not installed.
std::optional<int> StampFontPositionOf(const QString& family);
// The font list place a preset's stamp uses here: its family's when installed, else its
// stored place.
int PresetStampFontPosition(const settings::Preset& preset);

}  // namespace tolvane::batch
