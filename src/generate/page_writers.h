#pragma once

#include "platform/atomic_wait.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct TFolderIdentity;

// One step of a run in file mode, in the order the run takes them: a page to write, or only
// a message and what it means for the counts. The thread that builds the pages fills it; a
// writer (or the builder itself) writes it; the builder then takes the outcome, in order.
struct TPageJob {
    // A page: its path and text; FileText when the text is already the bytes a file takes.
    bool IsPage = false;
    std::string Path;
    std::string_view Text;
    bool FileText = false;
    // The folder a first page makes when it finds it missing, as a run over existing folders
    // looks at it only then; empty for the other pages.
    std::string Folder;
    // Where Text lives when the page is written on another thread.
    std::string OwnText;

    // What the builder wants done once the step is over.
    int Line = 0;
    int Page = 0;
    std::string_view Url;
    // Not a page: a line for the log (may be empty), and whether it means a skipped site. Such
    // a step that ends its site has the site's folder in Folder.
    std::string Message;
    bool SkipsSite = false;
    // The last step of its site, after which the run counts the site as done.
    bool EndsSite = false;

    // The outcome of a page. Reason: the system's number for a failure (0: none known).
    bool Written = false;
    int Reason = 0;
    // The page's path is a symbolic link, which the writer refuses.
    bool LinkRefused = false;
    // The first page found no folder and the folder could not be made.
    bool FolderFailed = false;

    // Ready for the next step; keeps the buffers.
    void Reset();
    // Writes the page as a run does, on the calling thread; a scratch buffer for the file text
    // is the caller's, kept from page to page.
    void Write(std::string& scratch);
};

// A few writer threads, each writing the pages it is handed in the order they come, while the
// thread that builds pages goes on. A page goes to the writer that has pages of its folder on
// their way, however the list reaches the folder ("out/a", "out//a", "out/x/../a", a linked
// parent or a linked folder; letter case too on Windows), so two pages that share a path are
// written in the order a single-threaded run writes them; a folder with none on their way goes to
// the writer with the least to do, so that no writer runs dry while the other still has a queue the
// builder must wait for. At most Capacity steps, and pages of about ByteBudget bytes, are on their
// way at once, which bounds the memory a run takes for them however large its pages are.
class TPageWriters {
public:
    TPageWriters(int writers, std::size_t capacity);
    // Waits for the writers to end; the caller has taken every outcome by then (Finish).
    ~TPageWriters();
    TPageWriters(const TPageWriters&) = delete;
    TPageWriters& operator=(const TPageWriters&) = delete;

    // The next free step, once one is: until then the outcomes of the earliest steps are
    // handed to done, in order. The step is the caller's until Submit.
    template <class TDone> TPageJob& Claim(TDone&& done);
    // The route of a folder's pages, worked out once for all the pages of a site from what the
    // folder is once it exists (IdentifyFolder after it is made).
    std::size_t RouteOf(const TFolderIdentity& folder) const;
    // Hands the step claimed last to a writer by its folder's route (a page) or straight back
    // (not a page).
    void Submit(TPageJob& job, std::size_t route);
    // Waits for every step and hands the outcomes to done, in order.
    template <class TDone> void Finish(TDone&& done);

private:
    struct TSlot {
        TPageJob Job;
        std::atomic<std::uint32_t> Done{0};
    };
    // The steps one writer has been handed, as indices into the slots, in order.
    struct TQueue {
        std::unique_ptr<std::size_t[]> Items;
        // Written by the builder alone, read by the writer.
        std::atomic<std::uint32_t> Tail{0};
        // How far the writer has come, for the builder to weigh the queues by.
        std::atomic<std::uint32_t> Head{0};
        // Set by the writer while it sleeps on Tail, so that the builder wakes it only then.
        std::atomic<std::uint32_t> Sleeping{0};
        std::uint32_t Published = 0;
        std::uint32_t Pushed = 0;
        std::thread Thread;
    };

    // Folders are routed through a table indexed by their hash: the writer of the pages that
    // went through a route last, and the step after the last of them. Two folders that share a
    // route share its writer while either has pages on their way, which is never wrong.
    struct TRoute {
        std::uint64_t Until = 0;
        std::size_t Writer = 0;
    };
    std::size_t LeastBusyWriter() const;
    void Work(TQueue& queue);
    // Sleeps until every step up to this one is written, or at least the latest of them that
    // was not; the builder's only way to sleep.
    void Await(std::uint64_t step);
    void Push(TQueue& queue, std::size_t item);
    void Publish(TQueue& queue);
    void PublishAll();
    // Hands over every step that is over, oldest first; stops at the first that is not.
    template <class TDone> void TakeDone(TDone& done);
    TSlot& Oldest() { return FSlots[FTaken % FCapacity]; }
    bool Full() const { return FClaimed - FTaken == FCapacity || FBytes > ByteBudget; }
    bool HalfEmpty() const {
        return FClaimed - FTaken <= FCapacity / 2 && FBytes <= ByteBudget / 2;
    }

    static constexpr std::size_t ByteBudget = std::size_t{32} << 20;

    std::size_t FCapacity;
    // The queues hold every step that can be on its way and the end; their positions count on
    // past 2^32, which a power of two in size survives.
    std::uint32_t FQueueMask;
    std::unique_ptr<TSlot[]> FSlots;
    std::vector<std::unique_ptr<TQueue>> FQueues;
    // Steps claimed and taken back, counted by the builder alone.
    std::uint64_t FClaimed = 0;
    std::uint64_t FTaken = 0;
    // The slot whose step the builder sleeps on (NoSlot: none), so that a writer wakes it only
    // for that step rather than asking the system at every page.
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> FAwaited{NoSlot};
    // The bytes of the pages on their way, counted by the builder alone.
    std::size_t FBytes = 0;
    std::vector<TRoute> FRoutes;
};

template <class TDone> void TPageWriters::TakeDone(TDone& done) {
    while (FTaken < FClaimed) {
        TSlot& slot = Oldest();
        if (slot.Done.load(std::memory_order_acquire) == 0)
            return;
        done(static_cast<const TPageJob&>(slot.Job));
        if (slot.Job.IsPage)
            FBytes -= slot.Job.OwnText.size();
        slot.Done.store(0, std::memory_order_relaxed);
        ++FTaken;
    }
}

template <class TDone> TPageJob& TPageWriters::Claim(TDone&& done) {
    TakeDone(done);
    if (Full()) {
        // The writers get what is queued, and the builder sleeps until half of it is written:
        // it waits for the step that brings the count down to half, not for every page.
        PublishAll();
        while (!HalfEmpty()) {
            const std::uint64_t steps = FClaimed - FTaken;
            Await(steps > FCapacity / 2 ? FClaimed - FCapacity / 2 - 1 : FTaken);
            TakeDone(done);
        }
    }
    return FSlots[FClaimed++ % FCapacity].Job;
}

template <class TDone> void TPageWriters::Finish(TDone&& done) {
    PublishAll();
    while (FTaken < FClaimed) {
        Await(FClaimed - 1);
        TakeDone(done);
    }
}
