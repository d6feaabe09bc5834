/*
 * Builds the colour formats for each token kind and for verbs, choosing a light or a dark set by
 * how bright the box's background is.
 */
#include "editor/CogPalette.h"

#include <cmath>

using coglang::TokenKind;

namespace {

// The colour string is parsed by QColor; bold and italic are set only when asked, so other formats
// keep the box font's own.
QTextCharFormat coloured(const char* colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setForeground(QColor(QLatin1String(colour)));
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

// Relative luminance as the sRGB standard defines it, 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    auto channel = [](double value) {
        value /= 255.0;
        // The linear segment below the threshold keeps very dark channels from going through the
        // power curve.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

}

CogPalette CogPalette::forBackground(const QColor& background)
{
    CogPalette palette;
    // A mid grey #808080 gives about 0.216 per channel and so luminance 0.216, below 0.35: it gets
    // the dark set, with light text. White gives 1 and gets the light set.
    palette.dark_ = luminance(background) < 0.35;
    auto set = [&palette](TokenKind kind, const QTextCharFormat& format) { palette.formats_[int(kind)] = format; };
    if (!palette.dark_) {
        set(TokenKind::Comment, coloured("#2e7d32", false, true));
        set(TokenKind::SectionKeyword, coloured("#1a237e", true));
        set(TokenKind::SymbolType, coloured("#00695c", true));
        set(TokenKind::SymbolExtension, coloured("#6a1b9a"));
        set(TokenKind::MessageName, coloured("#a14600"));
        set(TokenKind::ControlKeyword, coloured("#0d47a1", true));
        set(TokenKind::Number, coloured("#b71c1c"));
        set(TokenKind::String, coloured("#795548"));
        set(TokenKind::Vector, coloured("#795548"));
        set(TokenKind::Label, coloured("#a14600", true));
        set(TokenKind::SymbolValue, coloured("#795548"));
        set(TokenKind::Ignored, coloured("#757575"));
        set(TokenKind::Invalid, coloured("#d50000", true));
        set(TokenKind::OutsideText, coloured("#757575", false, true));
        palette.verb_ = coloured("#6d28a8");
    } else {
        set(TokenKind::Comment, coloured("#8fd18f", false, true));
        set(TokenKind::SectionKeyword, coloured("#9fb4ff", true));
        set(TokenKind::SymbolType, coloured("#6fe0d0", true));
        set(TokenKind::SymbolExtension, coloured("#e1a8ff"));
        set(TokenKind::MessageName, coloured("#ffb86b"));
        set(TokenKind::ControlKeyword, coloured("#82b1ff", true));
        set(TokenKind::Number, coloured("#ff8a80"));
        set(TokenKind::String, coloured("#e6c07b"));
        set(TokenKind::Vector, coloured("#e6c07b"));
        set(TokenKind::Label, coloured("#ffb86b", true));
        set(TokenKind::SymbolValue, coloured("#e6c07b"));
        set(TokenKind::Ignored, coloured("#a0a0a0"));
        set(TokenKind::Invalid, coloured("#ff5252", true));
        set(TokenKind::OutsideText, coloured("#a0a0a0", false, true));
        palette.verb_ = coloured("#d7a6ff");
    }
    return palette;
}

// A kind set in neither branch returns a default format with no foreground. CogHighlighter tests
// for that and leaves such tokens plain.
QTextCharFormat CogPalette::format(TokenKind kind) const
{
    return formats_[int(kind)];
}
