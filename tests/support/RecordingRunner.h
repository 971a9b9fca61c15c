#pragma once
// A command runner that runs nothing: it records each command line and gives canned
// answers, so tests see what the program would ask of the desktop.

#include <QMap>

#include "core/platform/CommandRunner.h"

namespace tolvane::test {

class RecordingRunner : public platform::CommandRunner {
public:
    QStringList installed;                           // the programs isAvailable() finds
    QMap<QString, platform::CommandResult> answers;  // by command line joined with spaces, prefix match
    std::vector<QStringList> lines;                  // program followed by its arguments

    bool isAvailable(const QString& program) const override { return installed.contains(program); }

    platform::CommandResult run(const QString& program, const QStringList& arguments) override {
        return record(program, arguments);
    }

    void start(const QString& program, const QStringList& arguments, QObject*,
               std::function<void(const platform::CommandResult&)> finished) override {
        finished(record(program, arguments));
    }

private:
    platform::CommandResult record(const QString& program, const QStringList& arguments) {
        const QStringList line = QStringList{program} + arguments;
        lines.push_back(line);
        const QString joined = line.join(QLatin1Char(' '));
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            if (joined.startsWith(it.key())) return it.value();
        platform::CommandResult ok;
        ok.started = true;
        ok.exitCode = 0;
        return ok;
    }
};

}  // namespace tolvane::test
