/*
 * Declares the Options window, which keeps a reference to the program.
 */
#pragma once

#include <QWidget>

class Program;

// The Options dialog.
class frmOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions(Program& program);

private:
    Program& program_;
};
