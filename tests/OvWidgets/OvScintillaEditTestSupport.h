#pragma once

#include "OvScintillaEdit.h"

#include <ostream>
#include <string>
#include <vector>

// An editor that records every message it sends (with the text of string arguments) and then
// sends it for real.
class RecordingEdit : public OvScintillaEdit
{
public:
    struct Sent
    {
        unsigned int message;
        uptr_t wParam;
        sptr_t lParam;
        // Text of a string wParam and lParam, where the message takes them.
        std::string wText;
        std::string lText;
        bool operator==(const Sent& other) const;
    };

    explicit RecordingEdit(QWidget* parent = nullptr) : OvScintillaEdit(parent) {}

    sptr_t send(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const override;

    mutable std::vector<Sent> sent;
};

void PrintTo(const RecordingEdit::Sent& s, std::ostream* out);

// Scintilla colour value of a Qt colour: red in the low byte.
OvScintillaEditBase::sptr_t scintillaColour(const QColor& colour);

// Screen point inside the character at a document position, in viewport coordinates.
QPoint pointOfPosition(const OvScintillaEditBase& edit, int position);
