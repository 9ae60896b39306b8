// Cost per message of the message terminal over a long session, and delivery of messages written
// from worker threads. Run by hand (QT_QPA_PLATFORM=offscreen); prints its figures.
#include "BvAllocatorSettings.h"
#include "BvTerminal.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Writes count messages (text runs and numbers in turn) and returns the time per message in µs,
// including the GUI thread's event processing that lays out and scrolls.
double writeBlock(int first, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = first; i < first + count; ++i)
    {
        if (i % 2 == 0)
            std::cout << "step finished, load factor ";
        else
            std::cout << i;
        if (i % 100 == 99)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / count;
}
} // namespace

int main(int argc, char* argv[])
{
    BvAllocatorSettings::applyAtStartup();
    QApplication app(argc, argv);
    auto terminal = std::make_unique<BvTerminal>();
    terminal->resize(800, 300);
    terminal->show();

    const int total = 20000;
    const int block = 1000;
    double firstBlock = 0.0;
    double lastBlock = 0.0;
    for (int start = 0; start < total; start += block)
    {
        const double perMessage = writeBlock(start, block);
        if (start == 0)
            firstBlock = perMessage;
        lastBlock = perMessage;
        std::fprintf(stderr, "messages %d-%d: %.1f us/message\n", start, start + block - 1, perMessage);
    }

    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back(
            [t]
            {
                for (int i = 0; i < 5000; ++i)
                    std::clog << ("thread " + std::to_string(t) + " message " + std::to_string(i));
            });
    for (std::thread& writer : writers)
        writer.join();
    QCoreApplication::processEvents();
    const double threadedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int rows = terminal->rowCount();

    std::fprintf(stderr, "GUI thread, first 1000 messages: %.1f us/message\n", firstBlock);
    std::fprintf(stderr, "GUI thread, last 1000 of %d messages: %.1f us/message\n", total, lastBlock);
    std::fprintf(stderr, "last/first: %.2f (target <= 2)\n", lastBlock / firstBlock);
    std::fprintf(stderr, "4 threads x 5000 messages delivered in %.1f ms; rows kept: %d\n", threadedMs, rows);

    timer.restart();
    terminal.reset();
    std::fprintf(stderr, "terminal with %d rows destroyed in %.1f ms\n", rows,
                 static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
}
