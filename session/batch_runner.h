// SPDX-License-Identifier: Apache-2.0
#pragma once
// TBatchRunner: many pictures through one effect, side by side on the cores, each written to the
// output folder with the bytes a single run of the renderer gives for it.
//
// Thread contract
// - The runner is a QObject of the thread that makes it (the user-interface thread of the window,
//   the renderer's main thread); Start, Cancel, Summary and the destructor are called there.
// - Start starts the workers and returns at once. A worker takes the next picture, waits for
//   memory (TMemoryGate), decodes it, renders it with a THeadlessRun of its own (so the worker
//   plays that run's user-interface thread, with a fresh generator and its own host, exactly as
//   a single run's main thread does), and writes it atomically. Then it takes the next one.
// - The signals are emitted on the workers; connected as usual they reach the runner's thread
//   queued. Finished comes last, on the runner's thread, once every worker has ended.
// - Cancel stops the pictures in flight at their next test point and takes no new ones; nothing
//   half-made is written, files already written stay. The destructor cancels and waits.
//
// A picture that cannot be read or written is reported (PictureFinished) and the batch goes on.

#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "effects/media/repository.h"
#include "raster/parallel_rows.h"
#include "session/batch_job.h"
#include "session/memory_gate.h"

class QThread;

namespace pictomill {

class TBatchRunner : public QObject {
    Q_OBJECT

public:
    explicit TBatchRunner(TBatchSettings settings, QObject* parent = nullptr);
    ~TBatchRunner() override;

    // Starts the batch; once only.
    void Start();
    void Cancel();

    bool Running() const { return running_; }
    int PictureCount() const { return int(settings_.Inputs.size()); }
    // Pictures side by side, as Start settled it.
    int Jobs() const { return jobs_; }
    // The reports so far; complete once Finished has come.
    TBatchSummary Summary() const;

signals:
    // A worker has taken the picture (before waiting for memory and decoding it).
    void PictureStarted(int index);
    // The picture's run has reached `percent` (0..100).
    void PictureProgress(int index, int percent);
    void PictureFinished(const pictomill::TPictureReport& report);
    // Every picture is accounted for, or the batch was cancelled and its workers have ended.
    void Finished();

private:
    class THooks;

    void Vet();
    QString OutputPath(int index) const;
    void Work();
    TPictureReport Process(int index);
    TPictureReport Render(TPictureReport report);
    void Report(const TPictureReport& report);
    void WorkerEnded();
    void ShareCoresAmong(int jobsWorking);

    TBatchSettings settings_;
    TRepository repository_;
    // For each input, why its result cannot be written, or empty.
    QStringList refusals_;
    int jobs_ = 0;
    int cores_ = 0; // the cores the jobs share
    // The threads each picture's passes may use: the batch's cores shared among the jobs at work.
    TThreadBudget threadBudget_;
    std::unique_ptr<TMemoryGate> gate_;
    std::vector<QThread*> workers_;
    int workersRunning_ = 0;
    bool running_ = false;

    std::atomic<int> next_{0};
    std::atomic<int> jobsWorking_{0}; // jobs that have not yet run out of pictures
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_; // guards inFlight_ and summary_
    std::vector<THeadlessRun*> inFlight_;
    TBatchSummary summary_;
};

} // namespace pictomill
