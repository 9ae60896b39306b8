#pragma once

#include "OvCommand.h"

// "OpenDocument": opens the file named by the argument (UTF-8), or asks for one when it is empty.
// Aborted when the user kept the old document or a named file could not be read.
class BvCmdOpenDocument : public OvCommand
{
public:
    BvCmdOpenDocument();
    void execute(const std::string& argument) override;
    // Does nothing while the open runs: a newer command replacing this one must not end it early.
    void terminate(bool aborted) override;
    boost::shared_ptr<OvCommand> create() const override;

private:
    bool m_running = false;
};
