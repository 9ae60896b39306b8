/*
 * Keeps named stopwatches in a map ordered by id. start replaces the entry for its id, stop copies
 * the running time into elapsed, and the readers and the summary use only that stored value.
 */
#include "OvMultiTimer.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <iomanip>
#include <sstream>

OvMultiTimer::OvMultiTimer() : m_items(new std::map<int, boost::shared_ptr<MultiTimerItem>>()) {}

OvMultiTimer::~OvMultiTimer()
{
    delete m_items;
}

void OvMultiTimer::start(int id, const std::string& name)
{
    auto item = boost::make_shared<MultiTimerItem>();
    item->name = name;
    item->timer.start();
    (*m_items)[id] = item;
}

void OvMultiTimer::stop(int id)
{
    const auto found = m_items->find(id);
    if (found != m_items->end())
        found->second->elapsed = found->second->timer.elapsed();
}

double OvMultiTimer::elapsedMillisecond(int id) const
{
    const auto found = m_items->find(id);
    // An unknown id reads as 0, and so does a stopwatch that was never stopped.
    return found == m_items->end() ? 0.0 : static_cast<double>(found->second->elapsed);
}

double OvMultiTimer::elapsedSeconds(int id) const
{
    return elapsedMillisecond(id) / 1000.0;
}

std::string OvMultiTimer::getSummary(bool withTotal) const
{
    // The name column is at least 8 characters wide and widens to the longest name so the colons
    // line up.
    size_t width = 8;
    for (const auto& entry : *m_items)
        width = std::max(width, entry.second->name.size());
    const int n = static_cast<int>(width);

    std::ostringstream out;
    out << "Timing summary:\n";
    double total = 0.0;
    for (const auto& entry : *m_items)
    {
        const double seconds = static_cast<double>(entry.second->elapsed) / 1000.0;
        total += seconds;
        out << std::setw(n) << entry.second->name << " :" << std::setw(8) << std::setprecision(6) << seconds
            << " sec.\n";
    }
    if (withTotal)
    {
        // The rule spans the name column plus 15 characters: " :" (2), the 8-wide number and "
        // sec." (5). Example: width 8 gives 23 dots.
        out << std::string(width + 15, '.') << "\n";
        out << std::setw(n) << "Overall" << " :" << std::setw(8) << std::setprecision(6) << total << " sec.\n";
    }
    return out.str();
}
