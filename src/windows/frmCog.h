#pragma once

#include <QWidget>

class CogDocument;
class CogTextEdit;
class FileCommands;
class ProgramServices;
class QMdiSubWindow;

// A cog window inside the MDI frame: one open cog and the name its caption shows. Its file
// commands are the frame's; what else the frame does for it, it hears of by the signals below.
class frmCog : public QWidget {
    Q_OBJECT
public:
    frmCog(ProgramServices& program, FileCommands& files, const QString& displayName);

    CogDocument& document() const { return *document_; }
    // The frame's sub-window that holds this cog window.
    QMdiSubWindow* subWindow() const;

    void SetLocalFile(const QString& file);
    void SetOriginal();
    // Despite its name, marks the cog as unchanged: the text the program has just put in is no edit.
    void SetModified();
    void TrimTag();
    void Line_Check();
    void Revert();
    bool ExternalSaveAs();
    bool ExternalSave();
    // Colours are 32-bit values with red in the low byte.
    void SetColor(unsigned colour);
    void SetFont(const QString& font, int size, bool bold, bool italics);
    void SetFontColor(unsigned colour);

    CogTextEdit* txtMain;

signals:
    // The cog's text changed.
    void textEdited();
    // Files were dropped on the window or its text box.
    void filesDropped(const QStringList& paths);
    // The window is closing, its cog given up.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int cutoff() const;
    void applyStoredAppearance();
    void textChanged();

    ProgramServices& program_;
    FileCommands& files_;
    CogDocument* document_;
    QString displayName_;
};
