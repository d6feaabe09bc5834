#pragma once

#include "check/Game.h"
#include "core/SettingsStore.h"

#include <QList>
#include <QObject>
#include <QString>

// The keys of section "Misc", each read and written in one place with its stored word. A choice
// reads as an enum, a yes/no key as a bool; numbers and paths stay the text they are stored as.
// Nothing is kept here: every read asks the store, so what another instance writes is seen.
// A key the Options dialog saves is written at once and its setter says whether it could; the
// other keys (menu states, the recent list, the appearance) go with the store's next write.
// changed() tells of every write through this object that gave a key another stored word.
class Preferences : public QObject {
    Q_OBJECT
public:
    enum class Item {
        ViewStyle,
        Multi,
        ErrorStyle,
        ErrorContent,
        MDIStartup,
        ClassicStartup,
        MDINewFile,
        ClassicNewFile,
        Preset,
        MDIWindowTitle,
        Trim,
        ClassicTrim,
        MDIJKSave,
        ClassicJKSave,
        Parsec,
        JK,
        Caution,
        OnTop,
        Clear,
        MDITop,
        ClassicTop,
        RecentFiles,
        MDIColor,
        FontS,
        Font,
        FontSize,
        FontBold,
        FontItalics,
        ColorS,
        CogColor,
        FontColorS,
        FontColor,
        Highlight,
        LineNumbers,
        CallTips,
        Completion,
        CheckGame,
        ReopenSession
    };
    Q_ENUM(Item)

    // Every choice reads as Unset when its key is absent or empty, and as Unknown when it holds a
    // word the program never writes; each reader decides what those mean for it.
    enum class ViewStyle { Unset, Unknown, MDI, Classic };
    enum class ErrorStyle { Unset, Unknown, StatusBar, MessageBox, None };
    enum class ErrorContent { Unset, Unknown, Profane, Family };
    enum class Startup { Unset, Unknown, NewCog, Nothing };
    enum class NewFile { Unset, Unknown, Blank, Preset };
    enum class FrameJKSave { Unset, Unknown, None, Current, All };
    enum class ClassicJKSave { Unset, Unknown, None, Save };

    explicit Preferences(SettingsStore& store, QObject* parent = nullptr);

    SettingsStore& store() const { return store_; }
    // False when the store cannot be read at all.
    bool readable() const;
    // The word a key holds, for messages that quote it.
    QString storedWord(Item item) const;
    // The key of an item in section "Misc" (RecentFiles: the first slot's).
    static QString key(Item item);

    // Choices the Options dialog saves.
    ViewStyle viewStyle() const;
    bool setViewStyle(ViewStyle style);
    ErrorStyle errorStyle() const;
    bool setErrorStyle(ErrorStyle style);
    ErrorContent errorContent() const;
    bool setErrorContent(ErrorContent content);
    Startup mdiStartup() const;
    bool setMdiStartup(Startup startup);
    Startup classicStartup() const;
    bool setClassicStartup(Startup startup);
    NewFile mdiNewFile() const;
    bool setMdiNewFile(NewFile newFile);
    NewFile classicNewFile() const;
    bool setClassicNewFile(NewFile newFile);
    FrameJKSave mdiJKSave() const;
    bool setMdiJKSave(FrameJKSave save);
    ClassicJKSave classicJKSave() const;
    bool setClassicJKSave(ClassicJKSave save);
    coglang::GameChoice checkGame() const; // JK, MotS; any other word detects
    bool setCheckGame(coglang::GameChoice game);

    // Yes/no keys of the Options dialog, stored "1" or "0".
    bool multi() const; // yes only when "1"
    bool setMulti(bool on);
    // The editing aids: on unless "0".
    bool highlight() const;
    bool setHighlight(bool on);
    bool lineNumbers() const;
    bool setLineNumbers(bool on);
    bool callTips() const;
    bool setCallTips(bool on);
    bool completion() const;
    bool setCompletion(bool on);
    // The frame reopens the cogs of its last session: yes only when "1".
    bool reopenSession() const;
    bool setReopenSession(bool on);

    // Text and paths of the Options dialog, as stored.
    QString preset() const;
    bool setPreset(const QString& path);
    QString jk() const;
    bool setJK(const QString& path);
    QString parsec() const;
    bool setParsec(const QString& path);
    QString mdiWindowTitle() const;
    bool setMdiWindowTitle(const QString& title);
    // The title cut-offs as stored (a number as decimal text, or empty).
    QString trim() const;
    bool setTrim(const QString& cutoff);
    QString classicTrim() const;
    bool setClassicTrim(const QString& cutoff);

    // Menu states, stored "1" or "0": Caution is on unless "0", the others only when "1".
    bool caution() const;
    void setCaution(bool on);
    bool onTop() const;
    void setOnTop(bool on);
    bool clear() const;
    void setClear(bool on);
    // Each main window's On Top, stored "True" or "False"; yes only when "True".
    bool mdiTop() const;
    void setMdiTop(bool on);
    bool classicTop() const;
    void setClassicTop(bool on);

    // The recent list, slot 0 first.
    QString recentFile(int slot) const;
    void setRecentFile(int slot, const QString& path);

    // The appearance chosen in the frame. A "chosen" key is stored "1" once the user has chosen
    // and is never written otherwise; colours and sizes are numbers as decimal text.
    QString mdiColor() const;
    void setMdiColor(const QString& colour);
    bool cogFontChosen() const;
    QString font() const;
    QString fontSize() const;
    bool fontBold() const;    // yes only when "True"
    bool fontItalics() const; // yes only when "True"
    // Stores the font with FontS, Bold and Italics as "True" or "False".
    void setCogFont(const QString& family, const QString& size, bool bold, bool italics);
    bool cogColorChosen() const;
    QString cogColor() const;
    void setCogColor(const QString& colour);
    bool fontColorChosen() const;
    QString fontColor() const;
    void setFontColor(const QString& colour);

    // The cogs open in the frame when it last closed (section "Session"), each with the
    // zero-based line of its caret; written with the store's next write, with no changed().
    struct SessionCog {
        QString file;
        int line = 0;
        bool operator==(const SessionCog& other) const { return file == other.file && line == other.line; }
    };
    QList<SessionCog> lastSession() const;
    void setLastSession(const QList<SessionCog>& cogs);

signals:
    void changed(Preferences::Item item);

private:
    QString word(const QString& key) const;
    QString word(Item item) const;
    // Writes at once; false when the store could not be written.
    bool writeNow(Item item, const QString& value);
    void writeSoon(Item item, const QString& value);
    void writeSoon(Item item, const QString& key, const QString& value);

    SettingsStore& store_;
};
