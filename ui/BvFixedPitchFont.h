#pragma once

#include <QFont>

class QString;

// A font for text laid out in columns: the named family where it is installed and fixed-pitch,
// else the desktop's fixed font when that resolves to a fixed-pitch face, else an installed
// fixed-pitch family (Bitstream Vera Sans Mono first: the set-up installs it). A name that the
// font matcher does not know is otherwise replaced by whatever it finds, often a proportional face.
class BvFixedPitchFont
{
public:
    BvFixedPitchFont() = delete;

    // The font to use for `family` at the application's default size, with the monospace style
    // hint. Needs the application object (GUI thread).
    static QFont choose(const QString& family);
};
