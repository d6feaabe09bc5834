#pragma once

class MainWindow;
class ProgramServices;

// At start-up: says when crash recovery is off, and offers to restore the unsaved cogs that
// instances which died left in the recovery folder.
//
// First come the files whose save in place an instance's death interrupted, one question each:
// Yes opens the file's old version as a new cog, No discards it, Cancel keeps it and the rest for
// the next start. In the Classic window the first old version opened fills the window, and a new
// instance asks about what is left.
//
// The frame asks once, naming every cog: Yes opens each in a cog window of its own, No discards
// them all, Cancel keeps them for the next start. The Classic window holds one cog, so it asks one
// cog at a time: Yes opens that cog in the window and, when more are left, starts a new instance
// that asks about the next; No discards that cog and asks about the next. A Classic window that
// already holds a cog from the command line asks nothing and keeps them for a later start.
namespace RecoveryOffer {

void offer(ProgramServices& program, MainWindow& window);

}
