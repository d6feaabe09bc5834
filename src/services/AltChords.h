#pragma once

#include <QObject>

class QKeyEvent;

// Alt with a key is a chord for a menu or a button. One that neither takes must type nothing in any
// text box, or Alt+T would put a "t" into a cog behind the author's back. Characters that need Alt
// on the keyboard's layout still come: AltGr is no Alt on X11, Ctrl+Alt (AltGr elsewhere) is left
// alone, and a character Alt changes (Option on a Mac) is not the key's own.
class AltChordGuard : public QObject {
public:
    explicit AltChordGuard(QObject* parent = nullptr);

    // True for a key press in which Alt would only make the key type its own character.
    static bool isBareAltChord(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
