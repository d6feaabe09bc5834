#pragma once

#include <QWidget>

class MainWindow;
class Program;

// The Find / Replace window; the frame's and the Classic window's differ only in details.
class FindWindow : public QWidget {
    Q_OBJECT
public:
    FindWindow(Program& program, MainWindow& owner, const QString& name);

protected:
    Program& program_;
    MainWindow& owner_;
};
