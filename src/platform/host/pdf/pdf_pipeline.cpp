#include "platform/host/pdf/pdf_pipeline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qv::pdf {

namespace {

// Sheets of a batch: a font subset is embedded once a batch (about 10 KB),
// small beside a batch's pages, and a few batches in flight take little memory.
constexpr std::size_t kBatchSheets = 128;
constexpr unsigned kMostThreads = 16;

unsigned setterThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

}  // namespace

// Threads that set batches as PDF documents, each in faces of its own.
class BatchSetters {
public:
    BatchSetters(const SheetLayout& layout, unsigned threads) : layout_(layout) {
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] { work(); });
    }

    // Work not yet started is dropped.
    ~BatchSetters() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    BatchSetters(const BatchSetters&) = delete;
    BatchSetters& operator=(const BatchSetters&) = delete;

    std::size_t threads() const { return threads_.size(); }

    std::future<std::optional<std::string>> submit(SheetBatch batch, std::string title) {
        Job job{std::move(batch), std::move(title), {}};
        auto result = job.result.get_future();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return result;
    }

private:
    struct Job {
        SheetBatch batch;
        std::string title;
        std::promise<std::optional<std::string>> result;
    };

    void work() {
        const PageFaces faces(PageFaces::Source::ownLibrary);
        while (true) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            try {
                job.result.set_value(setAsPdf(layout_, job.title, faces, job.batch));
            } catch (...) {
                job.result.set_exception(std::current_exception());
            }
        }
    }

    const SheetLayout layout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

PdfPipeline::PdfPipeline(const SheetLayout& layout, std::string title, PdfSink& out)
    : layout_(layout), title_(std::move(title)), joiner_(out) {}

PdfPipeline::~PdfPipeline() = default;

bool PdfPipeline::sheet(const std::vector<PrintedGlyph>& glyphs) {
    if (failed_)
        return false;
    batch_.add(glyphs);
    ++pages_;
    if (batch_.sheets() == kBatchSheets)
        dispatch();
    // Documents done go out at once, in order.
    while (!failed_ && !inFlight_.empty() &&
           inFlight_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        joinOldest();
    return !failed_;
}

void PdfPipeline::dispatch() {
    if (!setters_)
        setters_ = std::make_unique<BatchSetters>(layout_, setterThreads());
    inFlight_.push_back(setters_->submit(std::move(batch_), title_));
    batch_.clear();
    // Each thread busy and one more waiting: the stream waits for the oldest.
    while (!failed_ && inFlight_.size() > setters_->threads() + 1)
        joinOldest();
}

void PdfPipeline::joinOldest() {
    const std::optional<std::string> document = inFlight_.front().get();
    inFlight_.pop_front();
    join(document);
}

void PdfPipeline::join(const std::optional<std::string>& document) {
    failed_ = failed_ || !document || !joiner_.add(*document);
}

bool PdfPipeline::finish(bool evenWithoutPages) {
    if (finished_)
        return !failed_;
    finished_ = true;
    if (pages_ == 0 && !evenWithoutPages)
        return !failed_;
    if (!setters_) {
        // One batch (none, for the blank page): set here, as one document.
        const PageFaces faces(PageFaces::Source::shared);
        join(setAsPdf(layout_, title_, faces, batch_));
    } else {
        if (batch_.sheets() > 0)
            dispatch();
        while (!failed_ && !inFlight_.empty())
            joinOldest();
    }
    failed_ = failed_ || !joiner_.finish();
    return !failed_;
}

}  // namespace qv::pdf
