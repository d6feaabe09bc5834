#pragma once

#include <QtGlobal>

class CogDocument;
class QMainWindow;
class QString;
class QWidget;

// A main window (the frame or the Classic window) as the rest of the program addresses it: where
// status messages, tool windows and the target cog are.
class TargetWindow {
public:
    virtual ~TargetWindow() = default;
    virtual QMainWindow& window() = 0;
    virtual CogDocument* activeDocument() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void showToolWindow(QWidget* window) = 0;
    // The file's cog with that part selected; nullptr when it could not be opened.
    virtual CogDocument* openCogAt(const QString& file, qsizetype start, qsizetype length) = 0;
};
