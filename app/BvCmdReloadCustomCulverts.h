#pragma once

#include "OvCommand.h"

// "ReloadCustomCulverts": lets the user pick the custom culverts folder, reloads every catalogue from
// it and keeps each product row of the active document on its model (BvCustomCulvertReload). Ends
// aborted when the user cancels the folder dialog. The argument is ignored.
class BvCmdReloadCustomCulverts : public OvCommand
{
public:
    BvCmdReloadCustomCulverts();
    void execute(const std::string& argument) override;
    void terminate(bool aborted) override;
    boost::shared_ptr<OvCommand> create() const override;
};
