#pragma once

// The application's terminal-output flag as the face mesher sees it: while it is off, text written
// to the standard streams is not forwarded to the message terminal. Netgen may write there during a
// meshing run, so the mesher switches it off for the run and restores it afterwards.
class BvTerminalOutputSwitch
{
public:
    virtual ~BvTerminalOutputSwitch() = default;
    virtual bool isTerminalOutputEnabled() const = 0;
    virtual void setTerminalOutputEnabled(bool enabled) = 0;
};
