// SPDX-License-Identifier: Apache-2.0
#pragma once
// A batch: what it is asked to do (many pictures, one effect, one output folder) and what it
// answers for each picture.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "session/batch_output.h"
#include "session/headless_run.h"

namespace pictomill {

struct TBatchSettings {
    QStringList Inputs;
    // Where the results go; empty puts each beside its input.
    QString OutputFolder;
    // For each input, the folder under OutputFolder its result goes to ("trip/day 1"), so that
    // a folder tree is mirrored; empty (or shorter than Inputs) puts results in OutputFolder.
    QStringList OutputSubfolders;
    // The effect with its slider values, brush set and blank-canvas choice; always a full run.
    TRunRecipe Recipe;
    // The custom brush atlas, when Recipe.Panel.Brushes is Custom (Recipe.CustomBrushCount
    // brushes); shared read-only with whoever made it.
    std::shared_ptr<const TBitmap> CustomBrushes;
    TOutputFormat Format = TOutputFormat::Jpeg;
    // How each result is named (output_name.h); empty for DefaultOutputNamePattern.
    QString NamePattern;
    // JPEG and WebP quality, 1..100.
    int Quality = DefaultPictureQuality;
    // How much of each photograph's metadata its result keeps.
    TMetadataChoice Metadata = TMetadataChoice::Keep;
    // Replace files already in the output folder; otherwise they are skipped.
    bool Overwrite = false;
    // Pictures side by side, and the cores they share: one job keeps the batch to one core
    // (leaving the others to whatever else the machine does). 0 means one per core.
    int Jobs = 0;
    // Bytes the pictures in flight may hold together; 0 means three quarters of the memory
    // available when the batch starts.
    std::uint64_t MemoryBudget = 0;
};

enum class TPictureOutcome {
    Written,   // the output file holds the picture
    Skipped,   // the output file existed and overwriting was not asked for
    Failed,    // the input could not be read or rendered, or the output not written
    Cancelled, // the batch was cancelled before this picture was written
};

struct TPictureReport {
    int Index = 0; // in TBatchSettings::Inputs
    QString Input;
    QString Output;
    TPictureOutcome Outcome = TPictureOutcome::Cancelled;
    // Why it was skipped or failed: a sentence naming the file it is about, and the reason alone.
    QString Message;
    QString Reason;
    // What the user is told about the photograph's metadata however it went (MetadataNote), or
    // empty.
    QString Note;
};

struct TBatchSummary {
    std::vector<TPictureReport> Pictures; // in the order they finished
    bool Cancelled = false;

    int Count(TPictureOutcome outcome) const {
        int n = 0;
        for (const TPictureReport& report : Pictures)
            n += report.Outcome == outcome;
        return n;
    }
};

} // namespace pictomill
