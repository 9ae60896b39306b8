#pragma once

#include "OvCommand.h"

// "RunAnalysis": builds the active document's analysis model from the built products and solves it
// behind the worker dialog with progress and Cancel (BvAnalysisRun), then shows the last step. Ends
// aborted unless the analysis completed. The argument is ignored.
class BvCmdRunAnalysis : public OvCommand
{
public:
    BvCmdRunAnalysis();
    void execute(const std::string& argument) override;
    void terminate(bool aborted) override;
    boost::shared_ptr<OvCommand> create() const override;
};
