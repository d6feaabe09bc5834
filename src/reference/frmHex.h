/*
 * Declares a tool-window widget that keeps a reference to the program.
 */
#pragma once

#include <QWidget>

class Program;

// The hex calculator.
class frmHex : public QWidget {
    Q_OBJECT
public:
    frmHex(Program& program, QWidget* owner);

private:
    Program& program_;
};
