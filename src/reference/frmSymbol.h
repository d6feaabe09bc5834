#pragma once

#include <QWidget>

class Program;

// The Symbol Builder: one line of a symbols section, inserted into the cog.
class frmSymbol : public QWidget {
    Q_OBJECT
public:
    frmSymbol(Program& program, QWidget* owner);

private:
    Program& program_;
};
