#pragma once
// Tokens that put facts about a source into a name or a stamp text. Each is written in angle
// brackets, which no older name pattern could hold (they are not allowed in file names on the
// systems those patterns come from), so an old pattern keeps its meaning:
//
//   <name>          the source's file name without its extension
//   <folder>        the name of the folder that holds the source
//   <date>          when the photo was taken (EXIF), else the file's modification time, as
//                   yyyy-MM-dd; <date:FORMAT> in another format (yyyy, MM, dd, HH, mm, ss, ...)
//   <make>, <camera>, <lens>   the camera's maker and model and the lens, from the EXIF
//   <width>, <height>          the image's size in pixels, upright as a run reads it
//
// A fact the file does not hold becomes empty; a token not listed here stays as written.
// In a name, a '/' within a fact becomes '_', so a fact never leads into another folder.

#include <QString>

namespace tolvane::imaging {

enum class TokenUse { FileName, Text };

QString ExpandNameTokens(const QString& text, const QString& source, TokenUse use = TokenUse::FileName);

}  // namespace tolvane::imaging
