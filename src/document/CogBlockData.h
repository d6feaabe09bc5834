#pragma once

#include "document/CogText.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <optional>

// What the editor keeps with one line of a cog's text box.
class CogBlockData : public QTextBlockUserData {
public:
    // The line break that ends the line, kept only for files that mix kinds of line break.
    std::optional<LineBreak> lineBreak;
    // Which colouring the line's formats show; 0 when they show none that is current.
    quint32 colouring = 0;

    static CogBlockData* find(const QTextBlock& block) { return static_cast<CogBlockData*>(block.userData()); }
    static CogBlockData& of(QTextBlock block)
    {
        if (CogBlockData* data = find(block))
            return *data;
        auto* data = new CogBlockData;
        block.setUserData(data);
        return *data;
    }
};
