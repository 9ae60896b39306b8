#pragma once

#include "OvBaseExport.h"
#include "OvCommandExitingArgs.h"

#include <QString>
#include <boost/shared_ptr.hpp>
#include <string>

class OvCommandQObject;

// A named command. The host registers one prototype per name and runs clones made by create().
// The companion QObject that carries the exit signal always lives on the GUI thread.
class OVBASE_EXPORT OvCommand
{
public:
    explicit OvCommand(const QString& name);
    OvCommand(const OvCommand&) = delete;
    OvCommand& operator=(const OvCommand&) = delete;
    virtual ~OvCommand();

    virtual void execute(const std::string& argument);
    virtual void terminate(bool aborted);
    virtual void parse(const std::string& argument);
    virtual void postExecute();
    // A fresh copy to run; derived commands return a new instance of themselves.
    virtual boost::shared_ptr<OvCommand> create() const;
    virtual bool isImmediate() const;
    virtual bool isRepeatable() const;

    const QString& getCommandName() const { return m_name; }
    bool verbose() const { return m_verbose; }
    bool& verbose() { return m_verbose; }
    OvCommandQObject* qObjectCommandBase() { return m_companion; }

protected:
    void emitCommandExiting(const OvCommandExitingArgs& args);

private:
    bool m_verbose = true;
    QString m_name;
    OvCommandQObject* m_companion;
};
