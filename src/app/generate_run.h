#pragma once

#include "generate/engine.h"
#include "generate/link_store.h"

#include <QObject>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One generation run on a thread of its own, so the window stays alive. It works on copies of
// its inputs taken when it is made; the window may edit its own texts meanwhile. The window
// collects the log lines and progress from its own thread, at its own pace, and takes the store
// of first pages once the run has finished.
class TGenerateRun : public QObject {
    Q_OBJECT
public:
    struct TInputs {
        std::string SiteList;
        std::string LinkTemplate;
        std::string PageTemplate;
        std::string OutputStem;
        std::string RunningFolder;
        int LinksPerPage = 4;
        int PagesPerSite = 1;
        bool MemoryMode = false;
        // The sites the window counted, shown until the run counts them itself.
        int SiteCount = 0;
    };

    // The random source is used by the run alone until Finished.
    TGenerateRun(TInputs inputs, TRandomSource& random, QObject* parent = nullptr);
    // Stops a run still going and waits for it: its pages are whole when this returns.
    ~TGenerateRun() override;
    Q_DISABLE_COPY_MOVE(TGenerateRun)

    void Start();
    // The run ends after the page it is writing.
    void Stop() { FStop = true; }
    bool StopAsked() const { return FStop; }
    // Stops, and returns once the run's thread has ended.
    void StopAndWait();
    // Returns once the run has gone to its end (or its stop).
    void Wait();

    // The log messages (without time stamps) since the last call, in order.
    std::vector<std::string> TakeMessages();
    int SitesDone() const { return FSitesDone; }
    int SiteCount() const { return FSiteCount; }
    std::chrono::steady_clock::duration Elapsed() const;

    // After Finished: what the run did, and the first pages it kept.
    const TGenerateCounts& Counts() const { return FCounts; }
    // What the run was started with, whatever the window shows now.
    const TInputs& Inputs() const { return FInputs; }
    TLinkStore& Store() { return FStore; }

signals:
    // Emitted on the run's thread, delivered on the window's once the last message is in.
    void Finished();

private:
    void Work();

    TInputs FInputs;
    TRandomSource& FRandom;
    TLinkStore FStore;
    TGenerateCounts FCounts;
    std::atomic<bool> FStop = false;
    std::atomic<int> FSitesDone = 0;
    std::atomic<int> FSiteCount = 0;
    std::chrono::steady_clock::time_point FStarted;
    std::mutex FMessagesLock;
    std::vector<std::string> FMessages;
    std::thread FThread;
};
