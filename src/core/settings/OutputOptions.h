#pragma once
// The output options store: the program's one live copy of the run defaults (output folder,
// overwrite policy, collision pattern, default watermark, auto preview, never-ask with the
// default output extension) and of the current skin name. The main window owns it; the
// options dialog is a view of it, and the batch windows and the format question read and
// write it.
//
// Memory and file are deliberately apart: edits change only the store, load() replaces the
// store with Option.ini, save() writes the store to it. So an edit that is not saved (the
// options dialog's Cancel) stays in effect for whoever copies the values next, until the
// next load().
//
// Usage:
//   OutputOptions options(platform::SettingsFilePath());
//   options.load();                                  // at start-up and each time the dialog shows
//   BatchOutputDefaults mine = options.batchDefaults();  // a batch window, when created
//   options.setBatchDefaults(mine); options.save();  // the same window's Apply (throws on refusal)
//   options.answerFormatQuestion(true, ".png");      // the format question's OK (writes two keys)
//
// A GUI-thread object: runs on worker threads reach it through their host, never directly.

#include <QObject>
#include <QString>

#include "core/settings/OverwritePolicy.h"
#include "core/settings/RunDefaults.h"

namespace tolvane::settings {

// The five options a batch window copies when it is created and writes back on Apply.
struct BatchOutputDefaults {
    QString outputFolder;
    OverwritePolicy overwritePolicy = OverwritePolicy::Query;
    QString collisionPattern = QStringLiteral("%Name%_New");
    QString watermark;
    bool autoPreview = true;

    friend bool operator==(const BatchOutputDefaults&, const BatchOutputDefaults&) = default;
};

class OutputOptions : public QObject {
    Q_OBJECT

public:
    // `settingsFilePath` is Option.ini; nothing is read until load(). Until then the store
    // holds the defaults.
    explicit OutputOptions(QString settingsFilePath, QObject* parent = nullptr);

    const QString& settingsFilePath() const { return settingsFilePath_; }

    // Every stored value, the current skin name included.
    const RunDefaults& values() const { return values_; }
    void setValues(const RunDefaults& values);

    BatchOutputDefaults batchDefaults() const;
    void setBatchDefaults(const BatchOutputDefaults& defaults);

    const QString& currentSkin() const { return values_.skin; }
    void setCurrentSkin(const QString& name);

    bool neverAsk() const { return values_.neverAsk; }
    const QString& defaultOutputExtension() const { return values_.defaultOutputExtension; }

    // Replaces every value with Option.ini's (defaults for what is missing).
    void load();

    // Writes the skin and the ten Default keys, in order. Throws SettingsWriteError at a
    // refused key; the keys after it are not written and the store keeps its values.
    void save() const;

    // The format question's OK: the store takes the answer first, then Default/Nevershow and
    // Default/DefaultExtname are written (nothing else). Throws SettingsWriteError when the
    // file refuses; the store keeps the answer all the same.
    void answerFormatQuestion(bool neverAsk, const QString& extension);

signals:
    // Any value changed (by an edit, a load or an answer). Not emitted when a setter gives a
    // value the store already holds.
    void changed();

private:
    QString settingsFilePath_;
    RunDefaults values_;
};

}  // namespace tolvane::settings
