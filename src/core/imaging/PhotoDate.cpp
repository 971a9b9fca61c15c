/*
 * Turns a photo's capture moment into the texts a date stamp draws. PhotoDateTime prefers EXIF
 * DateTimeOriginal and falls back to the file's modification time. StampParamsFor then either
 * overwrites the stamp's date and time with that moment, formatted by StampDateText and
 * StampTimeText, or keeps the user's texts and fills in their name tokens.
 */
#include "core/imaging/PhotoDate.h"

#include <QLocale>

#include "core/common/FileSystem.h"
#include "core/imaging/ExifReading.h"
#include "core/imaging/NameTokens.h"

namespace tolvane::imaging {

QString StampDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString StampTimeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Every 't' (Qt's time-zone field) is removed and the edges trimmed, so a locale format
    // "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QDateTime PhotoDateTime(const QString& fileName) {
    const QDateTime taken = ExifDateTime(ReadExifOfFile(fileName), "Exif.Photo.DateTimeOriginal");
    if (taken.isValid()) return taken;
    return LastModified(fileName);
}

ops::DateStampParams StampParamsFor(const ops::DateStampParams& params, const QString& source) {
    // With no source file there is nothing to read, so even tokens stay unexpanded.
    if (source.isEmpty()) return params;
    if (!params.usePhotoDate) {
        // The texts may name facts of the photo (<date:dd.MM.yyyy>, <camera>, <name>, ...).
        ops::DateStampParams forImage = params;
        forImage.date = ExpandNameTokens(params.date, source, TokenUse::Text);
        forImage.time = ExpandNameTokens(params.time, source, TokenUse::Text);
        return forImage;
    }
    const QDateTime taken = PhotoDateTime(source);
    // When neither EXIF nor the file gives a time, the user's texts stay as typed.
    if (!taken.isValid()) return params;
    ops::DateStampParams forImage = params;
    forImage.date = StampDateText(taken.date());
    forImage.time = StampTimeText(taken.time());
    return forImage;
}

}  // namespace tolvane::imaging
