#pragma once

// The resources compiled into the user-interface library (style sheet, toolbar icons, window icon,
// splash and logo). A static library's resources are registered only when the program asks for them,
// so everything that shows them calls init() first.
class BvUiResources
{
public:
    // Registers the resources once per process; later calls do nothing. GUI thread.
    static void init();
};
