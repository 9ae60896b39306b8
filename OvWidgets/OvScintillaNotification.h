#pragma once

// What the editor base reports with its `notify` signal: the document position a notification is
// about and, for a click in a margin, that margin's number (-1 otherwise). QScintilla hands out its
// notifications as separate signals, so this record carries only the fields the editor reads.
struct OvScintillaNotification
{
    int position = 0;
    int margin = -1;
    int modifiers = 0;
};
