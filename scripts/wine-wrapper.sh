#!/bin/sh
# Runs a Windows program (Parsec, or the game) through Wine for the editor on Linux.
# Copy this file (for example to ~/bin/parsec), set EXE to the program's .exe, make the copy
# executable (chmod +x) and enter its path in Tools > Options > Misc.
# The editor's arguments reach the program unchanged: Parsec gets the path of the cog to check,
# the game gets none.
EXE="$HOME/.wine/drive_c/Parsec/Parsec.exe"
exec wine "$EXE" "$@"
