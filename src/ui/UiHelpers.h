// Small user-interface helpers that several windows share.
#pragma once

#include <QCursor>
#include <QString>

#include "persist/AnsiString.h"

class QWidget;

namespace kv {

// Gives the control the focus (activating its window when that is not active); a null control
// or any error is ignored, since losing a focus change never matters to the work.
void FocusSafely(QWidget* control);

// When the mouse is over the control, shows the control's cursor at once instead of at the next
// mouse move. Errors are ignored.
void RefreshCursorUnderMouse(QWidget* control);

// Puts the Windows-1251 text on the clipboard. The clipboard holds Unicode, so the text is
// converted here and needs no language mark. Fails with Exception "GlobalAlloc failed." when
// there is no clipboard (no application object).
void SetClipboardText(const AnsiString& text);

// The clipboard's text, empty when it holds none. Fails with Exception "GlobalLock failed." when
// there is no clipboard (no application object).
QString GetClipboardUnicodeText();

// Every window of the program calls this in its constructor. Qt paints every widget through a
// back buffer already, so nothing is left to switch on; the call stays so that a platform
// without that can add it in one place.
void EnableDoubleBuffering(QWidget* control);

// A stack of screen cursors over the whole application: push saves the current one and sets
// `cursor`; pop restores the last saved one (nothing when the stack is empty).
void PushCursor(const QCursor& cursor);
void PopCursor();

// Asks the desktop to open a file or a web address with its default handler, showing the busy
// cursor meanwhile. A path without a scheme is taken as a local file.
void OpenDocument(const QString& path);

}  // namespace kv
