/*
 * Turns a cog file's bytes into the editor's text and back. Decoding makes one character per byte
 * and one '\n' per line break. It records the file's break style, and the kind of each break when
 * more than one kind occurs. rawText rebuilds the file's own breaks from that record, and
 * usualBreak picks the leading kind. Encoding with a single style hands the work to the template
 * encoder with a callback that always returns that style.
 */
#include "document/CogText.h"

CogText decodeCog(const QByteArray& bytes)
{
    CogText result;
    const qsizetype size = bytes.size();
    // Each byte yields at most one character, and a CR LF pair yields only one, so the buffer is
    // sized to the byte count and cut back afterwards. For example, "a\r\nb" is 4 bytes and
    // becomes "a\nb", 3 characters.
    result.text.resize(size);
    QChar* out = result.text.data();
    qsizetype length = 0;
    QVector<LineBreak> breaks;
    // Indexed by int(kind), which is CrLf 0, Lf 1 and Cr 2 in the enum's order.
    bool seen[3] = {false, false, false};
    const uchar* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = in[i];
        if (byte == '\r' || byte == '\n') {
            LineBreak kind = LineBreak::Lf;
            if (byte == '\r') {
                // A CR followed by LF counts as a single CR LF break, and the loop steps over the
                // LF. A CR at the very end of the file is a lone Cr.
                kind = (i + 1 < size && in[i + 1] == '\n') ? LineBreak::CrLf : LineBreak::Cr;
                if (kind == LineBreak::CrLf)
                    ++i;
            }
            seen[int(kind)] = true;
            breaks.append(kind);
            out[length++] = QLatin1Char('\n');
        } else if (byte >= 0x80 && byte <= 0x9F) {
            // Bytes 0x80 to 0x9F are looked up in the table at index byte - 0x80. Every other byte
            // becomes the character with the same code.
            out[length++] = QChar(Windows1252High[byte - 0x80]);
        } else {
            out[length++] = QChar(byte);
        }
    }
    result.text.truncate(length);
    // With only one kind of break, style alone describes every break, so breaks stays empty and
    // mixed() is false. For "a\r\nb\nc", CrLf and Lf are both seen, so breaks becomes [CrLf, Lf]
    // and style is CrLf.
    const int kinds = int(seen[0]) + int(seen[1]) + int(seen[2]);
    if (!breaks.isEmpty())
        result.style = breaks.first();
    if (kinds > 1)
        result.breaks = std::move(breaks);
    return result;
}

// CrLf leaves the switch and reaches the final return, as does any value outside the enum.
QByteArray lineBreakBytes(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return QByteArrayLiteral("\n");
    case LineBreak::Cr:
        return QByteArrayLiteral("\r");
    case LineBreak::CrLf:
        break;
    }
    return QByteArrayLiteral("\r\n");
}

EncodedCog encodeCog(const QString& text, LineBreak style)
{
    return encodeCog(text, [style](int) { return style; });
}

QString CogText::rawText() const
{
    // A uniform file only needs each '\n' swapped for its style's bytes, and an Lf file is
    // returned as it stands.
    if (!mixed()) {
        if (style == LineBreak::Lf)
            return text;
        QString raw = text;
        raw.replace(QLatin1Char('\n'), QString::fromLatin1(lineBreakBytes(style)));
        return raw;
    }
    QString raw;
    raw.reserve(text.size() + breaks.size());
    qsizetype line = 0;
    // Breaks past the recorded ones, such as lines added after loading, are written in style.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            raw += QString::fromLatin1(lineBreakBytes(line < breaks.size() ? breaks.at(line++) : style));
        else
            raw += c;
    }
    return raw;
}

LineBreak CogText::usualBreak() const
{
    if (!mixed())
        return style;
    int counts[3] = {0, 0, 0};
    for (const LineBreak kind : breaks)
        ++counts[int(kind)];
    // A kind replaces the current choice only when its count is strictly greater. A tie with CrLf
    // therefore keeps CrLf, and a tie between Lf and Cr keeps Lf. For example, [Lf, Cr, Lf] gives
    // Lf.
    LineBreak usual = LineBreak::CrLf;
    for (const LineBreak kind : {LineBreak::Lf, LineBreak::Cr}) {
        if (counts[int(kind)] > counts[int(usual)])
            usual = kind;
    }
    return usual;
}
