#pragma once
// The terminal's side of the pack and unpack runs: messages on the standard streams, Yes to
// every question (the runs only ask before creating the output folder), the password from
// --password or typed on the terminal without echo, a progress line while stderr is a
// terminal.

#include <optional>

#include "cli/run/Arguments.h"
#include "core/package/PackageRuns.h"

namespace tolvane::cli {

class PackageCliHost : public package::PackageHost {
public:
    explicit PackageCliHost(std::optional<QString> password = std::nullopt) : password_(std::move(password)) {}

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    std::optional<QString> AskPassword() override;
    void ShowProgress(int position, int maximum) override;
    void HideProgress() override;

    // Exit status for a run's outcome: 0 when it completed, else 1.
    static int ExitStatus(package::RunOutcome outcome);

private:
    std::optional<QString> password_;
    bool progressShown_ = false;
};

// The options of pack and unpack.
OptionTable PackageOptionTable();

// The two positional arguments and the password; UsageError unless there are exactly two.
struct PackageArguments {
    QString first;
    QString second;
    std::optional<QString> password;
};
PackageArguments ParsePackageArguments(const Arguments& arguments);

}  // namespace tolvane::cli
