#pragma once

#include "OvCommand.h"

// "SaveDocument" and "SaveDocumentAs": saves the active document, asking for a file name for save
// as and for a document that was never saved. Aborted when nothing could be saved.
class BvCmdSaveDocument : public OvCommand
{
public:
    explicit BvCmdSaveDocument(bool saveAs);
    void execute(const std::string& argument) override;
    void terminate(bool aborted) override;
    boost::shared_ptr<OvCommand> create() const override;

private:
    bool m_saveAs;
};
