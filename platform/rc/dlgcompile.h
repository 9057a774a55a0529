// The DIALOG text of the resource compiler, one dialog per file:
//
//   # comment
//   CAPTION "Text"
//   STYLE WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
//   EXSTYLE 0
//   FONT 8 "MS Shell Dlg"
//   SIZE CX CY              (dialog units; "POSITION X Y" places it)
//   CONTROL CLASS ID "TEXT" X Y CX CY [STYLE]
//
// A number may be written as a name the resource list's headers define (see
// rcsymbols.h). A style is names and numbers joined by '|'; "NOT NAME" takes a
// flag away.
// Controls are WS_CHILD | WS_VISIBLE unless their style says NOT WS_VISIBLE.
// Texts are UTF-8 in double quotes, with \" and \\ inside.
// The result is the binary DLGTEMPLATEEX form with 16-bit characters.
#pragma once
#include <string>

#include "rcsymbols.h"

// False with a message "LINE: what is wrong" when the text is no dialog.
bool CompileDialog(const std::string& text, const RcSymbols& symbols, std::string& binary, std::string& error);
