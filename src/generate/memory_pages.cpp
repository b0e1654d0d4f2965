#include "generate/memory_pages.h"

#include "generate/link_store.h"
#include "generate/page_builder.h"
#include "generate/site_list.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sites drawn and built together: enough that a builder rarely waits on the lock, few enough
// that a stop is answered at once and the draws kept ahead take little memory.
constexpr int SitesPerBatch = 1024;

class TMemoryPages {
public:
    TMemoryPages(const TMemoryPagesRun& run, TRandomSource& random, TLinkStoreWriter& store,
                 const std::function<void(int line)>& siteDone)
        : FRun(run), FRandom(random), FStore(store), FSiteDone(siteDone),
          FBatches(static_cast<std::size_t>(2 * std::max(1, run.Threads) + 2)) {}

    int Run() {
        const int lines = FRun.Sites.LineCount();
        const int batches = (lines + SitesPerBatch - 1) / SitesPerBatch;
        TPageBuilder builder = NewBuilder();
        std::string line;
        {
            std::vector<std::thread> builders;
            // However this thread leaves, the builders hear that no batch is coming, and are
            // waited for.
            const TEndDrawing endDrawing{*this, builders};
            for (int i = 1; i < FRun.Threads; ++i)
                builders.emplace_back([this] { Build(); });
            for (int next = 0; next < batches && !StopAsked() && !Failed(); ++next) {
                // The slot of the batch as many batches back must be stored before it is drawn
                // into again.
                while (next - Kept() >= Window()) {
                    HelpOrWait(builder, line);
                    KeepBuilt();
                }
                Draw(Slot(next), next * SitesPerBatch, builder);
                {
                    const std::lock_guard lock(FMutex);
                    FDrawn = next + 1;
                }
                FChanged.notify_all();
                KeepBuilt();
            }
            EndDrawing();
            // Only this thread changes what was drawn.
            while (Kept() < FDrawn && !Failed()) {
                HelpOrWait(builder, line);
                KeepBuilt();
            }
        }
        if (FFailure)
            std::rethrow_exception(FFailure);
        return FSitesKept;
    }

private:
    struct TBatch {
        int First = 0;
        int Count = 0;
        // The drawn units of the batch's sites one after the other; where each site's end.
        std::vector<int> Units;
        std::vector<std::uint32_t> UnitEnds;
        // The store's line of each site, once built.
        std::vector<std::string> Lines;
        bool Built = false;
    };

    void EndDrawing() {
        {
            const std::lock_guard lock(FMutex);
            FDrawingDone = true;
        }
        FChanged.notify_all();
    }
    struct TEndDrawing {
        TMemoryPages& Pages;
        std::vector<std::thread>& Builders;
        ~TEndDrawing() {
            Pages.EndDrawing();
            for (std::thread& builder : Builders)
                builder.join();
        }
    };

    TPageBuilder NewBuilder() const {
        return TPageBuilder(FRun.Sites, FRun.LinkTemplate, FRun.PageTemplate, FRun.LinksPerPage);
    }

    int Window() const { return static_cast<int>(FBatches.size()); }
    TBatch& Slot(int batch) { return FBatches[static_cast<std::size_t>(batch % Window())]; }

    bool StopAsked() const {
        return FRun.Stop != nullptr && FRun.Stop->load(std::memory_order_relaxed);
    }

    int Kept() {
        const std::lock_guard lock(FMutex);
        return FKept;
    }

    bool Failed() {
        const std::lock_guard lock(FMutex);
        return FFailure != nullptr;
    }

    void Draw(TBatch& batch, int first, TPageBuilder& drawer) {
        batch.First = first;
        batch.Count = std::min(SitesPerBatch, FRun.Sites.LineCount() - first);
        batch.Units.clear();
        batch.UnitEnds.clear();
        batch.Lines.clear();
        batch.Built = false;
        for (int line = first; line < first + batch.Count; ++line) {
            drawer.DrawLinks(line, FRandom, batch.Units);
            batch.UnitEnds.push_back(static_cast<std::uint32_t>(batch.Units.size()));
        }
    }

