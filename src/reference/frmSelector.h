/*
 * Declares a tool-window widget holding a reference to the program.
 */
#pragma once

#include <QWidget>

class Program;

// The flag picker.
class frmSelector : public QWidget {
    Q_OBJECT
public:
    frmSelector(Program& program, QWidget* owner);

private:
    Program& program_;
};
