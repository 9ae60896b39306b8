#pragma once

#include "OvCommand.h"

// "NewDocument": replaces the active document with a fresh "Untitled" one (after the question about
// the old one). The argument is ignored.
class BvCmdNewDocument : public OvCommand
{
public:
    BvCmdNewDocument();
    void execute(const std::string& argument) override;
    void terminate(bool aborted) override;
    boost::shared_ptr<OvCommand> create() const override;
};
