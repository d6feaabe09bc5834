#pragma once

#include <QWidget>

class Program;

// The Add Verb window: verbs by category, inserted into the cog.
class frmAdd : public QWidget {
    Q_OBJECT
public:
    frmAdd(Program& program, QWidget* owner);

private:
    Program& program_;
};
