#pragma once
// When a photo was taken, and how a date and a time are written into a stamp's fields.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "core/imaging/ops/DateStamp.h"

namespace tolvane::imaging {

// The date and the time as the stamp's fields show them unless the user types another: the
// system locale's short date, and its long time without the time-zone part that this
// platform's locales add. The windows and the command line fill their defaults from here.
QString StampDateText(const QDate& date);
QString StampTimeText(const QTime& time);

// When the photo in `fileName` was taken: its EXIF DateTimeOriginal (JPEG, PNG's eXIf, TIFF),
// else the file's modification time; invalid when the file cannot be found either.
QDateTime PhotoDateTime(const QString& fileName);

// `params` as drawn on the image read from `source`: with usePhotoDate, the date and time
// are the photo's (PhotoDateTime) in the fields' formats; otherwise the texts with their
// tokens (NameTokens.h) filled in; when no date can be had for the file, `params` as given.
ops::DateStampParams StampParamsFor(const ops::DateStampParams& params, const QString& source);

}  // namespace tolvane::imaging
