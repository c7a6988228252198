// SPDX-License-Identifier: Apache-2.0
#pragma once
// TStatusNote: a short note at the right of the status bar ("Saved to ..."), which fades from
// view after a while. It sits beside the run's progress rather than in its place, so a note
// never hides the progress of a run going on meanwhile.

#include <QLabel>
#include <QTimer>

namespace pictomill {

class TStatusNote : public QLabel {
    Q_OBJECT

public:
    explicit TStatusNote(QWidget* parent = nullptr);

    static constexpr int ShownMs = 10000;

    void Show(const QString& text);

private:
    QTimer clear_;
};

} // namespace pictomill
