/*
 * Runs the page generator on a worker thread and passes its results across to the window's thread.
 * Start launches Work, which gives the generator a pointer to the stop flag and two callbacks: log
 * lines cross in a vector under a mutex, progress in atomics. The store and the counts have no
 * lock, so another thread may read them only after Finished or Wait.
 */
#include "app/generate_run.h"

#include <utility>

TGenerateRun::TGenerateRun(TInputs inputs, TRandomSource& random, QObject* parent)
    : QObject(parent), FInputs(std::move(inputs)), FRandom(random), FSiteCount(FInputs.SiteCount) {}

TGenerateRun::~TGenerateRun() {
    // The thread works on this object's members, so it must end before they go; destroying a
    // std::thread that is still joinable would also end the program.
    StopAndWait();
}

void TGenerateRun::Start() {
    FStarted = std::chrono::steady_clock::now();
    // Assigning over a joinable thread ends the program, so a second Start would need a Wait
    // first; FStop also keeps its value from before.
    FThread = std::thread([this] { Work(); });
}

void TGenerateRun::StopAndWait() {
    Stop();
    Wait();
}

void TGenerateRun::Wait() {
    if (FThread.joinable()) {
        FThread.join();
    }
}

std::vector<std::string> TGenerateRun::TakeMessages() {
    std::vector<std::string> taken;
    const std::lock_guard<std::mutex> lock(FMessagesLock);
    taken.swap(FMessages);
    return taken;
}

std::chrono::steady_clock::duration TGenerateRun::Elapsed() const {
    return std::chrono::steady_clock::now() - FStarted;
}

void TGenerateRun::Work() {
    TGenerateInput input;
    input.SiteList = FInputs.SiteList;
    input.LinkTemplate = FInputs.LinkTemplate;
    input.PageTemplate = FInputs.PageTemplate;
    input.OutputStem = FInputs.OutputStem;
    input.LinksPerPage = FInputs.LinksPerPage;
    input.PagesPerSite = FInputs.PagesPerSite;
    input.MemoryMode = FInputs.MemoryMode;
    input.RunningFolder = FInputs.RunningFolder;
    input.Stop = &FStop;
    // A message a page: the lock is held for a push, and the window takes the lot at once.
    const TLogSink log = [this](const std::string& message) {
        const std::lock_guard<std::mutex> lock(FMessagesLock);
        FMessages.push_back(message);
    };
    const TProgressSink progress = [this](int done, int count) {
        FSitesDone.store(done, std::memory_order_relaxed);
        FSiteCount.store(count, std::memory_order_relaxed);
    };
    GenerateLinkPages(input, FRandom, FStore, log, &FCounts, progress);
    emit Finished();
}
