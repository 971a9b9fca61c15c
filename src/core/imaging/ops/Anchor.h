#pragma once
// Placing something (a stamp's text, a watermark, a picture on a canvas) by one of nine
// anchors with a margin, so that one setting lands in the same relative place on pictures
// of any size and orientation. Custom keeps the absolute position its caller has.

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <span>

namespace tolvane::imaging::ops {

enum class Anchor { Custom, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The names the settings file and the command line use ("bottom-right"), in the order a list
// offers them.
struct AnchorName {
    Anchor anchor;
    const char* name;
};
std::span<const AnchorName> AnchorNames();
// The anchor of a name in any letter case; nullopt for another.
std::optional<Anchor> AnchorFromName(const QString& name);
QString NameOf(Anchor anchor);

// The distance from the anchored edges: pixels, or percent of the picture (of its width
// across, of its height down).
struct Margin {
    double value = 0;
    bool percent = false;
    friend bool operator==(const Margin&, const Margin&) = default;
};
// "12" or "2%" / "2.5%"; nullopt for anything else, a negative value or a percentage past 100.
std::optional<Margin> ParseMargin(const QString& text);
QString MarginText(const Margin& margin);

// Why `margin` cannot place anything (negative, or a percentage past 100), fit to show a
// user; nullopt when it can, and always for Custom, which has no margin.
std::optional<QString> AnchorRefusal(Anchor anchor, const Margin& margin);

// The margin in pixels across and down for a `picture`-sized picture, halves to even.
QSize MarginPixels(QSize picture, const Margin& margin);

// The top-left corner of an `item`-sized thing anchored in a `picture`-sized picture: at the
// margin from the edges the anchor names, centred along an axis it names no edge of (the
// margin does not count there; odd leftovers go right and down). The item may reach past
// the picture. Throws tolvane::Error when the margin lies beyond the picture; Custom gives
// (0, 0), its caller's position standing instead.
QPoint AnchoredOrigin(QSize picture, QSize item, Anchor anchor, const Margin& margin);

}  // namespace tolvane::imaging::ops