    // Builds a batch drawn and not yet taken, if there is one; else waits until the batch to
    // store next is built or another can be taken.
    void HelpOrWait(TPageBuilder& builder, std::string& line) {
        std::unique_lock lock(FMutex);
        if (FClaimed < FDrawn) {
            BuildClaimed(lock, builder, line);
            return;
        }
        FChanged.wait(
            lock, [this] { return Slot(FKept).Built || FClaimed < FDrawn || FFailure != nullptr; });
    }

    // A builder thread: takes drawn batches until the drawing is done and none is left.
    void Build() {
        TPageBuilder builder = NewBuilder();
        std::string line;
        std::unique_lock lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [this] { return FClaimed < FDrawn || FDrawingDone; });
            if (FClaimed >= FDrawn)
                return;
            BuildClaimed(lock, builder, line);
        }
    }

    // With the lock held on entry and on return, not while building.
    void BuildClaimed(std::unique_lock<std::mutex>& lock, TPageBuilder& builder,
                      std::string& line) {
        TBatch& batch = Slot(FClaimed++);
        lock.unlock();
        std::exception_ptr failure;
        try {
            BuildBatch(batch, builder, line);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        batch.Built = true;
        if (failure && !FFailure)
            FFailure = failure;
        FChanged.notify_all();
    }

    void BuildBatch(TBatch& batch, TPageBuilder& builder, std::string& line) const {
        const std::span<const int> units(batch.Units);
        std::uint32_t from = 0;
        for (int i = 0; i < batch.Count; ++i) {
            const std::uint32_t to = batch.UnitEnds[static_cast<std::size_t>(i)];
            const std::uint32_t nextTo =
                i + 1 < batch.Count ? batch.UnitEnds[static_cast<std::size_t>(i) + 1] : to;
            const std::string_view page =
                builder.BuildDrawn(units.subspan(from, to - from), units.subspan(to, nextTo - to));
            TLinkStoreWriter::MakeEscapedLine(
                line, TSiteList::UrlOf(FRun.Sites.Line(batch.First + i)), FStore.Separator(), page);
            // An exact-size copy: the store keeps it for the whole run, the buffer its room.
            batch.Lines.emplace_back(line);
            from = to;
        }
    }

    // Stores the built batches that come next in list order, on the caller's thread.
    void KeepBuilt() {
        for (;;) {
            {
                const std::lock_guard lock(FMutex);
                if (FKept >= FDrawn || !Slot(FKept).Built || FFailure != nullptr)
                    return;
            }
            TBatch& batch = Slot(FKept);
            for (int i = 0; i < batch.Count; ++i) {
                const int line = batch.First + i;
                FStore.StoreLine(TSiteList::UrlOf(FRun.Sites.Line(line)),
                                 std::move(batch.Lines[static_cast<std::size_t>(i)]));
                ++FSitesKept;
                if (FSiteDone)
                    FSiteDone(line);
            }
            const std::lock_guard lock(FMutex);
            batch.Built = false;
            ++FKept;
        }
    }

    const TMemoryPagesRun& FRun;
    TRandomSource& FRandom;
    TLinkStoreWriter& FStore;
    const std::function<void(int line)>& FSiteDone;
    // A ring of batches: the one being drawn, those drawn and waiting or being built, and the
    // built ones waiting to be stored.
    std::vector<TBatch> FBatches;
    int FSitesKept = 0;

    std::mutex FMutex;
    std::condition_variable FChanged;
    // Batches drawn, taken by a builder and stored, counted from the list's start.
    int FDrawn = 0;
    int FClaimed = 0;
    int FKept = 0;
    bool FDrawingDone = false;
    std::exception_ptr FFailure;
};

} // namespace

int BuildMemoryPages(const TMemoryPagesRun& run, TRandomSource& random, TLinkStoreWriter& store,
                     const std::function<void(int line)>& siteDone) {
    return TMemoryPages(run, random, store, siteDone).Run();
}
