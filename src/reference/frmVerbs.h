#pragma once

#include <QWidget>

class Program;

// The verb list window: every verb name beside its syntax line.
class frmVerbs : public QWidget {
    Q_OBJECT
public:
    frmVerbs(Program& program, QWidget* owner);

private:
    Program& program_;
};
