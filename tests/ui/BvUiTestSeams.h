#pragma once

#include "BvUpdateEndpoint.h"

#include <QUrl>
#include <vector>

// The seams that ui_tests replace for the whole run (BvUiTestEnvironment): the update check asks a
// loopback port where nothing listens, and the desktop opener records instead of starting a program.
namespace BvUiTest
{
// What the recording opener was given, and what it answers (false unless a test says otherwise).
struct RecordingOpener
{
    std::vector<QUrl> urls;
    bool answer = false;
};

// The opener installed for the run; a test that changes `answer` sets it back.
RecordingOpener& opener();

// The endpoint installed for the run: 127.0.0.1 at a refused port, the standard delays.
BvUpdateEndpoint refusedEndpoint();
} // namespace BvUiTest
