#include "generate/page_writers.h"

#include "docs/text_files.h"
#include "platform/files.h"
#include "platform/folder_identity.h"

#include <bit>
#include <cerrno>

namespace {

// An index no slot has: the writer that meets it ends.
constexpr std::size_t EndOfWork = static_cast<std::size_t>(-1);
// Steps a writer is handed at once: each hand-over may wake a thread, which on a machine with
// more threads than cores costs about as much as writing a page.
constexpr std::uint32_t Batch = 64;

} // namespace

void TPageJob::Reset() {
    IsPage = false;
    Path.clear();
    Text = {};
    FileText = false;
    Folder.clear();
    Line = 0;
    Page = 0;
    Url = {};
    Message.clear();
    SkipsSite = false;
    EndsSite = false;
    Written = false;
    Reason = 0;
    LinkRefused = false;
    FolderFailed = false;
}

void TPageJob::Write(std::string& scratch) {
    const auto save = [&] {
        Written = FileText ? SavePageFileText(Path, Text) : SavePageText(Path, Text, scratch);
        Reason = Written ? 0 : errno;
    };
    save();
    // The folder is looked at only when the first page cannot be written: on a run over
    // existing folders that saves a look-up per site, and the outcome is the same as making
    // sure of the folder first.
    if (!Written && !Folder.empty() && !DirectoryExists(Cp932Path(Folder))) {
        if (!ForceDirectories(Cp932Path(Folder))) {
            FolderFailed = true;
            Reason = errno;
            return;
        }
        save();
    }
    // Looked at only after a failure, so a run that writes pays nothing for it.
    LinkRefused = Reason == ELOOP && IsSymbolicLink(Cp932Path(Path));
}

TPageWriters::TPageWriters(int writers, std::size_t capacity)
    : FCapacity(capacity), FQueueMask(static_cast<std::uint32_t>(std::bit_ceil(capacity + 1) - 1)),
      FSlots(std::make_unique<TSlot[]>(capacity)), FRoutes(std::bit_ceil(capacity * 4)) {
    for (int i = 0; i < writers; ++i) {
        auto queue = std::make_unique<TQueue>();
        queue->Items = std::make_unique<std::size_t[]>(FQueueMask + 1);
        FQueues.push_back(std::move(queue));
    }
    for (const auto& queue : FQueues)
        queue->Thread = std::thread([this, &queue = *queue] { Work(queue); });
}

TPageWriters::~TPageWriters() {
    for (const auto& queue : FQueues) {
        Push(*queue, EndOfWork);
        Publish(*queue);
    }
    for (const auto& queue : FQueues)
        queue->Thread.join();
}

void TPageWriters::Submit(TPageJob& job, std::size_t route) {
    const std::size_t item = (FClaimed - 1) % FCapacity;
    if (!job.IsPage) {
        FSlots[item].Done.store(1, std::memory_order_release);
        return;
    }
    if (job.Text.data() != job.OwnText.data()) {
        job.OwnText.assign(job.Text);
        job.Text = job.OwnText;
    }
    FBytes += job.OwnText.size();
    TRoute& way = FRoutes[route];
    // Every page that went this way is written and taken back: any writer will do.
    if (way.Until <= FTaken)
        way.Writer = LeastBusyWriter();
    way.Until = FClaimed;
    Push(*FQueues[way.Writer], item);
}

std::size_t TPageWriters::LeastBusyWriter() const {
    std::size_t best = 0;
    std::uint32_t least = UINT32_MAX;
    for (std::size_t i = 0; i < FQueues.size(); ++i) {
        const TQueue& queue = *FQueues[i];
        const std::uint32_t left = queue.Pushed - queue.Head.load(std::memory_order_relaxed);
        if (left < least) {
            least = left;
            best = i;
        }
    }
    return best;
}

std::size_t TPageWriters::RouteOf(const TFolderIdentity& folder) const {
    return HashFolderIdentity(folder) & (FRoutes.size() - 1);
}

void TPageWriters::Push(TQueue& queue, std::size_t item) {
    queue.Items[queue.Pushed & FQueueMask] = item;
    ++queue.Pushed;
    // A writer that has run dry gets its page at once: waiting for a whole batch would leave its
    // core idle while the builder shares the other with the busy writer.
    if (queue.Pushed - queue.Published >= Batch || queue.Sleeping.load(std::memory_order_relaxed))
        Publish(queue);
}

void TPageWriters::Publish(TQueue& queue) {
    if (queue.Published == queue.Pushed)
        return;
    queue.Published = queue.Pushed;
    // Sequentially consistent with the writer's own flag: either it sees the new tail before it
    // sleeps, or the builder sees that it sleeps.
    queue.Tail.store(queue.Published, std::memory_order_seq_cst);
    if (queue.Sleeping.load(std::memory_order_seq_cst) != 0)
        WakeOne(queue.Tail);
}

void TPageWriters::Await(std::uint64_t step) {
    // Each writer writes its steps in order, so once the latest step up to this one that is not
    // written yet is, the others most likely are too; waiting for the oldest instead would wake
    // the builder for every page of the writer that is behind.
    while (step > FTaken && FSlots[step % FCapacity].Done.load(std::memory_order_acquire) != 0)
        --step;
    const std::size_t item = step % FCapacity;
    std::atomic<std::uint32_t>& done = FSlots[item].Done;
    // Sequentially consistent with the writer's end of a step, as in Publish.
    FAwaited.store(item, std::memory_order_seq_cst);
    if (done.load(std::memory_order_seq_cst) == 0)
        WaitWhileEqual(done, 0);
    FAwaited.store(NoSlot, std::memory_order_relaxed);
}

void TPageWriters::PublishAll() {
    for (const auto& queue : FQueues)
        Publish(*queue);
}

void TPageWriters::Work(TQueue& queue) {
    std::string scratch;
    std::uint32_t head = 0;
    for (;;) {
        std::uint32_t tail = queue.Tail.load(std::memory_order_acquire);
        while (head == tail) {
            queue.Sleeping.store(1, std::memory_order_seq_cst);
            if (queue.Tail.load(std::memory_order_seq_cst) == tail)
                WaitWhileEqual(queue.Tail, tail);
            queue.Sleeping.store(0, std::memory_order_relaxed);
            tail = queue.Tail.load(std::memory_order_acquire);
        }
        for (; head != tail; ++head) {
            const std::size_t item = queue.Items[head & FQueueMask];
            if (item == EndOfWork)
                return;
            TSlot& slot = FSlots[item];
            slot.Job.Write(scratch);
            queue.Head.store(head + 1, std::memory_order_relaxed);
            slot.Done.store(1, std::memory_order_seq_cst);
            if (FAwaited.load(std::memory_order_seq_cst) == item)
                WakeOne(slot.Done);
        }
    }
}
