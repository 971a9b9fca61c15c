/*
 * Turns the exception being handled into a file's row text: an Error keeps its own message, and
 * anything else gets a reason prefixed with the source name.
 */
#include "core/batch/RunErrors.h"

#include <exception>
#include <new>

#include "core/common/Error.h"

namespace tolvane::batch {

QString CurrentErrorText(const QString& source) {
    const auto named = [&source](const QString& reason) {
        return source.isEmpty() ? reason : QStringLiteral("%1: %2").arg(source, reason);
    };
    try {
        // Rethrowing the active exception lets the catches below sort it by type.
        throw;
    } catch (const Error& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return named(QStringLiteral("out of memory"));
    } catch (const std::exception& e) {
        return named(QString::fromUtf8(e.what()));
    } catch (...) {
        return named(QStringLiteral("an unexpected error stopped the work on this file"));
    }
}

}  // namespace tolvane::batch
