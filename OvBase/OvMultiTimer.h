#pragma once

#include "OvBaseExport.h"

#include <QElapsedTimer>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

// One named stopwatch of OvMultiTimer.
struct MultiTimerItem
{
    std::string name;
    QElapsedTimer timer;
    qint64 elapsed = 0; // milliseconds at the last stop
};

// A set of named stopwatches keyed by id, with a printed summary.
class OVBASE_EXPORT OvMultiTimer
{
public:
    OvMultiTimer();
    OvMultiTimer(const OvMultiTimer&) = delete;
    OvMultiTimer& operator=(const OvMultiTimer&) = delete;
    ~OvMultiTimer();

    // Starts a new stopwatch under id, replacing any stopwatch of that id.
    void start(int id, const std::string& name);
    // Stores the time since the start; the stopwatch keeps running. Unknown ids are ignored.
    void stop(int id);
    double elapsedMillisecond(int id) const;
    double elapsedSeconds(int id) const;
    std::string getSummary(bool withTotal) const;

private:
    std::map<int, boost::shared_ptr<MultiTimerItem>>* m_items;
};
