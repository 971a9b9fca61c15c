/*
 * Keeps the run defaults in memory and sends every change through setValues. The partial setters
 * copy the whole record, change their part and pass it back. Only load, save and
 * answerFormatQuestion touch the file, each opening a fresh IniFile on the path.
 */
#include "core/settings/OutputOptions.h"

#include "core/settings/IniFile.h"

namespace tolvane::settings {

OutputOptions::OutputOptions(QString settingsFilePath, QObject* parent)
    : QObject(parent), settingsFilePath_(std::move(settingsFilePath)) {}

void OutputOptions::setValues(const RunDefaults& values) {
    // Comparing first stops a load that finds the same values, or a repeated setter, from emitting
    // changed.
    if (values == values_) return;
    values_ = values;
    emit changed();
}

BatchOutputDefaults OutputOptions::batchDefaults() const {
    return {values_.outputFolder, values_.overwritePolicy, values_.collisionPattern, values_.watermark,
            values_.autoPreview};
}

void OutputOptions::setBatchDefaults(const BatchOutputDefaults& defaults) {
    RunDefaults values = values_;
    values.outputFolder = defaults.outputFolder;
    values.overwritePolicy = defaults.overwritePolicy;
    values.collisionPattern = defaults.collisionPattern;
    values.watermark = defaults.watermark;
    values.autoPreview = defaults.autoPreview;
    setValues(values);
}

void OutputOptions::setCurrentSkin(const QString& name) {
    RunDefaults values = values_;
    values.skin = name;
    setValues(values);
}

void OutputOptions::load() { setValues(LoadRunDefaults(IniFile(settingsFilePath_))); }

void OutputOptions::save() const {
    IniFile file(settingsFilePath_);
    SaveRunDefaults(file, values_);
}

void OutputOptions::answerFormatQuestion(bool neverAsk, const QString& extension) {
    RunDefaults values = values_;
    values.neverAsk = neverAsk;
    values.defaultOutputExtension = extension;
    // The store takes the answer, and changed is emitted, before the file is opened, so a throwing
    // write leaves the answer in memory.
    setValues(values);
    IniFile file(settingsFilePath_);
    SaveQueryChoice(file, neverAsk, extension);
}

}  // namespace tolvane::settings
