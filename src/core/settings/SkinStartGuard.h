#pragma once
// Keeps a skin that froze or killed the program from doing it again at every start: while the
// saved skin is applied at start-up a marker file lies beside the settings file, and it goes
// once the program has come up (or closes). A marker found at start-up means the last start
// never came up with its skin, so this start leaves the skin out.

#include <QString>

namespace tolvane::settings {

class SkinStartGuard {
public:
    // Looks for a marker left beside `settingsFilePath`.
    explicit SkinStartGuard(const QString& settingsFilePath);
    ~SkinStartGuard();
    SkinStartGuard(const SkinStartGuard&) = delete;
    SkinStartGuard& operator=(const SkinStartGuard&) = delete;

    // Whether the last start left its marker behind.
    bool lastStartFailed() const { return lastStartFailed_; }
    // Lays the marker down before the skin is applied (silently nothing where the folder is
    // read-only: the guard is a safety net, not a condition of starting).
    void begin();
    // Takes the marker away: the program came up with its skin, or is closing normally.
    void finish();

private:
    QString markerPath_;
    bool lastStartFailed_ = false;
    bool begun_ = false;
};

}  // namespace tolvane::settings
