#include "app/form1.h"

#include "app/generate_run.h"
#include "app/message_helpers.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// The log takes the run's lines in batches often enough that the window repaints at least ten
// times a second, and seldom enough that a run of 100,000 pages costs the window no more than
// its log; the progress text changes at most ten times a second, so it can be read.
constexpr int RunLogMilliseconds = 50;
constexpr auto RunStatusInterval = std::chrono::milliseconds(100);

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

std::string Decimal(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Clock(double seconds) {
    const int whole = static_cast<int>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

void TForm1::BuildRunDisplay() {
    FTombolaHint = tbTombola->toolTip();
    // What a run could not do stands out among thousands of written pages.
    edLogs->SetAlertWords(
        {Sjis("失敗しました"), Sjis("できませんでした"), Sjis("書き出しませんでした")});
    FRunProgress = new QProgressBar(StatusBar1);
    FRunProgress->setObjectName(QStringLiteral("RunProgress"));
    FRunProgress->setFixedWidth(160);
    FRunProgress->setMaximumHeight(15);
    FRunStatus = new QLabel(StatusBar1);
    FRunStatus->setObjectName(QStringLiteral("RunStatus"));
    StatusBar1->addPermanentWidget(FRunStatus);
    StatusBar1->addPermanentWidget(FRunProgress);
    FRunProgress->hide();
    FRunStatus->hide();
    FRunTimer = new QTimer(this);
    FRunTimer->setInterval(RunLogMilliseconds);
    connect(FRunTimer, &QTimer::timeout, this, [this] { ShowRunProgress(); });
    // Only while a run goes: at other times Esc belongs to the editors (the find bar closes).
    FStopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    FStopKey->setEnabled(false);
    connect(FStopKey, &QShortcut::activated, this, [this] { StopGenerateAll(); });
}

std::unique_ptr<TGenerateRun> TForm1::NewRun() {
    TGenerateRun::TInputs inputs;
    inputs.SiteList = edSiteList->Text();
    inputs.LinkTemplate = edLinkTemplate->Text();
    inputs.PageTemplate = edPageTemplate->Text();
    inputs.OutputStem = edFileName->Text();
    inputs.RunningFolder = FRunningFolder;
    inputs.LinksPerPage = seLinkCounts->Value();
    inputs.PagesPerSite = seLinkPages->Value();
    inputs.MemoryMode = cbMemoryMode->Checked();
    inputs.SiteCount = edSiteList->LineCount();
    // An old page must never be taken for one of this run.
    FLinkSources->Clear();
    edLinkHTML->Clear();
    auto run = std::make_unique<TGenerateRun>(std::move(inputs), FRandom);
    return run;
}

void TForm1::GenerateAll() {
    FRun = NewRun();
    SetRunning(true);
    FRun->Start();
    FRun->Wait();
    EndRun();
}

void TForm1::StartGenerateAll() {
    FRun = NewRun();
    TGenerateRun* run = FRun.get();
    // Delivered on this thread after the run's last message; a run already ended by
    // GenerateAll or by closing the window is no longer FRun and is left alone.
    connect(
        run, &TGenerateRun::Finished, this,
        [this, run] {
            if (FRun.get() != run) {
                return;
            }
            const bool failed = EndRun();
            PageControl1->SetActivePage(tsLinkSource);
            if (failed) {
                const std::string question = std::to_string(FLastRunFailures) +
                                             Sjis(" ページの書き出しに失敗しました。\r\n\r\n"
                                                  "ログを表示しますか？");
                if (!ConfirmDeclined(question)) {
                    PageControl1->SetActivePage(TabSheet2);
                }
            }
        },
        Qt::QueuedConnection);
    SetRunning(true);
    FRun->Start();
}

void TForm1::StopGenerateAll() {
    if (FRun) {
        FRun->Stop();
        FRunStatus->setText(ToQString(Sjis("中止しています…")));
    }
}

void TForm1::SetRunning(bool running) {
    tbTombola->setIcon(
        style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    tbTombola->setToolTip(running ? ToQString(Sjis("中止 (Esc)")) : FTombolaHint);
    FStopKey->setEnabled(running);
    FRunProgress->setVisible(running);
    FRunStatus->setVisible(running);
    if (running) {
        FRunProgress->setRange(0, std::max(1, FRun->SiteCount()));
        FRunProgress->setValue(0);
        FRunStatus->clear();
        StatusBar1->clearMessage();
        FRunTimer->start();
    } else {
        FRunTimer->stop();
    }
}

void TForm1::ShowRunProgress() {
    if (!FRun) {
        return;
    }
    const std::vector<std::string> messages = FRun->TakeMessages();
    if (!messages.empty()) {
        // The lines of one batch arrived within a tick: one stamp serves them all.
        const std::string stamp = FormatLogStamp(LocalNow());
        // The log follows the run as a tail does, unless the user scrolled up to read.
        QScrollBar* scroll = edLogs->verticalScrollBar();
        const bool following = scroll->value() == scroll->maximum();
        BeginLogBatch();
        for (const std::string& message : messages) {
            AddLogStamped(message.empty() ? std::string_view() : stamp, message);
        }
        EndLogBatch();
        if (following) {
            scroll->setValue(scroll->maximum());
        }
    }
    const int done = FRun->SitesDone();
    const int count = std::max(done, FRun->SiteCount());
    const auto now = std::chrono::steady_clock::now();
    const bool finished = done == count;
    if (!finished && now - FRunStatusShown < RunStatusInterval) {
        return;
    }
    FRunStatusShown = now;
    FRunProgress->setRange(0, std::max(1, count));
    FRunProgress->setValue(done);
    if (FRun->StopAsked()) {
        return;
    }
    const double seconds = Seconds(FRun->Elapsed());
    const TGenerateRun::TInputs& inputs = FRun->Inputs();
    const int pagesPerSite = inputs.MemoryMode ? 1 : std::max(1, inputs.PagesPerSite);
    std::string status = std::to_string(done) + " / " + std::to_string(count) + Sjis(" サイト");
    if (seconds > 0.2 && done > 0) {
        const double rate = done / seconds;
        status += Sjis("　") + Decimal(rate * pagesPerSite, "%.0f") + Sjis(" ページ/秒　残り ") +
                  Clock((count - done) / rate);
    }
    FRunStatus->setText(ToQString(status));
}

bool TForm1::EndRun() {
    ShowRunProgress();
    const TGenerateCounts& counts = FRun->Counts();
    const double seconds = Seconds(FRun->Elapsed());
    std::string stopped;
    if (counts.Stopped) {
        stopped = Sjis("中止しました（") + std::to_string(counts.Sites) + " / " +
                  std::to_string(FRun->SiteCount()) + Sjis(" サイトまで）");
        AddLog(stopped);
        stopped += Sjis("　");
    }
    const std::string summary = Sjis("書き出し ") + std::to_string(counts.PagesWritten) +
                                Sjis(" ページ、失敗 ") + std::to_string(counts.PagesFailed) +
                                Sjis(" ページ、スキップ ") + std::to_string(counts.SitesSkipped) +
                                Sjis(" サイト（") + Decimal(seconds, "%.1f") + Sjis(" 秒）");
    AddLog(summary);
    StatusBar1->ShowMessage(stopped + summary);
    FLinkSources->Swap(FRun->Store());
    FLastRunFailures = counts.PagesFailed;
    FRun.reset();
    SetRunning(false);
    return FLastRunFailures > 0;
}
