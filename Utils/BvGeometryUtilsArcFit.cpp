// Two-angle fit of the side arc and the top arc of a profile with corner footings.
#include "BvGeometryUtils.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace
{
const double pi = 3.14159265358979323846;

double degrees(double radians)
{
    return radians * 180.0 / pi;
}

// One log line: one write to std::cout without a line end (the terminal makes each write a message).
class LogLine
{
public:
    explicit LogLine(bool enabled) : m_enabled(enabled) {}
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine()
    {
        if (m_enabled)
            std::cout << m_text.str();
    }
    template <typename T> LogLine& operator<<(const T& value)
    {
        if (m_enabled)
            m_text << value;
        return *this;
    }

private:
    bool m_enabled;
    std::ostringstream m_text;
};
} // namespace

std::pair<double, double> BvGeometryUtils::fitArcAngles(double rc, double rt, double width, double dropC,
                                                        double top, double maxSweepDeg, double dx, double dy,
                                                        bool verbose)
{
    // ac moves on the side arc from 180 degrees towards D, at on the top arc from 90 degrees up to D.
    const double D = pi - maxSweepDeg * pi / 180.0;
    double ac = pi;
    double at = pi / 2.0;
    const double tol = (dx + dy) * 1e-4 * 0.5;

    double bestAc = ac;
    double bestAt = at;
    double bestNorm = 1e20;

    auto line = [verbose]() { return LogLine(verbose); };
    auto giveBest = [&]()
    {
        line() << "Did not converge, using best solution found:";
        line() << "    ac=" << degrees(bestAc) << ", at=" << degrees(bestAt) << ", ||res||=" << bestNorm;
        return std::make_pair(degrees(bestAc), degrees(bestAt));
    };

    line() << "Angle 1 range (deg): " << degrees(pi) << ", " << degrees(D);
    line() << "Angle 2 range (deg): " << degrees(D) << ", " << degrees(pi / 2.0);
    line() << "Starting iteration: ac=" << degrees(ac) << ", at=" << degrees(at);

    for (int i = 0; i < 10; ++i)
    {
        // Top-arc point minus side-arc point, minus the required offset.
        const double rx = rt * std::cos(at) - (rc * std::cos(ac) + (rc - width * 0.5)) - dx;
        const double ry = (rt * std::sin(at) + (top - rt)) - (rc * std::sin(ac) + (top - dropC)) - dy;
        const double norm = std::sqrt(rx * rx + ry * ry);
        line() << "iter=" << i << ", ac=" << degrees(ac) << ", at=" << degrees(at) << ", res=(" << rx << ", "
               << ry << ")"
               << ", ||res||=" << norm;
        if (norm < tol)
        {
            line() << "Converged: ac=" << degrees(ac) << ", at=" << degrees(at);
            return std::make_pair(degrees(ac), degrees(at));
        }

        const double det =
            rt * std::cos(at) * rc * std::sin(ac) - (-rt * std::sin(at)) * (-rc * std::cos(ac));
        if (std::fabs(det) <= 1e-12)
        {
            line() << "Jacobian singular; aborting";
            return giveBest();
        }
        const double dac = (rt * std::cos(at) * rx + rt * std::sin(at) * ry) / det;
        const double dat = (rc * std::cos(ac) * rx + rc * std::sin(ac) * ry) / det;
        if (norm < bestNorm)
        {
            bestAc = ac;
            bestAt = at;
            bestNorm = norm;
        }
        line() << "    delta=( " << degrees(dac) << " deg, " << degrees(dat) << " deg )";

        ac = std::max(std::min(ac - dac, pi), D);
        at = std::max(std::min(at - dat, D), pi / 2.0);
    }
    return giveBest();
}
